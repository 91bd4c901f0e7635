#pragma once
// Keys and gamepads for the video back end: turns SDL's key and game
// controller events into the game's actions through the bindings table, keeps
// the gamepads that are plugged in (hot-plugged), and shapes the left stick.
#include <SDL.h>

#include <array>
#include <vector>

#include "platform/ui/bindings.h"

namespace sv {

class Engine;

class SdlInput {
public:
    // Keys only; the gamepads follow with startPads.
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts SDL's game controller layer once (its mapping table costs a start ~2 ms, so it
    // waits for the first frame to be shown); pads already plugged in arrive as events.
    void startPads();
    // Handles a key or gamepad event; false when the event is not one of those.
    // `typing`: a text field has the keyboard, so keys are text, not actions.
    bool handle(const SDL_Event& ev, Engine& engine, Input& input, bool typing);
    // After the frame's events: the stick's directions and shape into the input.
    void finishEvents(Engine& engine, Input& input);

private:
    // Looks the bindings' names up once (unknown names are logged).
    void resolve(Engine& engine);
    // Recomputes whether the action is held from its sources and tells the input.
    void update(Input& input, Action a, Device from);
    // Releases every action a pad holds (the pad went away).
    void releasePad(Input& input);

    struct KeyBind {
        SDL_Keycode key;
        Action action;
    };
    struct ButtonBind {
        SDL_GameControllerButton button;
        Action action;
    };
    bool up_ = false, padsTried_ = false;
    bool resolved_ = false;
    const Bindings* resolvedFrom_ = nullptr;
    uint64_t resolvedRevision_ = 0;
    std::vector<KeyBind> keys_;
    std::vector<ButtonBind> buttons_;
    std::vector<SDL_GameController*> pads_;
    // Why each action is held: keys down, pad buttons down, the stick pushed past half way.
    std::array<int, size_t(Action::Count)> keyHolds_{}, padHolds_{};
    std::array<bool, size_t(Action::Count)> stickHolds_{};
    float rawX_ = 0, rawY_ = 0;  // left stick, -1..1, y up
};

}  // namespace sv
