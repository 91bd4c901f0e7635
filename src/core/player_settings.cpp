/*
 * Reads the engine's settings store on each call and keeps no copy of its own. A changed volume
 * reaches the audio only through applyVolumes, so stepVolume stores the new value first and then
 * calls it.
 */
#include "core/player_settings.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace PlayerSettings {

int volume(sv::Engine& e, const char* key) {
    if (!e.settings().hasKey(key)) return kVolumeSteps;
    return std::clamp(e.settings().getInt(key), 0, kVolumeSteps);
}

void stepVolume(sv::Engine& e, const char* key, int steps) {
    e.settings().setInt(key, std::clamp(volume(e, key) + steps, 0, kVolumeSteps));  // written at the frame's end
    applyVolumes(e);
}

bool isOn(sv::Engine& e, const char* key) { return e.settings().getInt(key) != 0; }

void setOn(sv::Engine& e, const char* key, bool on) { e.settings().setInt(key, on ? 1 : 0); }

float hudTextScale(sv::Engine& e) { return isOn(e, kLargeHudText) ? kLargeHudScale : 1.0f; }

void applyVolumes(sv::Engine& e) {
    // The cast comes before the division, so 7 steps of 10 give 0.7 and not an integer 0.
    e.audio().setGains(float(volume(e, kMusicVolume)) / kVolumeSteps, float(volume(e, kEffectsVolume)) / kVolumeSteps);
}

}  // namespace PlayerSettings
