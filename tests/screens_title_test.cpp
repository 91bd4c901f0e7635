// The start scene's hand-over and the title screen: settings and their
// switches, the music choice, the quit panel and the ways out.
#include "platform/services/game_service.h"
#include "platform/ui/ui.h"
#include "screens/title_canvas_event_handler.h"
#include "screens_fixture.h"
#include "services/game_play_service.h"

namespace {

// Opens the title scene under chosen preferences and checks what is stored, played, shown and
// requested. Both settings switches work in reverse: ticked means off, so a fresh install shows
// neither ticked while sound and music are on. Tests about the opening track empty the sound list
// first and then load the scene by hand with loadScene and applyPendingLoad, since the music
// starts during that load. The final test lets the game play itself and tries to open a link
// meanwhile.
struct TitleScreen : ScreenScene {
    TitleCanvasEventHandler& title() { return *TitleCanvasEventHandler::instance.get(); }
    const std::string T = "TitleCanvasEventHandler.";
};

TEST_F(TitleScreen, StartHandsOverToTheTitleAtOnce) {
    // The scene is loaded by number below, so the order of the build list matters: index 0 has to
    // be the start scene.
    EXPECT_EQ(scenes::buildIndexOf("Start"), 0);
    EXPECT_EQ(scenes::buildIndexOf("Title"), 1);
    ASSERT_TRUE(engine->loadScene(0));
    // Makes Start the current scene without running a frame, so the single runFrame after it has
    // to be enough for the hand-over.
    engine->applyPendingLoad();
    EXPECT_EQ(engine->sceneName(), "Start");
    engine->runFrame();
    EXPECT_EQ(engine->sceneName(), "Title");
    ASSERT_NE(TitleCanvasEventHandler::instance.get(), nullptr);
}

TEST_F(TitleScreen, FreshInstallPlaysTheMusicWithNeitherSwitchTicked) {
    // Emptied before the load, because the track starts while the load is applied and no frame
    // runs before the count is taken.
    engine->events().sounds.clear();
    ASSERT_TRUE(engine->loadScene("Title"));
    engine->applyPendingLoad();
    EXPECT_TRUE(title().soundOn());
    EXPECT_TRUE(title().musicOn());
    EXPECT_FALSE(obj(T + "toggleSoundOb").widget().ticked);
    EXPECT_FALSE(obj(T + "toggleMusicOb").widget().ticked);
    EXPECT_EQ(sounds("backgrounds[0]"), 1);
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

TEST_F(TitleScreen, TheTrackFollowsTheStoredStage) {
    // The expected track is the stage's remainder when divided by four: 6 gives 2, 5 gives 1, 3
    // gives 3 and 44 gives 0.
    const struct {
        int stage;
        const char* track;
    } cases[] = {{6, "backgrounds[2]"}, {5, "backgrounds[1]"}, {3, "backgrounds[3]"}, {44, "backgrounds[0]"}};
    for (const auto& c : cases) {
        prefs().setInt("current_stage", c.stage);
        engine->events().sounds.clear();
        ASSERT_TRUE(engine->loadScene("Title"));
        engine->applyPendingLoad();
        // The bare name counts the tracks together, so this line and the next say that exactly one
        // started and that it was the right one.
        EXPECT_EQ(sounds("backgrounds"), 1) << c.stage;
        EXPECT_EQ(sounds(c.track), 1) << c.stage;
    }
}

TEST_F(TitleScreen, MusicStoredOffStaysSilentUntilTheSwitchIsUnticked) {
    prefs().setString("music_on", "off");
    engine->events().sounds.clear();
    ASSERT_TRUE(engine->loadScene("Title"));
    engine->applyPendingLoad();
    EXPECT_TRUE(obj(T + "toggleMusicOb").widget().ticked);
    EXPECT_EQ(sounds("backgrounds"), 0);
    ASSERT_TRUE(click(T + "settingBtn"));
    // The switch lies on the panel that the click above has only just opened, so a frame passes
    // before it is pressed.
    frames(1);
    ASSERT_TRUE(click(T + "toggleMusicOb"));
    EXPECT_FALSE(obj(T + "toggleMusicOb").widget().ticked);
    EXPECT_EQ(prefs().getString("music_on"), "on");
    // Nothing played at the opening, so this count is the track's first start, set off by
    // unticking the switch.
    EXPECT_EQ(sounds("backgrounds[0]"), 1);
    // Ticking it again pauses the track and stores "off".
    ASSERT_TRUE(click(T + "toggleMusicOb"));
    EXPECT_EQ(prefs().getString("music_on"), "off");
    EXPECT_FALSE(obj(T + "backgrounds[0]").audio().isPlaying());
}

TEST_F(TitleScreen, SoundOffIsSilentAndBackOnIsHeard) {
    open("Title");
    ASSERT_TRUE(click(T + "settingBtn"));
    EXPECT_EQ(sounds("touchSound"), 1);
    frames(1);
    clearEvents();
    ASSERT_TRUE(click(T + "toggleSoundOb"));
    EXPECT_EQ(prefs().getString("sound_on"), "off");
    EXPECT_FALSE(title().soundOn());
    // The setting changes before the click's own sound would play, so switching off is silent.
    // Switching on again is heard for the same reason, and the clicks on closeSettingBtn and
    // settingBtn in between add nothing, which gives the count of 1 at the end.
    EXPECT_EQ(sounds("touchSound"), 0);
    ASSERT_TRUE(click(T + "closeSettingBtn"));
    EXPECT_EQ(sounds("touchSound"), 0);
    ASSERT_TRUE(click(T + "settingBtn"));
    frames(1);
    ASSERT_TRUE(click(T + "toggleSoundOb"));
    EXPECT_EQ(prefs().getString("sound_on"), "on");
    EXPECT_EQ(sounds("touchSound"), 1);
}

TEST_F(TitleScreen, BackKeyOpensTheQuitPanelOnceAndAgainAfterNo) {
    open("Title");
    EXPECT_FALSE(shown(T + "quitPanel"));
    backKey();
    EXPECT_TRUE(shown(T + "quitPanel"));
    EXPECT_EQ(sounds("touchSound"), 1);
    // Further presses neither close the panel nor make a sound, so the count stays at 1 until the
    // "no" button adds the second.
    backKey();
    backKey();
    EXPECT_TRUE(shown(T + "quitPanel"));
    EXPECT_EQ(sounds("touchSound"), 1);
    ASSERT_TRUE(click(T + "quitNoBtn"));
    EXPECT_FALSE(shown(T + "quitPanel"));
    EXPECT_EQ(sounds("touchSound"), 2);
    backKey();
    EXPECT_TRUE(shown(T + "quitPanel"));
    EXPECT_FALSE(engine->quitRequested());
    ASSERT_TRUE(click(T + "quitYesBtn"));
    EXPECT_TRUE(engine->quitRequested());
}

// Opened from the keyboard or a gamepad, the quit panel's focus is on "no": a confirm
// pressed at once keeps the game; cancel (the back key) does nothing while it is up.
TEST_F(TitleScreen, TheQuitPanelsFocusStartsOnTheSafeAnswer) {
    for (sv::Device d : {sv::Device::Keyboard, sv::Device::Gamepad}) {
        SCOPED_TRACE(int(d));
        // Opening the title again gives the second device a screen whose quit panel is closed.
        open("Title");
        // Holds an action for one frame and releases it for another, so that the next press counts
        // as a new one and not as a key still held.
        auto key = [&](sv::Action a) {
            engine->input().setAction(a, true, d);
            engine->runFrame();
            engine->input().setAction(a, false, d);
            engine->runFrame();
        };
        key(sv::Action::Back);
        ASSERT_TRUE(shown(T + "quitPanel"));
        EXPECT_EQ(engine->ui().keyFocus(), &obj(T + "quitNoBtn"));
        // Cancel must not move the focus either, or the confirm that follows could land on the
        // other answer.
        key(sv::Action::Cancel);
        EXPECT_TRUE(shown(T + "quitPanel"));
        EXPECT_EQ(engine->ui().keyFocus(), &obj(T + "quitNoBtn"));
        key(sv::Action::Confirm);
        EXPECT_FALSE(shown(T + "quitPanel"));
        EXPECT_FALSE(engine->quitRequested());
    }
}

TEST_F(TitleScreen, ShownPanelsStopPointersReachingTheScreenBeneath) {
    open("Title");
    const sv::Rect play = engine->ui().rectOf(obj(T + "playBtn"));
    const sv::Vec2 centre{play.x + play.w / 2, play.y + play.h / 2};
    // Checks first that the button can be hit while nothing covers it; without this the checks
    // below could pass for a wrong point.
    EXPECT_EQ(engine->ui().hit(centre), &obj(T + "playBtn"));
    for (const char* panel : {"settingPanel", "quitPanel"}) {
        // Each panel is switched on directly and off again, so that it is judged alone. click
        // reports false for a covered button, and the same click has to work again once both
        // panels are gone.
        obj(T + panel).setActive(true);
        EXPECT_NE(engine->ui().hit(centre), &obj(T + "playBtn")) << panel;
        EXPECT_FALSE(click(T + "playBtn")) << panel;
        obj(T + panel).setActive(false);
    }
    EXPECT_TRUE(click(T + "playBtn"));
    EXPECT_TRUE(loaded("Stage"));
}

TEST_F(TitleScreen, TheWaysOutSetTheirHandOvers) {
    open("Title");
    // The service's screens, with and without a signed-in player.
    engine->settings().setInt("game_service_signed_out", 1);
    ASSERT_TRUE(click(T + "leaderboardBtn"));
    EXPECT_TRUE(engine->events().service.empty());
    engine->settings().setInt("game_service_signed_out", 0);
    ASSERT_TRUE(click(T + "leaderboardBtn"));
    EXPECT_FALSE(click(T + "achievementBtn")) << "the leaderboard screen covers the title";
    ASSERT_TRUE(click("GameService.close"));
    frames(1);
    ASSERT_TRUE(click(T + "achievementBtn"));
    // The raw key is down for this frame while the service screen covers the title. That screen
    // has to use the key up, or the same press would also open the quit panel.
    engine->input().keyDown[int(sv::Key::Back)] = true;
    frames(1);
    EXPECT_FALSE(engine->gameService().covering()) << "the back key closed it";
    EXPECT_FALSE(shown(T + "quitPanel")) << "and did not open the quit panel";
    // The click made while signed out left no entry, so the two signed-in clicks are the whole
    // list.
    ASSERT_EQ(engine->events().service.size(), 2u);
    EXPECT_EQ(engine->events().service[0], "show leaderboard");
    EXPECT_EQ(engine->events().service[1], "show achievements");
    EXPECT_EQ(sounds("touchSound"), 0) << "the service buttons make no sound";
    ASSERT_TRUE(click(T + "settingBtn"));
    frames(1);
    ASSERT_TRUE(click(T + "privacyBtn"));
    ASSERT_EQ(engine->events().links.size(), 1u);
    EXPECT_EQ(engine->events().links[0], title().privacyPolicyURL);
    // Last, with the settings panel closed: the free coins and the market exist, and their
    // loading screen covers the title.
    ASSERT_TRUE(click(T + "closeSettingBtn"));
    // Both hand-over values start out different from "title", so the checks below prove that the
    // buttons wrote them.
    Config::fromSceneToFree = "market";
    MarketEventHandler::fromScene = "main";
    ASSERT_TRUE(click(T + "freeBtn"));
    EXPECT_EQ(Config::fromSceneToFree, "title");
    EXPECT_TRUE(loaded("FreeCoin"));
    ASSERT_TRUE(click(T + "storeBtn"));
    EXPECT_EQ(MarketEventHandler::fromScene, "title");
    EXPECT_TRUE(loaded("Market"));
}

}  // namespace

// Neither the attract demo nor the built-in player opens a page in three minutes of play,
// nor would a press that tried: links are held while the game plays itself.
TEST_F(TitleScreen, TheGamePlayingItselfOpensNoLink) {
    struct Case {
        const char* what;
        const char* scene;
        int autoPlay;
    };
    const Case cases[] = {{"attract demo", "Title", 0}, {"built-in player", "Main", Config::kBot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an engine of its own: the old one is destroyed before SetUp builds the
        // next.
        engine.reset();
        SetUp();
        engine->settings().setFloat("ads_failure_rate", 0);  // an advertisement is always at hand
        prefs().setInt("NoOfPlay", 3);
        // Set before the scene opens. With 0 the title is left to start its demo by itself, while
        // kBot puts Main under the built-in player from the start.
        Config::autoPlay = c.autoPlay;
        open(c.scene);
        seconds(180);
        bool tried = false;
        // Searches up to 3600 frames for a moment when autoPlay is set. openURL returning false
        // turns tried true and ends the loop, so a true value at the end means that an attempt was
        // made during self-play and was held back.
        for (int i = 0; i < 60 * 60 && !tried; ++i) {  // while it plays (the demo comes back every minute)
            if (Config::autoPlay != 0) tried = !engine->openURL("https://stormvane.example.org/");
            frames(1);
        }
        EXPECT_TRUE(tried);
        EXPECT_TRUE(engine->events().links.empty());
        engine->events().links.clear();
        // autoPlay and the run state belong to Config and not to the engine, so they are put back
        // here for the next case and the next test.
        Config::autoPlay = 0;
        Config::resetRunState();
    }
}
