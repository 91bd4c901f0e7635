// The synthesised sounds as the build ships them: every clip the game loads is
// there, unclipped, audible, at its place in the mix, and the music loops
// without a click. Music and long effects ship as Ogg Vorbis: they decode to
// what the synthesiser made within a small error, and the music's loop, as
// the player's reader takes it from the file, is as seamless as the original.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "synth_lib.h"

namespace {

const std::vector<std::string> kEffects = {"hero_hu",       "hero_fly",      "hero_die",        "score_coin",
                                           "score_best",    "button_touch",  "weapon_bomp",     "weapon_fire",
                                           "power_refill",  "kame_fire",     "transform_start", "dragon_recall",
                                           "hero_shift",    "weapon_bomp_2", "weapon_bomp_3",   "weapon_fire_2",
                                           "weapon_fire_3", "score_star_1",  "score_star_2",    "score_star_3"};
const std::vector<std::string> kMusic = {"music_stage0", "music_stage1", "music_stage2", "music_stage3",
                                         "music_title0", "music_title1", "music_title2", "music_title3"};

// A shipped clip as the game plays it: an Ogg file's loop, or a WAV file (read once per run).
const synth::Clip& load(const std::string& name) {
    static std::map<std::string, synth::Clip> loaded;
    auto it = loaded.find(name);
    if (it != loaded.end()) return it->second;
    synth::Clip c;
    c.name = name;
    const std::string base = std::string(SV_SOUND_DIR) + "/" + name;
    const bool ok =
        std::filesystem::exists(base + ".ogg") ? synth::readLoop(base + ".ogg", c) : synth::readWav(base + ".wav", c);
    EXPECT_TRUE(ok) << name << " missing or unreadable";
    return loaded[name] = c;
}

// What the synthesiser makes of a clip (every clip rendered once, on several threads).
const synth::Clip& rendered(const std::string& name) {
    static const std::vector<synth::Clip> all = synth::renderAll();
    static const synth::Clip none;
    for (const auto& c : all)
        if (c.name == name) return c;
    return none;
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
        const synth::Clip& c = load(name);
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
        const synth::Clip& c = load(name);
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
    std::vector<const synth::Clip*> clips;
    for (const auto& name : kMusic) clips.push_back(&load(name));
    // Correlation of the first ten seconds (left channel): distinct tracks are nearly uncorrelated.
    const size_t frames = 10 * synth::kSampleRate;
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b) {
            const auto& x = clips[a]->samples;
            const auto& y = clips[b]->samples;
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

TEST(AudioSynth, StageTracksPlayAMinuteAndAHalfBeforeTheyRepeat) {
    // A stage's track lasts at least 90 s a loop, and is not a shorter loop played over
    // (two, three or four copies would correlate almost fully at that lag).
    for (const auto& name : {"music_stage0", "music_stage1", "music_stage2", "music_stage3"}) {
        const synth::Clip& c = load(name);
        const size_t frames = c.samples.size() / 2;
        EXPECT_GE(c.seconds(), 90.0) << name;
        for (size_t copies : {2, 3, 4}) {
            const size_t lag = frames / copies;
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = 0; i < frames; i += 3) {
                const double x = c.samples[2 * i], y = c.samples[2 * ((i + lag) % frames)];
                xy += x * y;
                xx += x * x;
                yy += y * y;
            }
            EXPECT_LT(xy / std::sqrt(xx * yy), 0.9) << name << " repeats every 1/" << copies << " of its loop";
        }
    }
}

TEST(AudioSynth, RenderingIsDeterministicAndMatchesTheShippedFile) {
    synth::Clip a = synth::render("weapon_fire");
    synth::Clip b = synth::render("weapon_fire");
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples, b.samples);
    const synth::Clip& shipped = load("weapon_fire");  // a short effect, shipped as WAV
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
        synth::OggLoop stored;
        synth::Clip raw;
        ASSERT_TRUE(synth::readOgg(file, raw, &stored)) << name;
        // Held at half the rate, the track is compared with what that rate can carry of it.
        synth::Clip original = rendered(name);
        const synth::Clip& decoded = load(name);
        if (stored.rate * 2 == synth::kSampleRate)
            original.samples =
                synth::doubleRate(synth::halveRate(original.samples, original.channels), original.channels);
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

TEST(AudioSynth, MusicFormatKeepsAllTracksWithinTheBudget) {
    // More or longer tracks lower the bitrate, then the rate, then the channels; every
    // amount of music up to twenty minutes fits the budget, and the bitrate never rises.
    struct Case {
        double seconds;
        int rate, channels;
    };
    const Case cases[] = {{120, 44100, 2}, {400, 44100, 2}, {500, 22050, 2},
                          {660, 22050, 2}, {700, 22050, 1}, {1200, 22050, 1}};
    int previous = 1 << 30;
    for (const auto& c : cases) {
        const synth::OggFormat f = synth::musicFormat(c.seconds);
        EXPECT_EQ(f.rate, c.rate) << c.seconds;
        EXPECT_EQ(f.channels, c.channels) << c.seconds;
        EXPECT_LE(c.seconds * f.bitrate / 8, synth::kMusicBudgetBytes + 1) << c.seconds;
        EXPECT_LE(f.bitrate, previous) << c.seconds;
        previous = f.bitrate;
    }
    EXPECT_EQ(synth::musicFormat(120).bitrate, 96000);
    EXPECT_EQ(synth::musicFormat(36000).bitrate, 16000);  // the encoder's floor
}

TEST(AudioSynth, HalfRateLoopComesBackFaithfulAndSeamless) {
    // A loop of two tones (one low, one over what the half rate keeps) and a step: halved and
    // doubled again, the low tone is kept, the high one gone, and round the seam nothing clicks.
    synth::Clip c;
    c.channels = 2;
    const size_t frames = 44100;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / synth::kSampleRate;
        const float low = float(0.4 * std::sin(2 * 3.141592653589793 * 441.0 * t));
        const float high = float(0.2 * std::sin(2 * 3.141592653589793 * 14994.0 * t));
        c.samples.push_back(low + high);
        c.samples.push_back(low);
    }
    synth::Clip back = c;
    back.samples = synth::doubleRate(synth::halveRate(c.samples, 2), 2);
    ASSERT_EQ(back.samples.size(), c.samples.size());
    synth::Clip lowOnly = c;
    for (size_t i = 0; i < frames; ++i) lowOnly.samples[2 * i] = c.samples[2 * i + 1];
    EXPECT_GT(snrDb(lowOnly, back), 40.0) << "the low tone is kept and the high one removed";
    auto st = synth::analyse(back);
    EXPECT_LE(st.seamJump, 1.5 * st.neighbourStep + 1e-3);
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
