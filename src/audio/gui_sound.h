#pragma once
// The stage select screen's four menu sounds under the player's effects setting.
// Music is not its concern: the screen itself keeps no track. It is a small
// player of its own rather than the match's SoundManager, so the menu carries
// no match music or effects it never plays.
#include "platform/core/engine.h"

class GUISound : public sv::BehaviourOf<GUISound> {
public:
    static sv::Handle<GUISound> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef buttonTouch;  // button press
    sv::ObjectRef heroShift;    // the shown fighter or stage changed
    sv::ObjectRef powerRefill;  // refill chime
    sv::ObjectRef locked;       // a locked stage was touched
    bool isSound = true;        // effects on (read from "sound_on" at start)

    // Claims the instance.
    void awake() override;
    // Reads the effects setting (the live instance only).
    void start() override;

    void initSound();               // reads "sound_on"
    void toggleSound(bool onOff);   // switches effects and stores "on"/"off" under "sound_on"
    void toggleSoundOp(int onOff);  // the same for widgets (non-zero = on)
    // Play one menu sound when effects are on.
    void playButtonTouch();
    void playHeroShift();
    void playPowerRefill();
    void playLocked();

    static const sv::ClassInfo& describe();

    // Creates the menu sound player with its audio sources (for the stage select screen).
    static sv::GameObject& build(sv::Engine& engine);

private:
    // Plays a sound object's source from the start when effects are on.
    void playEffect(const sv::ObjectRef& src);
};
