// The SDL_mixer back end on the dummy audio driver: clips play from the start,
// loops keep playing until stopped, a source stops counting as playing once
// its channel serves another source, and a missing clip is reported once.
// Clips are decoded on a helper, never on the frame's thread; with no device
// (headless) none is decoded at all, and the sounds still start and end.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/task_pool.h"

using namespace sv;

namespace {

struct AudioFixture : ::testing::Test {
    static EngineOptions opts() {
        EngineOptions o;
        o.quietLog = true;
        o.recordEvents = true;
        o.soundDir = SV_SOUND_DIR;
        return o;
    }
    Engine engine{opts()};
    void SetUp() override {
        engine.setAudio(makeSdlAudio(AudioOutput::Dummy, SV_SOUND_DIR));
        engine.registerScene({"A", -1, [](Engine&) {}});
        engine.loadScene("A");
        engine.applyPendingLoad();
        engine.log().recorded().clear();
    }
    // Lets the helper finish the clips asked for and starts the sounds waiting for them.
    void settle() {
        engine.audio().loadedClips();
        engine.runFrame();
    }
    AudioSource& source(const std::string& name, const std::string& clip, bool loop) {
        AudioSource& a = engine.create(name).audio();
        a.clip = clip;
        a.loop = loop;
        return a;
    }
    int errors(const std::string& part) {
        auto& r = engine.log().recorded();
        return int(std::count_if(r.begin(), r.end(), [&](const std::string& l) {
            return l.find("ERROR") != std::string::npos && l.find(part) != std::string::npos;
        }));
    }
};

TEST_F(AudioFixture, LoopsPlayUntilStoppedAndChannelsBelongToOneSource) {
    AudioSource& music = source("music", "music_stage0", true);
    music.play();
    EXPECT_TRUE(music.isPlaying()) << "waiting for its clip counts as playing";
    settle();
    EXPECT_GE(music.channel, 0);
    EXPECT_TRUE(music.isPlaying());
    music.pause();
    EXPECT_FALSE(music.isPlaying());
    music.play();  // from the start again
    EXPECT_TRUE(music.isPlaying());
    int ch = music.channel;
    music.stop();
    EXPECT_FALSE(music.isPlaying());

    // Another source takes the freed channel: the first does not play through it.
    AudioSource& other = source("other", "music_stage1", true);
    other.play();
    settle();
    EXPECT_EQ(other.channel, ch);
    music.channel = ch;  // even a stale channel number does not make it play
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(other.isPlaying());

    // Losing focus pauses everything; the sounds are held, not lost.
    engine.audio().pauseAll(true);
    EXPECT_TRUE(other.isPlaying());
    engine.audio().pauseAll(false);
    EXPECT_TRUE(other.isPlaying());

    // A destroyed object's sound ends with it and frees its channel.
    engine.destroy(*other.owner);
    engine.runFrame();
    AudioSource& third = source("third", "music_stage2", true);
    third.play();
    settle();
    EXPECT_EQ(third.channel, ch);
    EXPECT_EQ(errors(""), 0);
}

TEST_F(AudioFixture, OnlyTheCurrentScenesClipsStayLoadedAndMusicStreamsBesideTheEffects) {
    engine.registerScene({"Run", -1, [](Engine& e) {
                              AudioSource& m = e.create("music").audio();
                              m.clip = "music_stage0";
                              m.loop = true;
                              e.create("bomp").audio().clip = "weapon_bomp";
                              e.createTemplate("shot").audio().clip = "weapon_fire";  // clones play it later
                          }});
    engine.registerScene({"Menu", -1, [](Engine& e) { e.create("touch").audio().clip = "button_touch"; }});
    engine.loadScene("Run");
    engine.applyPendingLoad();
    EXPECT_EQ(engine.audio().loadedClips(), 3) << "loaded with the scene, before any is played";
    AudioSource& music = engine.find("music")->audio();
    AudioSource& bomp = engine.find("bomp")->audio();
    music.play();
    bomp.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(bomp.isPlaying());
    EXPECT_NE(music.channel, bomp.channel);
    // 32 effects at once take every mixer channel; the music plays on.
    for (int i = 0; i < 40; ++i) source("fire" + std::to_string(i), "weapon_fire", false).play();
    EXPECT_TRUE(music.isPlaying());
    engine.loadScene("Menu");
    engine.runFrame();
    EXPECT_EQ(engine.audio().loadedClips(), 1) << "the run's clips are freed with it";
    EXPECT_EQ(errors(""), 0);
}

TEST_F(AudioFixture, AOneShotPlayedAgainFadesItsOldVoiceAndPlaysAfresh) {
    AudioSource& bomp = source("bomp", "weapon_bomp", false);
    AudioSource& music = source("music", "music_stage0", true);
    engine.audio().prepareScene(engine);
    settle();
    bomp.play();
    const int first = bomp.channel;
    ASSERT_GE(first, 0);
    bomp.play();  // while the first still sounds
    EXPECT_EQ(engine.audio().fadedVoices(), 1) << "the old voice fades, it is not cut";
    EXPECT_NE(bomp.channel, first) << "the replay starts on a voice of its own";
    EXPECT_TRUE(bomp.isPlaying());
    // A loop is restarted, never doubled.
    music.play();
    music.play();
    EXPECT_EQ(engine.audio().fadedVoices(), 1);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioFixture, AMissingClipIsReportedOnceAndPlaysNothing) {
    AudioSource& a = source("a", "no_such_clip", false);
    AudioSource& b = source("b", "no_such_clip", false);
    a.play();
    settle();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.owner->engine().audio().play(a), -1) << "known missing: nothing to wait for";
    b.play();
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(errors("no_such_clip"), 1);
}

TEST_F(AudioFixture, ClipsAreDecodedOnAHelperAndASoundAskedMeanwhilePlaysOnceReady) {
    engine.registerScene({"Run", -1, [](Engine& e) {
                              AudioSource& m = e.create("music").audio();
                              m.clip = "music_stage0";
                              m.loop = true;
                              e.create("bomp").audio().clip = "weapon_bomp";
                              e.create("coin").audio().clip = "score_coin";
                          }});
    engine.loadScene("Run");
    engine.applyPendingLoad();
    AudioSource& bomp = engine.find("bomp")->audio();
    bomp.play();  // most likely while the helper still decodes it
    EXPECT_TRUE(bomp.isPlaying());
    settle();
    EXPECT_TRUE(bomp.isPlaying()) << "started as soon as its clip was ready";
    EXPECT_GE(bomp.channel, 0);
    EXPECT_LT(bomp.channel, 32);
    const AudioBackend::ClipDecodes d = engine.audio().clipDecodes();
    EXPECT_EQ(d.total, 3);
    EXPECT_EQ(d.onFrameThread, TaskPool::threaded() ? 0 : d.total) << "never on the frame's thread";
    EXPECT_EQ(engine.audio().loadedClips(), 3);
    EXPECT_EQ(errors(""), 0);
}

// Headless: no device, no clip decoded, yet the game hears the same thing.
TEST(HeadlessAudio, DecodesNoClipWhileSoundsStillStartLastAndLoop) {
    EngineOptions o = AudioFixture::opts();
    Engine engine{o};
    engine.setAudio(makeSdlAudio(AudioOutput::None, SV_SOUND_DIR));
    engine.registerScene({"Run", -1, [](Engine& e) {
                              AudioSource& m = e.create("music").audio();
                              m.clip = "music_stage0";
                              m.loop = true;
                              e.create("bomp").audio().clip = "weapon_bomp";  // an Ogg one-shot
                              e.create("coin").audio().clip = "score_coin";   // a WAV one-shot
                              e.create("gone").audio().clip = "no_such_clip";
                          }});
    engine.loadScene("Run");
    engine.applyPendingLoad();
    auto& rec = engine.log().recorded();
    EXPECT_EQ(std::count_if(rec.begin(), rec.end(),
                            [](const std::string& l) { return l.find("Sound clip not found") != std::string::npos; }),
              1)
        << "a missing clip is still told at the scene's load";
    AudioSource& music = engine.find("music")->audio();
    AudioSource& bomp = engine.find("bomp")->audio();
    AudioSource& coin = engine.find("coin")->audio();
    music.play();
    bomp.play();
    coin.play();
    EXPECT_EQ(music.channel, 32) << "the music stream's own channel";
    EXPECT_NE(bomp.channel, coin.channel);
    EXPECT_TRUE(music.isPlaying() && bomp.isPlaying() && coin.isPlaying());
    engine.audio().pauseAll(true);  // held through a pause, as the mixer holds them
    for (int i = 0; i < 600; ++i) engine.runFrame();
    EXPECT_TRUE(bomp.isPlaying());
    engine.audio().pauseAll(false);
    for (int i = 0; i < 600; ++i) engine.runFrame();  // ten seconds: longer than any effect
    EXPECT_FALSE(bomp.isPlaying()) << "a one-shot ends when its clip would";
    EXPECT_FALSE(coin.isPlaying());
    EXPECT_TRUE(music.isPlaying()) << "a loop plays until stopped";
    music.pause();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(engine.events().sounds, (std::vector<std::string>{"music", "bomp", "coin"}));
    EXPECT_EQ(engine.audio().clipDecodes().total, 0);
    EXPECT_EQ(engine.audio().loadedClips(), 0);
}

}  // namespace
