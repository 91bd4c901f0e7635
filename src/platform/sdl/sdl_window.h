#pragma once
// The window of the video back end: SDL's video and font libraries, the window
// and its renderer (or, headless, an offscreen surface and a software renderer
// of the asked size), the events that become the frame's input, resizing and
// fullscreen (both remembered in the settings), and presenting a drawn frame.
// Everything here runs on the frame's thread.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/focus_watch.h"
#include "platform/sdl/sdl_input.h"

namespace sv {

class Engine;
struct Input;

class SdlWindow {
public:
    SdlWindow(bool headless, int width, int height, bool fullscreen);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The renderer everything is drawn with (nullptr when none could be made).
    SDL_Renderer* renderer() const { return renderer_; }
    // Whether it is SDL's software renderer (pictures are then composed and copied unscaled).
    bool software() const { return software_; }
    // Whether a real window is open (else an offscreen surface).
    bool windowed() const { return window_ != nullptr; }
    // Whether SDL's video is up (events can be polled).
    bool videoUp() const { return videoUp_; }
    // Whether the font library is up.
    bool fontsUp() const { return ttfUp_; }
    // The pixels the software renderer draws the frame into (the offscreen surface or the
    // window's own), or nullptr with any other renderer.
    SDL_Surface* pixels() const {
        if (!software_) return nullptr;
        return surface_ ? surface_ : window_ ? SDL_GetWindowSurface(window_) : nullptr;
    }
    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether a window is open on a display (SDL falls back to drivers that draw nowhere).
    bool hasWindow() const;
    // Why the window or renderer could not be made ("" when they were).
    const std::string& failure() const { return error_; }
    // Logs the failure once.
    void reportOnce(Engine& engine);

    // Fills the input for this frame from the window's events; false when the window
    // was closed. `screenshotAsked` is set when the player asked for a screenshot (F12).
    bool pollEvents(Engine& engine, Input& input, bool& screenshotAsked);
    // Sleeps up to `seconds`, less when an event comes (SDL's own wait on a real display).
    void waitForInput(double seconds);
    // Lets the window stay responsive during a long step; the events wait for the next frame.
    void pumpEvents();
    // Shows the drawn frame.
    void present();
    // Whether the window was uncovered, shown again or resized since the last call (its picture must be drawn).
    bool takeDamaged() {
        const bool was = damaged_;
        damaged_ = false;
        return was;
    }
    // Frames shown so far.
    long presented() const { return presented_; }
    // Whether the window can be seen (a hidden or minimised one is not drawn).
    bool visible() const { return focus_.visible(); }
    // The longest time between two shown frames since the last call, in milliseconds.
    double takeLongestGap();
    // Copies what was last drawn as 0xAARRGGBB pixels.
    bool readPixels(std::vector<uint32_t>& argb, int& w, int& h);
    // The run is over: a window size the player gave that had not settled yet is remembered now.
    void runEnded(Engine& engine) { rememberSize(engine, true); }
    // Opens or closes text entry (the on-screen keyboard on a phone).
    void startTextInput();
    void stopTextInput();

private:
    // Toggles fullscreen and remembers the choice.
    void toggleFullscreen(Engine& engine);
    // Notes the windowed size the player dragged the window to.
    void noteResize();
    // Writes a noted size once the window has kept it for half a second (or now, at the end).
    void rememberSize(Engine& engine, bool now);
    // Reads the renderer's output size.
    void updateSize();
    // A window event of focus or visibility: the player left, or is back.
    void windowEvent(Engine& engine, Input& input, Uint8 event);
    // The player left the game: a run pauses, the sound stops.
    void leave(Engine& engine, Input& input);
    // One key press of the window's own (fullscreen, screenshot) or of the menus.
    void keyDown(Engine& engine, Input& input, const SDL_KeyboardEvent& key, bool& screenshotAsked);

    bool headless_;
    bool videoUp_ = false, ttfUp_ = false;
    std::string error_;
    bool errorLogged_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 1280, height_ = 720;
    bool fullscreen_ = false;
    bool software_ = false;
    std::unique_ptr<SdlInput> keysAndPads_;    // keys and gamepads through the bindings
    int pendingW_ = 0, pendingH_ = 0;          // a window size the player gave, not yet remembered
    Uint32 resizedAt_ = 0;                     // when it last changed (remembered once it settles)
    Uint64 lastPresent_ = 0, longestGap_ = 0;  // performance counter: frames shown (benchmarks)
    long presented_ = 0;
    bool damaged_ = false;
    FocusWatch focus_;
};

}  // namespace sv
