/*
 * Plays the menu sounds behind one on/off flag and describes the class to the engine by name. The
 * instance is claimed on wake, and start then loads the flag from the preferences. Each play
 * method goes through playEffect, which looks at the flag at the moment of the call.
 */
#include "audio/gui_sound.h"

#include "core/config.h"

sv::Handle<GUISound> GUISound::instance;

const sv::ClassInfo& GUISound::describe() {
    // Built once, on the first call, and shared afterwards. The operation "toggleSound" is bound
    // to the int form, not to the bool one.
    static const sv::ClassInfo info = sv::ClassInfo("GUISound", &sv::Behaviour::describe())
                                          .field("buttonTouch", &GUISound::buttonTouch)
                                          .field("heroShift", &GUISound::heroShift)
                                          .field("powerRefill", &GUISound::powerRefill)
                                          .field("locked", &GUISound::locked)
                                          .field("isSound", &GUISound::isSound)
                                          .op("initSound", &GUISound::initSound)
                                          .op("toggleSound", &GUISound::toggleSoundOp)
                                          .op("playButtonTouch", &GUISound::playButtonTouch)
                                          .op("playHeroShift", &GUISound::playHeroShift)
                                          .op("playPowerRefill", &GUISound::playPowerRefill)
                                          .op("playLocked", &GUISound::playLocked)
                                          .instance(&GUISound::instance);
    return info;
}
SV_BEHAVIOUR(GUISound)

void GUISound::awake() { sv::claimInstance(instance, this); }

void GUISound::start() {
    // An object that does not hold the instance handle skips the preferences and keeps its flag as
    // it was.
    if (instance.get() != this) return;
    initSound();
}

void GUISound::initSound() { isSound = Config::isSettingOn(engine().prefs().getString("sound_on", "empty")); }

// Affects later plays only: a sound that is already running is not stopped here.
void GUISound::toggleSound(bool onOff) {
    isSound = onOff;
    engine().prefs().setString("sound_on", onOff ? "on" : "off");
}
void GUISound::toggleSoundOp(int onOff) { toggleSound(onOff != 0); }

void GUISound::playEffect(const sv::ObjectRef& src) {
    if (!isSound) return;
    // An empty reference or an object without an audio source is passed over silently.
    if (sv::GameObject* o = src.get())
        if (sv::AudioSource* a = o->audioIf()) a->play();
}

void GUISound::playButtonTouch() { playEffect(buttonTouch); }
void GUISound::playHeroShift() { playEffect(heroShift); }
void GUISound::playPowerRefill() { playEffect(powerRefill); }
void GUISound::playLocked() { playEffect(locked); }
