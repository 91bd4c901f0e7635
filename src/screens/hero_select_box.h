#pragma once
// One fighter on the market's fighter list: its picture (a black silhouette
// while locked), its owned level, and either the select and upgrade buttons
// (unlocked) or the unlock button with its price (locked). The box only shows
// state and forwards its buttons; the coins are the market's.
#include "platform/core/engine.h"

class HeroSelectBox : public sv::BehaviourOf<HeroSelectBox> {
public:
    int characterIndex = 0;           // the fighter this box stands for
    sv::ObjectRef levelTxt;           // "LEVEL: " and the owned level
    sv::ObjectRef selectTxt;          // "SELECTED" or "SELECT !"
    sv::ObjectRef selectButton;       // selects the fighter
    sv::ObjectRef upgradeButton;      // opens its upgrade page
    sv::ObjectRef bg, bgSelected;     // normal and highlighted backgrounds
    sv::ObjectRef heroImg;            // the fighter's picture
    sv::ObjectRef unlockBtn;          // unlocks it for coins
    sv::ObjectRef unlockPriceTxt;     // the unlock price's caption
    sv::ObjectRef unlockPriceNumber;  // the unlock price
    int unlockPrice = 1000;           // coins to unlock
    bool isComingSoon = false;        // a placeholder: updateUI leaves it alone

    // Shows the box's state.
    void start() override;

    void updateUI();                // level, selection look, unlock price
    void setSelected(bool setRef);  // highlighted; `setRef` also stores the fighter as selected
    void setNormal();               // plain look; buttons and picture by the unlock state
    void ClickSelect();             // selects this fighter
    void ClickUpgrade();            // opens its upgrade page
    void ClickUnlock();             // pays the unlock price and unlocks (does not select)

    static const sv::ClassInfo& describe();
};
