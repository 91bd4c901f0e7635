#pragma once
// A pop-up that offers the sister game Pebblewing and pays 1000 coins when the
// player follows it, once however fast the button is tapped. The box stays
// until closed; once the offer was followed ("is_install_pebblewing"), show()
// no longer opens it. A store page that cannot be opened pays nothing and the
// box says why. Its links are the link settings of the sister game, by platform.
#include <string>

#include "platform/core/engine.h"

class SpecialOfferBox : public sv::BehaviourOf<SpecialOfferBox> {
public:
    static constexpr int kReward = 1000;  // coins for following the offer

    sv::ObjectRef coinTxt;                  // coin total after the reward
    sv::ObjectRef infoTxt;                  // offer text, then the reward text
    sv::ObjectRef installBtn, closeBtn;     // follow the offer; close the box
    sv::ObjectRef touchSound, refillSound;  // button touch; reward
    bool isSound = true;                    // effects allowed

    // Takes the sister game's store links from the link settings.
    void awake() override;

    bool isNeedToShow();      // unless the offer was followed
    void show();              // opens the box when it is needed
    void initSound();         // isSound from "sound_on"
    void playButtonTouch();   // the touch sound, when effects are on
    void playPowerRefill();   // the reward sound, when effects are on
    void ClickInstall();      // marks the offer followed, opens the link, pays half a second later
    void showGot1000coins();  // the reward: stored total + 1000, shown, install button disabled
    void ClickClose();        // hides the box

    static const sv::ClassInfo& describe();

private:
    std::string androidURL, iosURL, otherURL;  // the sister game's store pages
};
