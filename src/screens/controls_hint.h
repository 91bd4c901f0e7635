#pragma once
#include <string>

#include "platform/core/engine.h"

// A line of help that names the keys or gamepad buttons for one part of the
// game, shown only while a keyboard or a gamepad is in use (a touch player
// never sees it). Its text comes from the bindings table, so changed keys are
// named as they are.
class ControlsHint : public sv::BehaviourOf<ControlsHint> {
public:
    std::string topic = "flight";  // "flight", "skills" or "transform"

    // Shows or hides the label and writes its text when the device in use changes.
    void update() override;

    // The hint's text for a topic and a device ("" for the pointer or an unknown topic).
    static std::string textFor(const sv::Bindings& b, const std::string& topic, sv::Device device);
    // Adds a hidden hint label for `topic` to `parent` at (x, y), `w` wide.
    static sv::GameObject& add(sv::Engine& e, const std::string& name, sv::GameObject& parent, const std::string& topic,
                               float x, float y, float w);

    static const sv::ClassInfo& describe();

private:
    sv::Device shownFor_ = sv::Device::Pointer;
    bool written_ = false;
};
