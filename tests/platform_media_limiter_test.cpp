// The master limiter: thirty effects at once, summed as the mixer sums them,
// never pass full scale; a quiet mix passes untouched; after a burst the gain
// comes back instead of staying down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/media/limiter.h"
#include "synth_lib.h"

namespace {

// Adds a mono clip into an interleaved stereo buffer at `at` frames, with a gain.
void mixIn(std::vector<float>& out, const synth::Clip& c, size_t at, float gain) {
    for (size_t i = 0; i < c.samples.size() && 2 * (at + i) + 1 < out.size(); ++i) {
        out[2 * (at + i)] += c.samples[i] * gain;
        out[2 * (at + i) + 1] += c.samples[i] * gain;
    }
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace

TEST(Limiter, ABurstOfThirtyEffectsNeverPassesFullScale) {
    const char* names[] = {"weapon_bomp", "weapon_fire", "kame_fire", "hero_hu", "dragon_recall", "transform_start"};
    std::vector<synth::Clip> clips;
    for (const char* n : names) clips.push_back(synth::render(n));
    std::vector<float> mix(size_t(synth::kSampleRate) * 2 * 2, 0.0f);  // two seconds of stereo
    for (int i = 0; i < 30; ++i) mixIn(mix, clips[size_t(i) % clips.size()], size_t(i) * 40, 1.0f);
    ASSERT_GT(peak(mix), 1.5f) << "the sum itself must go well past full scale for the test to mean anything";
    sv::Limiter lim(0.95f, 0.12f, synth::kSampleRate);
    for (size_t f = 0; f < mix.size() / 2; f += 1024)  // in the mixer's blocks
        lim.process(mix.data() + 2 * f, int(std::min<size_t>(1024, mix.size() / 2 - f)), 2);
    EXPECT_LE(peak(mix), 0.95f + 1e-6f);
}

TEST(Limiter, LeavesAQuietMixAloneAndRecoversAfterABurst) {
    sv::Limiter lim(0.95f, 0.12f, 44100);
    std::vector<float> quiet(2 * 4410);
    for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = 0.5f * std::sin(float(i) * 0.05f);
    std::vector<float> copy = quiet;
    lim.process(copy.data(), int(copy.size() / 2), 2);
    EXPECT_EQ(copy, quiet);
    std::vector<float> loud(2 * 100, 3.0f);
    lim.process(loud.data(), 100, 2);
    EXPECT_LT(lim.gain(), 0.4f);
    std::vector<float> after(2 * 44100, 0.1f);  // a second of quiet
    lim.process(after.data(), 44100, 2);
    EXPECT_GT(lim.gain(), 0.99f);
}
