// Help, the loading screen's overlay, the test screen, the gallery and the
// privacy link.
#include "screens/help_event_handler.h"
#include "screens/test_canvas_handler.h"
#include "screens_fixture.h"

namespace {

// The helpers drive the help page through widget names and made-up touches. The row's scroll value
// runs from 0 at the first page to 1 at the last, so tests can check both the handler's page
// number and where the row came to rest.
struct HelpScreen : ScreenScene {
    const std::string H = "HelpEventHandler.";
    HelpEventHandler& help() { return *obj("HelpEventHandler").get<HelpEventHandler>(); }
    float rowPos() { return obj(H + "pageScroll").widget().value; }
    // One finger at a canvas point in this frame.
    void finger(float x, float y, sv::Touch::Phase phase) {
        // The list is rebuilt for each frame with the same id, so successive calls describe one
        // finger moving, not several.
        engine->input().touches.clear();
        engine->input().touches.push_back({1, {x, y}, phase});
        engine->runFrame();
    }
    // A horizontal swipe of dx reference pixels across the page row, over `steps` frames.
    void swipe(float dx, int steps = 10) {
        float x = 640, y = 370;
        finger(x, y, sv::Touch::Phase::Began);
        // Each position is computed from the start, so rounding does not add up, and the last move
        // already reaches x + dx where the finger lifts. swipe(-400) moves 40 pixels a frame;
        // swipe(-120, 40) moves only 3.
        for (int i = 1; i <= steps; ++i) finger(x + dx * float(i) / float(steps), y, sv::Touch::Phase::Moved);
        finger(x + dx, y, sv::Touch::Phase::Ended);
        // finger() does not empty the list after its frame, so the ended touch is removed before
        // the second in which the row settles.
        engine->input().touches.clear();
        seconds(1);
    }
};

TEST_F(HelpScreen, BackAlwaysLeadsToTheStageSelect) {
    // Both origins expect the same destination: the way back must not depend on fromScene.
    for (const char* from : {"main", "title"}) {
        HelpEventHandler::fromScene = from;
        open("Help");
        ASSERT_TRUE(click(H + "backBtn"));
        ASSERT_EQ(engine->events().scenes.size(), 1u) << from;
        EXPECT_EQ(engine->events().scenes[0], "Stage") << from;
        EXPECT_EQ(sounds("touchSound"), 1) << from;
        frames(30);
    }
    // Sound off: the same way back, silently.
    prefs().setString("sound_on", "off");
    open("Help");
    backKey();
    EXPECT_TRUE(loaded("Stage"));
    EXPECT_EQ(sounds("touchSound"), 0);
}

// The tutorial can be played again at any time: the stage select's "?" opens help,
// and help's tutorial button loads it.
TEST_F(HelpScreen, TheStageSelectsQuestionMarkLeadsToHelpAndHelpToTheTutorial) {
    prefs().setInt("NoOfPlay", 5);  // long past the first run
    open("Stage");
    ASSERT_TRUE(click("StageCanvasHandler.helpBtn"));
    for (int i = 0; i < 600 && engine->isLoading(); ++i) engine->runFrame();
    ASSERT_EQ(engine->sceneName(), "Help");
    frames(1);
    ASSERT_TRUE(click(H + "tutorialBtn"));
    EXPECT_TRUE(loaded("Tutorial"));
}

TEST_F(HelpScreen, TheBackKeyWaitsWhileASceneLoads) {
    open("Help");
    ASSERT_TRUE(click(H + "playBtn"));
    EXPECT_TRUE(loaded("Main"));
    clearEvents();
    backKey();
    EXPECT_FALSE(loaded("Stage"));
    EXPECT_FALSE(click(H + "titleBtn")) << "the loading overlay takes the pointer";
    // The scene is still Main after a second, so the back key did not replace the load already
    // under way.
    seconds(1);
    EXPECT_EQ(engine->sceneName(), "Main");

    open("Help");
    ASSERT_TRUE(click(H + "titleBtn"));
    EXPECT_TRUE(loaded("Title"));
}

TEST_F(HelpScreen, PagesTurnWithTheArrowsAndWithSwipes) {
    open("Help");
    const int n = help().pageCount;
    // The captions and fractions below are written for six pages, so a different count stops the
    // test here.
    ASSERT_EQ(n, 6);
    EXPECT_EQ(text(H + "pageTxt"), "1 / 6");
    EXPECT_FALSE(obj(H + "prevBtn").widget().interactable);
    ASSERT_TRUE(click(H + "nextBtn"));
    seconds(1);
    EXPECT_EQ(help().page, 1);
    EXPECT_EQ(text(H + "pageTxt"), "2 / 6");
    // Six pages have five gaps between them, so the page with index p rests at p / 5; index 1
    // gives 0.2.
    EXPECT_NEAR(rowPos(), 1.0f / 5, 0.002f);
    // A swipe to the left turns on, one to the right turns back, a nudge settles where it was.
    swipe(-400);
    EXPECT_EQ(help().page, 2);
    EXPECT_NEAR(rowPos(), 2.0f / 5, 0.002f);
    swipe(300);
    EXPECT_EQ(help().page, 1);
    swipe(-120, 40);  // slow and short
    EXPECT_EQ(help().page, 1);
    EXPECT_NEAR(rowPos(), 1.0f / 5, 0.002f);
    // From index 1, four calls reach the last page and four more must change nothing. Calling the
    // handler directly tests its own limit, not just the button being disabled.
    for (int i = 0; i < 8; ++i) help().ClickNextPage();
    EXPECT_EQ(help().page, n - 1);
    EXPECT_FALSE(obj(H + "nextBtn").widget().interactable);
    swipe(-400);
    EXPECT_EQ(help().page, n - 1) << "no page past the last";
    EXPECT_NEAR(rowPos(), 1.0f, 0.002f);
}

TEST_F(HelpScreen, TheTestScreenShowsTheStoredCoinsAndOpensTheGallery) {
    open("Test");
    EXPECT_EQ(text("TestCanvasHandler.infoTxt"), "Total coins: 0");
    // The amount is stored between two openings, so the second opening must read it afresh. The
    // button then adds 1000, and both the store and the caption must show 2234 without another
    // opening.
    prefs().setInt("total_coin", 1234);
    open("Test");
    EXPECT_EQ(text("TestCanvasHandler.infoTxt"), "Total coins: 1234");
    ASSERT_TRUE(click("TestCanvasHandler.addCoinsBtn"));
    EXPECT_EQ(prefs().getInt("total_coin"), 2234);
    EXPECT_EQ(text("TestCanvasHandler.infoTxt"), "Total coins: 2234");
    ASSERT_TRUE(click("PrivacyOpen"));
    // clearEvents() leaves the links alone, so this counts those opened since the test began.
    ASSERT_EQ(engine->events().links.size(), 1u);
    EXPECT_NE(engine->events().links[0].find("privacy"), std::string::npos);

    ASSERT_TRUE(click("TestCanvasHandler.shopNowBtn"));
    // The progress is read before another frame runs; the single frame after it is enough to
    // complete the change of scene.
    EXPECT_EQ(engine->loadingProgress(), 0.9f) << "loaded directly, with no loading screen";
    engine->runFrame();
    EXPECT_EQ(engine->sceneName(), "AllSelection");
    // Every fighter look and every boss has its picture.
    int pictures = 0;
    for (const auto& o : engine->objects()) {
        const std::string& name = o->name();
        // With a start position of 0, rfind matches only at the beginning of the name, so it works
        // as a prefix test. The objects that pass must have a widget, as the next check uses it
        // without a null test.
        if (name.rfind("AllSelection.hero", 0) != 0 && name.rfind("AllSelection.boss", 0) != 0) continue;
        EXPECT_GE(o->widgetIf()->sprite, 0) << name;
        ++pictures;
    }
    // 6 * 24 + 15 is 159. The exact total also catches pictures that are missing altogether, which
    // the loop could not notice.
    EXPECT_EQ(pictures, 6 * 24 + 15);
    backKey();
    EXPECT_TRUE(loaded("Test"));
}

}  // namespace
