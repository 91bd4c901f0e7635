// Playing a run with keys or a gamepad: the flight target under held keys and
// the stick, key and pad presses that pay and refuse exactly like a finger on
// the pad's buttons, and a run that pauses when the gamepad is unplugged.
#include <cmath>

#include "../bench/alloc_counter.h"
#include "platform/core/backend.h"
#include "platform/ui/ui.h"
#include "platform/ui/virtual_pad.h"
#include "weapons/pad_shortcuts.h"
#include "weapons_fixture.h"

namespace {

struct DesktopPlay : ArsenalScene {
    Hero& hero() { return *Hero::instance.get(); }
    GameManager* gm() { return GameManager::instance.get(); }
    PadShortcuts& keys() { return *pad()->gameObject().get<PadShortcuts>(); }
    sv::Input& in() { return engine->input(); }
    // Holds the action's key for `n` frames, then lets it go.
    void hold(sv::Action a, int n) {
        in().setAction(a, true, sv::Device::Keyboard);
        frames(n);
        in().setAction(a, false, sv::Device::Keyboard);
    }
    void tap(sv::Action a) { hold(a, 1); }
    int grunts() { return sounds("heroHu"); }
};

}  // namespace

TEST_F(DesktopPlay, TargetMovesSteadilyInsideTheFlightArea) {
    boot();
    const sv::Vec3 pad = hero().leftGamePadPos;
    const float right = Config::vTopRight.x - 5 + Hero::kAimAhead;  // a touch's target at the right bound
    // The flight area's top keeps the fighter under the gauges, its bottom on the screen.
    const float top = hero().insideFlight({-6, 100, -1}).y, bottom = hero().insideFlight({-6, -100, -1}).y;
    ASSERT_GE(top, Config::heroLinesY.back()) << "the top lane is in reach";
    ASSERT_GE(bottom, Config::vBottomLeft.y + Hero::kHalfBody);
    const float s = hero().keyFlightSpeed;
    ASSERT_GT(right, pad.x - 2 + Hero::kAimAhead) << "the pad corner must cut into the flight area";
    struct Case {
        const char* what;
        sv::Vec3 from;  // target before
        sv::Vec2 raw;   // stick axes before the dead zone, or a key direction
        float seconds;
        sv::Vec3 to;  // target after
    };
    const float diag = s * 0.5f / std::sqrt(2.0f);
    const float corner = pad.y + 2;  // the pad corner's top edge
    const Case cases[] = {
        {"right at the steady speed", {-6, 0, -1}, {1, 0}, 0.5f, {-6 + s * 0.5f, 0, -1}},
        {"a diagonal is no faster", {-6, 0, -1}, {0.7071f, 0.7071f}, 0.5f, {-6 + diag, diag, -1}},
        {"stops at the right bound", {0, 0, -1}, {1, 0}, 10, {right, 0, -1}},
        {"stops at the top", {-6, 0, -1}, {0, 1}, 10, {-6, top, -1}},
        {"stops at the bottom", {-6, 0, -1}, {0, -1}, 10, {-6, bottom, -1}},
        {"rests on the pad corner's top edge", {right, corner + 1, -1}, {0, -1}, 10, {right, corner, -1}},
        {"slides along the corner's top edge",
         {pad.x - 1 + Hero::kAimAhead, corner + 0.05f, -1},
         {0.7071f, -0.7071f},
         0.1f,
         {pad.x - 1 + Hero::kAimAhead + diag / 5, corner, -1}},
        {"rests on the corner's left side",
         {pad.x - 3 + Hero::kAimAhead, corner - 1, -1},
         {1, 0},
         10,
         {pad.x - 2 + Hero::kAimAhead, corner - 1, -1}},
        {"slides down the corner's left side",
         {pad.x - 2.05f + Hero::kAimAhead, corner - 1, -1},
         {0.7071f, -0.7071f},
         0.1f,
         {pad.x - 2 + Hero::kAimAhead, corner - 1 - diag / 5, -1}},
    };
    for (const Case& c : cases) {
        hero().target = c.from;
        // Keys move in whole frames, as the game does.
        int n = int(std::lround(c.seconds * 60));
        for (int i = 0; i < n; ++i) hero().steer(c.raw, float(sv::Engine::kFrameSeconds));
        EXPECT_NEAR(hero().target.x, c.to.x, 1e-3f) << c.what;
        EXPECT_NEAR(hero().target.y, c.to.y, 1e-3f) << c.what;
        EXPECT_FLOAT_EQ(hero().target.z, -1) << c.what;
        sv::Vec3 aim{hero().target.x - Hero::kAimAhead, hero().target.y, -1};
        EXPECT_TRUE(hero().isInFlyScreen(aim)) << c.what;
    }
}

TEST_F(DesktopPlay, TheStickHasADeadZoneAndGivesWayToHeldKeysWhenCentred) {
    boot();
    const sv::Bindings& b = engine->bindings();
    const float dz = b.deadZone();
    struct Case {
        sv::Vec2 raw;
        float length;  // of the shaped stick
    };
    const Case cases[] = {{{0, 0}, 0},   {{dz * 0.9f, 0}, 0},     {{0, -dz}, 0},
                          {{1, 0}, 1},   {{0.7071f, 0.7071f}, 1}, {{dz + (1 - dz) * 0.5f, 0}, 0.5f},
                          {{1.2f, 0}, 1}};
    for (const Case& c : cases) {
        sv::Vec2 s = b.shapeStick(c.raw);
        EXPECT_NEAR(std::sqrt(s.x * s.x + s.y * s.y), c.length, 1e-4f) << c.raw.x << "," << c.raw.y;
    }
    // In a run: half a stick flies at half speed; a centred stick leaves the arrows in charge.
    frames(secs(1.5));
    sv::Vec3 t0 = hero().target;
    in().stick = b.shapeStick({dz + (1 - dz) * 0.5f, 0});
    in().lastDevice = sv::Device::Gamepad;
    frames(30);
    EXPECT_NEAR(hero().target.x - t0.x, hero().keyFlightSpeed * 0.25f, 0.02f);
    in().stick = {};
    hero().target.y = Config::heroLinesY.front();  // room above to fly up freely
    t0 = hero().target;
    hold(sv::Action::Up, 30);
    EXPECT_NEAR(hero().target.y - t0.y, hero().keyFlightSpeed * 0.5f, 0.02f);
}

TEST_F(DesktopPlay, KeysFlyOnlyWhileTheRunPlaysAndTheLastDeviceDecides) {
    boot();
    frames(secs(1.5));
    sv::Vec3 t0 = hero().target;
    Config::setPauseGame();
    hold(sv::Action::Right, 30);
    EXPECT_EQ(hero().target, t0) << "paused";
    Config::setStartGame();
    hold(sv::Action::Right, 30);
    EXPECT_GT(hero().target.x, t0.x);
    // The mouse pressed after the keys steers again, and a key after it takes over.
    sv::Vec2 screen{200, 360};
    in().mousePosition = screen;
    in().mouseDown[0] = in().mouseHeld[0] = true;
    in().lastDevice = sv::Device::Pointer;
    frames(2);
    sv::Camera& cam = engine->camera();
    sv::Vec3 w = cam.screenToWorld({screen.x, screen.y, cam.nearClip});
    EXPECT_NEAR(hero().target.x, w.x + Hero::kAimAhead, 1e-3f);
    EXPECT_TRUE(hero().isMoving);
    hold(sv::Action::Up, 6);
    EXPECT_FALSE(hero().isMoving) << "the key took over from the held button";
    EXPECT_NEAR(hero().target.y, w.y + hero().keyFlightSpeed * 0.1f, 0.02f);
}

TEST_F(DesktopPlay, KeysPressTheShownSkillButtonsLeftToRightAndPayLikeATouch) {
    // Each key against a finger on the same button, from the same state: same price, same sounds.
    struct Case {
        sv::Action key;
        int power;  // in the gauge before the press
    };
    const Case cases[] = {{sv::Action::Skill1, 100},
                          {sv::Action::Skill2, 100},
                          {sv::Action::Skill3, 100},
                          {sv::Action::Skill1, 1},
                          {sv::Action::Skill3, 1}};
    for (const Case& c : cases) {
        int idx = int(c.key) - int(sv::Action::Skill1);
        struct Outcome {
            int power, grunts, fires;
            std::string button;
        } byKey, byTouch;
        for (Outcome* o : {&byKey, &byTouch}) {
            boot();
            frames(secs(1.5));
            power()->currentPower = c.power;
            engine->events().clear();
            const auto& shown = keys().shownSkills();
            ASSERT_EQ(shown.size(), 3u) << "fighter 0 has three skill buttons";
            for (size_t i = 1; i < shown.size(); ++i)
                EXPECT_LT(engine->ui().rectOf(*shown[i - 1]).x, engine->ui().rectOf(*shown[i]).x + 1);
            o->button = shown[size_t(idx)]->name();
            if (o == &byKey)
                tap(c.key);
            else
                engine->ui().click(*shown[size_t(idx)]);
            o->power = power()->currentPower;
            o->grunts = grunts();
            o->fires = int(engine->events().sounds.size());
        }
        EXPECT_EQ(byKey.button, byTouch.button);
        EXPECT_EQ(byKey.power, byTouch.power) << byKey.button << " from " << c.power;
        EXPECT_EQ(byKey.grunts, byTouch.grunts) << byKey.button;
        EXPECT_EQ(byKey.fires, byTouch.fires) << byKey.button;
        if (c.power == 100) {
            EXPECT_LT(byKey.power, 100) << byKey.button;
        } else {
            EXPECT_EQ(byKey.grunts, 2) << "a refusal grunts twice, as a touch does";
        }
    }
}

TEST_F(DesktopPlay, KeysReachNothingAFingerCouldNot) {
    boot();
    frames(secs(1.5));
    // Greyed: the transform button with no level left to buy, the summon before level 2.
    Config::maxSuperSaiyanLevel = 0;
    gm()->transformBtn->widget().interactable = false;
    ASSERT_FALSE(gm()->dragonRecallBtn->widget().interactable);
    int level = GameManager::instance->currentSuperSaiyanLevel;
    EXPECT_FALSE(keys().pressTransform());
    tap(sv::Action::Transform);
    tap(sv::Action::Summon);
    EXPECT_EQ(GameManager::instance->currentSuperSaiyanLevel, level);
    EXPECT_EQ(sounds("dragonRecall"), 0);
    // Bought levels make both usable, and the keys press them.
    Config::maxSuperSaiyanLevel = 3;
    gm()->transformBtn->widget().interactable = true;
    tap(sv::Action::Transform);
    tap(sv::Action::Transform);
    EXPECT_EQ(GameManager::instance->currentSuperSaiyanLevel, level + 2);
    tap(sv::Action::Summon);
    EXPECT_EQ(sounds("dragonRecall"), 1);
    // Under the pause panel nothing fires; a fourth skill key with three buttons does nothing.
    power()->currentPower = 100;
    pad()->ClickPause();
    frames(1);
    engine->events().clear();
    for (sv::Action a : {sv::Action::Skill1, sv::Action::Skill2, sv::Action::Skill3, sv::Action::Skill4}) tap(a);
    EXPECT_EQ(power()->currentPower, 100);
    EXPECT_EQ(sounds("weaponFire"), 0);
    EXPECT_FALSE(keys().pressSkill(0)) << "covered by the pause panel";
    pad()->ClickContinueGame();
    EXPECT_FALSE(keys().pressSkill(3));
    Config::maxSuperSaiyanLevel = 0;
}

TEST_F(DesktopPlay, HintsShowTheBoundKeysOnlyWhileKeysOrAPadAreInUse) {
    boot();
    frames(2);
    sv::GameObject* first = keys().shownSkills().front();
    sv::GameObject* hint = probe::first(*engine, first->name() + ".hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeInHierarchy()) << "pointer in use";
    tap(sv::Action::Down);
    frames(1);
    EXPECT_TRUE(hint->activeInHierarchy());
    EXPECT_EQ(hint->widget().text, "1");
    in().lastDevice = sv::Device::Gamepad;
    frames(1);
    EXPECT_EQ(hint->widget().text, "A");
    in().lastDevice = sv::Device::Pointer;
    frames(1);
    EXPECT_FALSE(hint->activeInHierarchy());
}

TEST_F(DesktopPlay, AVirtualGamepadFliesFiresAndPausesTheRunWhenUnplugged) {
    boot();
    engine->setVideo(sv::makeSdlVideo(true, 1280, 720));
    sv::VirtualPad vpad;
    ASSERT_TRUE(vpad.attach()) << vpad.error();
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine->video().pollEvents(*engine, in());
            engine->runFrame();
        }
    };
    step(secs(1.5));
    EXPECT_EQ(in().padCount, 1);
    hero().target.y = Config::heroLinesY.front();  // room above to fly up freely
    sv::Vec3 t0 = hero().target;
    vpad.setStick(0, 1);
    step(30);
    EXPECT_EQ(in().lastDevice, sv::Device::Gamepad);
    EXPECT_NEAR(hero().target.y - t0.y, hero().keyFlightSpeed * 0.5f, 0.05f);
    vpad.setStick(0, 0);
    step(1);
    power()->currentPower = 100;
    engine->events().clear();
    vpad.setButton("a", true);
    step(1);
    vpad.setButton("a", false);
    step(1);
    EXPECT_LT(power()->currentPower, 100) << "A pressed the first skill button";
    EXPECT_EQ(Config::gameStatus, 1);
    vpad.detach();
    step(1);
    EXPECT_EQ(in().padCount, 0);
    EXPECT_EQ(Config::gameStatus, 3) << "unplugging the pad pauses the run";
    EXPECT_TRUE(pad()->gamePausePanel->activeSelf());
    EXPECT_FLOAT_EQ(engine->timeScale(), 0);
    // Start on a pad plugged in again resumes, as it pauses.
    ASSERT_TRUE(vpad.attach());
    step(2);
    vpad.setButton("start", true);
    step(1);
    EXPECT_EQ(Config::gameStatus, 1);
}

// Keys in use (hints shown, the focus looked after every frame) cost a steady
// frame no heap allocation: flying with a held key, and paused with the focus
// on the pause panel.
TEST_F(DesktopPlay, KeyboardFramesAllocateNothingOnTheHeap) {
    boot();  // the arsenal's scene has no enemies: nothing ends the run
    frames(secs(1.5));
    auto quiet = [&](int n) {
        long allocations = 0;
        int quietFrames = 0;
        for (int i = 0; i < n; ++i) {
            const sv::GameObject* last = engine->objects().back().get();
            long before = heapAllocations.load();
            engine->runFrame();
            if (engine->objects().back().get() != last) continue;  // something was cloned
            ++quietFrames;
            allocations += heapAllocations.load() - before;
        }
        EXPECT_GT(quietFrames, n / 2);
        return allocations;
    };
    in().setAction(sv::Action::Up, true, sv::Device::Keyboard);
    frames(30);
    EXPECT_EQ(quiet(300), 0) << "flying on a held key";
    in().setAction(sv::Action::Up, false, sv::Device::Keyboard);
    tap(sv::Action::Back);
    tap(sv::Action::Down);
    frames(30);
    ASSERT_NE(engine->ui().keyFocus(), nullptr);
    EXPECT_EQ(quiet(300), 0) << "paused with the focus on the panel";
}
