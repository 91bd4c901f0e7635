#pragma once
// The synthesiser's building blocks, shared by the effects and the music: our
// own seeded random generator, a sine table, band-limited oscillators, one-pole
// and state-variable filters, envelopes, and the finishing steps that bring a
// clip to its level. Internal to tools/synth (callers use synth_lib.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "synth_lib.h"

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr float kSr = float(kSampleRate);

// ---------------------------------------------------------------------------
// Basics
// ---------------------------------------------------------------------------

// xorshift64*: our own generator, so every platform draws the same numbers.
struct Rng {
    uint64_t s;
    // Seeds the generator (never zero) and stirs it a few steps.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {
        if (s == 0) s = 1;
        for (int i = 0; i < 4; ++i) next();
    }
    // The next 64 random bits.
    uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    // Uniform floats in [0, 1), [-1, 1) and ints in [a, b).
    float uni() { return float(next() >> 40) / float(1ull << 24); }                     // [0, 1)
    float bi() { return uni() * 2.0f - 1.0f; }                                          // [-1, 1)
    int range(int a, int b) { return b <= a ? a : a + int(next() % uint64_t(b - a)); }  // [a, b)
    // One element of `v`, chosen at random.
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[size_t(range(0, int(v.size())))];
    }
};

// One cycle of a sine in 4096 steps (and the first again), read with linear interpolation.
struct SinTable {
    std::array<float, 4097> t{};
    // Fills the table.
    SinTable() {
        for (size_t i = 0; i < t.size(); ++i) t[i] = float(std::sin(kTwoPi * double(i) / 4096.0));
    }
    // Sine of a phase given in cycles.
    float operator()(double cycles) const {
        double p = cycles - std::floor(cycles);
        float x = float(p * 4096.0);
        int i = int(x);
        if (i > 4095) i = 4095;
        float f = x - float(i);
        return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * f;
    }
};
// The one sine table, built on first use.
inline const SinTable& sine() {
    static const SinTable s;
    return s;
}
// Sine of a phase given in cycles, from the table.
inline float sn(double cycles) { return sine()(cycles); }

// The frequency of a MIDI note number (69 is A 440 Hz; fractions detune).
inline float midiHz(float m) { return 440.0f * std::pow(2.0f, (m - 69.0f) / 12.0f); }
// A level in decibels as a gain factor.
inline float dbGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Band-limited step correction for saw and pulse oscillators.
inline float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A phase-accumulating oscillator; frequency may change every sample.
struct Osc {
    double phase = 0;
    // Band-limited sawtooth, rising from -1 to 1.
    float saw(float hz) {
        float dt = hz / kSr;
        float t = float(phase);
        float v = 2.0f * t - 1.0f - polyBlep(t, dt);
        advance(dt);
        return v;
    }
    // Band-limited pulse, high for `width` of each cycle.
    float pulse(float hz, float width) {
        float dt = hz / kSr;
        float t = float(phase);
        float v = (t < width ? 1.0f : -1.0f) + polyBlep(t, dt);
        float t2 = t + (1.0f - width);
        if (t2 >= 1.0f) t2 -= 1.0f;
        v -= polyBlep(t2, dt);
        advance(dt);
        return v;
    }
    // Sine from the table.
    float sine(float hz) {
        float v = sn(phase);
        advance(hz / kSr);
        return v;
    }
    // Triangle (naive: its corners alias little).
    float tri(float hz) {
        float t = float(phase);
        float v = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
        advance(hz / kSr);
        return v;
    }
    // Moves the phase on by `dt` cycles, wrapping into [0, 1).
    void advance(float dt) {
        phase += dt;
        if (phase >= 1.0) phase -= std::floor(phase);
    }
};

// One-pole filter: low-pass, and high-pass as what the low-pass leaves.
struct OnePole {
    float y = 0;
    // Low-pass at `hz`.
    float lp(float x, float hz) {
        float a = 1.0f - std::exp(-float(kTwoPi) * hz / kSr);
        y += a * (x - y);
        return y;
    }
    // High-pass at `hz`.
    float hp(float x, float hz) { return x - lp(x, hz); }
};

// Zero-delay state-variable filter (low, band and high outputs at once).
struct Svf {
    float ic1 = 0, ic2 = 0;
    float a1 = 0, a2 = 0, a3 = 0, k = 1;
    float low = 0, band = 0, high = 0;
    float lastHz = -1, lastQ = -1;
    // Sets the cut-off and resonance (the coefficients only change when they do).
    void set(float hz, float q) {
        if (hz == lastHz && q == lastQ) return;
        lastHz = hz;
        lastQ = q;
        hz = std::clamp(hz, 10.0f, kSr * 0.45f);
        float g = std::tan(float(kPi) * hz / kSr);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Filters one sample into the three outputs.
    void tick(float x) {
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    // Low-pass output.
    float lp(float x, float hz, float q = 0.707f) {
        set(hz, q);
        tick(x);
        return low;
    }
    // Band-pass output.
    float bp(float x, float hz, float q = 2.0f) {
        set(hz, q);
        tick(x);
        return band;
    }
    // High-pass output.
    float hpf(float x, float hz, float q = 0.707f) {
        set(hz, q);
        tick(x);
        return high;
    }
};

// Attack-decay-sustain-release, with the gate open for `gate` seconds.
inline float adsr(float t, float gate, float a, float d, float s, float r) {
    auto held = [&](float u) {
        if (u < a) return u / a;
        u -= a;
        if (u < d) return 1.0f - (1.0f - s) * (u / d);
        return s;
    };
    if (t < gate) return held(t);
    float atRelease = held(gate);
    float u = (t - gate) / r;
    return u >= 1.0f ? 0.0f : atRelease * (1.0f - u) * (1.0f - u);
}
// Exponential decay with time constant `tau` seconds.
inline float expDecay(float t, float tau) { return std::exp(-t / tau); }
// Smoothstep: 0 below 0, 1 above 1, an S-curve between.
inline float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
// Straight line from a (t = 0) to b (t = 1).
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Exponential glide from a to b over `dur` seconds.
inline float glide(float a, float b, float t, float dur) {
    float u = std::clamp(t / dur, 0.0f, 1.0f);
    return a * std::pow(b / a, u);
}

// ---------------------------------------------------------------------------
// Finishing
// ---------------------------------------------------------------------------

// Scales the clip so its level (`measured`, dBFS) reaches targetDb, unless that
// would lift the peak past the cap.
inline void scaleTo(std::vector<float>& s, double measured, double targetDb) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0 || measured <= -199) return;
    double g = std::pow(10.0, (targetDb - measured) / 20.0);
    g = std::min(g, dbGain(float(kPeakCapDb)) / double(peak));
    for (float& v : s) v = float(v * g);
}

// The clip's RMS level in dBFS (-200 for silence).
inline double rmsDb(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * double(v);
    return s.empty() || sum <= 0 ? -200.0 : 10.0 * std::log10(sum / double(s.size()));
}

// Gentle saturation that keeps transients from dominating the peak.
inline void saturate(std::vector<float>& s, float drive) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) return;
    float norm = std::tanh(drive);
    for (float& v : s) v = std::tanh(drive * v / peak) / norm;
}

}  // namespace synth
