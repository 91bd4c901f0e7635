#pragma once
// Back ends for what a player sees and hears. The SDL ones draw into a window
// (or an offscreen surface when headless) and play through SDL_mixer; the null
// ones, used by unit tests, draw and play nothing but keep the same state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sv {

class Engine;
struct AudioSource;
struct Input;

// What the engine needs of a picture output. The engine draws nothing itself;
// it hands the whole scene to the back end once per rendered frame.
class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    // Fills the input for this frame from window events; false when the window was closed.
    virtual bool pollEvents(Engine& engine, Input& input) = 0;
    // Draws the current scene, widgets and the loading screen.
    virtual void render(Engine& engine) = 0;
    // A logic frame that is not drawn (a headless run of many frames): what is made
    // for later frames goes on as it would between drawn ones.
    virtual void frameNotDrawn(Engine& /*engine*/) {}
    // Writes a PNG of what was last drawn.
    virtual bool screenshot(Engine& engine, const std::string& file) = 0;
    // The same, with the file compressed and written off the frame loop; false when nothing could be taken.
    virtual bool screenshotInBackground(Engine& engine, const std::string& file) { return screenshot(engine, file); }
    // Waits for the screenshots still being written (and logs how they went).
    virtual void finishScreenshots(Engine& /*engine*/) {}
    // Screenshots still being written.
    virtual int screenshotsPending() { return 0; }
    // Drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Whether a window is open on a display, and why not when it is not.
    virtual bool hasWindow() const { return false; }
    virtual std::string failure() const { return {}; }
    // Sleeps up to `seconds`, less when input (or a window event) comes meanwhile.
    virtual void waitForInput(double seconds);
    // Called once a scene has loaded and started: a chance to prepare the
    // pictures it will show, so the first frames do not stall.
    virtual void prepareScene(Engine& /*engine*/) {}
    // The one load-progress call: a step of building a scene is done, a chance to
    // show the loading screen again.
    virtual void loadProgress(Engine& /*engine*/) {}
    // Called when a change to this scene is asked for: a chance to start on
    // its pictures while the current scene (or the loading screen) still draws.
    virtual void sceneAsked(Engine& /*engine*/, const std::string& /*scene*/) {}
    // The windowed run is over (the player quit, closed the window or a stop signal came):
    // what the window still owes the settings is handed over before they are written.
    virtual void runEnded(Engine& /*engine*/) {}
    // Opens or closes text entry (the on-screen keyboard on a phone) for an input field.
    virtual void startTextInput() {}
    virtual void stopTextInput() {}
    // Copies what was last drawn as 0xAARRGGBB pixels, rows top to bottom; false when nothing can be read.
    virtual bool readPixels(std::vector<uint32_t>& /*argb*/, int& /*w*/, int& /*h*/) { return false; }
};

// What the engine needs of a sound output; sources are addressed by their AudioSource.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the source's clip from the beginning; returns the channel or -1.
    virtual int play(AudioSource& src) = 0;
    // Pause or stop the source's clip.
    virtual void pause(AudioSource& src) = 0;
    virtual void stop(AudioSource& src) = 0;
    // Whether the source's clip is still sounding.
    virtual bool isPlaying(const AudioSource& src) const = 0;
    // Applies the source's volume to its channel.
    virtual void setVolume(AudioSource& src) = 0;
    // Pauses or resumes everything (window focus).
    virtual void pauseAll(bool paused) = 0;
    // Called once a scene is built: keeps loaded only the clips it names, loading them now.
    virtual void prepareScene(Engine& /*engine*/) {}
    // Clips held loaded now.
    virtual int loadedClips() const { return 0; }
    // Voices let fade out because their source was played again (tests).
    virtual int fadedVoices() const { return 0; }
    // Clips decoded (or music streams opened) so far, and how many of those on the frame's thread (tests).
    struct ClipDecodes {
        int total = 0, onFrameThread = 0;
    };
    virtual ClipDecodes clipDecodes() const { return {}; }
    // Once a logic frame: starts the sounds asked for while their clips were still being decoded.
    virtual void step(Engine& /*engine*/) {}
    // The process ends once this back end is gone: the sounds are stopped and
    // freed as ever, but the device is left to the system instead of being
    // drained and closed (up to three mixing periods of waiting for nothing).
    virtual void endWithProcess() {}
    // The player's volumes, 0..1, over every source's own: music (looping tracks) and effects (the rest).
    virtual void setGains(float music, float effects) {
        musicGain_ = music;
        effectsGain_ = effects;
    }
    float musicGain() const { return musicGain_; }
    float effectsGain() const { return effectsGain_; }

protected:
    float musicGain_ = 1, effectsGain_ = 1;
};

// Null back ends for tests and for runs without SDL. The video one polls no
// events, draws nothing, takes no screenshot and reports a 1280x720 drawable.
class NullVideo : public VideoBackend {
public:
    bool pollEvents(Engine&, Input&) override { return true; }
    void render(Engine&) override {}
    bool screenshot(Engine&, const std::string&) override { return false; }
    int width() const override { return 1280; }
    int height() const override { return 720; }
};

// One-shots end at once; loops play until stopped.
class NullAudio : public AudioBackend {
public:
    int play(AudioSource&) override { return 0; }
    void pause(AudioSource&) override {}
    void stop(AudioSource&) override {}
    bool isPlaying(const AudioSource& src) const override;  // playing and looping
    void setVolume(AudioSource&) override {}
    void pauseAll(bool) override {}
};

// The SDL back ends. Headless: SDL's dummy drivers and an offscreen software
// renderer of the given size, so screenshots show exactly what a window would.
// The video back end also reads the keys and the gamepads (hot-plugged).
std::unique_ptr<VideoBackend> makeSdlVideo(bool headless, int width, int height, bool fullscreen = false);
// Where the SDL audio back end sends its sound: the system's device, SDL's
// dummy device (mixed and dropped: tests), or nowhere (headless: no device is
// opened and no clip is decoded, yet sources play, sound and end as they would).
enum class AudioOutput { Device, Dummy, None };
std::unique_ptr<AudioBackend> makeSdlAudio(AudioOutput output, const std::string& soundDir);
// Reads a PNG (a screenshot) as 0xAARRGGBB pixels, rows top to bottom.
bool readPng(const std::string& file, std::vector<uint32_t>& argb, int& w, int& h);

}  // namespace sv
