// A run through the match core: its start from whatever the last run left, the
// corner measurement, the fighter's glide-in and flight area, the gauges with
// the hit ladder and the timed end, power restore, and the transformation
// climb, throw-back and continue.
#include <cmath>

#include "match/game_helper.h"
#include "match_fixture.h"
#include "platform/store/prefs.h"
#include "platform/ui/ui.h"
#include "world/effect_manager.h"
#include "world/magic_bean.h"

using RunTest = MatchFixture;

namespace {
// An object without an animator gives an empty string, so a comparison with a state name fails the
// expectation instead of crashing on a null pointer.
std::string stateOf(sv::GameObject& o) { return o.animatorIf() ? o.animatorIf()->currentName() : ""; }
}  // namespace

TEST_F(RunTest, RunStartsPlayingAtLevelZeroWithFullGaugesWhateverWasLeft) {
    for (int leftOver : {Config::kEnded, Config::kPaused}) {
        make();
        // The status is set after make() and before load(), so only the loading of the match can
        // bring it back to kPlaying. If load() kept the old value, the first expectation would
        // fail for that leftover.
        Config::gameStatus = leftOver;
        load();
        EXPECT_EQ(Config::gameStatus, Config::kPlaying) << leftOver;
        EXPECT_EQ(gm().currentSuperSaiyanLevel, 0);
        EXPECT_EQ(pm().currentPower, 100);
        EXPECT_EQ(pm().maxPower, 100);
        EXPECT_EQ(pm().currentLife, 50);
        EXPECT_EQ(pm().maxLife, 50);
        EXPECT_EQ(Config::maxSuperSaiyanLevel, 1);  // fresh install
        // The button is open because level 0 is still below the bought maximum of 1.
        EXPECT_TRUE(widgetOf(gm().transformBtn).interactable);
        EXPECT_EQ(widgetOf(gm().levelUItxt).text, "Level: 0");
        EXPECT_FLOAT_EQ(pm().lifeLine->transform().localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(pm().powerLine->transform().localScale.x, 1.0f);
        EXPECT_FALSE(pm().bossLife->activeSelf());
    }
}

TEST_F(RunTest, StoredFighterIsClonedAndOneOutOfRangeReadsAsTheLastFighter) {
    make();
    // The choice goes into the store before load(), because the match picks its fighter while it
    // loads.
    engine->prefs().setInt("character_index", 4);
    load();
    EXPECT_EQ(gm().heroIndex, 4);
    EXPECT_EQ(heroObj().name(), "GameManager.HeroTemplates[4] (clone)");
    EXPECT_EQ(heroObj().tag(), "hero");
    EXPECT_EQ(Hero::instance.get(), heroObj().get<Hero>());

    make();
    // 77 lies past the end of the fighter list. The expected index is 5, the last one, so a bad
    // stored number still yields a living fighter.
    engine->prefs().setInt("character_index", 77);
    load();
    EXPECT_EQ(gm().heroIndex, 5);
    ASSERT_NE(gm().hero.get(), nullptr);
}

TEST_F(RunTest, CornersAndPlatformRate) {
    make();
    load();
    sv::Camera& cam = engine->camera();
    // Each corner is the camera position plus or minus half the view, with halfWidth() for x and
    // orthoSize for y. The two mixed corners are then compared with these rather than computed
    // again.
    EXPECT_NEAR(Config::vBottomLeft.x, cam.position.x - cam.halfWidth(), 1e-4);
    EXPECT_NEAR(Config::vBottomLeft.y, cam.position.y - cam.orthoSize, 1e-4);
    EXPECT_NEAR(Config::vTopRight.x, cam.position.x + cam.halfWidth(), 1e-4);
    EXPECT_NEAR(Config::vTopRight.y, cam.position.y + cam.orthoSize, 1e-4);
    EXPECT_NEAR(Config::vTopLeft.x, Config::vBottomLeft.x, 1e-4);
    EXPECT_NEAR(Config::vBottomRight.y, Config::vBottomLeft.y, 1e-4);
    EXPECT_TRUE(gm().isInitGame());
    EXPECT_FLOAT_EQ(Config::platformRate, 1.0f);

    // The platform is fixed when the engine is made, so the second rate needs a new make() with
    // its own options.
    sv::EngineOptions ios;
    ios.platform = sv::Platform::IPhone;
    make(ios);
    load();
    EXPECT_FLOAT_EQ(Config::platformRate, 1.7f);
}

TEST_F(RunTest, FighterGlidesInFromMinusTenToMinusSix) {
    make();
    load();
    EXPECT_FLOAT_EQ(heroObj().position().x, -10.0f);
    EXPECT_FLOAT_EQ(hero().target.x, -6.0f);
    // The speed is read from the fighter, so the expected positions follow a retuned value. It
    // must be above zero because the travel time further down divides by it.
    float speed = hero().speed;
    ASSERT_GT(speed, 0);
    frames(6);
    // Six frames stand for 0.1 s, so the fighter should have covered a tenth of its speed per
    // second.
    EXPECT_NEAR(heroObj().position().x, -10.0f + speed * 0.1f, 1e-3);
    // Game speed 0 holds it; so does a pause.
    engine->setTimeScale(0);
    // Thirty frames are half a second, long enough for a fighter that ignored the stop to leave
    // the position checked before.
    frames(30);
    EXPECT_NEAR(heroObj().position().x, -10.0f + speed * 0.1f, 1e-3);
    engine->setTimeScale(1);
    Config::setPauseGame();
    frames(30);
    EXPECT_NEAR(heroObj().position().x, -10.0f + speed * 0.1f, 1e-3);
    Config::setStartGame();
    // The whole way is 4 units, from -10 to -6, which takes 4 / speed seconds. The 0.2 s on top,
    // with the 0.1 s already flown, would carry a fighter that does not stop at its target past
    // -6.
    seconds(4.0 / speed + 0.2);
    EXPECT_FLOAT_EQ(heroObj().position().x, -6.0f);  // never overshoots
}

TEST_F(RunTest, FlightAreaBounds) {
    make();
    load();
    Hero& h = hero();
    h.leftGamePadPos = {3, -3, 0};  // the pad's corner: x > 1 and y < -1
    // The right bound lies five units inside the view's right edge, so it moves with the camera's
    // width. The first two cases stand exactly on it and 0.01 beyond it.
    const float right = Config::vTopRight.x - 5;
    struct Case {
        float x, y;
        bool in;
    };
    const Case cases[] = {
        {right, 0, true},                              // exactly at the right bound
        {right + 0.01f, 0, false}, {1.5f, -2, false},  // pad corner
        {1.5f, -0.5f, true},                           // above the corner
        {0.9f, -2, true},                              // left of the corner
        {1.0f, -2, true},                              // the corner's edges belong to the flight area
        {1.5f, -1, true},          {-8, 4.5f, true},
    };
    // The pad corner is cut out only where x > 1 and y < -1 both hold: {1.5, -2} is out, while
    // {1.0, -2} and {1.5, -1} each lie on one of its edges and stay in.
    for (const Case& c : cases) EXPECT_EQ(h.isInFlyScreen({c.x, c.y, 0}), c.in) << c.x << "," << c.y;
}

TEST_F(RunTest, MouseSetsTheTargetAheadOfThePointerOnlyWhilePlaying) {
    make();
    load();
    Hero& h = hero();
    // Moving the pad's corner a million units away leaves no visible point inside it, so only the
    // outer bounds can refuse a pointer here.
    h.leftGamePadPos = {1e6f, -1e6f, 0};
    sv::Camera& cam = engine->camera();
    // The pointer is given in pixels, so the wanted world point is converted first. The fighter's
    // target lands 0.7 ahead of it in x: -2 becomes -1.3, while y stays at 1.5.
    sv::Vec3 screen = cam.worldToScreen({-2, 1.5f, 0});
    sv::Input& in = engine->input();
    in.mousePosition = {screen.x, screen.y};
    in.mouseDown[0] = in.mouseHeld[0] = true;
    frames(1);
    EXPECT_TRUE(h.isMoving);
    EXPECT_NEAR(h.target.x, -1.3f, 1e-3);
    EXPECT_NEAR(h.target.y, 1.5f, 1e-3);
    EXPECT_FLOAT_EQ(h.target.z, -1.0f);
    // Outside the area the old target stays.
    in.mousePosition = {float(cam.pixelWidth) - 2, screen.y};
    // Two pixels from the right edge is well inside the five-unit strip that the flight area
    // leaves out, so the pointer is refused and the last accepted target is kept.
    frames(1);
    EXPECT_NEAR(h.target.x, -1.3f, 1e-3);
    // Paused: input is not read.
    Config::setPauseGame();
    // This point lies inside the flight area and would give a target of -3.3 during play, so an
    // unchanged -1.3 can only come from the pause.
    screen = cam.worldToScreen({-4, -1, 0});
    in.mousePosition = {screen.x, screen.y};
    frames(1);
    EXPECT_NEAR(h.target.x, -1.3f, 1e-3);
    Config::setStartGame();
    // A release is both things at once: the button is no longer held, and the up event is set for
    // this frame. The fighter then counts as not moving.
    in.mouseHeld[0] = false;
    in.mouseUp[0] = true;
    frames(1);
    EXPECT_FALSE(h.isMoving);
}

TEST_F(RunTest, TouchesMoveTheFighterOnPhones) {
    sv::EngineOptions phone;
    phone.platform = sv::Platform::Android;
    make(phone);
    load();
    // As in the mouse test, the pad's corner is moved out of reach so that it cannot swallow the
    // touch.
    hero().leftGamePadPos = {1e6f, -1e6f, 0};
    sv::Vec3 screen = engine->camera().worldToScreen({0, -2, 0});
    sv::Touch t;
    t.position = {screen.x, screen.y};
    engine->input().touches.push_back(t);
    frames(1);
    // A touch gets the same 0.7 lead as the mouse, so a finger at x = 0 sends the fighter to 0.7.
    EXPECT_NEAR(hero().target.x, 0.7f, 1e-3);
    EXPECT_NEAR(hero().target.y, -2.0f, 1e-3);
}

// Two thumbs: one holds or taps the pad while the other steers, in either order; the
// steering finger is followed until it lifts, and a finger on the pad never steers.
TEST_F(RunTest, OneThumbSteersWhileTheOtherUsesThePad) {
    sv::EngineOptions phone;
    phone.platform = sv::Platform::Android;
    make(phone);
    load({"buildArsenal", "buildPad"});
    sv::Engine& e = *engine;
    // The button is found by the handler bound to it, so the test does not depend on where the
    // pad's layout puts it.
    sv::GameObject* kiBlast = e.ui().findBound("GamePadEventHandler.ClickKiBlast");
    ASSERT_NE(kiBlast, nullptr);
    sv::Rect r = e.ui().rectOf(*kiBlast);
    // The button's rectangle is in canvas units while touches are in screen pixels, so its centre
    // has to be converted before a finger can be put there.
    const sv::Vec2 pad = e.ui().canvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
    auto at = [&](float x, float y) {
        sv::Vec3 s = e.camera().worldToScreen({x, y, 0});
        return sv::Vec2{s.x, s.y};
    };
    // A finger is known by its id: a touch already in the list is updated in place, and a new id
    // is appended. Without the lookup, moving a finger would add a second contact with the same
    // id.
    auto finger = [&](int id, sv::Vec2 p, sv::Touch::Phase phase) {
        for (sv::Touch& t : e.input().touches)
            if (t.id == id) {
                t.position = p;
                t.phase = phase;
                return;
            }
        e.input().touches.push_back({id, p, phase});
    };
    using Phase = sv::Touch::Phase;
    for (bool padFirst : {true, false}) {
        SCOPED_TRACE(padFirst ? "pad first" : "steering first");
        // The first pass spends power on the skill, so the gauge is refilled before the second.
        // Starting at the maximum also means that restoring cannot lift it above the value
        // remembered in full.
        pm().currentPower = pm().maxPower;
        const int full = pm().currentPower;
        if (padFirst) {
            finger(1, pad, Phase::Began);  // the right thumb rests on the main skill
            frames(2);
        }
        // The target is the finger plus 0.7, so -3 gives -2.3 here and -1 gives -0.3 after the
        // move below. The finger on the pad must not disturb either of them.
        finger(2, at(-3, 1), Phase::Began);
        frames(1);
        EXPECT_NEAR(hero().target.x, -2.3f, 1e-3);
        EXPECT_NEAR(hero().target.y, 1.0f, 1e-3);
        if (!padFirst) {
            finger(1, pad, Phase::Began);  // the pad is pressed while the left thumb steers
            frames(1);
        }
        finger(2, at(-1, -2), Phase::Moved);
        frames(1);
        EXPECT_NEAR(hero().target.x, -0.3f, 1e-3);
        EXPECT_NEAR(hero().target.y, -2.0f, 1e-3);
        finger(1, pad, Phase::Ended);  // the tap on the skill fires
        frames(1);
        // The power spent is the sign that the skill fired.
        EXPECT_LT(pm().currentPower, full);
        // The steering thumb lifts: a finger on the pad alone does not steer.
        finger(2, at(-1, -2), Phase::Ended);
        frames(1);
        // A new finger lands on the pad while no other one steers. If it were taken as the
        // steering finger, the target would jump to the button, so it has to stay at -0.3.
        finger(3, pad, Phase::Began);
        frames(2);
        EXPECT_NEAR(hero().target.x, -0.3f, 1e-3);
        finger(3, pad, Phase::Ended);
        frames(2);
    }
}

// A run opens with three seconds of the immunity a bean gives, shown the same way; then hits count.
TEST_F(RunTest, TheFirstThreeSecondsCostNoLife) {
    // The two later times sit just on either side of the three-second limit, and zero shows that
    // the immunity is there from the first moment.
    const std::pair<double, bool> cases[] = {{0, false}, {2.9, false}, {3.05, true}};  // when, hit costs life
    for (const auto& [when, costs] : cases) {
        SCOPED_TRACE(when);
        // Every case starts a new run, because the wait is measured from the start and an earlier
        // hit would change the life that is compared.
        make();
        load();
        seconds(when);
        EXPECT_EQ(pm().isUnlimitedLife, !costs);
        sv::GameObject* shield = hero().unlimitedLifeEffect.get();
        ASSERT_NE(shield, nullptr);
        EXPECT_EQ(shield->activeSelf(), !costs);
        // decreaseLife() returns true both when immunity swallows the hit and when the life covers
        // it, so only currentLife tells the two apart: 50 is kept, or 50 - 10 = 40 is left.
        EXPECT_TRUE(pm().decreaseLife(10));
        EXPECT_EQ(pm().currentLife, costs ? 40 : 50);
        EXPECT_TRUE(Config::isPlayingGame());
    }
}

TEST_F(RunTest, HitLadderAtLevelZero) {
    make();
    load();
    // The opening immunity has to be over, or the hits below would cost nothing.
    endGrace();
    pm().currentLife = 10;
    // A hit that takes exactly the life that is left is still survived: 10 - 10 = 0, the bar
    // shrinks to nothing and the fighter stays.
    EXPECT_TRUE(pm().decreaseLife(10));
    EXPECT_EQ(pm().currentLife, 0);
    EXPECT_FLOAT_EQ(pm().lifeLine->transform().localScale.x, 0.0f);
    ASSERT_NE(gm().hero.get(), nullptr);
    // The next hit of 1 kills: the fighter is gone at once, the run ends 2.5 s later on game time.
    EXPECT_FALSE(pm().decreaseLife(1));
    EXPECT_EQ(gm().hero.get(), nullptr);
    EXPECT_EQ(Hero::instance.get(), nullptr);
    // Without a fighter there is nothing to transform, so the call is refused although level 1 has
    // been bought.
    EXPECT_FALSE(gm().transformSuperSaiyanUp());
    EXPECT_TRUE(Config::isPlayingGame());
    engine->setTimeScale(0);
    // Five seconds at game speed 0 is twice the delay, yet the run goes on, so the delay does not
    // count real time.
    seconds(5);
    EXPECT_TRUE(Config::isPlayingGame());
    engine->setTimeScale(1);
    // The delay is bracketed: after 2.4 s of game time the run still plays, and after 2.55 s it
    // has ended.
    seconds(2.4);
    EXPECT_TRUE(Config::isPlayingGame());
    seconds(0.15);
    EXPECT_TRUE(Config::isEndGame());
    EXPECT_EQ(engine->prefs().getInt("NoOfPlay"), 1);
}

TEST_F(RunTest, HitLadderWhenTransformed) {
    make();
    engine->prefs().setInt("supersaiyanlevel", 3);
    load();
    endGrace();
    // Both maximums grow with level + 1, so two steps give 100 * 3 = 300 power and 50 * 3 = 150
    // life.
    ASSERT_TRUE(gm().transformSuperSaiyanUp());
    ASSERT_TRUE(gm().transformSuperSaiyanUp());
    EXPECT_EQ(pm().maxPower, 300);
    EXPECT_EQ(pm().maxLife, 150);
    // Level 2 with 20 life, hit 40: thrown back to -1, refilled at multiplier 1, keeps 10.
    pm().currentLife = 20;
    // The throw-back refills the life to 50 before the hit is taken off, so 50 - 40 = 10 remain.
    // The level that was lost is kept in _lastSaiyanTransformLevel, from which a continue can
    // climb back.
    EXPECT_TRUE(pm().decreaseLife(40));
    EXPECT_EQ(gm().currentSuperSaiyanLevel, -1);
    EXPECT_EQ(gm()._lastSaiyanTransformLevel, 2);
    EXPECT_EQ(pm().currentLife, 10);
    EXPECT_EQ(pm().currentPower, 100);
    EXPECT_EQ(pm().maxLife, 50);
    EXPECT_EQ(widgetOf(gm().levelUItxt).text, "Level: -1");
    EXPECT_FALSE(widgetOf(gm().transformBtn).interactable);
    EXPECT_EQ(stateOf(heroObj()), "lv-1");
    // At level -1 the climb is closed even though level 3 has been bought.
    EXPECT_FALSE(gm().transformSuperSaiyanUp());
    // Exhausted, 5 life, hit 40, no continue offered: dies.
    pm().currentLife = 5;
    // The throw-back works only from a transformed level. At -1 there is no second refill, so 5
    // life against 40 is fatal.
    EXPECT_FALSE(pm().decreaseLife(40));
    EXPECT_EQ(gm().hero.get(), nullptr);
    seconds(2.6);
    EXPECT_TRUE(Config::isEndGame());
}

TEST_F(RunTest, ThrowBackThatStillCannotAbsorbKills) {
    make();
    load({"buildArsenal"});
    endGrace();
    // The burst position is read from the effect manager further down, so the test stops here if
    // loading the arsenal did not create one.
    ASSERT_NE(EffectManager::instance.get(), nullptr);
    ASSERT_TRUE(gm().transformSuperSaiyanUp());
    pm().currentLife = 1;
    // The position is copied before the hit, because the fighter no longer exists once
    // decreaseLife() returns.
    sv::Vec3 where = heroObj().position();
    // From level 1 the throw-back does happen and sets the level to -1, but the refilled 50 cannot
    // cover 60, so the same call goes on to the death.
    EXPECT_FALSE(pm().decreaseLife(60));  // more than the refilled 50
    EXPECT_EQ(gm().currentSuperSaiyanLevel, -1);
    EXPECT_EQ(gm().hero.get(), nullptr);
    EXPECT_FLOAT_EQ(EffectManager::instance->manyBompPos.x, where.x);
    // A second fatal hit in the same moment does not end the run twice, nor
    // set off a second burst where no fighter is; even unlimited life does
    // not make a dead fighter absorb it.
    pm().isUnlimitedLife = true;
    EXPECT_FALSE(pm().decreaseLife(60));
    pm().isUnlimitedLife = false;
    EXPECT_FALSE(pm().decreaseLife(60));
    EXPECT_FLOAT_EQ(EffectManager::instance->manyBompPos.x, where.x);
    seconds(2.6);
    EXPECT_TRUE(Config::isEndGame());
    // One counted play after three fatal calls shows that the end of the run was scheduled once.
    EXPECT_EQ(engine->prefs().getInt("NoOfPlay"), 1);
}

TEST_F(RunTest, UnlimitedLifeAndTheContinueOffer) {
    make();
    load();
    pm().startUnlimitedLife();
    EXPECT_TRUE(pm().isUnlimitedLife);
    EXPECT_TRUE(hero().unlimitedLifeEffect->activeSelf());
    // Under unlimited life the size of the hit does not matter: it counts as absorbed and the life
    // stays at 50.
    EXPECT_TRUE(pm().decreaseLife(1000));
    EXPECT_EQ(pm().currentLife, 50);
    seconds(6);
    pm().startUnlimitedLife();  // a new pickup restarts the 10 seconds
    // This is 15 s after the first pickup but only 9 s after the second. If the first timer were
    // still running, the immunity would have gone at 10 s. Another 1.1 s passes the second
    // pickup's own limit.
    seconds(9);
    EXPECT_TRUE(pm().isUnlimitedLife);
    seconds(1.1);
    EXPECT_FALSE(pm().isUnlimitedLife);
    EXPECT_FALSE(hero().unlimitedLifeEffect->activeSelf());

    // With a continue offered, the fatal hit pauses instead and the fighter lives.
    gm().isActiveSavedMe = true;
    // False does not always mean death. Here it says that the hit was not absorbed, while the
    // paused run and the untouched 50 life leave the decision to the continue offer.
    EXPECT_FALSE(pm().decreaseLife(1000));
    EXPECT_TRUE(Config::isPauseGame());
    EXPECT_EQ(pm().currentLife, 50);
    EXPECT_NE(gm().hero.get(), nullptr);
    EXPECT_FALSE(gm().isSavedMe());
    // Once used, the next fatal hit kills.
    gm().saveMe();
    Config::setStartGame();
    // saveMe() gives five seconds of unlimited life, so the test waits them out before it tries
    // the fatal hit again.
    seconds(5.1);
    EXPECT_FALSE(pm().decreaseLife(1000));
    EXPECT_EQ(gm().hero.get(), nullptr);
}

TEST_F(RunTest, PowerRestoresEverySecondUpToTheMaximumWhilePlaying) {
    make();
    load();
    pm().powerRestoreStep = 8;
    pm().currentPower = 30;
    // The extra 0.05 s puts each check shortly after a restore step instead of right on it. One
    // step gives 30 + 8 = 38, and the next gives 46.
    seconds(1.05);
    EXPECT_EQ(pm().currentPower, 38);
    seconds(1.0);
    EXPECT_EQ(pm().currentPower, 46);
    EXPECT_FLOAT_EQ(pm().powerLine->transform().localScale.x, 0.46f);
    pm().currentPower = 96;
    // 96 + 8 would be 104, so the step is cut at the maximum of 100.
    seconds(1.0);
    EXPECT_EQ(pm().currentPower, 100);
    pm().currentPower = 50;
    Config::setPauseGame();
    seconds(3);
    EXPECT_EQ(pm().currentPower, 50);
    Config::setStartGame();
    // The run is playing again here, so the zero game speed alone has to hold the restore.
    engine->setTimeScale(0);
    seconds(3);
    EXPECT_EQ(pm().currentPower, 50);
}

TEST_F(RunTest, PowerIsSpentOnlyWhenItCovers) {
    make();
    load();
    pm().currentPower = 20;
    // A refused spend takes nothing: 21 from 20 fails and leaves all 20, so a caller may go by the
    // result alone. Spending exactly what is there is allowed.
    EXPECT_FALSE(pm().decreasePower(21));
    EXPECT_EQ(pm().currentPower, 20);
    EXPECT_TRUE(pm().decreasePower(20));
    EXPECT_EQ(pm().currentPower, 0);
    pm().startUnlimitedPower();
    // While power is unlimited the spend succeeds without touching the gauge, which stays at 0
    // rather than going to -500.
    EXPECT_TRUE(pm().decreasePower(500));
    EXPECT_EQ(pm().currentPower, 0);
    seconds(5.1);
    EXPECT_FALSE(pm().isUnlimitedPower);
}

TEST_F(RunTest, BossBar) {
    make();
    load();
    // The value is a fraction of full life, and setting it also shows the bar. Only the width is
    // scaled, so the height must stay at 1.
    pm().setBossLife(0.5f);
    EXPECT_TRUE(pm().bossLife->activeSelf());
    EXPECT_FLOAT_EQ(pm().bossLife->transform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(pm().bossLife->transform().localScale.y, 1.0f);
    // A boss life of zero hides the bar instead of leaving it at zero width.
    pm().setBossLife(0);
    EXPECT_FALSE(pm().bossLife->activeSelf());
}

TEST_F(RunTest, TransformationClimbToTheBoughtLevel) {
    make();
    engine->prefs().setInt("supersaiyanlevel", 3);
    load();
    sv::GameObject& h = heroObj();
    const int lv1 = engine->assets().spriteId("heroes/hero0/lv1");
    EXPECT_FALSE(widgetOf(gm().dragonRecallBtn).interactable);
    ASSERT_TRUE(gm().transformSuperSaiyanUp());
    EXPECT_EQ(gm().currentSuperSaiyanLevel, 1);
    EXPECT_EQ(stateOf(h), "lv1");
    // The looked-up id has to be valid, or a missing picture could compare equal to a fighter
    // without one.
    ASSERT_GE(lv1, 0);
    EXPECT_EQ(h.sprite().sprite, lv1);
    EXPECT_EQ(pm().currentPower, 200);
    EXPECT_EQ(pm().currentLife, 100);
    EXPECT_FALSE(widgetOf(gm().dragonRecallBtn).interactable);  // not yet at level 1
    EXPECT_TRUE(hero().pretransfromEffect->activeSelf());
    EXPECT_TRUE(hero().transformEffect->activeSelf());
    EXPECT_TRUE(hero().transformEffect->particles().isPlaying());
    ASSERT_TRUE(gm().transformSuperSaiyanUp());
    EXPECT_TRUE(widgetOf(gm().dragonRecallBtn).interactable);  // from level 2
    EXPECT_EQ(stateOf(h), "lv2");
    ASSERT_TRUE(gm().transformSuperSaiyanUp());
    EXPECT_EQ(widgetOf(gm().levelUItxt).text, "Level: 3");
    // The third step reaches the bought maximum, which closes the button. The direct call below it
    // is refused too, so the limit does not rest on the button.
    EXPECT_FALSE(widgetOf(gm().transformBtn).interactable);
    EXPECT_FALSE(gm().transformSuperSaiyanUp());
    EXPECT_EQ(gm().currentSuperSaiyanLevel, 3);
    // The effect ends 2 s after the latest step.
    seconds(2.1);
    EXPECT_FALSE(hero().pretransfromEffect->activeSelf());
    EXPECT_FALSE(hero().transformEffect->activeSelf());
    // Back at level 0 the gauges follow the level again: the maximum life drops from 50 * 4 = 200
    // to 50.
    gm().transformToNormal();
    EXPECT_EQ(stateOf(h), "lv0");
    EXPECT_EQ(pm().maxLife, 50);
}

TEST_F(RunTest, BoughtLevelOneAllowsOneStep) {
    make();
    load();
    ASSERT_TRUE(gm().transformSuperSaiyanUp());
    EXPECT_EQ(pm().maxPower, 200);
    EXPECT_EQ(pm().maxLife, 100);
    // A fresh install owns level 1 only, so the first step already uses up the climb.
    EXPECT_FALSE(widgetOf(gm().transformBtn).interactable);
    EXPECT_FALSE(gm().transformSuperSaiyanUp());
}

TEST_F(RunTest, LevelLabels) {
    const std::pair<int, const char*> cases[] = {{0, "0"}, {-1, "-1"}, {20, "20"}, {21, "G"}, {22, "G1"}};
    for (const auto& [level, text] : cases) {
        std::string out;
        // The label is written into the string passed in, and this works before make(), since it
        // needs neither an engine nor a match.
        GameManager::levelText(level, out);
        EXPECT_EQ(out, text);
    }
    make();
    engine->prefs().setInt("supersaiyanlevel", 22);
    load();
    for (int i = 0; i < 22; ++i) ASSERT_TRUE(gm().transformSuperSaiyanUp()) << i;
    EXPECT_EQ(widgetOf(gm().levelUItxt).text, "Level: G1");
    // Only the label changes to letters at the top levels; the animator state keeps the plain
    // number.
    EXPECT_EQ(stateOf(heroObj()), "lv22");
}

TEST_F(RunTest, ContinueClimbsBackEveryHalfSecond) {
    make();
    engine->prefs().setInt("supersaiyanlevel", 3);
    load();
    endGrace();
    gm().isActiveSavedMe = true;
    for (int i = 0; i < 3; ++i) gm().transformSuperSaiyanUp();
    pm().currentLife = 0;
    // Being thrown back comes before the continue offer: although the offer is active, the hit is
    // absorbed by the refilled 50 and the run does not pause.
    EXPECT_TRUE(pm().decreaseLife(1));  // thrown back, absorbed
    ASSERT_EQ(gm()._lastSaiyanTransformLevel, 3);
    // The continue starts over from level 0 and then climbs one level every half second towards
    // the remembered level 3.
    gm().saveMe();
    EXPECT_EQ(gm().currentSuperSaiyanLevel, 0);
    EXPECT_TRUE(pm().isUnlimitedLife);
    // The last entry repeats 3 to show that the climb stops at the level that was lost, after
    // which its timer is gone too.
    const int want[] = {1, 2, 3, 3};
    for (int step : want) {
        seconds(0.5);
        EXPECT_EQ(gm().currentSuperSaiyanLevel, step);
    }
    EXPECT_FALSE(gm().isInvoking("saveMeTransformBack"));
    // With the four half-second steps above this makes 5.1 s since the continue, just past its
    // five seconds of unlimited life.
    seconds(3.1);
    EXPECT_FALSE(pm().isUnlimitedLife);  // 5 s
    gm().saveMe();                       // once per run
    // A second continue that took effect would have put the level back to 0.
    EXPECT_EQ(gm().currentSuperSaiyanLevel, 3);
}

TEST_F(RunTest, SecondLiveInstanceDestroysItsOwnObject) {
    make();
    load({}, [](sv::Engine& e) {
        e.create("GameManager 2").add<GameManager>();
        e.create("PowerManager 2").add<PowerManager>();
    });
    EXPECT_EQ(GameManager::instance->gameObject().name(), "GameManager");
    EXPECT_EQ(PowerManager::instance->gameObject().name(), "PowerManager");
    // The extra objects are looked up only after a frame has passed, by which time their
    // destruction must have taken effect. The instance pointers are right even before it.
    frames(1);
    EXPECT_EQ(engine->find("GameManager 2"), nullptr);
    EXPECT_EQ(engine->find("PowerManager 2"), nullptr);
    // Only one fighter was cloned.
    std::vector<sv::GameObject*> heroes;
    engine->findAllWithTag("hero", heroes);
    EXPECT_EQ(heroes.size(), 1u);
    // A second fighter clone destroys itself and keeps the first as the instance.
    Hero* first = Hero::instance.get();
    // Cloning a template by hand makes a second fighter, which must remove itself without taking
    // over Hero::instance on its way.
    engine->instantiate(*gm().HeroTemplates[0]);
    frames(1);
    EXPECT_EQ(Hero::instance.get(), first);
    heroes.clear();
    engine->findAllWithTag("hero", heroes);
    EXPECT_EQ(heroes.size(), 1u);
}

TEST_F(RunTest, RewardCoinBatches) {
    make();
    load({}, [](sv::Engine& e) {
        sv::GameObject& coin = e.createTemplate("GameManager.coinAutoTemplate");
        coin.setTag("reward");
    });
    // The template has the reward tag as well, yet the first count below is 0, so the search
    // returns clones only.
    auto count = [&] {
        std::vector<sv::GameObject*> out;
        engine->findAllWithTag("reward", out);
        return out.size();
    };
    gm().coinAutoTemplate = engine->findAny("GameManager.coinAutoTemplate");
    // Coins come out in full tens, so a reward of 9 shows nothing however long one waits.
    gm().rewardCoin(9);
    seconds(3);
    EXPECT_EQ(count(), 0u);
    // 25 makes two batches, one at once and one half a second later. The remaining 5 make no coin,
    // so the count stays at 20.
    gm().rewardCoin(25);
    frames(1);
    EXPECT_EQ(count(), 10u);
    seconds(0.5);
    EXPECT_EQ(count(), 20u);
    seconds(2);
    EXPECT_EQ(count(), 20u);
    gm().showTenAutoCoin();
    std::vector<sv::GameObject*> out;
    engine->findAllWithTag("reward", out);
    // The coins of a batch stand 1.2 apart starting from 0, so the tenth, with index 9, is at
    // 10.8.
    EXPECT_FLOAT_EQ(out.back()->position().x, 1.2f * 9);
    EXPECT_FLOAT_EQ(out.back()->position().z, -1.0f);
}

TEST_F(RunTest, PickupsByTag) {
    make();
    load();
    sv::GameObject& coin = engine->create("coin");
    coin.setTag("coin");
    coin.setPosition({2, 1, 0});
    // The trigger handler is called directly, so the test needs no real overlap between the two
    // objects.
    hero().onTriggerEnter(coin);
    EXPECT_FLOAT_EQ(coin.position().x, -15.0f);  // re-placed by the coin on its next update
    EXPECT_FLOAT_EQ(coin.position().y, 1.0f);

    sv::GameObject& beanObj = engine->create("bean");
    beanObj.setTag("bean");
    MagicBean* bean = beanObj.add<MagicBean>();
    // The bean gets a frame to start up before the test sets its mode by hand.
    frames(1);
    struct Case {
        int mode;
        int life, power;  // after the pickup, from 3 life and 4 power
    };
    // Mode 0 refills both gauges, 1 only life and 2 only power. The unknown mode 9 changes
    // neither, but the bean is still used up and the effect still shows.
    const Case cases[] = {{0, 50, 100}, {1, 50, 4}, {2, 3, 100}, {9, 3, 4}};
    for (const Case& c : cases) {
        pm().currentLife = 3;
        pm().currentPower = 4;
        bean->beanMode = c.mode;
        // The previous pickup hid the bean, so it is shown again for each case.
        beanObj.setActive(true);
        hero().onTriggerEnter(beanObj);
        EXPECT_EQ(pm().currentLife, c.life) << c.mode;
        EXPECT_EQ(pm().currentPower, c.power) << c.mode;
        EXPECT_FALSE(beanObj.activeSelf()) << c.mode;  // hidden until its next pass
        EXPECT_TRUE(hero().powerUpEffect->activeSelf()) << c.mode;
    }
    bean->beanMode = 6;
    hero().onTriggerEnter(beanObj);
    EXPECT_TRUE(pm().isUnlimitedLife);
    bean->beanMode = 7;
    hero().onTriggerEnter(beanObj);
    EXPECT_TRUE(pm().isUnlimitedPower);

    sv::GameObject& rock = engine->create("rock");
    rock.setTag("enemy");
    rock.setPosition({1, 1, 0});
    hero().onTriggerEnter(rock);
    // The fighter's own handler leaves an enemy where it is, unlike a coin, which it moves away.
    EXPECT_EQ(rock.position(), (sv::Vec3{1, 1, 0}));
}

TEST_F(RunTest, BeansOfARun) {
    make();
    load({}, [](sv::Engine& e) {
        sv::GameObject& t = e.createTemplate("GameManager.zensuBean");
        t.setTag("bean");
        t.add<MagicBean>();
    });
    // The template was made after the match core looked for it.
    EXPECT_EQ(gm().zensuBean.get(), nullptr);
    // The template is assigned by hand because the lookup during loading came too early to find
    // it.
    gm().zensuBean = engine->findAny("GameManager.zensuBean");
    gm().initSenzuBean();
    std::vector<MagicBean*> beans;
    for (const auto& o : engine->objects())
        if (!o->isTemplate() && !o->destroyed())
            if (auto* b = o->get<MagicBean>()) beans.push_back(b);
    // The checks below use fixed positions in this list, so the number of beans is confirmed
    // first; a missing one would otherwise be read out of range.
    ASSERT_EQ(beans.size(), 3u);
    EXPECT_FLOAT_EQ(beans[0]->beanEndIndex, 8);
    EXPECT_FLOAT_EQ(beans[1]->beanStartIndex, 0);
    EXPECT_FLOAT_EQ(beans[1]->beanEndIndex, 3);
    EXPECT_FLOAT_EQ(beans[1]->baseRepeatTime, 20);
    EXPECT_FLOAT_EQ(beans[2]->beanStartIndex, 5);
    EXPECT_FLOAT_EQ(beans[2]->baseStartTime, 25);
    EXPECT_FLOAT_EQ(beans[2]->baseRepeatTime, 40);

    // In a tutorial the same call also provides a bean in _tutBean, which the next call sets to
    // the wanted mode with a short start time of 0.2.
    Config::isTutorial = true;
    gm().initSenzuBean();
    ASSERT_NE(gm()._tutBean.get(), nullptr);
    gm().initOneSenzuBean(7);
    MagicBean* tut = gm()._tutBean->get<MagicBean>();
    EXPECT_EQ(tut->beanMode, 7);
    EXPECT_FLOAT_EQ(tut->baseStartTime, 0.2f);
    gm().disableTutBean();
    EXPECT_EQ(gm()._tutBean.get(), nullptr);
}

TEST_F(RunTest, GameHelperMovesKeepYAndZ) {
    make();
    sv::GameObject& o = engine->create("thing");
    o.setPosition({1, 2, 3});
    // An enemy is pushed 2 to the right, from 1 to 3, and a fighter 1.5 to the left, from 3 to
    // 1.5.
    GameHelper::pushEnemyBack(&o);
    EXPECT_EQ(o.position(), (sv::Vec3{3, 2, 3}));
    GameHelper::pushHeroBack(&o);
    EXPECT_EQ(o.position(), (sv::Vec3{1.5f, 2, 3}));
    // The flag says whether the object is also switched off. Weapons are parked at x = 20 and
    // enemies at -20, on opposite sides.
    GameHelper::hideWeapon(&o, false);
    EXPECT_EQ(o.position(), (sv::Vec3{20, 2, 3}));
    EXPECT_TRUE(o.activeSelf());
    GameHelper::hideEnemy(&o, true);
    EXPECT_EQ(o.position(), (sv::Vec3{-20, 2, 3}));
    EXPECT_FALSE(o.activeSelf());
    GameHelper::showObject(&o, {4, 5, 6});
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.position(), (sv::Vec3{4, 5, 6}));
    // A null object is accepted and ignored; reaching the end of the test without a crash is the
    // whole check.
    GameHelper::pushHeroBack(nullptr);
}

TEST_F(RunTest, BackKeyAndLostFocusPauseThroughThePad) {
    make();
    load({"buildPad"});
    ASSERT_TRUE(Config::isPlayingGame());
    sv::Input& in = engine->input();
    // Ignored while the scene loader is busy.
    engine->registerScene({"Elsewhere", -1, [](sv::Engine&) {}});
    // Starting a scene change makes the loader busy, so the Back key pressed right after it must
    // not pause the match.
    engine->loadSceneWithScreen("Elsewhere");
    in.keyDown[int(sv::Key::Back)] = true;
    frames(1);
    EXPECT_TRUE(Config::isPlayingGame());
    make();
    load({"buildPad"});
    // The input is fetched from the engine again here, because the reference taken above belongs
    // to the engine from before this make().
    engine->input().keyDown[int(sv::Key::Back)] = true;
    frames(1);
    EXPECT_TRUE(Config::isPauseGame());
    EXPECT_EQ(engine->timeScale(), 0);
    // A second press must not work as a toggle that resumes the run.
    engine->input().keyDown[int(sv::Key::Back)] = true;
    frames(1);
    EXPECT_TRUE(Config::isPauseGame());  // stays paused

    make();
    load({"buildPad"});
    engine->input().focusLost = true;
    frames(1);
    EXPECT_TRUE(Config::isPauseGame());

    // After the run ended the result panel is up: neither pauses it again.
    make();
    load({"buildPad"});
    gm().endGame();
    engine->input().keyDown[int(sv::Key::Back)] = true;
    engine->input().focusLost = true;
    frames(1);
    EXPECT_TRUE(Config::isEndGame());
    // Game speed 1 shows that neither event stopped time under the result panel, whose count-up
    // needs time to go on.
    EXPECT_EQ(engine->timeScale(), 1);
}
