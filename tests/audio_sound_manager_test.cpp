// The match's sound player under the player's two settings, the stage's track
// choice, and the menu sound player.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "audio/gui_sound.h"
#include "audio/sound_manager.h"
#include "core/config.h"
#include "platform/core/engine.h"

namespace {

// Gives each test its own engine and reads back the sounds it recorded. Settings go into prefs()
// first, then load() builds the player, which reads them as it starts. A test may call SetUp()
// again to start over: emplace destroys the previous engine, so sm must not be used until the next
// load().
struct Sounds : ::testing::Test {
    std::optional<sv::Engine> engine;
    SoundManager* sm = nullptr;

    void SetUp() override {
        sv::EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        engine.emplace(o);
    }
    // Config's pointers are static and outlive the fixture, while the engine goes with it.
    // Clearing them keeps a later test from reaching a destroyed engine.
    void TearDown() override {
        Config::prefs = nullptr;
        Config::engine = nullptr;
    }
    // Loads a scene holding only the sound player; `tracks` < 0 keeps the scene's own list.
    void load(int tracks = -1) {
        // The list is cut inside the builder so that the player already picks its opening track
        // from the shortened list.
        engine->registerScene({"S", 0, [this, tracks](sv::Engine& e) {
                                   Config::bind(e);
                                   sm = SoundManager::build(e).get<SoundManager>();
                                   if (tracks >= 0) sm->backgrounds.resize(size_t(tracks));
                               }});
        ASSERT_TRUE(engine->loadScene("S"));
        engine->applyPendingLoad();
    }
    // Hands over the recorded sounds and empties the record, so each check sees only what sounded
    // since the previous call. A bare call throws away what came before.
    std::vector<std::string> played() {
        auto v = engine->events().sounds;
        engine->events().sounds.clear();
        return v;
    }
    sv::AudioSource& track(int i) { return sm->backgrounds[size_t(i)]->audio(); }
    sv::PrefsStore& prefs() { return engine->prefs(); }
};

using Strings = std::vector<std::string>;

}  // namespace

// Tries each stored value of one setting with each of the other, 36 pairs in all, to show that
// neither setting affects the other. The match is exact: "On" with a capital counts as off.
TEST_F(Sounds, SettingsAreReadWhenThePlayerStarts) {
    // nullopt: the key is absent (a fresh install).
    struct Case {
        std::optional<std::string> stored;
        bool on;
    };
    const Case cases[] = {{std::nullopt, true}, {"empty", true}, {"on", true},
                          {"off", false},       {"On", false},   {"", false}};
    for (const auto& sound : cases)
        for (const auto& music : cases) {
            // A new engine for each pair, so a key stored for the previous pair cannot pass for an
            // absent one.
            SetUp();
            if (sound.stored) prefs().setString("sound_on", *sound.stored);
            if (music.stored) prefs().setString("music_on", *music.stored);
            load();
            std::string label =
                "sound_on=" + sound.stored.value_or("<absent>") + " music_on=" + music.stored.value_or("<absent>");
            EXPECT_EQ(sm->isSound, sound.on) << label;
            EXPECT_EQ(sm->isMusic, music.on) << label;
            // No stage is stored, so the opening track is number 0. This check also empties the
            // record before the coin is played.
            EXPECT_EQ(played(), music.on ? Strings{"SoundManager.backgrounds[0]"} : Strings{}) << label;
            sm->playCoin();
            EXPECT_EQ(played(), sound.on ? Strings{"SoundManager.scoreCoin"} : Strings{}) << label;
            // Reading never writes: an absent setting stays absent until a toggle is used.
            EXPECT_EQ(prefs().hasKey("sound_on"), sound.stored.has_value()) << label;
            EXPECT_EQ(prefs().hasKey("music_on"), music.stored.has_value()) << label;
        }
}

TEST_F(Sounds, EveryEffectPlaysItsOwnSourceAndTheTransformationLayersTwo) {
    load();
    // Drops the opening music track, which would otherwise show up in the first operation's
    // result.
    played();
    // By operation name, as the buttons and scheduled calls reach them.
    const std::pair<const char*, Strings> ops[] = {
        {"playHeroHu", {"SoundManager.heroHu"}},
        {"playDie", {"SoundManager.heroDie"}},
        {"playCoin", {"SoundManager.scoreCoin"}},
        {"playButtonTouch", {"SoundManager.buttonTouch"}},
        {"playWeaponBomp", {"SoundManager.weaponBomp"}},
        {"playWeaponFire", {"SoundManager.weaponFire"}},
        {"playPowerRefill", {"SoundManager.powerRefill"}},
        {"playTransform", {"SoundManager.kameFire", "SoundManager.transformStart"}},
        {"playKamehameha", {"SoundManager.kameFire"}},
        {"playDragonRecall", {"SoundManager.dragonRecall"}},
        {"playBestScore", {"SoundManager.scoreNewBestScore"}},
        {"playHeroFly", {"SoundManager.heroFly"}},
    };
    for (const auto& c : ops) {
        // Each operation runs once in this loop, so playWeaponFire reports the first of its takes.
        EXPECT_TRUE(sm->runOperation(c.first)) << c.first;
        EXPECT_EQ(played(), c.second) << c.first;
    }
    // With effects off, none of them sounds, the two-part transformation included.
    prefs().setString("sound_on", "off");
    // The setting was written straight to the store, not through toggleSound, so the player has to
    // read it again.
    sm->initSound();
    played();
    for (const auto& c : ops) sm->runOperation(c.first);
    sm->playTransform();
    EXPECT_EQ(played(), Strings{});
}

// The index is the stage modulo the number of tracks: stage 44 with 3 tracks gives 2, and stage 5
// with 4 gives 1. In C++ -1 % 3 is -1, no valid index, so a negative stage needs its own rule.
TEST_F(Sounds, TrackFollowsTheStageInRotation) {
    struct Case {
        int stage, tracks, index;
    };
    // A stored stage below 0 reads as stage 0.
    const Case cases[] = {{44, 3, 2}, {5, 4, 1}, {0, 4, 0}, {3, 1, 0}, {-1, 3, 0}};
    for (const auto& c : cases) {
        SetUp();
        prefs().setInt("current_stage", c.stage);
        load(c.tracks);
        EXPECT_EQ(sm->getBackgroundMusicIndex(), c.index) << "stage " << c.stage;
        EXPECT_EQ(played(), Strings{"SoundManager.backgrounds[" + std::to_string(c.index) + "]"})
            << "stage " << c.stage;
    }
    // A scene without any track has nothing to play and nothing to pause.
    SetUp();
    load(0);
    // A remainder by zero tracks is undefined, so an empty list is answered with -1, and both
    // toggles have to cope with that.
    EXPECT_EQ(sm->getBackgroundMusicIndex(), -1);
    sm->toggleMusic(false);
    sm->toggleMusic(true);
    EXPECT_EQ(played(), Strings{});
}

// Follows one player through both toggles, checking the stored text, the flag and the recorded
// sounds after the changes. The order matters, since each step starts from the state the last one
// left.
TEST_F(Sounds, TogglesStoreTheSettingAndPauseOrReplayTheStageTrack) {
    prefs().setInt("current_stage", 6);  // track 2 of 4
    load();
    ASSERT_EQ(played(), Strings{"SoundManager.backgrounds[2]"});
    ASSERT_TRUE(track(2).isPlaying());

    sm->toggleMusic(false);
    EXPECT_EQ(prefs().getString("music_on"), "off");
    EXPECT_FALSE(track(2).isPlaying());
    EXPECT_FALSE(sm->isMusic);
    sm->playBgMusic();  // music off: stays quiet
    EXPECT_EQ(played(), Strings{});

    sm->toggleMusic(true);
    EXPECT_EQ(prefs().getString("music_on"), "on");
    // Turning music back on starts the track again as a newly recorded sound, for the same stage
    // as before.
    EXPECT_EQ(played(), Strings{"SoundManager.backgrounds[2]"});
    EXPECT_TRUE(track(2).isPlaying());

    sm->toggleSound(false);
    EXPECT_EQ(prefs().getString("sound_on"), "off");
    sm->playWeaponFire();
    EXPECT_EQ(played(), Strings{});
    sm->toggleSound(true);
    EXPECT_EQ(prefs().getString("sound_on"), "on");
    // The shot fired while effects were off did not use up a take: this first audible one is still
    // weaponFire, and the next three give takes 2, 3 and 1 again.
    sm->playWeaponFire();
    EXPECT_EQ(played(), Strings{"SoundManager.weaponFire"});
    // The most repeated sounds come in three takes, in turn.
    sm->playWeaponFire();
    sm->playWeaponFire();
    sm->playWeaponFire();
    EXPECT_EQ(played(), (Strings{"SoundManager.weaponFire2", "SoundManager.weaponFire3", "SoundManager.weaponFire"}));

    // Widgets reach the toggles by name with a numeric argument.
    EXPECT_TRUE(sm->runOperation("toggleMusic", "0"));
    // Music was on until here, so "off" shows that the text "0" arrived as false.
    EXPECT_EQ(prefs().getString("music_on"), "off");
}

// Uses a scene with only the menu player, so sm stays null here and checks go through g. Both
// settings start off, and turning effects on must leave music_on as it was.
TEST_F(Sounds, MenuSoundsFollowTheEffectsSettingOnly) {
    prefs().setString("sound_on", "off");
    prefs().setString("music_on", "off");
    GUISound* g = nullptr;
    // The builder writes to the local g by reference, which works because the load is applied
    // before this test returns.
    engine->registerScene({"G", 0, [&](sv::Engine& e) {
                               Config::bind(e);
                               g = GUISound::build(e).get<GUISound>();
                           }});
    ASSERT_TRUE(engine->loadScene("G"));
    engine->applyPendingLoad();
    ASSERT_EQ(GUISound::instance.get(), g);
    EXPECT_FALSE(g->isSound);
    g->playButtonTouch();
    g->playHeroShift();
    EXPECT_EQ(played(), Strings{});
    g->toggleSound(true);
    EXPECT_EQ(prefs().getString("sound_on"), "on");
    EXPECT_EQ(prefs().getString("music_on"), "off");
    g->playButtonTouch();
    g->playHeroShift();
    g->playPowerRefill();
    // The two calls made while effects were off are not caught up later: only the three made after
    // the toggle appear, in call order.
    EXPECT_EQ(played(), (Strings{"GUISound.buttonTouch", "GUISound.heroShift", "GUISound.powerRefill"}));
}
