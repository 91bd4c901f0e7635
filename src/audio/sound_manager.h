#pragma once
// The match scene's sound player: stage music and every in-match effect.
//
// Each sound is its own scene object with an audio source, so a clip, its loop
// flag and its volume are plain scene content; gameplay code only ever calls a
// play… operation on the single instance. The two settings are read once when
// the player starts, so a change made on another screen counts from the next
// scene load.
#include <string>
#include <vector>

#include "platform/core/engine.h"

class SoundManager : public sv::BehaviourOf<SoundManager> {
public:
    static sv::Handle<SoundManager> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef heroHu;                    // grunt: a skill or hit refused or absorbed
    sv::ObjectRef heroFly;                   // flight whoosh
    sv::ObjectRef heroDie;                   // the hero's death
    std::vector<sv::ObjectRef> backgrounds;  // stage music tracks, chosen by stage in rotation
    sv::ObjectRef scoreCoin;                 // coin picked up or counted
    sv::ObjectRef scoreNewBestScore;         // new best score
    std::vector<sv::ObjectRef> scoreStars;   // the result panel's first, second and third star
    sv::ObjectRef buttonTouch;               // button press
    sv::ObjectRef weaponBomp;                // explosion of a hit
    sv::ObjectRef weaponFire;                // a shot fired
    // Further takes of the two most repeated sounds, played in turn with the first.
    std::vector<sv::ObjectRef> weaponBompTakes, weaponFireTakes;
    sv::ObjectRef powerRefill;     // bean pickup, tutorial step
    sv::ObjectRef kameFire;        // beam charge; first half of the transformation sound
    sv::ObjectRef transformStart;  // second half of the transformation sound
    sv::ObjectRef dragonRecall;    // summons and big strikes
    bool isSound = true;           // effects on (read from "sound_on" at start)
    bool isMusic = true;           // music on (read from "music_on" at start)

    // Claims the instance.
    void awake() override;
    // Reads the settings and starts the music (the live instance only).
    void start() override;

    void initSound();               // reads both settings, then starts the stage's track
    void playBgMusic();             // plays the stage's track when music is on
    void pauseBgMusic();            // pauses the stage's track when it is playing
    void toggleSound(bool onOff);   // switches effects and stores "on"/"off" under "sound_on"
    void toggleMusic(bool onOff);   // switches music, stores it under "music_on", plays or pauses
    void toggleSoundOp(int onOff);  // the same two for widgets (non-zero = on)
    void toggleMusicOp(int onOff);

    // Play one effect from the start when effects are on.
    void playHeroHu();
    void playDie();
    void playCoin();
    void playButtonTouch();
    void playWeaponBomp();
    void playWeaponFire();
    void playPowerRefill();
    void playTransform();  // the charge and the transformation sound, layered
    void playKamehameha();
    void playDragonRecall();
    void playBestScore();
    // The chime of the result panel's n-th star (1..3; others are ignored).
    void playStar(int n);
    void playHeroFly();

    // Index into `backgrounds` for the stored stage: stage mod track count (-1 without tracks).
    int getBackgroundMusicIndex() const;

    static const sv::ClassInfo& describe();

    // Creates the sound player with its audio sources (the match scenes use it).
    static sv::GameObject& build(sv::Engine& engine);

private:
    // The next take of a sound heard often: the first, then its further takes, in turn.
    const sv::ObjectRef& nextTake(const sv::ObjectRef& first, const std::vector<sv::ObjectRef>& takes, int& turn);
    int bompTurn_ = 0, fireTurn_ = 0;
    // Plays a sound object's source from the start when effects are on.
    void playEffect(const sv::ObjectRef& src);
    // The audio source of the stage's track, or nullptr.
    sv::AudioSource* currentTrack() const;
};
