/*
 * Plays the match's music and effects by starting and pausing audio sources that sit on scene
 * objects. Once awake() has claimed the instance, start() lets initSound fill the two on/off flags
 * from the stored settings and start the track. Effects go through playEffect, which tests
 * isSound, while music goes through currentTrack, which works out the track from the stored stage
 * on every call. The toggles change a flag and its stored text together, so the flag in memory and
 * the next scene's reading agree.
 */
#include "audio/sound_manager.h"

#include "core/config.h"

sv::Handle<SoundManager> SoundManager::instance;

const sv::ClassInfo& SoundManager::describe() {
    // Built once, on the first call. The two toggles are registered under their plain names but
    // point at the int-taking wrappers, and playStar is not registered, so it is reached from C++
    // only.
    static const sv::ClassInfo info = sv::ClassInfo("SoundManager", &sv::Behaviour::describe())
                                          .field("heroHu", &SoundManager::heroHu)
                                          .field("heroFly", &SoundManager::heroFly)
                                          .field("heroDie", &SoundManager::heroDie)
                                          .field("backgrounds", &SoundManager::backgrounds)
                                          .field("scoreCoin", &SoundManager::scoreCoin)
                                          .field("scoreNewBestScore", &SoundManager::scoreNewBestScore)
                                          .field("scoreStars", &SoundManager::scoreStars)
                                          .field("buttonTouch", &SoundManager::buttonTouch)
                                          .field("weaponBomp", &SoundManager::weaponBomp)
                                          .field("weaponFire", &SoundManager::weaponFire)
                                          .field("weaponBompTakes", &SoundManager::weaponBompTakes)
                                          .field("weaponFireTakes", &SoundManager::weaponFireTakes)
                                          .field("powerRefill", &SoundManager::powerRefill)
                                          .field("kameFire", &SoundManager::kameFire)
                                          .field("transformStart", &SoundManager::transformStart)
                                          .field("dragonRecall", &SoundManager::dragonRecall)
                                          .field("isSound", &SoundManager::isSound)
                                          .field("isMusic", &SoundManager::isMusic)
                                          .op("initSound", &SoundManager::initSound)
                                          .op("playBgMusic", &SoundManager::playBgMusic)
                                          .op("pauseBgMusic", &SoundManager::pauseBgMusic)
                                          .op("toggleSound", &SoundManager::toggleSoundOp)
                                          .op("toggleMusic", &SoundManager::toggleMusicOp)
                                          .op("playHeroHu", &SoundManager::playHeroHu)
                                          .op("playDie", &SoundManager::playDie)
                                          .op("playCoin", &SoundManager::playCoin)
                                          .op("playButtonTouch", &SoundManager::playButtonTouch)
                                          .op("playWeaponBomp", &SoundManager::playWeaponBomp)
                                          .op("playWeaponFire", &SoundManager::playWeaponFire)
                                          .op("playPowerRefill", &SoundManager::playPowerRefill)
                                          .op("playTransform", &SoundManager::playTransform)
                                          .op("playKamehameha", &SoundManager::playKamehameha)
                                          .op("playDragonRecall", &SoundManager::playDragonRecall)
                                          .op("playBestScore", &SoundManager::playBestScore)
                                          .op("playHeroFly", &SoundManager::playHeroFly)
                                          .instance(&SoundManager::instance);
    return info;
}
SV_BEHAVIOUR(SoundManager)

void SoundManager::awake() { sv::claimInstance(instance, this); }

void SoundManager::start() {
    // awake() must have run first, because this compares against the claimed handle. Without the
    // return, a duplicate would run initSound too and could start a second track.
    if (instance.get() != this) return;  // a duplicate that is on its way out
    initSound();
}

// Both flags are filled before playBgMusic, which tests isMusic. The "empty" fallback makes a key
// that was never stored count as on.
void SoundManager::initSound() {
    isSound = Config::isSettingOn(engine().prefs().getString("sound_on", "empty"));
    isMusic = Config::isSettingOn(engine().prefs().getString("music_on", "empty"));
    playBgMusic();
}

// The empty-list return also keeps the modulo below from dividing by zero; currentTrack turns the
// -1 into nullptr.
int SoundManager::getBackgroundMusicIndex() const {
    const int count = int(backgrounds.size());
    if (count == 0) return -1;
    // A stored stage is never negative in play, but a hand-edited store must not pick outside the list.
    const int stage = Config::getCurrentStage();
    // C++ keeps the dividend's sign in %, hence the second step: with 3 tracks, stage 7 gives 1,
    // and -1 gives -1, then 2.
    return ((stage % count) + count) % count;
}

// The stage is read afresh each time, so play and pause reach the same source only while the
// stored stage maps to the same track. Callers must accept nullptr: no tracks, an empty reference
// or an object without a source.
sv::AudioSource* SoundManager::currentTrack() const {
    const int i = getBackgroundMusicIndex();
    if (i < 0) return nullptr;
    sv::GameObject* o = backgrounds[size_t(i)].get();
    return o ? o->audioIf() : nullptr;
}

void SoundManager::playBgMusic() {
    if (!isMusic) return;
    if (sv::AudioSource* a = currentTrack()) a->play();
}

// Does not test isMusic, because toggleMusic has already cleared it by the time it calls here.
void SoundManager::pauseBgMusic() {
    sv::AudioSource* a = currentTrack();
    if (a && a->isPlaying()) a->pause();
}

// The flag only gates effects started later; one already sounding is not stopped.
void SoundManager::toggleSound(bool onOff) {
    isSound = onOff;
    engine().prefs().setString("sound_on", onOff ? "on" : "off");
}

void SoundManager::toggleMusic(bool onOff) {
    // Set before playBgMusic is called, which would otherwise still see the old "off" and return.
    isMusic = onOff;
    if (onOff) {
        engine().prefs().setString("music_on", "on");
        playBgMusic();
    } else {
        engine().prefs().setString("music_on", "off");
        pauseBgMusic();
    }
}

void SoundManager::toggleSoundOp(int onOff) { toggleSound(onOff != 0); }
void SoundManager::toggleMusicOp(int onOff) { toggleMusic(onOff != 0); }

void SoundManager::playEffect(const sv::ObjectRef& src) {
    if (!isSound) return;
    if (sv::GameObject* o = src.get())
        if (sv::AudioSource* a = o->audioIf()) a->play();
}

void SoundManager::playHeroHu() { playEffect(heroHu); }
void SoundManager::playDie() { playEffect(heroDie); }
void SoundManager::playCoin() { playEffect(scoreCoin); }
void SoundManager::playButtonTouch() { playEffect(buttonTouch); }
// Turn 0 is the first take and turn k is takes[k - 1]. With two further takes n is 3, so the turns
// run 0, 1, 2 and back to 0; with none, n is 1 and the first take repeats. The result refers into
// the caller's members and is not a copy.
const sv::ObjectRef& SoundManager::nextTake(const sv::ObjectRef& first, const std::vector<sv::ObjectRef>& takes,
                                            int& turn) {
    const int n = int(takes.size()) + 1;
    const int k = turn % n;
    turn = (turn + 1) % n;
    return k == 0 ? first : takes[size_t(k - 1)];
}

// isSound is tested here as well as in playEffect, so that the turn does not advance while effects
// are off.
void SoundManager::playWeaponBomp() {
    if (isSound) playEffect(nextTake(weaponBomp, weaponBompTakes, bompTurn_));
}
void SoundManager::playWeaponFire() {
    if (isSound) playEffect(nextTake(weaponFire, weaponFireTakes, fireTurn_));
}
void SoundManager::playPowerRefill() { playEffect(powerRefill); }
// Starts two separate sources in one call; the first is the same source playKamehameha uses.
void SoundManager::playTransform() {
    playEffect(kameFire);
    playEffect(transformStart);
}
void SoundManager::playKamehameha() { playEffect(kameFire); }
void SoundManager::playDragonRecall() { playEffect(dragonRecall); }
void SoundManager::playBestScore() { playEffect(scoreNewBestScore); }

void SoundManager::playStar(int n) {
    // Stars count from 1 and the list from 0, so n = 1 plays entry 0. The upper bound is the
    // list's own size, so a shorter list stays silent for the stars it lacks.
    if (n >= 1 && n <= int(scoreStars.size())) playEffect(scoreStars[size_t(n - 1)]);
}
void SoundManager::playHeroFly() { playEffect(heroFly); }
