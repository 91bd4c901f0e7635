#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"

// Keys and gamepad buttons for the combat pad. A key presses the pad button a
// finger would press at that moment: the shown skill buttons left to right,
// the transform button and the summon button. It goes through the widget
// layer's own click, so a key pays and refuses exactly like a touch and
// reaches nothing a finger could not (a hidden, greyed or covered button: no
// shot through the pause panel). While a keyboard or a gamepad is in use each
// of those buttons wears a small hint with its key.
class PadShortcuts : public sv::BehaviourOf<PadShortcuts> {
public:
    // Finds the pad's skill, transform and summon buttons and gives each a hidden hint.
    void start() override;
    // Presses the buttons whose keys went down; keeps the hints in step with the device in use.
    void update() override;

    // The skill buttons shown now, left to right (lower first where they share a column).
    const std::vector<sv::GameObject*>& shownSkills();
    // Presses shown skill button `index` (0 = left-most), the transform or the summon button,
    // as a pointer would; false when there is no such button or it refused the press.
    bool pressSkill(int index);
    bool pressTransform();
    bool pressSummon();

    static const sv::ClassInfo& describe();

private:
    // One of the pad's buttons and the hint label on it.
    struct Entry {
        sv::ObjectRef button;
        sv::ObjectRef hint;
        int role;  // 0 skill, 1 transform, 2 summon, 3 pause (its hint only: the back key pauses)
    };
    // The first shown button of a role (transform or summon), or nullptr.
    sv::GameObject* shownOf(int role) const;
    // Presses through the widget layer.
    bool press(sv::GameObject* button);
    // Sets each hint's text and visibility for the device in use.
    void refreshHints();
    // Adds a hint label at the button's lower left corner.
    sv::GameObject& makeHint(sv::GameObject& button);

    std::vector<Entry> entries_;
    std::vector<sv::GameObject*> shown_;                        // reused each frame
    std::array<std::string, int(sv::Action::Count)> hintText_;  // for `hintDevice_`
    sv::Device hintDevice_ = sv::Device::Pointer;
    bool hintsBuilt_ = false;
};
