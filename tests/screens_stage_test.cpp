// The stage select: the stage row, the boss and fighter displays, the fighter
// panel and the ways out.
#include "enemies/enemy_weapon_manager.h"
#include "screens/player_selection_box.h"
#include "screens/stage_canvas_handler.h"
#include "screens/stage_select_button.h"
#include "screens_fixture.h"

namespace {

// Drives the stage select scene by clicks and direct calls, then checks the stored preferences,
// the recorded sounds and scene loads, and the widgets and sprites on display. Preferences are
// written before the scene is opened, because the screen sets up its row and fighter pages from
// them. The boss arrives only after a delay, so openStage waits it out and clears the events,
// which lets later sound counts start from zero. A second fixture near the end sends raw touches
// to an engine set up for Android.
struct StageScreen : ScreenScene {
    const std::string S = "StageCanvasHandler.";
    StageCanvasHandler& stage() { return *StageCanvasHandler::instance.get(); }
    sv::Widget& row() { return obj(S + "stageScrollRect").widget(); }
    // Gives the asset path of the boss's sprite, or an empty string while there is no boss, it is
    // inactive in the hierarchy or it has no sprite. The empty string is how a test sees that the
    // boss has not come yet.
    std::string shownBoss() {
        sv::GameObject* b = stage().currentBoss.get();
        return b && b->activeInHierarchy() && b->spriteIf() ? engine->assets().pathOf(b->spriteIf()->sprite) : "";
    }
    // Unlike shownBoss, this does not ask whether the object is active, so a hidden fighter's
    // sprite is reported too.
    std::string shownFighter() {
        sv::GameObject* f = stage().currentPlayer.get();
        return f && f->spriteIf() ? engine->assets().pathOf(f->spriteIf()->sprite) : "";
    }
    // Opens the screen and waits for the boss display.
    void openStage() {
        open("Stage");
        // The boss is due half a second after opening, so 0.6 s takes it in; clearing the events
        // afterwards drops the heroShift sound that comes with it.
        seconds(0.6);
        clearEvents();
    }
};

TEST_F(StageScreen, PlayLeadsIntoTheTutorialUntilARunHasEnded) {
    // The boundary lies between 0 and 1: no ended run leads to the tutorial, a negative count is
    // treated like zero, and a single ended run is enough for Main.
    const struct {
        int plays;
        const char* scene;
    } cases[] = {{0, "Tutorial"}, {-3, "Tutorial"}, {1, "Main"}, {12, "Main"}};
    for (const auto& c : cases) {
        prefs().setInt("NoOfPlay", c.plays);
        prefs().setInt("current_stage_max", 4);
        prefs().setInt("current_stage", 3);
        openStage();
        ASSERT_TRUE(click(S + "playBtn"));
        // Asserted rather than expected, since the next line reads element 0 and must not do so on
        // an empty list.
        ASSERT_EQ(engine->events().scenes.size(), 1u) << c.plays;
        EXPECT_EQ(engine->events().scenes[0], c.scene) << c.plays;
        EXPECT_EQ(sounds("buttonTouch"), 1);
        frames(30);  // lets the load finish (or fail) before the next case
    }
}

TEST_F(StageScreen, TheRowLocksPastTheHighestStageAndHighlightsTheStoredOne) {
    prefs().setInt("current_stage_max", 7);
    prefs().setInt("current_stage", 4);
    open("Stage");
    // Indices start at 0 and captions at 1. With the highest stage at 7, button 7 is still open
    // and reads "8", button 8 is the first locked one, and 44 is the last of the 45.
    for (int i : {0, 4, 7, 8, 44}) {
        const std::string b = "StageSelectButton" + std::to_string(i);
        EXPECT_EQ(shown(b + ".lockedUI"), i > 7) << i;
        EXPECT_EQ(shown(b + ".avatarUI"), i <= 7) << i;
        EXPECT_EQ(shown(b + ".effectObj"), i == 4) << i;
        EXPECT_EQ(text(b + ".numTxt"), std::to_string(i + 1));
    }
    EXPECT_EQ(stage().currentStageSelectButton(), obj("StageSelectButton4").get<StageSelectButton>());
    EXPECT_EQ(shownBoss(), "") << "the boss comes half a second after the screen opens";
    seconds(0.6);
    // The boss's number is the last entry in the roster row of the stored stage, so the
    // expectation follows the roster instead of repeating a figure from it.
    EXPECT_EQ(shownBoss(), "bosses/boss" + std::to_string(EnemyWeaponManager::rosterRow(4).back()));
    EXPECT_EQ(sounds("heroShift"), 1);
}

TEST_F(StageScreen, TouchingTheSelectedOrALockedStageChangesNothing) {
    prefs().setInt("current_stage_max", 3);
    prefs().setInt("current_stage", 2);
    openStage();
    // No position is stored yet, so a write by one of the three touches would show up as a new
    // key. The unlocked stage further down stores this same 0.4.
    row().value = 0.4f;
    const sv::ObjectRef boss = stage().currentBoss;
    // Button 2 is the selected stage, 4 is the first locked one with a maximum of 3, and 30 lies
    // far beyond it. Only the two locked ones make a sound, hence the count of 2 below.
    for (const char* b : {"StageSelectButton2", "StageSelectButton4", "StageSelectButton30"}) {
        obj(b).get<StageSelectButton>()->ClickStage();
        EXPECT_EQ(prefs().getInt("current_stage"), 2) << b;
        EXPECT_EQ(sounds("heroShift"), 0) << b;
        EXPECT_FALSE(prefs().hasKey("stage_pos_selection")) << b;
        EXPECT_TRUE(stage().currentBoss == boss) << b;
    }
    // The locked ones answered: a grunt each, a shake that settles back, and how stages open.
    EXPECT_EQ(sounds("locked"), 2);
    EXPECT_TRUE(shown(S + "lockedTxt"));
    // The highest open stage has index 3 and is shown as number 4, which is the one to win.
    EXPECT_EQ(obj(S + "lockedTxt").widget().text, "Locked: win stage 4 to go on");
    sv::Widget& shaken = obj("StageSelectButton30").widget();
    // No frame has run since the touch, so x is still the resting position. Three frames later the
    // shake must have moved it, and after kShakeSeconds it must be back at exactly this value,
    // with no drift left over.
    const float rest = shaken.x;
    frames(3);
    EXPECT_NE(shaken.x, rest);
    seconds(StageSelectButton::kShakeSeconds);
    EXPECT_EQ(shaken.x, rest);
    // Part of the hint's time has already gone by during the shake, so waiting its whole length
    // from here is enough to see it disappear.
    seconds(StageCanvasHandler::kLockedHintSeconds);
    EXPECT_FALSE(shown(S + "lockedTxt"));
    // An unlocked one changes the stage, the highlight, the boss and the stored row position.
    ASSERT_TRUE(click("StageSelectButton1"));
    EXPECT_EQ(prefs().getInt("current_stage"), 1);
    EXPECT_EQ(prefs().getInt("current_stage_max"), 3);
    EXPECT_FLOAT_EQ(prefs().getFloat("stage_pos_selection"), 0.4f);
    EXPECT_EQ(sounds("heroShift"), 1);
    EXPECT_TRUE(shown("StageSelectButton1.effectObj"));
    EXPECT_FALSE(shown("StageSelectButton2.effectObj"));
    // A change of stage brings the new boss within a frame; the half-second wait belongs to the
    // opening of the screen only.
    frames(1);
    EXPECT_EQ(shownBoss(), "bosses/boss" + std::to_string(EnemyWeaponManager::rosterRow(1).back()));
}

TEST_F(StageScreen, TheRowStartsWhereItWasStored) {
    open("Stage");
    EXPECT_EQ(row().value, 0.0f) << "no stored position: the left end";
    // The stored position is read when the scene opens, so it takes a second open to see it
    // applied.
    prefs().setFloat("stage_pos_selection", 0.65f);
    open("Stage");
    EXPECT_FLOAT_EQ(row().value, 0.65f);
    // Leaving without a stage change stores nothing new.
    row().value = 0.1f;
    ASSERT_TRUE(click(S + "homeBtn"));
    EXPECT_FLOAT_EQ(prefs().getFloat("stage_pos_selection"), 0.65f);
    EXPECT_TRUE(loaded("Title"));
}

TEST_F(StageScreen, EveryStageTheStoreHoldsHasABossDisplay) {
    open("Stage");
    // The exact count guards the loop, which indexes the templates by stage number: template i has
    // to be the boss of stage i.
    ASSERT_EQ(stage().bossTemplates.size(), 45u);
    for (int i = 0; i < 45; ++i) {
        const sv::GameObject* t = stage().bossTemplates[size_t(i)].get();
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(engine->assets().pathOf(t->spriteIf()->sprite),
                  "bosses/boss" + std::to_string(EnemyWeaponManager::rosterRow(i).back()))
            << i;
    }
}

TEST_F(StageScreen, FighterBoxesShowTheirButtonsAndFigures) {
    prefs().setInt("character_index", 1);
    // Fighters 1 and 3 are unlocked and 2 is left locked. Fighter 0 has no entry and still gets
    // its select button below.
    prefs().setInt("unlocked_index_1", 1);
    prefs().setInt("unlocked_index_3", 1);
    prefs().setInt("supersaiyanlevel", 0);
    // Level 3 multiplies the base figures by 4: life 50 becomes 200 and power 100 becomes 400.
    prefs().setInt("supersaiyanlevel_1", 3);
    prefs().setInt("supersaiyanlevel_3", -1);
    open("Stage");
    stage().updatePlayerBoxUIAll();
    for (const sv::ObjectRef& b : stage().playerBoxs) b->get<PlayerSelectionBox>()->updatePowerInfo();
    const struct {
        int fighter;
        bool select, unlock, silhouette;
        const char *level, *life, *power;
    } cases[] = {
        {0, true, false, false, "0", "50", "100"},    // level 0: factor 1
        {1, false, false, false, "3", "200", "400"},  // the selected fighter: neither button
        {2, false, true, true, "?", "?", "?"},        // locked: the scene's captions
        {3, true, false, false, "", "50", "100"},     // a level below 0 (as the store reads it): factor 1 too
    };
    for (const auto& c : cases) {
        const std::string b = "PlayerSelectionBox" + std::to_string(c.fighter);
        // activeSelf reads the button's own flag, which does not depend on whether the panel and
        // the page around it are showing.
        EXPECT_EQ(obj(b + ".selectBtn").activeSelf(), c.select) << c.fighter;
        EXPECT_EQ(obj(b + ".unlockBtn").activeSelf(), c.unlock) << c.fighter;
        // A locked fighter's picture is tinted opaque black, which leaves only its outline.
        EXPECT_EQ(obj(b + ".heroImg").widget().color == (sv::Color{0, 0, 0, 1}), c.silhouette) << c.fighter;
        // An empty level in the table means that the caption must equal what the store reports, as
        // for fighter 3 with its stored -1.
        const std::string level = *c.level ? c.level : std::to_string(Config::getSuperSaiyanLevelByIndex(c.fighter));
        EXPECT_EQ(text(b + ".levelTxt"), level) << c.fighter;
        EXPECT_EQ(text(b + ".healtTxt"), c.life) << c.fighter;
        EXPECT_EQ(text(b + ".powerTxt"), c.power) << c.fighter;
    }
    // The panel opens on the selected fighter's page.
    EXPECT_EQ(stage().currentPlayerBoxIndex(), 1);
    // Before the panel is opened, box 1 may be hidden along with it, so this check allows both;
    // the strict one follows the click.
    EXPECT_TRUE(shown("PlayerSelectionBox1") || !shown(S + "playerSelectPanel"));
    ASSERT_TRUE(click(S + "fightersBtn"));
    EXPECT_TRUE(shown("PlayerSelectionBox1"));
    EXPECT_FALSE(shown("PlayerSelectionBox0"));
}

TEST_F(StageScreen, ANewFighterShowsHalfASecondAfterThePanelCloses) {
    // Fighter 4 has to be unlocked beforehand, or its page would offer the unlock button instead
    // of the select button clicked below.
    prefs().setInt("unlocked_index_4", 1);
    openStage();
    EXPECT_EQ(shownFighter(), "heroes/hero0/lv1");
    // Closing without a choice changes nothing.
    ASSERT_TRUE(click(S + "fightersBtn"));
    ASSERT_TRUE(click(S + "closePanelBtn"));
    // Longer than the half second a new fighter takes, so a change set off by closing the panel
    // would have shown by now.
    seconds(1);
    EXPECT_EQ(shownFighter(), "heroes/hero0/lv1");
    EXPECT_EQ(sounds("heroShift"), 0);

    ASSERT_TRUE(click(S + "fightersBtn"));
    stage().ClickActivatePlayerBox(4);
    frames(1);
    ASSERT_TRUE(click("PlayerSelectionBox4.selectBtn"));
    // The choice is stored at once and the two select buttons swap, while the fighter on display
    // waits for the panel to close.
    EXPECT_EQ(prefs().getInt("character_index"), 4);
    EXPECT_EQ(sounds("heroShift"), 1);
    EXPECT_FALSE(obj("PlayerSelectionBox4.selectBtn").activeSelf());
    EXPECT_TRUE(obj("PlayerSelectionBox0.selectBtn").activeSelf());
    seconds(1);
    EXPECT_EQ(shownFighter(), "heroes/hero0/lv1") << "not while the panel is open";
    ASSERT_TRUE(click(S + "closePanelBtn"));
    // The two waits bracket the delay: 0.4 s is still before the half second, and 0.4 + 0.2 = 0.6
    // s is past it.
    seconds(0.4);
    EXPECT_EQ(shownFighter(), "heroes/hero0/lv1");
    seconds(0.2);
    EXPECT_EQ(shownFighter(), "heroes/hero4/lv1");
    EXPECT_EQ(engine->assets().pathOf(obj(S + "playerAvatar").widget().sprite), "fightavatars/hero4");
    // One heroShift came with the choice and the second with the new fighter's appearance.
    EXPECT_EQ(sounds("heroShift"), 2);
}

TEST_F(StageScreen, TheStoreAndUnlockOpenTheMarketOnTheShownFighter) {
    openStage();
    // Set to another value first, so that the "stage" read below shows that the store button wrote
    // it.
    MarketEventHandler::fromScene = "main";
    ASSERT_TRUE(click(S + "fightersBtn"));
    ASSERT_TRUE(click(S + "nextBoxBtn"));
    ASSERT_TRUE(click(S + "nextBoxBtn"));
    // Two steps on from the page of fighter 0 give index 2, which the caption counts as page 3.
    EXPECT_EQ(text(S + "boxPageTxt"), "3 / 6");
    ASSERT_TRUE(click(S + "closePanelBtn"));
    ASSERT_TRUE(click(S + "storeBtn"));
    EXPECT_EQ(Config::characterFromStageIndex, 2) << "the page shown, not the selected fighter 0";
    EXPECT_EQ(MarketEventHandler::fromScene, "stage");
    EXPECT_TRUE(loaded("Market"));
    // The market opens behind the loading screen; let it, before the stage select again.
    for (int i = 0; i < 300 && engine->isLoading(); ++i) frames(1);
    EXPECT_EQ(engine->sceneName(), "Market");

    openStage();
    MarketEventHandler::fromScene = "main";
    ASSERT_TRUE(click(S + "fightersBtn"));
    // The second way to the market starts on a locked fighter's page with the panel still open,
    // and hands over that fighter's index.
    stage().ClickActivatePlayerBox(5);
    frames(1);
    ASSERT_TRUE(click("PlayerSelectionBox5.unlockBtn"));
    EXPECT_EQ(Config::characterFromStageIndex, 5);
    EXPECT_EQ(MarketEventHandler::fromScene, "stage");
    EXPECT_TRUE(loaded("Market"));
}

TEST_F(StageScreen, BackGoesHomeUnlessASceneIsLoading) {
    prefs().setInt("NoOfPlay", 3);
    openStage();
    ASSERT_TRUE(click(S + "playBtn"));
    // Drops the request for Main, so any load recorded from here on could only come from the back
    // key. Main must still open afterwards, which shows that the key did not disturb the load
    // under way.
    clearEvents();
    backKey();
    EXPECT_FALSE(loaded("Title"));
    seconds(1);
    EXPECT_EQ(engine->sceneName(), "Main");

    openStage();
    backKey();
    EXPECT_TRUE(loaded("Title"));
    EXPECT_EQ(sounds("buttonTouch"), 1);
}

}  // namespace

namespace {

// The same screens by touch, as a phone plays them: a tap presses, a drag on
// the stage row scrolls it and selects nothing.
struct StageByTouch : ScreenScene {
    // Builds the engine itself instead of calling the base SetUp, because the platform is one of
    // the options handed to the constructor. The scenes and Config are then bound to this new
    // engine.
    void SetUp() override {
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        o.platform = sv::Platform::Android;
        engine = std::make_unique<sv::Engine>(o);
        engine->setRenderEveryFrame(false);
        scenes::registerAll(*engine);
        Config::bind(*engine);
    }
    sv::Vec2 centre(const std::string& name) {
        const sv::Rect r = engine->ui().rectOf(obj(name));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Feeds one touch phase for exactly one frame. The list is emptied before and after, so no
    // touch is left over for frames run by other helpers such as seconds.
    void finger(sv::Vec2 at, sv::Touch::Phase phase) {
        engine->input().touches.clear();
        engine->input().touches.push_back({3, at, phase});
        engine->runFrame();
        engine->input().touches.clear();
    }
    // Press and release take a frame each, and the centre is looked up again for the release.
    void tap(const std::string& name) {
        finger(centre(name), sv::Touch::Phase::Began);
        finger(centre(name), sv::Touch::Phase::Ended);
    }
};

TEST_F(StageByTouch, TapsPressAndADragScrollsTheRow) {
    prefs().setInt("current_stage_max", 10);
    open("Title");
    tap("TitleCanvasEventHandler.playBtn");
    EXPECT_TRUE(loaded("Stage"));
    seconds(1);
    ASSERT_EQ(engine->sceneName(), "Stage");
    seconds(1);
    tap("StageSelectButton3");
    EXPECT_EQ(prefs().getInt("current_stage"), 3);

    // A drag that starts on a stage button scrolls the row instead.
    const sv::Vec2 from = centre("StageSelectButton5");
    finger(from, sv::Touch::Phase::Began);
    // Ten moves of 40 pixels bring the finger 400 to the left, where the release then happens. The
    // gesture began on button 5, so a stored stage of 5 would mean that the drag had counted as a
    // tap.
    for (int i = 1; i <= 10; ++i) finger({from.x - 40.0f * float(i), from.y}, sv::Touch::Phase::Moved);
    finger({from.x - 400, from.y}, sv::Touch::Phase::Ended);
    EXPECT_EQ(prefs().getInt("current_stage"), 3);
    EXPECT_GT(obj("StageCanvasHandler.stageScrollRect").widget().value, 0.05f);
}

}  // namespace
