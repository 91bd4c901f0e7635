/*
 * Connects the settings widgets with the stored player settings. On start the stored values fill
 * two volume labels and two switches; after that, volume presses change the store and the labels
 * are read back from it, while switch presses copy the widget's state into the store. The panel
 * keeps no copy of a value itself, so the store remains the one source for what the labels show.
 */
#include "screens/player_settings_panel.h"

#include <string>

#include "core/config.h"
#include "core/player_settings.h"

sv::Handle<PlayerSettingsPanel> PlayerSettingsPanel::instance;

const sv::ClassInfo& PlayerSettingsPanel::describe() {
    using T = PlayerSettingsPanel;
    // Fields and operations are registered under these strings, so a scene's buttons and
    // references depend on the exact spelling.
    static const sv::ClassInfo info = sv::ClassInfo("PlayerSettingsPanel", &sv::Behaviour::describe())
                                          .field("musicVolumeTxt", &T::musicVolumeTxt)
                                          .field("effectsVolumeTxt", &T::effectsVolumeTxt)
                                          .field("reduceMotionOb", &T::reduceMotionOb)
                                          .field("largeHudTextOb", &T::largeHudTextOb)
                                          .op("ClickMusicDown", &T::ClickMusicDown)
                                          .op("ClickMusicUp", &T::ClickMusicUp)
                                          .op("ClickEffectsDown", &T::ClickEffectsDown)
                                          .op("ClickEffectsUp", &T::ClickEffectsUp)
                                          .op("ClickReduceMotion", &T::ClickReduceMotion)
                                          .op("ClickLargeHudText", &T::ClickLargeHudText)
                                          .instance(&T::instance);
    return info;
}

SV_BEHAVIOUR(PlayerSettingsPanel)

namespace {
// The ticked state of a switch (false without one).
bool ticked(const sv::ObjectRef& toggle) {
    const sv::GameObject* o = toggle.get();
    return o && o->widgetIf() && o->widgetIf()->ticked;
}
void setTicked(const sv::ObjectRef& toggle, bool on) {
    if (sv::GameObject* o = toggle.get()) o->widget().ticked = on;
}
// "Music 7 / 10" in the player's language.
void setVolumeText(const sv::ObjectRef& label, const char* textKey, int value) {
    if (sv::GameObject* o = label.get())
        o->widget().text = Config::tr(
            textKey, {{"value", std::to_string(value)}, {"all", std::to_string(PlayerSettings::kVolumeSteps)}});
}
}  // namespace

void PlayerSettingsPanel::awake() { sv::claimInstance(instance, this); }

void PlayerSettingsPanel::start() {
    showVolumes();
    setTicked(reduceMotionOb, PlayerSettings::isOn(engine(), PlayerSettings::kReduceMotion));
    setTicked(largeHudTextOb, PlayerSettings::isOn(engine(), PlayerSettings::kLargeHudText));
}

// Both labels are rewritten even when one volume changed, which keeps this the single place that
// turns stored volumes into text.
void PlayerSettingsPanel::showVolumes() {
    setVolumeText(musicVolumeTxt, "settings.music_volume",
                  PlayerSettings::volume(engine(), PlayerSettings::kMusicVolume));
    setVolumeText(effectsVolumeTxt, "settings.effects_volume",
                  PlayerSettings::volume(engine(), PlayerSettings::kEffectsVolume));
}

// The label is read back from the store rather than computed from `delta`, so a press at the end
// of the range shows the clamped value and not one step beyond it.
void PlayerSettingsPanel::stepVolume(const char* key, int delta) {
    PlayerSettings::stepVolume(engine(), key, delta);
    showVolumes();
}

void PlayerSettingsPanel::ClickMusicDown() { stepVolume(PlayerSettings::kMusicVolume, -1); }
void PlayerSettingsPanel::ClickMusicUp() { stepVolume(PlayerSettings::kMusicVolume, 1); }
void PlayerSettingsPanel::ClickEffectsDown() { stepVolume(PlayerSettings::kEffectsVolume, -1); }
void PlayerSettingsPanel::ClickEffectsUp() { stepVolume(PlayerSettings::kEffectsVolume, 1); }

// Stores what the switch shows now instead of inverting the stored value, so the two cannot drift
// apart. It relies on the widget having flipped before this runs.
void PlayerSettingsPanel::ClickReduceMotion() {
    PlayerSettings::setOn(engine(), PlayerSettings::kReduceMotion, ticked(reduceMotionOb));
}

void PlayerSettingsPanel::ClickLargeHudText() {
    PlayerSettings::setOn(engine(), PlayerSettings::kLargeHudText, ticked(largeHudTextOb));
}
