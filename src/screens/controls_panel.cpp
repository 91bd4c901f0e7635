/*
 * Runs the rebinding of keys and pad buttons as a small state machine. ClickKey() and ClickPad()
 * start a wait for one row, update() ends it with the next press from the matching device, and
 * showBindings() repaints the rows after each change. The waiting fields are the shared state:
 * whatever ends a wait clears the flag before repainting, or the prompt would stay on the button.
 * A row number is an index into actions(), keyBtns and padBtns alike.
 */
#include "screens/controls_panel.h"

#include <string>

#include "core/config.h"
#include "platform/ui/ui.h"

sv::Handle<ControlsPanel> ControlsPanel::instance;

const sv::ClassInfo& ControlsPanel::describe() {
    using T = ControlsPanel;
    static const sv::ClassInfo info = sv::ClassInfo("ControlsPanel", &sv::Behaviour::describe())
                                          .field("panel", &T::panel)
                                          .field("settingPanel", &T::settingPanel)
                                          .field("keyBtns", &T::keyBtns)
                                          .field("padBtns", &T::padBtns)
                                          .field("waiting", &T::waiting)
                                          .field("waitingRow", &T::waitingRow)
                                          .field("waitingPad", &T::waitingPad)
                                          .op("ClickKey", &T::ClickKey)
                                          .op("ClickPad", &T::ClickPad)
                                          .op("ClickReset", &T::ClickReset)
                                          .op("ClickShow", &T::ClickShow)
                                          .op("ClickHide", &T::ClickHide)
                                          .instance(&T::instance);
    return info;
}

SV_BEHAVIOUR(ControlsPanel)

const std::vector<sv::Action>& ControlsPanel::actions() {
    using sv::Action;
    // The order is a contract with the button lists: row 4 is Skill1 here, so keyBtns[4] and
    // padBtns[4] must be its buttons.
    static const std::vector<Action> list = {Action::Up,        Action::Down,   Action::Left,   Action::Right,
                                             Action::Skill1,    Action::Skill2, Action::Skill3, Action::Skill4,
                                             Action::Transform, Action::Summon, Action::Pause};
    return list;
}

void ControlsPanel::awake() { sv::claimInstance(instance, this); }

void ControlsPanel::showBindings() {
    const sv::Bindings& b = engine().bindings();
    for (size_t i = 0; i < actions().size(); ++i) {
        // Only one column of the awaited row shows the prompt: waiting for a pad button on row 4
        // changes padBtns[4], while keyBtns[4] keeps its key.
        const bool wait = waiting && waitingRow == int(i);
        if (i < keyBtns.size())
            if (sv::GameObject* o = keyBtns[i].get())
                o->widget().text =
                    wait && !waitingPad ? Config::tr("controls.press_key") : b.hint(actions()[i], sv::Device::Keyboard);
        if (i < padBtns.size())
            if (sv::GameObject* o = padBtns[i].get())
                o->widget().text = wait && waitingPad ? Config::tr("controls.press_button")
                                                      : b.hint(actions()[i], sv::Device::Gamepad);
    }
}

bool ControlsPanel::shown() const {
    const sv::GameObject* p = panel.get();
    return p && p->activeSelf();
}

void ControlsPanel::update() {
    // Back closes the panel only when nothing is awaited. During a key wait Escape is the answer
    // that cancels, and since this test has already been passed, that update does not close the
    // panel too.
    if (!waiting && shown() && engine().input().backPressed()) return ClickHide();
    // A wait begun in frame 100 takes presses from frame 101 on, so the press that clicked the
    // button is not bound.
    if (!waiting || engine().frameCount() <= waitFrom_) return;
    const sv::Input& in = engine().input();
    // Only the awaited device is read; a key pressed during a pad wait is ignored and the wait
    // goes on.
    const std::string& name = waitingPad ? in.buttonPressedName : in.keyPressedName;
    if (name.empty()) return;
    waiting = false;
    // Escape or Start leaves the binding as it was: neither can be taken from the menus.
    if (name != "Escape" && name != "start") {
        engine().bindings().bindOnly(actions()[size_t(waitingRow)],
                                     waitingPad ? sv::Device::Gamepad : sv::Device::Keyboard, name);
        engine().savePlayerBindings();
    }
    // Also needed after a cancel, to put the old name back over the prompt.
    showBindings();
}

void ControlsPanel::ClickKey(int row) {
    // update() indexes actions() with waitingRow unchecked, so a bad row must be turned away here.
    if (row < 0 || row >= int(actions().size())) return;
    waiting = true;
    waitingRow = row;
    waitingPad = false;
    waitFrom_ = engine().frameCount();
    showBindings();
}

void ControlsPanel::ClickPad(int row) {
    ClickKey(row);
    // Has to follow ClickKey(), which clears waitingPad; the second repaint then moves the prompt
    // from the key column to the pad column.
    if (waiting) waitingPad = true;
    showBindings();
}

void ControlsPanel::ClickReset() {
    waiting = false;
    engine().resetBindings();
    showBindings();
}

void ControlsPanel::ClickShow() {
    waiting = false;
    if (sv::GameObject* s = settingPanel.get()) s->setActive(false);
    if (sv::GameObject* p = panel.get()) p->setActive(true);
    showBindings();
    // Gives keyboard and pad players a starting point, once the panel is active.
    if (!keyBtns.empty()) engine().ui().setKeyFocus(keyBtns[0].get());
}

void ControlsPanel::ClickHide() {
    waiting = false;
    if (sv::GameObject* p = panel.get()) p->setActive(false);
    if (sv::GameObject* s = settingPanel.get()) s->setActive(true);
}
