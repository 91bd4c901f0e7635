#pragma once
// The player's own settings beyond the two mute toggles, kept in the settings
// store (settings.json in the settings folder) and saved the moment they change:
// the music and effects volumes (0 to 10), "reduce motion" (no screen shake,
// no hit flash, no backdrop parallax) and "larger HUD text".
#include <string>

namespace sv {
class Engine;
}

namespace PlayerSettings {

inline constexpr int kVolumeSteps = 10;  // a volume is 0..kVolumeSteps
inline constexpr float kLargeHudScale = 1.3f;

inline constexpr const char* kMusicVolume = "music_volume";
inline constexpr const char* kEffectsVolume = "effects_volume";
inline constexpr const char* kReduceMotion = "reduce_motion";
inline constexpr const char* kLargeHudText = "large_hud_text";

// A volume setting (kMusicVolume or kEffectsVolume), kVolumeSteps when never set, clamped to 0..kVolumeSteps.
int volume(sv::Engine& e, const char* key);
// Moves a volume by `steps` (clamped), stores it and hands the new gains to the sound.
void stepVolume(sv::Engine& e, const char* key, int steps);
// A switch setting (kReduceMotion or kLargeHudText); off when never set.
bool isOn(sv::Engine& e, const char* key);
// Stores a switch setting.
void setOn(sv::Engine& e, const char* key, bool on);
// The HUD's text scale: kLargeHudScale with "larger HUD text", else 1.
float hudTextScale(sv::Engine& e);
// Hands both volumes to the sound back end (at every scene start and every change).
void applyVolumes(sv::Engine& e);

}  // namespace PlayerSettings
