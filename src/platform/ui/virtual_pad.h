#pragma once
// A gamepad made in software (SDL's virtual joystick) that SDL's game
// controller layer sees like a plugged-in pad. Tests and automation scripts
// play with it where no pad is attached; the game cannot tell the difference.
#include <string>

namespace sv {

class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();  // unplugs the pad
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Plugs the pad in; false (with the reason in `error()`) when SDL cannot make one.
    bool attach();
    // Unplugs it.
    void detach();
    bool attached() const { return joystick_ != nullptr; }
    // Presses or releases a button by its game controller name ("a", "start", "dpup"); false for an unknown name.
    bool setButton(const std::string& name, bool down);
    // Moves the left stick, each axis -1..1, y up.
    bool setStick(float x, float y);
    const std::string& error() const { return error_; }

private:
    void* joystick_ = nullptr;  // the SDL joystick we drive
    int device_ = -1;
    bool up_ = false;
    std::string error_;
};

}  // namespace sv
