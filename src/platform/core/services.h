#pragma once
// Small engine services: camera, input, random numbers, assets, the running
// platform and the record of what happened for automation dumps.
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace sv {

enum class Platform : int { Desktop = 0, Android = 1, IPhone = 2 };

// Orthographic camera: half-height 5 world units around its position; the
// width follows the window's aspect ratio.
struct Camera {
    Vec3 position{0, 0, -10};
    float orthoSize = 5;  // half the view's height in world units
    float nearClip = 0.3f;
    int pixelWidth = 1280, pixelHeight = 720;  // the drawable, updated by the real-time loop
    // Width over height (16:9 before the size is known); half the view's width in world units.
    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 16.f / 9.f; }
    float halfWidth() const { return orthoSize * aspect(); }
    // Viewport (0..1, origin bottom left; z = distance from the camera) to world and back.
    Vec3 viewportToWorld(const Vec3& v) const;
    Vec3 worldToViewport(const Vec3& w) const;
    // Screen pixels (origin bottom left) to world and back.
    Vec3 screenToWorld(const Vec3& s) const;
    Vec3 worldToScreen(const Vec3& w) const;
    // World units to screen pixels.
    float pixelsPerUnit() const { return pixelHeight / (2 * orthoSize); }
};

// The keys the game reads; Back is the phone's back key (Escape on the desktop).
enum class Key { Back, Enter, Backspace, F11, F12, Left, Right, Up, Down, Space, Count };

// What a key, a gamepad button or the stick means to the game. The bindings
// table (data/bindings.json) says which keys and buttons give each action.
enum class Action : int {
    Up,
    Down,
    Left,
    Right,  // flight in a run, focus movement in menus
    Skill1,
    Skill2,
    Skill3,
    Skill4,  // the shown skill buttons, left to right
    Transform,
    Summon,   // the pad's transform and summon buttons
    Back,     // the back key: pause in a run, the back action on a screen
    Confirm,  // presses the focused button
    Cancel,   // the back action in menus only (a fire button in a run)
    Pause,    // pauses a run and resumes it; elsewhere the back key
    Count
};

// The kind of device the player used last; it decides who steers and which hints show.
enum class Device : int { Pointer, Keyboard, Gamepad };

// One finger on the screen.
struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin bottom left
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// This frame's input. The back end (or a script) fills it before the frame.
struct Input {
    std::vector<Touch> touches;
    bool mouseHeld[3] = {false, false, false};  // buttons 0 left, 1 right, 2 middle: held now
    bool mouseDown[3] = {false, false, false};  // pressed this frame
    bool mouseUp[3] = {false, false, false};    // released this frame
    Vec2 mousePosition;                         // screen pixels, origin bottom left
    bool keyDown[int(Key::Count)] = {};         // pressed this frame
    std::string textTyped;                      // text entered this frame
    bool focusLost = false;                     // the window lost focus or the app went to the background this frame
    // Keyboard and gamepad, through the bindings table.
    bool actionHeld[int(Action::Count)] = {};  // held now (a key, a pad button, or the stick past half way)
    bool actionDown[int(Action::Count)] = {};  // went down this frame
    Vec2 stick;                                // left stick, each axis -1..1 (y up), 0 inside the dead zone
    Device lastDevice = Device::Pointer;
    bool padRemoved = false;  // a gamepad was unplugged this frame
    int padCount = 0;         // gamepads plugged in
    // The name of a key or pad button pressed this frame, as the bindings name them (for rebinding).
    std::string keyPressedName, buttonPressedName;

    Input() {
        touches.reserve(10);
        textTyped.reserve(64);
        keyPressedName.reserve(32);
        buttonPressedName.reserve(32);
    }  // reserved so a frame never allocates
    // Read access in the shapes the behaviours use.
    int touchCount() const { return int(touches.size()); }
    const Touch& touch(int i) const { return touches[size_t(i)]; }
    bool getMouseButton(int b) const { return mouseHeld[b]; }
    bool getMouseButtonDown(int b) const { return mouseDown[b]; }
    bool getMouseButtonUp(int b) const { return mouseUp[b]; }
    bool getKeyDown(Key k) const { return keyDown[int(k)]; }
    bool backPressed() const { return keyDown[int(Key::Back)]; }
    bool held(Action a) const { return actionHeld[int(a)]; }
    bool pressed(Action a) const { return actionDown[int(a)]; }
    // Sets an action held or released, as a key would (a press also counts as this frame's down).
    void setAction(Action a, bool down, Device from);
    // Forgets this frame's presses, keeps what is held; lifted fingers go, the rest become stationary.
    void beginFrame();
    // No finger, button, key or text at all (what the game sees under a covering screen).
    void blank();
};

// The game's one seeded generator.
class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}  // the engine seeds it from its options
    // Restarts the sequence from a seed.
    void seed(uint64_t s) { gen_.seed(s); }
    // A real in [a, b], both ends included.
    float range(float a, float b);
    // An integer in [a, b), the upper end excluded (a when b <= a).
    int range(int a, int b);
    // A real in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

// What the asset table knows of one picture.
struct SpriteInfo {
    std::string path;   // resource path, e.g. "fightavatars/hero3"
    std::string file;   // file on disk
    float width = 100;  // natural size in pixels (100 px = 1 world unit)
    float height = 100;
    bool svg = true;  // vector picture (else PNG)
};

// Sprites by resource path, from the asset folder: "<path>.svg" or
// "<path>.png"; a sheet ("all sprites of" a path) is the folder "<path>/"
// holding 0.svg, 1.svg, ... in order. Pictures are looked up by path once and
// then referred to by a small integer id, so components hold no strings.
class Assets {
public:
    explicit Assets(std::string root = {});  // pictures under `root`
    // The asset folder (ids already handed out stay as they are).
    void setRoot(std::string root);
    const std::string& root() const { return root_; }
    // The folder of the sound files.
    void setSoundDir(std::string dir) { soundDir_ = std::move(dir); }
    const std::string& soundDir() const { return soundDir_; }
    // Id of the sprite at this path (cached), or -1 when there is none.
    int spriteId(const std::string& path);
    // Every picture of a sheet in order (empty when there is none).
    const std::vector<int>& sheet(const std::string& path);
    // The picture's file and natural size (an empty entry for an id of no picture).
    const SpriteInfo& info(int id) const;
    // Pictures known so far.
    int count() const { return int(sprites_.size()); }
    // A picture's resource path ("" for an unknown id).
    const std::string& pathOf(int id) const;
    // The font every label uses: the game's own, else the system's bold sans.
    std::string fontFile() const;
    // The file of a sound clip: "<sound folder>/<clip>.ogg" when there is one, else "<clip>.wav".
    std::string soundFile(const std::string& clip) const;

private:
    // Adds a picture to the table and returns its id.
    int addFile(const std::string& path, const std::string& file);
    std::string root_, soundDir_;
    std::vector<SpriteInfo> sprites_;
    std::unordered_map<std::string, int> byPath_;
    std::unordered_map<std::string, std::vector<int>> sheets_;
};

// What happened since the last dump, for automation.
struct Events {
    bool recording = false;
    // Sound objects played, links opened, scenes requested, game-service reports, ads and web
    // requests (nothing fills the last two at present).
    std::vector<std::string> sounds, links, scenes, service, ads, http;
    // Empties every list.
    void clear();
};

}  // namespace sv
