/*
 * Registers a virtual game controller with SDL and sets its buttons and left stick. attach() has
 * to succeed first: joystick_ is non-null just while the pad is attached, and setButton() and
 * setStick() return false without it. A failed attach() leaves its reason in error_.
 */
#include "platform/ui/virtual_pad.h"

#include <SDL.h>

#include <algorithm>

namespace sv {

VirtualPad::VirtualPad() { up_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0; }

VirtualPad::~VirtualPad() {
    detach();
    // SDL counts starts per subsystem, so only a start that succeeded may be undone.
    if (up_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

bool VirtualPad::attach() {
    if (joystick_) return true;
    if (!up_) {
        error_ = std::string("SDL joysticks: ") + SDL_GetError();
        return false;
    }
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;       // axis i is controller axis i
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;  // button i is controller button i
    d.name = "Stormvane virtual pad";
    device_ = SDL_JoystickAttachVirtualEx(&d);
    if (device_ < 0) {
        error_ = std::string("virtual pad: ") + SDL_GetError();
        return false;
    }
    joystick_ = SDL_JoystickOpen(device_);
    if (!joystick_) {
        error_ = std::string("virtual pad: ") + SDL_GetError();
        // Without a handle the pad could not be driven, so it is taken back and not left in SDL's
        // list.
        SDL_JoystickDetachVirtual(device_);
        device_ = -1;
        return false;
    }
    return true;
}

void VirtualPad::detach() {
    if (!joystick_) return;
    auto* j = static_cast<SDL_Joystick*>(joystick_);
    // Other pads may have come or gone since: find our index by our instance.
    SDL_JoystickID id = SDL_JoystickInstanceID(j);
    // The instance id is read before this, as j is dead after the close.
    SDL_JoystickClose(j);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    device_ = -1;
}

bool VirtualPad::setButton(const std::string& name, bool down) {
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (!joystick_ || b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    return SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), int(b), down ? 1 : 0) == 0;
}

bool VirtualPad::setStick(float x, float y) {
    if (!joystick_) return false;
    // Out-of-range input is held at full tilt: 1.5 gives 32767, -1.5 gives -32767.
    auto axis = [](float v) { return Sint16(std::clamp(v, -1.0f, 1.0f) * 32767.0f); };
    auto* j = static_cast<SDL_Joystick*>(joystick_);
    // SDL's vertical axis grows downwards, so y is negated: y = 1 is up. When the first call fails
    // the second is skipped.
    return SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, axis(x)) == 0 &&
           SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, axis(-y)) == 0;
}

}  // namespace sv
