#pragma once
// The settings panel's right-hand column: the music and effects volumes (a
// minus and a plus button each side of the value, so touch, mouse, keys and
// gamepad all reach them), and the "reduce motion" and "larger HUD text"
// switches. Every press is stored at once (core/player_settings.h) and the
// volumes are heard at once.
#include "platform/core/engine.h"

class PlayerSettingsPanel : public sv::BehaviourOf<PlayerSettingsPanel> {
public:
    static sv::Handle<PlayerSettingsPanel> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef musicVolumeTxt;    // "Music 7 / 10"
    sv::ObjectRef effectsVolumeTxt;  // "Effects 10 / 10"
    sv::ObjectRef reduceMotionOb;    // switch (ticked: on)
    sv::ObjectRef largeHudTextOb;    // switch (ticked: on)

    // Claims the instance.
    void awake() override;
    // Shows the stored values.
    void start() override;

    void ClickMusicDown();
    void ClickMusicUp();
    void ClickEffectsDown();
    void ClickEffectsUp();
    void ClickReduceMotion();  // the switch was flipped: stores its new state
    void ClickLargeHudText();  // the switch was flipped: stores its new state

    static const sv::ClassInfo& describe();

private:
    // Writes both volume labels from the stored values.
    void showVolumes();
    // Moves one stored volume a step (clamped to its range) and shows both volumes again.
    void stepVolume(const char* key, int delta);
};
