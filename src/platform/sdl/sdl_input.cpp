/*
 * Turns SDL keyboard and gamepad events into held or released actions on an Input. Binding names
 * are resolved into key and button lists, which handle() scans for each event, adjusting
 * per-action hold counts. Keys, pad buttons and the stick keep separate holds, and update()
 * combines them, so an action ends only when its last source lets go. Axis events merely store raw
 * values; finishEvents() has to run after the frame's events to turn them into a stick vector and
 * directions.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace sv {

SdlInput::SdlInput() {
    keys_.reserve(64);
    buttons_.reserve(32);
    pads_.reserve(4);
}

void SdlInput::startPads() {
    if (padsTried_) return;
    // Set before the attempt, so a failed start is not retried on later calls.
    padsTried_ = true;
    up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInput::~SdlInput() {
    // The controllers are closed while their subsystem is still running; the quit below happens
    // only if startPads succeeded, to balance that one init.
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::resolve(Engine& engine) {
    const Bindings& b = engine.bindings();
    resolved_ = true;
    resolvedFrom_ = &b;
    resolvedRevision_ = b.revision();
    keys_.clear();
    buttons_.clear();
    for (int i = 0; i < int(Action::Count); ++i) {
        Action a = Action(i);
        for (const std::string& k : b.keys(a)) {
            SDL_Keycode code = SDL_GetKeyFromName(k.c_str());
            // An unknown name is logged and skipped. Storing SDLK_UNKNOWN would make the action
            // match every key that SDL cannot name.
            if (code == SDLK_UNKNOWN)
                engine.log().error("Bindings: no key is named \"" + k + "\"");
            else
                keys_.push_back({code, a});
        }
        for (const std::string& n : b.buttons(a)) {
            SDL_GameControllerButton btn = SDL_GameControllerGetButtonFromString(n.c_str());
            if (btn == SDL_CONTROLLER_BUTTON_INVALID)
                engine.log().error("Bindings: no pad button is named \"" + n + "\"");
            else
                buttons_.push_back({btn, a});
        }
    }
}

void SdlInput::update(Input& input, Action a, Device from) {
    size_t i = size_t(a);
    bool held = keyHolds_[i] > 0 || padHolds_[i] > 0 || stickHolds_[i];
    // A held action is also passed on again when another device joins in: with Up held by a key,
    // pressing a pad button for Up leaves held true, but the device differs from lastDevice.
    if (held != input.actionHeld[i] || (held && from != input.lastDevice)) input.setAction(a, held, from);
}

// Hold counts are not kept per pad, so this clears those of all pads. keyHolds_ is left alone, so
// an action a key also holds stays held.
void SdlInput::releasePad(Input& input) {
    for (size_t i = 0; i < padHolds_.size(); ++i) {
        padHolds_[i] = 0;
        stickHolds_[i] = false;
        update(input, Action(i), Device::Gamepad);
    }
    // A removed pad sends no more axis events, so without this finishEvents would go on applying
    // its last position.
    rawX_ = rawY_ = 0;
}

bool SdlInput::handle(const SDL_Event& ev, Engine& engine, Input& input, bool typing) {
    // Rebinding bumps the revision; the address is compared too, because another table could carry
    // the same revision number.
    if (!resolved_ || resolvedFrom_ != &engine.bindings() || resolvedRevision_ != engine.bindings().revision())
        resolve(engine);
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats must not be counted: they would raise the hold several times, while the
            // single key-up lowers it by one.
            if (ev.key.repeat) return true;
            bool down = ev.type == SDL_KEYDOWN;
            // Alt+Enter, Ctrl+... and the like are the window's shortcuts, not the game's keys.
            if (down && (ev.key.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI))) return true;
            if (down && !typing) input.keyPressedName = SDL_GetKeyName(ev.key.keysym.sym);  // for rebinding
            for (const KeyBind& k : keys_) {
                if (k.key != ev.key.keysym.sym) continue;
                // Key-ups still pass, so a key pressed before the field took the keyboard can
                // release its action.
                if (down && typing) continue;  // letters and digits are text while a field is edited
                int& n = keyHolds_[size_t(k.action)];
                // Clamped at zero because a key-up can arrive whose key-down was skipped above.
                // Two keys on one action count to 2, and it stays held until both are up.
                n = down ? n + 1 : std::max(0, n - 1);
                update(input, k.action, Device::Keyboard);
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* p = SDL_GameControllerOpen(ev.cdevice.which)) {
                if (std::find(pads_.begin(), pads_.end(), p) == pads_.end())
                    pads_.push_back(p);
                else
                    SDL_GameControllerClose(p);  // already open: drop the second reference
                engine.log().info(std::string("Gamepad connected: ") +
                                  (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "?"));
            }
            input.padCount = int(pads_.size());
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Here SDL gives an instance id, whereas the added event carries a device index, so
            // the two cannot be compared.
            SDL_JoystickID id = ev.cdevice.which;
            auto it = std::find_if(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
            });
            if (it != pads_.end()) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                input.padRemoved = true;
                releasePad(input);
                engine.log().info("Gamepad disconnected");
            }
            input.padCount = int(pads_.size());
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            if (down)
                if (const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(ev.cbutton.button)))
                    input.buttonPressedName = n;  // for rebinding
            for (const ButtonBind& b : buttons_) {
                if (b.button != ev.cbutton.button) continue;
                int& n = padHolds_[size_t(b.action)];
                n = down ? n + 1 : std::max(0, n - 1);
                update(input, b.action, Device::Gamepad);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The axis range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
            float v = std::clamp(float(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                rawX_ = v;
            else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                rawY_ = -v;  // SDL's y grows downwards
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::finishEvents(Engine& engine, Input& input) {
    Vec2 s = engine.bindings().shapeStick({rawX_, rawY_});
    input.stick = s;
    if (s.x != 0 || s.y != 0) input.lastDevice = Device::Gamepad;
    // Past half way the stick also counts as a direction, for menus.
    constexpr float kHalf = 0.5f;
    // Diagonals set two directions: (0.6, 0.7) gives Right and Up. Exactly 0.5 gives none.
    const std::pair<Action, bool> dirs[4] = {{Action::Up, s.y > kHalf},
                                             {Action::Down, s.y < -kHalf},
                                             {Action::Left, s.x < -kHalf},
                                             {Action::Right, s.x > kHalf}};
    for (const auto& [a, on] : dirs) {
        if (stickHolds_[size_t(a)] == on) continue;
        // Stored before the call, since update() reads stickHolds_ to work out whether the action
        // is held.
        stickHolds_[size_t(a)] = on;
        update(input, a, Device::Gamepad);
    }
}

}  // namespace sv
