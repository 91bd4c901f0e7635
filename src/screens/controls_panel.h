#pragma once
// The controls screen, from the settings: each action of a run with its key
// and its gamepad button. Pressing one of them waits for the next key (or pad
// button) and makes it the action's own; Escape (or Start on a pad) while
// waiting leaves it as it was. The changed table is saved at once as the
// player's bindings (bindings.json in the settings folder); "reset to
// defaults" goes back to the game's table and removes that file.
#include <vector>

#include "platform/core/engine.h"

class ControlsPanel : public sv::BehaviourOf<ControlsPanel> {
public:
    static sv::Handle<ControlsPanel> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef panel;                 // the controls panel
    sv::ObjectRef settingPanel;          // the settings, shown again on the way back
    std::vector<sv::ObjectRef> keyBtns;  // one per listed action, in kActions order
    std::vector<sv::ObjectRef> padBtns;  // the same for the gamepad
    bool waiting = false;                // a key or button is awaited
    int waitingRow = -1;                 // for this row
    bool waitingPad = false;             // a pad button, not a key

    // The actions listed, top to bottom.
    static const std::vector<sv::Action>& actions();

    // Claims the instance.
    void awake() override;
    // Takes the awaited key or button; the back key, when nothing is awaited, goes back to the settings.
    void update() override;
    // Whether the controls are on screen (the title's back key then leaves them alone).
    bool shown() const;

    void ClickKey(int row);  // waits for a key for that row
    void ClickPad(int row);  // waits for a pad button for that row
    void ClickReset();       // the game's own keys and buttons again
    void ClickShow();        // from the settings: the controls instead
    void ClickHide();        // back to the settings

    static const sv::ClassInfo& describe();

private:
    uint64_t waitFrom_ = 0;  // the frame the wait began: its own press is not the answer
    // Writes every row's key and button (or the waiting prompt).
    void showBindings();
};
