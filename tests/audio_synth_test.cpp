// The synthesised sounds as the build ships them: every clip the game loads is
// there, unclipped, audible, at its place in the mix, and the music loops
// without a click. Music and long effects ship as Ogg Vorbis: they decode to
// what the synthesiser made within a small error, and the music's loop, as
// the player's reader takes it from the file, is as seamless as the original.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "synth_lib.h"

namespace {

const std::vector<std::string> kEffects = {"hero_hu",    "hero_fly",    "hero_die",     "score_coin",
                                           "score_best", "button_touch", "weapon_bomp", "weapon_fire",
                                           "power_refill", "kame_fire", "transform_start", "dragon_recall",
                                           "hero_shift", "weapon_bomp_2", "weapon_bomp_3", "weapon_fire_2",
                                           "weapon_fire_3"};
const std::vector<std::string> kMusic = {"music_stage0", "music_stage1", "music_stage2",
                                         "music_stage3", "music_title0", "music_title1",
                                         "music_title2", "music_title3"};

// A shipped clip as the game plays it: an Ogg file's loop, or a WAV file.
synth::Clip load(const std::string& name) {
    synth::Clip c;
    c.name = name;
    const std::string base = std::string(SV_SOUND_DIR) + "/" + name;
    const bool ok = std::filesystem::exists(base + ".ogg") ? synth::readLoop(base + ".ogg", c) : synth::readWav(base + ".wav", c);
    EXPECT_TRUE(ok) << name << " missing or unreadable";
    return c;
}

// Signal-to-error ratio of a decoded clip against the original, in dB.
double snrDb(const synth::Clip& original, const synth::Clip& decoded) {
    double sig = 0, err = 0;
    for (size_t i = 0; i < original.samples.size() && i < decoded.samples.size(); ++i) {
        sig += double(original.samples[i]) * original.samples[i];
        const double d = double(original.samples[i]) - decoded.samples[i];
        err += d * d;
    }
    return 10.0 * std::log10(sig / std::max(err, 1e-12));
}

double db(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

// Clip-level checks shared by effects and music.
void expectClean(const synth::Clip& c, const synth::Stats& st) {
    EXPECT_LT(st.peak, 0.999) << c.name << " clips";
    EXPECT_GT(db(st.rms), -32.0) << c.name << " is nearly silent";
}

}  // namespace

TEST(AudioSynth, EffectsArePresentMonoUnclippedAndStartAndEndAtSilence) {
    for (const auto& name : kEffects) {
        synth::Clip c = load(name);
        if (c.samples.empty()) continue;
        auto st = synth::analyse(c);
        EXPECT_EQ(c.channels, 1) << name;
        EXPECT_GT(st.seconds, 0.05) << name;
        EXPECT_LT(st.seconds, 3.0) << name;
        expectClean(c, st);
        // At its loudest every effect is as loud as the others (unless its peak would pass the cap).
        if (st.peakDb < synth::kPeakCapDb - 0.5) {
            EXPECT_NEAR(st.loudDb, synth::kEffectLoudDb, 1.0) << name << " is not at the effects' level";
        }
        // (a compressed effect's peak may rise by up to two decibels; it never clips)
        EXPECT_LE(st.peakDb, synth::kPeakCapDb + 2.0) << name;
        EXPECT_LT(st.edgeLevel, 0.01) << name << " starts or stops with a click";
    }
}

TEST(AudioSynth, MusicLoopsSeamlesslyBelowTheEffects) {
    for (const auto& name : kMusic) {
        synth::Clip c = load(name);
        if (c.samples.empty()) continue;
        auto st = synth::analyse(c);
        EXPECT_EQ(c.channels, 2) << name;
        EXPECT_GE(st.seconds, 20.0) << name;
        EXPECT_LE(st.seconds, 120.0) << name;
        expectClean(c, st);
        // Every track at the music's loudness (the codec moves it a fraction of a decibel),
        // under the effects' loudest moments.
        EXPECT_NEAR(db(st.rms), synth::kMusicRmsDb, 1.0) << name << " is not at the music's level";
        EXPECT_LT(db(st.rms), synth::kEffectLoudDb) << name;
        // The step from the last frame to the first is no larger than the ordinary steps around it.
        EXPECT_LE(st.seamJump, 1.5 * st.neighbourStep + 1e-3) << name << " clicks at its loop point";
    }
}

TEST(AudioSynth, TracksDifferFromEachOther) {
    std::vector<synth::Clip> clips;
    for (const auto& name : kMusic) clips.push_back(load(name));
    // Correlation of the first ten seconds (left channel): distinct tracks are nearly uncorrelated.
    const size_t frames = 10 * synth::kSampleRate;
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b) {
            const auto& x = clips[a].samples;
            const auto& y = clips[b].samples;
            if (x.size() < 2 * frames || y.size() < 2 * frames) continue;
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = 0; i < frames; ++i) {
                xy += double(x[2 * i]) * y[2 * i];
                xx += double(x[2 * i]) * x[2 * i];
                yy += double(y[2 * i]) * y[2 * i];
            }
            EXPECT_LT(std::fabs(xy / std::sqrt(xx * yy)), 0.3) << kMusic[a] << " vs " << kMusic[b];
            EXPECT_NE(x.size(), y.size()) << kMusic[a] << " and " << kMusic[b] << " share a length";
        }
}

TEST(AudioSynth, RenderingIsDeterministicAndMatchesTheShippedFile) {
    synth::Clip a = synth::render("weapon_fire");
    synth::Clip b = synth::render("weapon_fire");
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples, b.samples);
    synth::Clip shipped = load("weapon_fire");  // a short effect, shipped as WAV
    ASSERT_EQ(shipped.samples.size(), a.samples.size());
    for (size_t i = 0; i < a.samples.size(); ++i) ASSERT_NEAR(shipped.samples[i], a.samples[i], 1.0 / 32767) << i;
    EXPECT_TRUE(synth::render("no_such_clip").samples.empty());
}

// Signal-to-error ratio over frames [from, to).
double snrDb(const synth::Clip& original, const synth::Clip& decoded, size_t from, size_t to) {
    synth::Clip a, b;
    const size_t ch = size_t(original.channels);
    a.samples.assign(original.samples.begin() + long(from * ch), original.samples.begin() + long(to * ch));
    b.samples.assign(decoded.samples.begin() + long(from * ch), decoded.samples.begin() + long(to * ch));
    return snrDb(a, b);
}

TEST(AudioSynth, CompressedMusicDecodesToTheSynthesisersSamplesAndLoopsClean) {
    for (const auto& name : kMusic) {
        const std::string file = std::string(SV_SOUND_DIR) + "/" + name + ".ogg";
        ASSERT_TRUE(std::filesystem::exists(file)) << name << " is not shipped compressed";
        synth::Clip original = synth::render(name), decoded = load(name);
        ASSERT_EQ(decoded.channels, original.channels) << name;
        ASSERT_EQ(decoded.samples.size(), original.samples.size()) << name << ": the loop is not the track's length";
        const size_t frames = decoded.samples.size() / 2, edge = 4096;
        const double body = snrDb(original, decoded);
        EXPECT_GT(body, 12.0) << name;
        // The loop's first and last moments are faithful too (the codec's edges lie outside the loop).
        EXPECT_GT(snrDb(original, decoded, 0, edge), 6.0) << name;
        EXPECT_GT(snrDb(original, decoded, frames - edge, frames), 6.0) << name;
        // Round the loop as the reader does (end back to start): no larger step than the music makes anyway.
        auto st = synth::analyse(decoded);
        EXPECT_LE(st.seamJump, 1.5 * st.neighbourStep + 1e-3) << name << " clicks at its loop point";
    }
}

TEST(AudioSynth, MusicBitrateKeepsAllTracksWithinTheBudget) {
    // More or longer tracks lower the bitrate; five minutes of music fit in 1.75 MiB,
    // and the bitrate never drops below what stays listenable.
    EXPECT_EQ(synth::musicBitrate(120), 96000);
    for (double seconds : {120.0, 200.0, 300.0})
        EXPECT_LE(seconds * synth::musicBitrate(seconds) / 8, 1.75 * 1024 * 1024 + 1) << seconds;
    EXPECT_LT(synth::musicBitrate(300), synth::musicBitrate(200));
    EXPECT_EQ(synth::musicBitrate(36000), 48000);
}

TEST(AudioSynth, SeamMeasureCatchesACutMidCycle) {
    // A sine of whole cycles loops cleanly; the same sine cut half way through a cycle does not.
    auto sine = [](double cycles) {
        synth::Clip c;
        c.channels = 2;
        const size_t frames = size_t(std::lround(cycles * synth::kSampleRate / 441.0));
        for (size_t i = 0; i < frames; ++i) {
            float v = float(0.3 * std::sin(2 * 3.141592653589793 * 441.0 * double(i) / synth::kSampleRate));
            c.samples.push_back(v);
            c.samples.push_back(v);
        }
        return synth::analyse(c);
    };
    auto whole = sine(441.0), cut = sine(441.25);
    EXPECT_LE(whole.seamJump, 1.5 * whole.neighbourStep + 1e-3);
    EXPECT_GT(cut.seamJump, 1.5 * cut.neighbourStep + 1e-3);
}
