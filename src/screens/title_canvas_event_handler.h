#pragma once
// The title screen, the game's home: from here the player goes to the stage
// select, the market or the free coins, opens the settings (sound and music
// switches, privacy policy) and the game service's boards, and leaves the game
// through a confirmation the back key also opens. The title keeps its own
// music and touch sound under the same two stored settings as the match, so a
// switch flipped here holds in every run. A switch shows the muted state:
// ticked means off.
#include <string>
#include <vector>

#include "platform/core/engine.h"

class TitleCanvasEventHandler : public sv::BehaviourOf<TitleCanvasEventHandler> {
public:
    static sv::Handle<TitleCanvasEventHandler> instance;  // the one live instance (claimed on wake)
    static bool settingsOnStart;  // the next title opens with its settings shown (after a change of language)

    sv::ObjectRef touchSound;                // button touch
    std::vector<sv::ObjectRef> backgrounds;  // title tracks, chosen by the stored stage
    sv::ObjectRef toggleSoundOb;             // sound switch (ticked: sound off)
    sv::ObjectRef toggleMusicOb;             // music switch (ticked: music off)
    sv::ObjectRef quitPanel;                 // quit confirmation
    sv::ObjectRef quitNoBtn;                 // its safe answer: keys and the gamepad start there
    sv::ObjectRef quitText;                  // its line: the progress is saved, or why it is not yet
    sv::ObjectRef settingPanel;              // settings
    std::string privacyPolicyURL = "https://stormvane.example.org/privacy";  // the policy page

    // Claims the instance (a second title destroys itself).
    void awake() override;
    // Reads the settings, starts the music, reloads the double-coin flag, sets
    // the game speed to 1 and checks the game-service sign-in, in that order.
    void start() override;
    // The back key opens the quit panel unless it is already shown.
    void update() override;

    void initSound();              // reads both settings and sets the switches to match
    void playBgMusic();            // the stage's title track, when music is on
    void pauseBgMusic();           // pauses that track if it plays
    void playTouch();              // the touch sound, when sound is on
    void toggleSound(bool onOff);  // sets and stores the sound setting
    void toggleMusic(bool onOff);  // sets and stores the music setting, starting or pausing the track
    void ClickToggleSound();       // the sound switch was flipped
    void ClickToggleMusic();       // the music switch was flipped
    void ClickShowSettingPanel();
    void ClickHideSettingPanel();
    void ClickLanguage();  // the next shipped language, kept and shown at once (the title is built again)
    void OpenPP();         // opens the privacy policy (no sound)
    void showQuitPanel();
    void ClickHideQuitPanel();
    void ClickQuitGame();         // quits the application
    void ClickPlay();             // to the stage select
    void ClickStore();            // to the market
    void ClickFree();             // to the free coins, which come back here
    void ClickShowLeaderBoard();  // the game service's board (no sound)
    void ClickShowAchievement();  // the game service's achievements (no sound)

    // Whether a setting is on; the switches as the player sees them.
    bool soundOn() const { return isSound; }
    bool musicOn() const { return isMusic; }
    static const sv::ClassInfo& describe();

private:
    bool isSound = true;  // effects on
    bool isMusic = true;  // music on
    // The title track for the stored stage: stage modulo the number of tracks.
    int getBackgroundMusicIndex() const;
    // The ticked state of a switch (false without one).
    static bool ticked(const sv::ObjectRef& toggle);
    static void setTicked(const sv::ObjectRef& toggle, bool on);
    static void setActive(const sv::ObjectRef& obj, bool on);
};
