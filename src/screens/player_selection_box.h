#pragma once
// One page of the fighter panel: a fighter's picture, name, transformation
// level and the life and power that level gives, with a select button for an
// unlocked fighter and an unlock button (to the market) for a locked one, whose
// picture is then a black silhouette. The selected fighter's own page offers
// neither. Life and power grow with the level: base times (level, at least 0, plus 1).
#include "platform/core/engine.h"

class PlayerSelectionBox : public sv::BehaviourOf<PlayerSelectionBox> {
public:
    int playerIndex = 0;         // the fighter of this box
    sv::ObjectRef selectBtn;     // select (unlocked fighters)
    sv::ObjectRef unlockBtn;     // unlock in the market (locked fighters)
    sv::ObjectRef heroImg;       // the fighter's picture
    sv::ObjectRef healtTxt;      // life figure
    sv::ObjectRef powerTxt;      // power figure
    sv::ObjectRef levelTxt;      // transformation level
    sv::ObjectRef selectedMark;  // "selected" badge on the chosen fighter's page

    // Shows the buttons and figures for the stored state.
    void start() override;
    // Which button shows (none on the selected fighter's page); a locked fighter is a silhouette.
    void updateUI();
    // Level, life and power of an unlocked fighter (a locked one keeps the scene's captions).
    void updatePowerInfo();
    // Makes this the chosen fighter; the figure on the stage screen follows when the panel closes.
    void ClickSelect();
    // Opens the market on this fighter.
    void ClickUnlock();
    static const sv::ClassInfo& describe();

private:
    int basePower = 100;  // power at level 0
    int baseLife = 50;    // life at level 0
    static void setActive(const sv::ObjectRef& obj, bool on);
    static void setText(const sv::ObjectRef& obj, const std::string& text);
};
