/*
 * Keeps a help label in step with the input device used last. add() makes the label and gives it a
 * topic; after that update() compares the engine's last device with the one already shown and, on
 * a change, has textFor() build the sentence from the bindings table. textFor() keeps no state, so
 * it can be called without a label. An empty result from it means the label must be invisible.
 */
#include "screens/controls_hint.h"

#include "core/config.h"
#include "core/scene_kit.h"

const sv::ClassInfo& ControlsHint::describe() {
    static const sv::ClassInfo info =
        sv::ClassInfo("ControlsHint", &sv::Behaviour::describe()).field("topic", &ControlsHint::topic);
    return info;
}
SV_BEHAVIOUR(ControlsHint)

namespace {

// Every key (or button) of an action, joined with "/": "Up/W".
std::string allOf(const sv::Bindings& b, sv::Action a, sv::Device d) {
    const auto& names = d == sv::Device::Gamepad ? b.buttons(a) : b.keys(a);
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) out += "/";
        // Only the first name goes through hint(); the others are added as the table gives them.
        // An action with nothing bound yields an empty string.
        out += i == 0 ? b.hint(a, d) : names[i];
    }
    return out;
}

}  // namespace

std::string ControlsHint::textFor(const sv::Bindings& b, const std::string& topic, sv::Device d) {
    if (d == sv::Device::Pointer) return {};
    const bool pad = d == sv::Device::Gamepad;
    const std::string who = Config::tr(pad ? "hint.gamepad" : "hint.keys");
    if (topic == "flight") {
        std::string dirs = allOf(b, sv::Action::Up, d) + ", " + allOf(b, sv::Action::Left, d) + ", " +
                           allOf(b, sv::Action::Down, d) + ", " + allOf(b, sv::Action::Right, d);
        return who + Config::tr(pad ? "hint.flight_pad" : "hint.flight", {{"keys", dirs}});
    }
    if (topic == "skills") {
        std::string keys;
        for (sv::Action a : {sv::Action::Skill1, sv::Action::Skill2, sv::Action::Skill3, sv::Action::Skill4}) {
            if (!keys.empty()) keys += " ";
            keys += b.hint(a, d);
        }
        return who + Config::tr("hint.skills", {{"keys", keys}, {"pause", b.hint(sv::Action::Pause, d)}});
    }
    if (topic == "transform")
        return who + Config::tr("hint.transform", {{"transform", b.hint(sv::Action::Transform, d)},
                                                   {"summon", b.hint(sv::Action::Summon, d)}});
    return {};
}

sv::GameObject& ControlsHint::add(sv::Engine& e, const std::string& name, sv::GameObject& parent,
                                  const std::string& topic, float x, float y, float w) {
    sv::GameObject& o = scenekit::widget(e, name, sv::WidgetKind::Label, x, y, w, 40, sv::HAnchor::Center, &parent);
    sv::Widget& wd = o.widget();
    wd.fill = true;
    // The alpha must match the 0.16 that update() restores when the hint comes back.
    wd.color = {0.30f, 0.91f, 1.0f, 0.16f};
    wd.textColor = {1.0f, 0.86f, 0.3f, 1};
    wd.fontSize = 20;
    wd.bold = true;
    o.add<ControlsHint>()->topic = topic;
    return o;
}

void ControlsHint::update() {
    const sv::Device d = engine().input().lastDevice;
    // shownFor_ starts as Pointer, so without written_ a first update with the pointer in use
    // would return here and leave the label's fill visible.
    if (written_ && d == shownFor_) return;
    written_ = true;
    shownFor_ = d;
    std::string text = textFor(engine().bindings(), topic, d);
    // The label hides itself through its colour, not its active flag, so this
    // behaviour keeps running to see the device change back.
    sv::Widget& w = gameObject().widget();
    w.text = text;
    w.color.a = text.empty() ? 0.0f : 0.16f;
}
