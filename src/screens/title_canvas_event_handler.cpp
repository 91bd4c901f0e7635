/*
 * Runs the title screen: start() loads the two sound settings, starts the track and prepares the
 * game service, and from then on the screen reacts to button operations and the back key. isSound
 * and isMusic are the working copies of the stored settings; the switches show their opposite, and
 * a flip goes from the widget to the copy and on to the store. settingsOnStart is static so that
 * it outlives the reload a change of language causes. Leaving for another scene goes through
 * Config::LoadLevel, while the language change loads the title again directly.
 */
#include "screens/title_canvas_event_handler.h"

#include "core/config.h"
#include "platform/ui/ui.h"
#include "screens/controls_panel.h"
#include "screens/hand_over.h"
#include "screens/link_notice.h"
#include "services/game_play_service.h"

sv::Handle<TitleCanvasEventHandler> TitleCanvasEventHandler::instance;
bool TitleCanvasEventHandler::settingsOnStart = false;

const sv::ClassInfo& TitleCanvasEventHandler::describe() {
    using T = TitleCanvasEventHandler;
    // Buttons reach these methods by name: the scene builds strings such as
    // "TitleCanvasEventHandler.ClickPlay". Renaming an operation here means changing the string
    // there too, and the compiler will not point out a mismatch.
    static const sv::ClassInfo info = sv::ClassInfo("TitleCanvasEventHandler", &sv::Behaviour::describe())
                                          .field("touchSound", &T::touchSound)
                                          .field("backgrounds", &T::backgrounds)
                                          .field("toggleSoundOb", &T::toggleSoundOb)
                                          .field("toggleMusicOb", &T::toggleMusicOb)
                                          .field("isSound", &T::isSound)
                                          .field("isMusic", &T::isMusic)
                                          .field("quitPanel", &T::quitPanel)
                                          .field("quitNoBtn", &T::quitNoBtn)
                                          .field("quitText", &T::quitText)
                                          .field("settingPanel", &T::settingPanel)
                                          .field("privacyPolicyURL", &T::privacyPolicyURL)
                                          .op("initSound", &T::initSound)
                                          .op("playBgMusic", &T::playBgMusic)
                                          .op("pauseBgMusic", &T::pauseBgMusic)
                                          .op("playTouch", &T::playTouch)
                                          .op("ClickToggleSound", &T::ClickToggleSound)
                                          .op("ClickToggleMusic", &T::ClickToggleMusic)
                                          .op("ClickShowSettingPanel", &T::ClickShowSettingPanel)
                                          .op("ClickHideSettingPanel", &T::ClickHideSettingPanel)
                                          .op("ClickLanguage", &T::ClickLanguage)
                                          .op("OpenPP", &T::OpenPP)
                                          .op("showQuitPanel", &T::showQuitPanel)
                                          .op("ClickHideQuitPanel", &T::ClickHideQuitPanel)
                                          .op("ClickQuitGame", &T::ClickQuitGame)
                                          .op("ClickPlay", &T::ClickPlay)
                                          .op("ClickStore", &T::ClickStore)
                                          .op("ClickFree", &T::ClickFree)
                                          .op("ClickShowLeaderBoard", &T::ClickShowLeaderBoard)
                                          .op("ClickShowAchievement", &T::ClickShowAchievement)
                                          .instance(&T::instance);
    return info;
}
SV_BEHAVIOUR(TitleCanvasEventHandler)

void TitleCanvasEventHandler::awake() { sv::claimInstance(instance, this); }

void TitleCanvasEventHandler::start() {
    // A title that did not win the claim in awake() stops here, so it neither starts a second
    // track nor uses up settingsOnStart.
    if (instance.get() != this) return;
    // Must come before playBgMusic(), which tests the isMusic value read here; otherwise the
    // field's default of true would start the music for a player who turned it off.
    initSound();
    playBgMusic();
    Config::setupDoubleCoin();
    Config::resetTimeScale();
    // The service is given the engine before the sign-in is checked.
    MyGamePlayService::bind(engine());
    MyGamePlayService::authInit();
    if (settingsOnStart) {
        // Cleared as it is used, so the settings open by themselves once and a later return to the
        // title starts without them.
        settingsOnStart = false;
        setActive(settingPanel, true);
    }
}

// A back press while the quit panel is up does nothing, so it neither closes the panel nor
// rewrites its line. With only the settings open, it brings up the quit panel as well.
void TitleCanvasEventHandler::update() {
    // The controls screen takes the back key itself.
    if (ControlsPanel::instance && ControlsPanel::instance->shown()) return;
    if (engine().input().backPressed() && !(quitPanel && quitPanel->activeSelf())) showQuitPanel();
}

bool TitleCanvasEventHandler::ticked(const sv::ObjectRef& toggle) {
    const sv::GameObject* o = toggle.get();
    return o && o->widgetIf() && o->widgetIf()->ticked;
}

void TitleCanvasEventHandler::setTicked(const sv::ObjectRef& toggle, bool on) {
    if (sv::GameObject* o = toggle.get()) o->widget().ticked = on;
}

void TitleCanvasEventHandler::setActive(const sv::ObjectRef& obj, bool on) {
    if (sv::GameObject* o = obj.get()) o->setActive(on);
}

void TitleCanvasEventHandler::initSound() {
    isSound = Config::isSettingOn(Config::getSoundSetting("sound_on"));
    isMusic = Config::isSettingOn(Config::getSoundSetting("music_on"));
    // The switches say "mute", so the value is turned round: a stored "on" gives isSound true and
    // an unticked switch.
    setTicked(toggleSoundOb, !isSound);
    setTicked(toggleMusicOb, !isMusic);
}

int TitleCanvasEventHandler::getBackgroundMusicIndex() const {
    const int n = int(backgrounds.size());
    // Covers a title without tracks: it avoids a division by zero below, and both callers take -1
    // to mean there is nothing to play or pause.
    if (n == 0) return -1;
    // With 4 tracks, stage 6 gives track 2. In C++ the remainder keeps the sign of the stage, so
    // -1 gives -1, which the next line turns into 3.
    const int i = Config::getCurrentStage() % n;
    return i < 0 ? i + n : i;  // a negative stored stage still picks a track
}

void TitleCanvasEventHandler::playBgMusic() {
    if (!isMusic) return;
    const int i = getBackgroundMusicIndex();
    if (i < 0) return;
    if (sv::GameObject* o = backgrounds[size_t(i)].get())
        if (sv::AudioSource* a = o->audioIf()) a->play();
}

// Does not test isMusic, because toggleMusic() has already cleared it by the time this runs. The
// track is worked out again from the stored stage, so it is the one that was started as long as
// that stage has not changed in between.
void TitleCanvasEventHandler::pauseBgMusic() {
    const int i = getBackgroundMusicIndex();
    if (i < 0) return;
    if (sv::GameObject* o = backgrounds[size_t(i)].get())
        if (sv::AudioSource* a = o->audioIf(); a && a->isPlaying()) a->pause();
}

void TitleCanvasEventHandler::playTouch() {
    if (!isSound) return;
    if (sv::GameObject* o = touchSound.get())
        if (sv::AudioSource* a = o->audioIf()) a->play();
}

void TitleCanvasEventHandler::toggleSound(bool onOff) {
    isSound = onOff;
    engine().prefs().setString("sound_on", onOff ? "on" : "off");
}

void TitleCanvasEventHandler::toggleMusic(bool onOff) {
    isMusic = onOff;
    // Stored as the words "on" and "off", which initSound() reads back through Config on the next
    // visit. The track follows at once, without waiting for a reload.
    engine().prefs().setString("music_on", onOff ? "on" : "off");
    if (onOff)
        playBgMusic();
    else
        pauseBgMusic();
}

void TitleCanvasEventHandler::ClickToggleSound() {
    // The tick is read as it stands after the player's flip, and ticked means off. The setting
    // changes before the touch sound is asked for, so muting is silent and unmuting is heard.
    toggleSound(!ticked(toggleSoundOb));
    playTouch();
}

void TitleCanvasEventHandler::ClickToggleMusic() {
    // Works like the sound switch, but the touch sound depends on isSound alone, so it is heard
    // even when the music has just been turned off.
    toggleMusic(!ticked(toggleMusicOb));
    playTouch();
}

void TitleCanvasEventHandler::ClickShowSettingPanel() {
    playTouch();
    setActive(settingPanel, true);
}

void TitleCanvasEventHandler::ClickLanguage() {
    playTouch();
    const auto& langs = Config::texts.languages();
    if (langs.empty()) return;
    // Stays 0 when the current code is not in the list, so the press then picks the first
    // language. Otherwise it is the following entry, wrapping at the end: with three languages,
    // index 2 leads to (2 + 1) % 3 = 0.
    size_t next = 0;
    for (size_t i = 0; i < langs.size(); ++i)
        if (langs[i].code == Config::texts.current()) next = (i + 1) % langs.size();
    Config::setLanguage(langs[next].code);
    // Every text of the screen is read again as the title is built anew, with the settings still up.
    settingsOnStart = true;
    engine().loadScene("Title");
}

void TitleCanvasEventHandler::ClickHideSettingPanel() {
    playTouch();
    setActive(settingPanel, false);
}

void TitleCanvasEventHandler::OpenPP() { openLinkForPlayer(engine(), privacyPolicyURL); }

void TitleCanvasEventHandler::showQuitPanel() {
    playTouch();
    // Never "saved" while a write is still owed.
    const sv::PrefsStore& prefs = engine().prefs();
    // Chosen afresh at each opening, because a setting flipped since the last one may have left a
    // write waiting.
    if (sv::GameObject* t = quitText.get())
        t->widget().text = prefs.pending() || prefs.unsaved() != sv::PrefsStore::Unsaved::No
                               ? Config::tr("quit.unsaved", {{"reason", Config::unsavedReason(prefs.unsaved())}})
                               : Config::tr("quit.saved");
    setActive(quitPanel, true);
    // A confirm pressed straight after must keep the game, not end it.
    engine().ui().setKeyFocus(quitNoBtn.get());
}

void TitleCanvasEventHandler::ClickHideQuitPanel() {
    playTouch();
    setActive(quitPanel, false);
}

void TitleCanvasEventHandler::ClickQuitGame() {
    playTouch();
    engine().quit();
}

void TitleCanvasEventHandler::ClickPlay() {
    playTouch();
    Config::LoadLevel("Stage");
}

void TitleCanvasEventHandler::ClickStore() {
    playTouch();
    // Set before the load, so that the market can tell where the player came from as soon as it
    // opens.
    MarketEventHandler::fromScene = "title";
    Config::LoadLevel("Market");
}

void TitleCanvasEventHandler::ClickFree() {
    playTouch();
    // Set before the load for the same reason: the free-coin screen uses it to come back to the
    // title.
    Config::fromSceneToFree = "title";
    Config::LoadLevel("FreeCoin");
}

void TitleCanvasEventHandler::ClickShowLeaderBoard() { MyGamePlayService::showLeaderBoard(); }

void TitleCanvasEventHandler::ClickShowAchievement() { MyGamePlayService::showArchivementUI(); }
