// The SDL_mixer back end on the dummy audio driver: clips play from the start,
// loops keep playing until stopped, a source stops counting as playing once
// its channel serves another source, and a missing clip is reported once.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/engine.h"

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
        engine.setAudio(makeSdlAudio(true, SV_SOUND_DIR));
        engine.registerScene({"A", -1, [](Engine&) {}});
        engine.loadScene("A");
        engine.applyPendingLoad();
        engine.log().recorded().clear();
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
    bomp.play();
    const int first = bomp.channel;
    ASSERT_GE(first, 0);
    bomp.play();  // while the first still sounds
    EXPECT_EQ(engine.audio().fadedVoices(), 1) << "the old voice fades, it is not cut";
    EXPECT_NE(bomp.channel, first) << "the replay starts on a voice of its own";
    EXPECT_TRUE(bomp.isPlaying());
    // A loop is restarted, never doubled.
    AudioSource& music = source("music", "music_stage0", true);
    music.play();
    music.play();
    EXPECT_EQ(engine.audio().fadedVoices(), 1);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioFixture, AMissingClipIsReportedOnceAndPlaysNothing) {
    AudioSource& a = source("a", "no_such_clip", false);
    AudioSource& b = source("b", "no_such_clip", false);
    EXPECT_EQ(a.owner->engine().audio().play(a), -1);
    b.play();
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(errors("no_such_clip"), 1);
}

}  // namespace
