// Stormvane's synthesiser: oscillators, filters, envelopes, a few instruments,
// the sound effects and six looping music tracks. See synth_lib.h.
#include "synth_lib.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <thread>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr float kSr = float(kSampleRate);

// ---------------------------------------------------------------------------
// Basics
// ---------------------------------------------------------------------------

// xorshift64*: our own generator, so every platform draws the same numbers.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {
        if (s == 0) s = 1;
        for (int i = 0; i < 4; ++i) next();
    }
    uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    float uni() { return float(next() >> 40) / float(1ull << 24); }                     // [0, 1)
    float bi() { return uni() * 2.0f - 1.0f; }                                          // [-1, 1)
    int range(int a, int b) { return b <= a ? a : a + int(next() % uint64_t(b - a)); }  // [a, b)
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[size_t(range(0, int(v.size())))];
    }
};

struct SinTable {
    std::array<float, 4097> t{};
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
const SinTable& sine() {
    static const SinTable s;
    return s;
}
float sn(double cycles) { return sine()(cycles); }

float midiHz(float m) { return 440.0f * std::pow(2.0f, (m - 69.0f) / 12.0f); }
float dbGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Band-limited step correction for saw and pulse oscillators.
float polyBlep(float t, float dt) {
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
    float saw(float hz) {
        float dt = hz / kSr;
        float t = float(phase);
        float v = 2.0f * t - 1.0f - polyBlep(t, dt);
        advance(dt);
        return v;
    }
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
    float sine(float hz) {
        float v = sn(phase);
        advance(hz / kSr);
        return v;
    }
    float tri(float hz) {
        float t = float(phase);
        float v = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
        advance(hz / kSr);
        return v;
    }
    void advance(float dt) {
        phase += dt;
        if (phase >= 1.0) phase -= std::floor(phase);
    }
};

struct OnePole {
    float y = 0;
    float lp(float x, float hz) {
        float a = 1.0f - std::exp(-float(kTwoPi) * hz / kSr);
        y += a * (x - y);
        return y;
    }
    float hp(float x, float hz) { return x - lp(x, hz); }
};

// Zero-delay state-variable filter (low, band and high outputs at once).
struct Svf {
    float ic1 = 0, ic2 = 0;
    float a1 = 0, a2 = 0, a3 = 0, k = 1;
    float low = 0, band = 0, high = 0;
    float lastHz = -1, lastQ = -1;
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
    float lp(float x, float hz, float q = 0.707f) {
        set(hz, q);
        tick(x);
        return low;
    }
    float bp(float x, float hz, float q = 2.0f) {
        set(hz, q);
        tick(x);
        return band;
    }
    float hpf(float x, float hz, float q = 0.707f) {
        set(hz, q);
        tick(x);
        return high;
    }
};

// Attack-decay-sustain-release, with the gate open for `gate` seconds.
float adsr(float t, float gate, float a, float d, float s, float r) {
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
float expDecay(float t, float tau) { return std::exp(-t / tau); }
float smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Exponential glide from a to b over `dur` seconds.
float glide(float a, float b, float t, float dur) {
    float u = std::clamp(t / dur, 0.0f, 1.0f);
    return a * std::pow(b / a, u);
}

// ---------------------------------------------------------------------------
// Finishing
// ---------------------------------------------------------------------------

// Scales the clip so its level (`measured`, dBFS) reaches targetDb, unless that
// would lift the peak past the cap.
void scaleTo(std::vector<float>& s, double measured, double targetDb) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0 || measured <= -199) return;
    double g = std::pow(10.0, (targetDb - measured) / 20.0);
    g = std::min(g, dbGain(float(kPeakCapDb)) / double(peak));
    for (float& v : s) v = float(v * g);
}

double rmsDb(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * double(v);
    return s.empty() || sum <= 0 ? -200.0 : 10.0 * std::log10(sum / double(s.size()));
}

// Gentle saturation that keeps transients from dominating the peak.
void saturate(std::vector<float>& s, float drive) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) return;
    float norm = std::tanh(drive);
    for (float& v : s) v = std::tanh(drive * v / peak) / norm;
}

// Effects: remove DC, fade the very ends to silence, normalise.
Clip finishEffect(const std::string& name, std::vector<float> s) {
    OnePole dc;
    for (float& v : s) v = dc.hp(v, 20.0f);
    saturate(s, 1.2f);
    int fadeIn = std::min<int>(int(s.size()) / 4, int(0.002f * kSr));
    int fadeOut = std::min<int>(int(s.size()) / 4, int(0.012f * kSr));
    for (int i = 0; i < fadeIn; ++i) s[size_t(i)] *= float(i) / float(fadeIn);
    for (int i = 0; i < fadeOut; ++i) s[s.size() - 1 - size_t(i)] *= float(i) / float(fadeOut);
    scaleTo(s, loudestDb(s, 1), kEffectLoudDb);
    Clip c;
    c.name = name;
    c.channels = 1;
    c.samples = std::move(s);
    return c;
}

std::vector<float> buffer(float seconds) { return std::vector<float>(size_t(seconds * kSr), 0.0f); }

// Formant filter bank for the voiced effects.
struct Formants {
    Svf f[3];
    float process(float x, const float hz[3], const float gain[3], float q) {
        float y = 0;
        for (int i = 0; i < 3; ++i) y += gain[i] * f[i].bp(x, hz[i], q * (1.0f + float(i) * 0.5f));
        return y;
    }
};

// ---------------------------------------------------------------------------
// Sound effects (mono)
// ---------------------------------------------------------------------------

// A short effortful "hu!": a breathy onset into a voiced "u" that falls in pitch.
Clip heroHu() {
    Rng rng(101);
    auto s = buffer(0.30f);
    Osc glottis;
    Formants vow;
    Svf breath;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float f0 = glide(175.0f, 118.0f, t, 0.24f) * (1.0f + 0.01f * rng.bi());
        float src = glottis.saw(f0) * 0.6f;
        float noise = rng.bi();
        float hEnv = expDecay(t, 0.03f);
        float vEnv = smooth(t / 0.025f) * (t < 0.12f ? 1.0f : expDecay(t - 0.12f, 0.05f));
        float hz[3] = {lerp(420.0f, 320.0f, std::min(1.0f, t / 0.1f)), lerp(1100.0f, 850.0f, std::min(1.0f, t / 0.1f)),
                       2400.0f};
        float gain[3] = {1.0f, 0.45f, 0.12f};
        float voiced = vow.process(src * vEnv + noise * 0.08f * vEnv, hz, gain, 6.0f);
        float h = breath.bp(noise, 1400.0f, 1.2f) * hEnv * 0.5f;
        s[i] = std::tanh(1.4f * (voiced * 1.5f + h));
    }
    return finishEffect("hero_hu", std::move(s));
}

// The rush of air of a quick flight: filtered noise sweeping up and back down.
Clip heroFly() {
    Rng rng(102);
    auto s = buffer(0.65f);
    Svf a, b;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float u = t / 0.65f;
        float hz = 350.0f + 2400.0f * std::sin(float(kPi) * std::min(1.0f, u * 1.1f));
        float env = std::sin(float(kPi) * u);
        env *= env;
        float n = rng.bi();
        float y = a.bp(n, hz, 1.8f) + 0.5f * b.bp(n, hz * 1.9f, 3.0f);
        s[i] = y * env;
    }
    return finishEffect("hero_fly", std::move(s));
}

// A falling "aaah" that fades into a low thud.
Clip heroDie() {
    Rng rng(103);
    auto s = buffer(1.35f);
    Osc glottis, thud;
    Formants vow;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float vib = 1.0f + 0.02f * std::min(1.0f, t) * sn(5.5 * double(t));
        float f0 = glide(290.0f, 85.0f, t, 1.0f) * vib;
        float src = glottis.saw(f0) + 0.05f * rng.bi();
        float vEnv = smooth(t / 0.04f) * (t < 0.3f ? 1.0f : expDecay(t - 0.3f, 0.3f));
        float open = std::clamp(1.0f - t, 0.3f, 1.0f);
        float hz[3] = {750.0f * open + 300.0f * (1 - open), 1200.0f * open + 800.0f * (1 - open), 2500.0f};
        float gain[3] = {1.0f, 0.6f, 0.2f};
        float voice = vow.process(src * vEnv, hz, gain, 5.0f);
        float tt = t - 0.95f;
        float body = 0;
        if (tt > 0) body = thud.sine(glide(90.0f, 38.0f, tt, 0.25f)) * expDecay(tt, 0.12f) * smooth(tt / 0.004f);
        s[i] = std::tanh(2.0f * voice) * 0.8f + body * 0.9f;
    }
    return finishEffect("hero_die", std::move(s));
}

// A bright two-note coin chime (B5 then E6).
Clip scoreCoin() {
    auto s = buffer(0.32f);
    Osc a, b;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float v = 0;
        if (t < 0.07f) v += a.pulse(987.77f, 0.5f) * 0.35f * smooth(t / 0.002f) * smooth((0.07f - t) / 0.01f);
        float t2 = t - 0.06f;
        if (t2 > 0) {
            float env = expDecay(t2, 0.08f) * smooth(t2 / 0.002f);
            v += (b.pulse(1318.5f, 0.5f) * 0.35f + 0.4f * sn(1318.5 * double(t2)) + 0.15f * sn(2637.0 * double(t2))) *
                 env;
        }
        s[i] = v;
    }
    OnePole lp;
    for (float& v : s) v = lp.lp(v, 6000.0f);
    return finishEffect("score_coin", std::move(s));
}

// A rising bell fanfare for a new best score.
Clip scoreBest() {
    Rng rng(105);
    auto s = buffer(1.6f);
    const float notes[] = {72, 76, 79, 84, 88};
    const float starts[] = {0.0f, 0.11f, 0.22f, 0.33f, 0.5f};
    for (int n = 0; n < 5; ++n) {
        float hz = midiHz(notes[n]);
        for (size_t i = size_t(starts[n] * kSr); i < s.size(); ++i) {
            float t = float(i) / kSr - starts[n];
            float idx = 2.5f * expDecay(t, 0.15f);
            float mod = sn(double(hz) * 3.5 * double(t));
            float car = sn(double(hz) * double(t) + double(idx * mod) / kTwoPi);
            float env = expDecay(t, n == 4 ? 0.45f : 0.18f) * smooth(t / 0.003f);
            s[i] += car * env * (n == 4 ? 0.6f : 0.4f);
        }
    }
    // A sparkle of short high blips over the last note.
    for (int k = 0; k < 14; ++k) {
        float st = 0.5f + 0.06f * float(k) + 0.02f * rng.uni();
        float hz = midiHz(96.0f + float(rng.range(0, 8)));
        for (size_t i = size_t(st * kSr); i < s.size() && i < size_t((st + 0.12f) * kSr); ++i) {
            float t = float(i) / kSr - st;
            s[i] += 0.12f * sn(double(hz) * double(t)) * expDecay(t, 0.03f) * (1.0f - float(k) / 16.0f);
        }
    }
    return finishEffect("score_best", std::move(s));
}

// One star lit on the result panel: a bright two-note bell, a step higher for
// each further star, so three in a row climb.
Clip scoreStar(int n) {
    auto s = buffer(0.7f);
    const float base = 79.0f + 4.0f * float(n - 1);  // G5, B5, D#6
    const float notes[] = {base, base + 7.0f};
    const float starts[] = {0.0f, 0.07f};
    for (int k = 0; k < 2; ++k) {
        float hz = midiHz(notes[k]);
        for (size_t i = size_t(starts[k] * kSr); i < s.size(); ++i) {
            float t = float(i) / kSr - starts[k];
            float idx = 2.0f * expDecay(t, 0.1f);
            float mod = sn(double(hz) * 2.0 * double(t));
            float car = sn(double(hz) * double(t) + double(idx * mod) / kTwoPi);
            s[i] += car * expDecay(t, k == 1 ? 0.28f : 0.12f) * smooth(t / 0.003f) * (k == 1 ? 0.5f : 0.35f);
        }
    }
    return finishEffect("score_star_" + std::to_string(n), std::move(s));
}

// A short soft click-blip for every button.
Clip buttonTouch() {
    auto s = buffer(0.09f);
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float hz = glide(1500.0f, 900.0f, t, 0.05f);
        s[i] = o.sine(hz) * expDecay(t, 0.02f) + 0.3f * o.tri(hz * 2.0f) * expDecay(t, 0.006f);
    }
    return finishEffect("button_touch", std::move(s));
}

// An explosion: a thump of falling sub pitch under a noise burst closing down.
// Variations 2 and 3 are the same blast a little higher or lower, with their
// own noise, so a string of hits does not repeat one sample.
Clip weaponBomp(int variation) {
    Rng rng(107 + uint32_t(variation - 1) * 31);
    const float pitch = variation == 2 ? 1.09f : variation == 3 ? 0.92f : 1.0f;
    auto s = buffer(1.0f);
    Osc sub;
    Svf lp, lp2;
    float crackle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float thump = sub.sine(pitch * glide(110.0f, 32.0f, t, 0.35f)) * expDecay(t, 0.18f) * smooth(t / 0.002f);
        float n = rng.bi();
        float cutoff = pitch * glide(5500.0f, 180.0f, t, 0.7f);
        float body = lp.lp(n, cutoff, 0.9f);
        body = lp2.lp(body, cutoff * 1.5f, 0.7f);
        float benv = smooth(t / 0.003f) * expDecay(t, 0.22f);
        if (rng.uni() < 0.004f * expDecay(t, 0.3f)) crackle = 1.0f;
        crackle *= 0.993f;
        float cr = crackle * n * 0.35f;
        s[i] = std::tanh(1.8f * (thump * 1.1f + body * 2.2f * benv + cr * expDecay(t, 0.4f)));
    }
    return finishEffect(variation == 1 ? "weapon_bomp" : "weapon_bomp_" + std::to_string(variation), std::move(s));
}

// A ki-blast shot: a bright zap falling in pitch with a noisy attack (variations
// 2 and 3 a little higher or lower).
Clip weaponFire(int variation) {
    Rng rng(108 + uint32_t(variation - 1) * 31);
    const float pitch = variation == 2 ? 1.07f : variation == 3 ? 0.94f : 1.0f;
    auto s = buffer(0.26f);
    Osc o, o2;
    Svf hp, lp;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float hz = pitch * glide(1800.0f, 260.0f, t, 0.2f);
        float tone = o.pulse(hz, 0.3f) * 0.5f + o2.saw(hz * 1.5f) * 0.25f;
        tone = lp.lp(tone, glide(9000.0f, 1200.0f, t, 0.2f), 1.2f);
        float n = hp.hpf(rng.bi(), 3000.0f) * expDecay(t, 0.012f);
        s[i] = tone * expDecay(t, 0.09f) * smooth(t / 0.001f) + n * 0.6f;
    }
    return finishEffect(variation == 1 ? "weapon_fire" : "weapon_fire_" + std::to_string(variation), std::move(s));
}

// A bean's refill: a rising arpeggio of soft bells with a shimmer.
Clip powerRefill() {
    auto s = buffer(0.85f);
    const float notes[] = {67, 71, 74, 79, 83, 86};
    for (int n = 0; n < 6; ++n) {
        float st = 0.07f * float(n);
        float hz = midiHz(notes[n]);
        for (size_t i = size_t(st * kSr); i < s.size(); ++i) {
            float t = float(i) / kSr - st;
            float env = expDecay(t, 0.16f) * smooth(t / 0.004f);
            float shimmer = 1.0f + 0.3f * sn(7.0 * double(t));
            s[i] += (sn(double(hz) * double(t)) + 0.3f * sn(double(hz) * 2.0 * double(t)) * shimmer +
                     0.12f * sn(double(hz) * 3.01 * double(t))) *
                    env * 0.3f;
        }
    }
    return finishEffect("power_refill", std::move(s));
}

// The beam charge: a hum that rises and thickens, trembling faster, then releases.
Clip kameFire() {
    Rng rng(110);
    const float len = 1.7f;
    auto s = buffer(len);
    Osc a, b, c;
    Svf nf;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float u = t / len;
        float hz = glide(70.0f, 280.0f, t, 1.3f);
        float trem = 0.75f + 0.25f * sn(double(lerp(6.0f, 22.0f, u)) * double(t));
        float hum = a.saw(hz) * 0.4f + b.saw(hz * 1.006f) * 0.4f + c.sine(hz * 0.5f) * 0.5f;
        float noise = nf.bp(rng.bi(), glide(600.0f, 4000.0f, t, 1.4f), 1.5f) * smooth(u * 1.2f);
        float env = smooth(t / 0.25f) * (t > len - 0.25f ? smooth((len - t) / 0.25f) : 1.0f);
        float swell = lerp(0.35f, 1.0f, smooth(u * 1.3f));
        s[i] = std::tanh(1.6f * (hum * trem + noise * 1.2f) * swell) * env;
    }
    return finishEffect("kame_fire", std::move(s));
}

// The transformation: a surging chord of brassy saws over a rumble and crackle.
Clip transformStart() {
    Rng rng(111);
    const float len = 2.0f;
    auto s = buffer(len);
    const float chord[] = {45, 52, 57, 61, 64};
    Osc osc[5][2];
    Osc rumble;
    Svf lp;
    float crackle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float rise = std::pow(2.0f, smooth(t / 0.9f) * 0.5f);  // up a tritone over the swell
        float v = 0;
        for (int k = 0; k < 5; ++k) {
            float hz = midiHz(chord[k]) * rise;
            v += osc[k][0].saw(hz * 0.997f) + osc[k][1].saw(hz * 1.004f);
        }
        v = lp.lp(v * 0.15f, lerp(400.0f, 4500.0f, smooth(t / 1.0f)), 1.1f);
        float rum = rumble.sine(glide(70.0f, 110.0f, t, 1.5f)) * 0.25f;
        if (rng.uni() < 0.002f + 0.01f * smooth(t / 1.2f)) crackle = 1.0f;
        crackle *= 0.985f;
        float cr = crackle * rng.bi() * 0.5f;
        float env = smooth(t / 0.5f) * (t > len - 0.6f ? smooth((len - t) / 0.6f) : 1.0f);
        s[i] = std::tanh(1.5f * (v + rum + cr)) * env;
    }
    return finishEffect("transform_start", std::move(s));
}

// The dragon summon: a rising roar, growling through shifting formants.
Clip dragonRecall() {
    Rng rng(112);
    const float len = 1.5f;
    auto s = buffer(len);
    Osc o, o2, sweep;
    Formants vow;
    Svf wind;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float growl = 1.0f + 0.15f * rng.bi() + 0.1f * sn(31.0 * double(t));
        float hz = glide(70.0f, 120.0f, t, 0.6f) * growl;
        float src = o.saw(hz) + 0.6f * o2.pulse(hz * 0.5f, 0.4f);
        float u = std::min(1.0f, t / 0.8f);
        float f[3] = {lerp(400.0f, 800.0f, u), lerp(800.0f, 1300.0f, u), 2600.0f};
        float g[3] = {1.0f, 0.7f, 0.3f};
        float roar = vow.process(src, f, g, 3.0f);
        float sw = sweep.saw(glide(200.0f, 1600.0f, t, 1.2f)) * 0.15f * smooth(t / 0.6f);
        float air = wind.bp(rng.bi(), glide(500.0f, 3000.0f, t, 1.2f), 1.0f) * 0.6f;
        float env = smooth(t / 0.12f) * (t > len - 0.5f ? smooth((len - t) / 0.5f) : 1.0f);
        s[i] = std::tanh(2.0f * (roar * 1.2f + sw + air)) * env;
    }
    return finishEffect("dragon_recall", std::move(s));
}

// The menu's swish when the shown fighter or stage changes.
Clip heroShift() {
    Rng rng(113);
    auto s = buffer(0.2f);
    Osc o;
    Svf bp;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kSr;
        float u = t / 0.2f;
        float env = std::sin(float(kPi) * u);
        float n = bp.bp(rng.bi(), glide(800.0f, 5000.0f, t, 0.18f), 2.0f);
        float tone = o.sine(glide(500.0f, 1400.0f, t, 0.15f)) * expDecay(t, 0.06f);
        s[i] = (n * 0.8f + tone * 0.5f) * env;
    }
    return finishEffect("hero_shift", std::move(s));
}

// ---------------------------------------------------------------------------
// Music
// ---------------------------------------------------------------------------

// A diatonic scale: degree 0 is the root; degrees wrap into octaves.
struct Scale {
    int root;
    std::array<int, 7> iv;
    int midi(int deg) const {
        int o = deg >= 0 ? deg / 7 : -((-deg + 6) / 7);
        int d = deg - 7 * o;
        return root + 12 * o + iv[size_t(d)];
    }
};
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kMixolydian = {0, 2, 4, 5, 7, 9, 10};

// One looping track being rendered. Every write wraps modulo the loop length.
struct Song {
    double bpm;
    int bars;
    int beatsPerBar = 4;
    double spb;  // samples per beat
    int64_t n;   // loop length in samples
    std::vector<float> l, r, revL, revR, echoL, echoR;
    float reverbMix = 0.25f;
    float echoFeedback = 0.35f;
    double echoBeats = 0.75;

    Song(double bpm_, int bars_) : bpm(bpm_), bars(bars_) {
        spb = 60.0 / bpm * kSampleRate;
        n = int64_t(std::llround(spb * beatsPerBar * bars));
        n += n & 1;  // an even loop halves exactly when the music is stored at half the rate
        for (auto* v : {&l, &r, &revL, &revR, &echoL, &echoR}) v->assign(size_t(n), 0.0f);
    }
    int64_t at(double beat) const { return int64_t(std::llround(beat * spb)); }
    double beatSeconds() const { return 60.0 / bpm; }

    // Mixes one voice: `gen(t)` gives the sample at t seconds after the note starts.
    template <class Gen>
    void voice(double beat, float seconds, float pan, float gain, float reverb, float echo, Gen&& gen) {
        int64_t start = at(beat);
        int64_t len = int64_t(seconds * kSr);
        float gl = gain * std::cos(float(kPi) * 0.25f * (pan + 1.0f));
        float gr = gain * std::sin(float(kPi) * 0.25f * (pan + 1.0f));
        size_t k = size_t((start % n + n) % n);
        for (int64_t i = 0; i < len; ++i, ++k) {
            if (k == size_t(n)) k = 0;
            float v = gen(float(i) / kSr);
            float vl = v * gl, vr = v * gr;
            l[k] += vl;
            r[k] += vr;
            revL[k] += vl * reverb;
            revR[k] += vr * reverb;
            echoL[k] += vl * echo;
            echoR[k] += vr * echo;
        }
    }
};

// Circular processing: run a stateful filter over the loop twice and keep the
// second pass, so its state at the end flows into the beginning.
template <class Fn>
void circular(std::vector<float>& buf, Fn&& fn) {
    std::vector<float> out(buf.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < buf.size(); ++i) out[i] = fn(buf[i]);
    buf.swap(out);
}

// A small Schroeder reverb (parallel combs into series allpasses).
struct Reverb {
    struct Comb {
        std::vector<float> d;
        size_t i = 0;
        float store = 0;
        float tick(float x, float fb, float damp) {
            float y = d[i];
            store = y * (1.0f - damp) + store * damp;
            d[i] = x + store * fb;
            if (++i == d.size()) i = 0;
            return y;
        }
    };
    struct Allpass {
        std::vector<float> d;
        size_t i = 0;
        float tick(float x) {
            float b = d[i];
            float y = -x + b;
            d[i] = x + b * 0.5f;
            if (++i == d.size()) i = 0;
            return y;
        }
    };
    Comb combs[4];
    Allpass aps[2];
    float fb, damp;
    Reverb(int spread, float fb_, float damp_) : fb(fb_), damp(damp_) {
        const int cl[4] = {1116, 1188, 1277, 1356};
        const int al[2] = {556, 441};
        for (int k = 0; k < 4; ++k) combs[k].d.assign(size_t(cl[k] + spread), 0.0f);
        for (int k = 0; k < 2; ++k) aps[k].d.assign(size_t(al[k] + spread), 0.0f);
    }
    float operator()(float x) {
        float y = 0;
        for (auto& c : combs) y += c.tick(x * 0.015f, fb, damp);
        for (auto& a : aps) y = a.tick(y);
        return y;
    }
};

// ---- Instruments ----------------------------------------------------------

struct Inst {
    Song& s;
    uint64_t seed;
    explicit Inst(Song& song, uint64_t sd) : s(song), seed(sd) {}
    float beats(double b) const { return float(b * s.beatSeconds()); }

    void kick(double beat, float vel, float pan = 0) {
        Osc o;
        s.voice(beat, 0.45f, pan, vel * 0.6f, 0.05f, 0, [o](float t) mutable {
            float hz = glide(160.0f, 46.0f, t, 0.09f);
            float click = t < 0.004f ? smooth(t / 0.0004f) * (1.0f - t / 0.004f) * 0.6f : 0.0f;
            return std::tanh(1.5f * o.sine(hz)) * expDecay(t, 0.16f) * smooth(t / 0.0015f) + click;
        });
    }
    void snare(double beat, float vel, float pan = 0.05f, float rev = 0.25f) {
        Osc o;
        Svf bp, hp;
        Rng rng(seed++);
        s.voice(beat, 0.3f, pan, vel, rev, 0, [=](float t) mutable {
            float tone = o.tri(glide(240.0f, 170.0f, t, 0.05f)) * expDecay(t, 0.05f);
            float nz = rng.bi();
            float body = bp.bp(nz, 1800.0f, 0.8f) + 0.6f * hp.hpf(nz, 5000.0f);
            return (tone * 0.7f + body * expDecay(t, 0.09f)) * smooth(t / 0.001f);
        });
    }
    void clap(double beat, float vel, float pan = 0) {
        Svf bp;
        Rng rng(seed++);
        s.voice(beat, 0.3f, pan, vel, 0.35f, 0, [=](float t) mutable {
            float env = 0;
            for (int k = 0; k < 3; ++k) {
                float u = t - 0.011f * float(k);
                if (u >= 0) env = std::max(env, expDecay(u, 0.008f));
            }
            float u = t - 0.022f;
            if (u >= 0) env = std::max(env, expDecay(u, 0.1f));
            return bp.bp(rng.bi(), 1400.0f, 1.5f) * env * 1.6f * smooth(t / 0.0005f);
        });
    }
    void hat(double beat, float vel, bool open = false, float pan = 0.3f) {
        Svf hp;
        Rng rng(seed++);
        float len = open ? 0.35f : 0.07f;
        s.voice(beat, len, pan, vel * 1.5f, 0.1f, 0, [=](float t) mutable {
            float env = expDecay(t, open ? 0.11f : 0.018f) * smooth(t / 0.0008f);
            if (t > len - 0.01f) env *= (len - t) / 0.01f;
            return hp.hpf(rng.bi(), 7500.0f, 0.9f) * env;
        });
    }
    void shaker(double beat, float vel, float pan = -0.35f) {
        Svf bp;
        Rng rng(seed++);
        s.voice(beat, 0.09f, pan, vel * 1.5f, 0.15f, 0, [=](float t) mutable {
            float env = smooth(t / 0.015f) * expDecay(t, 0.025f);
            return bp.bp(rng.bi(), 6000.0f, 1.2f) * env;
        });
    }
    void crash(double beat, float vel, float pan = -0.2f) {
        Svf hp;
        Osc ring;
        Rng rng(seed++);
        s.voice(beat, 2.2f, pan, vel, 0.3f, 0, [=](float t) mutable {
            float env = expDecay(t, 0.55f) * smooth(t / 0.002f) * std::min(1.0f, (2.2f - t) / 0.3f);
            return (hp.hpf(rng.bi(), 5000.0f, 0.8f) + 0.15f * ring.pulse(3150.0f, 0.5f)) * env;
        });
    }
    void tom(double beat, float vel, float midi, float pan) {
        Osc o;
        Rng rng(seed++);
        float hz0 = midiHz(midi);
        s.voice(beat, 0.6f, pan, vel, 0.25f, 0, [=](float t) mutable {
            float hz = glide(hz0 * 1.5f, hz0, t, 0.05f);
            float nz = t < 0.01f ? rng.bi() * (1.0f - t / 0.01f) * 0.3f : 0.0f;
            return (std::tanh(1.4f * o.sine(hz)) * expDecay(t, 0.2f) + nz) * smooth(t / 0.001f);
        });
    }
    // Orchestral drum: two partials and a felt thump.
    void timpani(double beat, float vel, float midi, float pan = 0) {
        Osc a, b;
        Rng rng(seed++);
        Svf lp;
        float hz = midiHz(midi);
        s.voice(beat, 1.6f, pan, vel, 0.4f, 0, [=](float t) mutable {
            float v = a.sine(hz * (1.0f + 0.04f * expDecay(t, 0.05f))) + 0.4f * b.sine(hz * 1.5f) * expDecay(t, 0.3f);
            float felt = lp.lp(rng.bi(), 400.0f) * expDecay(t, 0.03f) * 2.0f;
            return (v * expDecay(t, 0.5f) + felt) * smooth(t / 0.003f) * std::min(1.0f, (1.6f - t) / 0.2f);
        });
    }

    // Pulse bass with a filter pluck on each note, over a sine sub.
    void pulseBass(double beat, double len, int midi, float vel, float pan = 0) {
        Osc o, sub;
        Svf lp;
        float hz = midiHz(float(midi));
        float gate = beats(len) * 0.9f;
        s.voice(beat, gate + 0.08f, pan, vel * 0.7f, 0.02f, 0, [=](float t) mutable {
            float env = adsr(t, gate, 0.003f, 0.12f, 0.7f, 0.06f);
            float cut = 250.0f + 1800.0f * expDecay(t, 0.07f);
            float v = lp.lp(o.pulse(hz, 0.3f), cut, 1.3f) + 0.6f * sub.sine(hz * 0.5f);
            return v * env;
        });
    }
    // Round sine bass with a touch of second harmonic.
    void subBass(double beat, double len, int midi, float vel, float pan = 0) {
        Osc o, h;
        float hz = midiHz(float(midi));
        float gate = beats(len) * 0.95f;
        s.voice(beat, gate + 0.15f, pan, vel * 0.65f, 0.03f, 0, [=](float t) mutable {
            float env = adsr(t, gate, 0.01f, 0.2f, 0.8f, 0.12f);
            return (o.sine(hz) + 0.25f * h.tri(hz * 2.0f)) * env;
        });
    }
    // Plucked string (Karplus-Strong with fractional tuning).
    void pluck(double beat, int midi, float vel, float pan, float bright, float sustain, float reverb, float echo = 0) {
        float hz = midiHz(float(midi));
        double p = double(kSr) / hz - 0.5;
        size_t nDelay = size_t(p);
        float frac = float(p - double(nDelay));
        float c = (1.0f - frac) / (1.0f + frac);
        Rng rng(seed++);
        std::vector<float> line(nDelay + 1);
        OnePole shape;
        for (auto& v : line) v = shape.lp(rng.bi(), 1000.0f + 9000.0f * bright);
        float decay = 0.994f + 0.0055f * sustain;
        size_t idx = 0;
        float prev = 0, apX = 0, apY = 0;
        float len = 0.4f + 2.5f * sustain;
        s.voice(beat, len, pan, vel, reverb, echo, [=](float t) mutable {
            float cur = line[idx];
            float avg = (cur + prev) * 0.5f * decay;
            prev = cur;
            float y = c * avg + apX - c * apY;
            apX = avg;
            apY = y;
            line[idx] = y;
            if (++idx == line.size()) idx = 0;
            return cur * smooth(t / 0.001f) * std::min(1.0f, (len - t) / 0.05f);
        });
    }
    // Electric piano: two-operator FM with a decaying bell-like tine.
    void epiano(double beat, double len, int midi, float vel, float pan) {
        float hz = midiHz(float(midi));
        float gate = beats(len);
        s.voice(beat, gate + 0.3f, pan, vel, 0.3f, 0.1f, [=](float t) {
            float env = adsr(t, gate, 0.002f, 0.8f, 0.35f, 0.25f);
            float idx = 1.6f * expDecay(t, 0.25f) + 0.3f;
            float mod = sn(double(hz) * double(t));
            float tine = 0.25f * sn(double(hz) * 7.0 * double(t)) * expDecay(t, 0.05f);
            float car = sn(double(hz) * double(t) + double(idx * mod) / kTwoPi);
            return (car + tine) * env;
        });
    }
    // FM bell: inharmonic ratio, long ring.
    void bell(double beat, int midi, float vel, float pan, float reverb, float echo, float ring = 1.0f) {
        float hz = midiHz(float(midi));
        float len = 0.6f + 1.4f * ring;
        s.voice(beat, len, pan, vel, reverb, echo, [=](float t) {
            float idx = 3.0f * expDecay(t, 0.2f) + 0.4f;
            float mod = sn(double(hz) * 3.5 * double(t));
            float car = sn(double(hz) * double(t) + double(idx * mod) / kTwoPi);
            float env = expDecay(t, 0.35f * ring) * smooth(t / 0.002f) * std::min(1.0f, (len - t) / 0.1f);
            return car * env;
        });
    }
    // Detuned saw lead with delayed vibrato and a low-pass.
    void sawLead(double beat, double len, int midi, float vel, float pan, float reverb, float echo,
                 float cutoff = 3200.0f) {
        Osc a, b;
        Svf lp;
        float hz = midiHz(float(midi));
        float gate = beats(len) * 0.92f;
        s.voice(beat, gate + 0.15f, pan, vel, reverb, echo, [=](float t) mutable {
            float vib = 1.0f + 0.006f * smooth((t - 0.15f) / 0.2f) * sn(5.5 * double(t));
            float v = a.saw(hz * vib * 0.996f) + b.saw(hz * vib * 1.004f);
            float env = adsr(t, gate, 0.008f, 0.15f, 0.75f, 0.12f);
            return lp.lp(v * 0.5f, cutoff * (0.6f + 0.4f * env), 1.0f) * env;
        });
    }
    // Square lead, hollow and bright.
    void squareLead(double beat, double len, int midi, float vel, float pan, float reverb, float echo) {
        Osc a;
        Svf lp;
        float hz = midiHz(float(midi));
        float gate = beats(len) * 0.85f;
        s.voice(beat, gate + 0.1f, pan, vel, reverb, echo, [=](float t) mutable {
            float vib = 1.0f + 0.005f * smooth((t - 0.1f) / 0.2f) * sn(6.0 * double(t));
            float env = adsr(t, gate, 0.005f, 0.1f, 0.6f, 0.08f);
            return lp.lp(a.pulse(hz * vib, 0.5f), 2600.0f, 0.8f) * env;
        });
    }
    // Flute: sine with a little second harmonic, breath noise and vibrato.
    void flute(double beat, double len, int midi, float vel, float pan, float reverb, float echo) {
        Osc a, b;
        Svf br;
        Rng rng(seed++);
        float hz = midiHz(float(midi));
        float gate = beats(len) * 0.95f;
        s.voice(beat, gate + 0.2f, pan, vel, reverb, echo, [=](float t) mutable {
            float vib = 1.0f + 0.008f * smooth((t - 0.2f) / 0.3f) * sn(5.0 * double(t));
            float env = adsr(t, gate, 0.06f, 0.2f, 0.85f, 0.15f);
            float breath = br.bp(rng.bi(), hz * 2.0f, 2.0f) * 0.15f * (0.5f + expDecay(t, 0.08f));
            return (a.sine(hz * vib) + 0.18f * b.sine(hz * 2.0f * vib) + breath) * env;
        });
    }
    // String pad: three detuned saws, slow swell, soft low-pass.
    void pad(double beat, double len, int midi, float vel, float pan, float cutoff, float attack = 0.4f) {
        Osc a, b, c;
        Svf lp;
        float hz = midiHz(float(midi));
        float gate = beats(len);
        s.voice(beat, gate + 0.7f, pan, vel, 0.45f, 0, [=](float t) mutable {
            float env = adsr(t, gate, attack, 0.3f, 0.85f, 0.6f);
            float vib = 1.0f + 0.003f * sn(4.5 * double(t));
            float v = a.saw(hz * 0.995f * vib) + b.saw(hz * vib) + c.saw(hz * 1.005f * vib);
            return lp.lp(v * 0.33f, cutoff, 0.7f) * env;
        });
    }
    // Brass stab: saws with a filter that opens fast and settles.
    void brass(double beat, double len, int midi, float vel, float pan) {
        Osc a, b;
        Svf lp;
        float hz = midiHz(float(midi));
        float gate = beats(len) * 0.9f;
        s.voice(beat, gate + 0.2f, pan, vel, 0.35f, 0, [=](float t) mutable {
            float env = adsr(t, gate, 0.02f, 0.2f, 0.7f, 0.15f);
            float cut = 500.0f + 2800.0f * smooth(t / 0.06f) * (0.55f + 0.45f * expDecay(t, 0.2f));
            float v = a.saw(hz * 0.998f) + b.saw(hz * 1.003f);
            return lp.lp(v * 0.5f, cut, 1.2f) * env;
        });
    }
    // Resonant square arpeggio step; `cutoff` is swept by the caller.
    void arpStep(double beat, double len, int midi, float vel, float pan, float cutoff) {
        Osc a;
        Svf lp;
        float hz = midiHz(float(midi));
        float gate = beats(len) * 0.7f;
        s.voice(beat, gate + 0.05f, pan, vel, 0.2f, 0.25f, [=](float t) mutable {
            float env = adsr(t, gate, 0.002f, 0.05f, 0.5f, 0.04f);
            return lp.lp(a.pulse(hz, 0.25f), cutoff * (0.5f + 0.5f * expDecay(t, 0.04f)), 3.0f) * env;
        });
    }
};

// ---- Composition helpers --------------------------------------------------

struct Note {
    double beat, len;
    int deg;
};

// Chord tones (as scale degrees) of the triad on `root`.
bool isChordTone(int deg, int root) {
    int d = ((deg - root) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}
int nearestChordTone(int from, int root, int lo, int hi, Rng& rng) {
    std::vector<int> c;
    for (int d = from - 4; d <= from + 4; ++d)
        if (d >= lo && d <= hi && isChordTone(d, root)) c.push_back(d);
    if (c.empty()) return std::clamp(from, lo, hi);
    std::sort(c.begin(), c.end(), [from](int a, int b) { return std::abs(a - from) < std::abs(b - from); });
    // Mostly the nearest, sometimes the next one for a leap.
    return c[size_t(std::min<int>(int(c.size()) - 1, rng.uni() < 0.7f ? 0 : 1))];
}

// A melody in phrases of four bars. `form` names a phrase per letter; a letter
// seen again repeats that phrase; the last bar of each phrase ends on a chord
// tone, the final phrase on the tonic. Rhythms: one-bar patterns of
// (sixteenth step, length in sixteenths), picked per bar.
std::vector<Note> compose(Rng& rng, const std::vector<int>& chords, const std::string& form, int lo, int hi,
                          const std::vector<std::vector<std::pair<int, int>>>& rhythms, int start) {
    std::vector<Note> out;
    std::vector<std::vector<Note>> phrases(26);
    std::vector<bool> made(26, false);
    int prev = start;
    for (size_t p = 0; p < form.size(); ++p) {
        int id = form[p] - 'a';
        int bar0 = int(p) * 4;
        if (made[size_t(id)]) {
            for (auto n : phrases[size_t(id)]) {
                n.beat += bar0 * 4.0;
                out.push_back(n);
            }
            continue;
        }
        std::vector<Note> ph;
        int rhythmA = rng.range(0, int(rhythms.size()));
        for (int b = 0; b < 4; ++b) {
            int bar = bar0 + b;
            int root = chords[size_t(bar) % chords.size()];
            // Bars 0 and 2 of a phrase share a rhythm: it gives the ear a motif.
            const auto& rh = rhythms[size_t((b % 2 == 0) ? rhythmA : rng.range(0, int(rhythms.size())))];
            for (size_t k = 0; k < rh.size(); ++k) {
                auto [step, len] = rh[k];
                bool strong = step % 8 == 0 || k == 0;
                int deg;
                if (strong) {
                    deg = nearestChordTone(prev, root, lo, hi, rng);
                } else {
                    static const int moves[] = {-2, -1, -1, 1, 1, 2, -3, 1};
                    deg = std::clamp(prev + moves[rng.range(0, 8)], lo, hi);
                }
                bool last = b == 3 && k + 1 == rh.size();
                if (last) {
                    if (p + 1 == form.size()) {
                        int best = lo;
                        for (int d = lo; d <= hi; ++d)
                            if (((d % 7) + 7) % 7 == 0 && std::abs(d - prev) < std::abs(best - prev)) best = d;
                        deg = best;
                    } else {
                        deg = nearestChordTone(prev, root, lo, hi, rng);
                    }
                }
                ph.push_back({b * 4.0 + step / 4.0, len / 4.0, deg});
                prev = deg;
            }
        }
        phrases[size_t(id)] = ph;
        made[size_t(id)] = true;
        for (auto n : ph) {
            n.beat += bar0 * 4.0;
            out.push_back(n);
        }
    }
    return out;
}

// The triad on `root`, in close position from `lo` (midi) upward.
std::vector<int> triad(const Scale& sc, int root, int lo, bool seventh = false) {
    std::vector<int> v;
    for (int k = 0; k < (seventh ? 4 : 3); ++k) {
        int m = sc.midi(root + 2 * k);
        while (m < lo) m += 12;
        while (m >= lo + 12) m -= 12;
        v.push_back(m);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Hits of a 16-step pattern: any character but '.' is a hit; upper case is accented.
template <class Fn>
void pattern(const std::string& p, int bar, Fn&& fn) {
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '.' || c == ' ') continue;
        fn(bar * 4.0 + double(i) / 4.0, (c >= 'A' && c <= 'Z') ? 1.0f : 0.7f, c);
    }
}

// Effects buses, the mix and the finishing of a track.
Clip finishSong(const std::string& name, Song& s, float drive = 1.6f) {
    // Ping-pong echo on the echo bus.
    {
        size_t d = size_t(std::llround(s.echoBeats * s.spb));
        std::vector<float> dl(d, 0.0f), dr(d, 0.0f);
        size_t i = 0;
        OnePole tl, tr;
        std::vector<float> outL(size_t(s.n)), outR(size_t(s.n));
        for (int pass = 0; pass < 2; ++pass)
            for (size_t k = 0; k < size_t(s.n); ++k) {
                float yl = dl[i], yr = dr[i];
                dl[i] = s.echoL[k] + tl.lp(yr, 3500.0f) * s.echoFeedback;
                dr[i] = s.echoR[k] + tr.lp(yl, 3500.0f) * s.echoFeedback;
                if (++i == d) i = 0;
                outL[k] = yl;
                outR[k] = yr;
            }
        for (size_t k = 0; k < size_t(s.n); ++k) {
            s.l[k] += outL[k] * 0.5f;
            s.r[k] += outR[k] * 0.5f;
            s.revL[k] += outL[k] * 0.1f;
            s.revR[k] += outR[k] * 0.1f;
        }
    }
    {
        Reverb rl(0, 0.84f, 0.3f), rr(23, 0.84f, 0.3f);
        circular(s.revL, rl);
        circular(s.revR, rr);
        for (size_t k = 0; k < size_t(s.n); ++k) {
            s.l[k] += s.revL[k] * s.reverbMix * 4.0f;
            s.r[k] += s.revR[k] * s.reverbMix * 4.0f;
        }
    }
    OnePole hl, hr;
    circular(s.l, [&](float x) { return hl.hp(x, 25.0f); });
    circular(s.r, [&](float x) { return hr.hp(x, 25.0f); });

    Clip c;
    c.name = name;
    c.channels = 2;
    c.music = true;
    c.samples.resize(size_t(s.n) * 2);
    for (size_t k = 0; k < size_t(s.n); ++k) {
        c.samples[2 * k] = s.l[k];
        c.samples[2 * k + 1] = s.r[k];
    }
    saturate(c.samples, drive);
    scaleTo(c.samples, rmsDb(c.samples), kMusicRmsDb);
    return c;
}

// ---- The tracks -----------------------------------------------------------

// The sections of a stage track in order, each a letter and a length in bars.
// The letters say what plays: I the intro, A the theme (a and Z its returns,
// varied), B the second theme (b its return), C the bridge, R the build-up that
// leads back into the theme. The last section leads into the first, so the
// loop comes round to the intro like a song starting again.
struct Form {
    struct Part {
        char name;
        int bars, start;
    };
    std::vector<Part> parts;
    Form(std::initializer_list<std::pair<char, int>> list) {
        int at = 0;
        for (auto [name, bars] : list) {
            parts.push_back({name, bars, at});
            at += bars;
        }
    }
    int bars() const { return parts.back().start + parts.back().bars; }
    // The section a bar lies in.
    const Part& at(int bar) const {
        for (const auto& p : parts)
            if (bar < p.start + p.bars) return p;
        return parts.back();
    }
    // Where the first section of this name starts.
    int start(char name) const {
        for (const auto& p : parts)
            if (p.name == name) return p.start;
        return 0;
    }
};

// Notes moved to start at `bar`; `from`..`to` (in bars of the phrase) picks a part of them.
std::vector<Note> moved(const std::vector<Note>& notes, int bar, int from = 0, int to = 1 << 20) {
    std::vector<Note> out;
    for (auto n : notes)
        if (n.beat >= from * 4.0 && n.beat < to * 4.0) {
            n.beat += (bar - from) * 4.0;
            out.push_back(n);
        }
    return out;
}

// Stage 1 theme: A minor, 140 bpm, driving. Pulse bass in eighths, a saw lead,
// off-beat chord stabs and a rock beat. 56 bars, 96 s: intro, theme, theme
// with a plucked double, a darker second theme over pads, a half-time bridge
// with a plucked arpeggio, a snare-roll build-up, the theme with brass
// harmony, and the second theme again as the way back to the intro.
Clip stage0() {
    const Form form{{'I', 4}, {'A', 8}, {'a', 8}, {'B', 8}, {'C', 8}, {'R', 4}, {'Z', 8}, {'b', 8}};
    Song s(140, form.bars());
    Inst in(s, 1000);
    Rng rng(2001);
    Scale sc{57, kMinor};                                   // A
    const std::vector<int> chA = {0, 5, 2, 6, 0, 5, 6, 4};  // Am F C G Am F G Em
    const std::vector<int> chB = {3, 0, 3, 4, 5, 6, 4, 4};  // Dm Am Dm Em F G Em Em
    const std::vector<int> chC = {5, 6, 2, 2, 5, 6, 4, 4};  // F G C C F G Em Em
    auto chordOf = [&](const Form::Part& p, int k) {
        switch (p.name) {
            case 'I':
                return 0;
            case 'B':
            case 'b':
                return chB[size_t(k % 8)];
            case 'C':
                return chC[size_t(k % 8)];
            case 'R':
                return k < 2 ? 5 : 6;  // F F G G, up to the theme's Am
            default:
                return chA[size_t(k % 8)];
        }
    };
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto& p = form.at(bar);
        const int k = bar - p.start;
        const int root = chordOf(p, k);
        const int bassNote = sc.midi(root) - 24;
        const bool fill = k == p.bars - 1;
        const char n = p.name;
        // Bass: eighths with an octave kick (the second theme walks root-fifth-octave), long notes in the bridge.
        if (n == 'C') {
            in.subBass(bar * 4, 2.0, bassNote, 0.5f);
            in.subBass(bar * 4 + 2, 2.0, bassNote + (k % 2 ? 7 : 0), 0.45f);
        } else if (n != 'I' || k >= 2) {
            static const int walk[8] = {0, 0, 12, 0, 0, 7, 12, 7};
            for (int e = 0; e < 8; ++e) {
                int m = bassNote + ((n == 'B' || n == 'b') ? walk[e] : (e % 4 == 3 ? 12 : 0));
                float v = e % 2 == 0 ? 0.55f : 0.42f;
                if (n == 'R') v *= 0.75f + 0.25f * float(k * 8 + e) / 32.0f;
                in.pulseBass(bar * 4 + e * 0.5, 0.5, m, v);
            }
        }
        // Chords: off-beat brass stabs in the theme, pushed stabs in the second theme, pads under the quiet parts.
        auto ch = triad(sc, root, 57);
        if (n == 'A' || n == 'a' || n == 'Z') {
            for (int b = 0; b < 4; ++b)
                for (size_t i = 0; i < ch.size(); ++i)
                    in.brass(bar * 4 + b + 0.5, 0.4, ch[i], n == 'Z' ? 0.08f : 0.07f, -0.4f + 0.4f * float(i));
        } else if (n == 'B' || n == 'b') {
            pattern("X.....X.....X...", bar, [&](double b, float v, char) {
                for (size_t i = 0; i < ch.size(); ++i) in.brass(b, 0.6, ch[i], 0.06f * v, -0.4f + 0.4f * float(i));
            });
            for (int m : triad(sc, root, 52)) in.pad(bar * 4, 4, m, 0.05f, 0.0f, 1400.0f);
        } else if (n == 'C' || (n == 'I' && k % 2 == 0) || n == 'R') {
            for (int m : triad(sc, root, 52))
                in.pad(bar * 4, n == 'I' ? 8 : 4, m, 0.07f, 0.0f, n == 'R' ? 1200.0f + 400.0f * float(k) : 1100.0f);
        }
        if (n == 'C') {  // a plucked arpeggio carries the bridge
            const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            auto up = triad(sc, root, 64);
            for (int e = 0; e < 8; ++e)
                in.pluck(bar * 4 + e * 0.5, up[size_t(order[e])] + (e >= 4 ? 12 : 0), 0.2f, e % 2 ? 0.4f : -0.4f, 0.5f,
                         0.3f, 0.3f, 0.2f);
        }
        // Drums.
        auto kick = [&](const char* pat) { pattern(pat, bar, [&](double b, float v, char) { in.kick(b, 0.9f * v); }); };
        auto snare = [&](const char* pat, float vel = 0.55f) {
            pattern(pat, bar, [&](double b, float v, char) { in.snare(b, vel * v); });
        };
        auto hats = [&](const char* pat, float vel, bool open = false) {
            pattern(pat, bar, [&](double b, float v, char) { in.hat(b, vel * v, open); });
        };
        switch (n) {
            case 'I':
                hats("x.x.x.x.x.x.x.x.", 0.14f);
                if (k >= 2) kick("X.......X.......");
                if (fill) snare("........X.X.XXXX", 0.45f);
                break;
            case 'C':
                kick(k % 2 == 0 ? "X..............." : "X.........X.....");
                snare("........X.......", 0.5f);
                pattern("x.x.x.x.x.x.x.x.", bar, [&](double b, float v, char) { in.shaker(b, 0.1f * v); });
                if (fill)
                    for (int t = 0; t < 4; ++t)
                        in.tom(bar * 4 + 2 + t * 0.5, 0.4f, 50.0f - 4.0f * float(t), -0.3f + 0.2f * float(t));
                break;
            case 'R': {
                static const char* roll[4] = {"....X.......X...", "..X...X...X...X.", "X.X.X.X.X.X.X.X.",
                                              "XXXXXXXXXXXXXXXX"};
                kick("X...X...X...X...");
                snare(roll[k], 0.3f + 0.08f * float(k));
                hats("..x...x...x...x.", 0.12f, true);
                break;
            }
            case 'B':
            case 'b':
                kick(fill ? "X.x.X.x.X...X.x." : "X..X..X.X..X....");
                snare(fill ? "....X...X.xxXXXX" : "....X.......X...");
                if (!fill) hats("xxXxxxXxxxXxxxXx", 0.09f);
                break;
            default: {  // the theme's rock beat; its last return opens the hats
                const bool fill8 = k % 8 == 7;
                kick(fill8 ? "X.x.X.x.X...X.x." : "X.....x.X.x.....");
                snare(fill8 ? "....X...X.xxXXXX" : "....X.......X...");
                if (!fill8) hats("x.x.x.x.x.x.x.X.", 0.16f);
                if (n == 'Z' && !fill8) hats("..X...X...X...X.", 0.08f, true);
            }
        }
        if (k == 0 && n != 'I' && n != 'C' && n != 'R') in.crash(bar * 4, 0.35f);
        if (n == 'Z' && k == 4) in.crash(bar * 4, 0.3f);
    }
    const std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 4}, {4, 2}, {6, 2}, {8, 6}, {14, 2}},
        {{0, 2}, {2, 2}, {4, 4}, {8, 4}, {12, 4}},
        {{0, 6}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 8}},
    };
    const std::vector<std::vector<std::pair<int, int>>> rhLong = {
        {{0, 8}, {8, 8}},
        {{0, 4}, {4, 4}, {8, 8}},
        {{0, 6}, {6, 2}, {8, 8}},
        {{0, 12}, {12, 4}},
    };
    const auto melA = compose(rng, chA, "abac", 5, 14, rh, 7);
    const auto melB = compose(rng, chB, "abac", 3, 10, rhLong, 5);
    const auto melC = compose(rng, chC, "ab", 4, 11, rhLong, 7);
    auto lead = [&](const std::vector<Note>& mel, int bar, float cutoff) {
        for (auto& nt : moved(mel, bar)) in.sawLead(nt.beat, nt.len, sc.midi(nt.deg), 0.4f, 0.1f, 0.25f, 0.25f, cutoff);
    };
    lead(melA, form.start('A'), 4200.0f);
    lead(melA, form.start('a'), 4200.0f);
    for (auto& nt : moved(melA, form.start('a')))
        in.pluck(nt.beat, sc.midi(nt.deg) + 12, 0.16f, 0.35f, 0.6f, 0.2f, 0.25f, 0.2f);
    lead(melB, form.start('B'), 2600.0f);
    lead(melC, form.start('C'), 2000.0f);
    lead(melA, form.start('Z'), 4600.0f);
    for (auto& nt : moved(melA, form.start('Z'))) in.brass(nt.beat, nt.len, sc.midi(nt.deg - 2), 0.09f, -0.25f);
    for (auto& nt : moved(melB, form.start('b')))
        in.bell(nt.beat, sc.midi(nt.deg) + 12, 0.22f, -0.1f, 0.3f, 0.3f, 1.2f);
    return finishSong("music_stage0", s);
}

// Stage 2 theme: D dorian, 118 bpm, funky. Plucked syncopated bass, electric
// piano chords, a square lead and a swung sixteenth groove. 48 bars, 98 s:
// intro, theme, a second theme on the flute, the theme doubled by the flute,
// a stripped bridge with a plucked solo, the second theme on the square lead
// and a four-bar drum break back to the top.
Clip stage1() {
    const Form form{{'I', 4}, {'A', 8}, {'B', 8}, {'a', 8}, {'C', 8}, {'b', 8}, {'Z', 4}};
    Song s(118, form.bars());
    s.echoBeats = 0.5;
    Inst in(s, 3000);
    Rng rng(2002);
    Scale sc{50, kDorian};                                  // D
    const std::vector<int> chA = {0, 3, 0, 3, 4, 2, 0, 1};  // Dm7 G7 Dm7 G7 Am C Dm Em
    const std::vector<int> chB = {2, 3, 4, 3, 2, 3, 6, 4};  // F G Am G F G C Am
    const std::vector<int> chC = {6, 2, 6, 2, 1, 4, 1, 4};  // C F C F Em Am Em Am
    auto chordOf = [&](const Form::Part& p, int k) {
        switch (p.name) {
            case 'B':
            case 'b':
                return chB[size_t(k % 8)];
            case 'C':
                return chC[size_t(k % 8)];
            case 'I':
                return k % 2 ? 3 : 0;
            case 'Z':
                return chA[size_t(4 + k % 4)];  // under the theme's last phrase
            default:
                return chA[size_t(k % 8)];
        }
    };
    const char* bassA[2] = {"X..x..X...x.X..x", "X..x..X.x.x..X.x"};
    const char* bassB[2] = {"X.X...X.X.X...X.", "X.x..xX...X.X.x."};
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto& p = form.at(bar);
        const int k = bar - p.start;
        const char n = p.name;
        const int root = chordOf(p, k);
        const bool fill = k % 8 == 7 || (n == 'Z' && k == 3) || (n == 'I' && k == 3);
        int bn = sc.midi(root) - 12;
        while (bn > 45) bn -= 12;
        int idx = 0;
        const char* bassRh = n == 'C'                 ? (k % 2 ? "X.........X....." : "X.......X.......")
                             : (n == 'B' || n == 'b') ? bassB[bar % 2]
                                                      : bassA[bar % 2];
        pattern(bassRh, bar, [&](double b, float v, char) {
            int m = bn + ((idx % 3 == 2) ? 12 : (idx % 5 == 4 ? 7 : 0));
            in.pluck(b, m, 0.7f * v, -0.05f, 0.35f, n == 'C' ? 0.4f : 0.15f, 0.05f);
            ++idx;
        });
        auto ch = triad(sc, root, 60, true);
        if (n == 'C') {
            for (size_t i = 0; i < ch.size(); ++i) in.epiano(bar * 4, 3.5, ch[i], 0.1f, -0.3f + 0.2f * float(i));
        } else {
            const char* comp = (n == 'B' || n == 'b') ? (bar % 2 ? "X.....X...X....." : "..X.....X.....X.")
                                                      : (bar % 2 ? "..X...X...X....." : "...X..X.......X.");
            pattern(comp, bar, [&](double b, float v, char) {
                for (size_t i = 0; i < ch.size(); ++i) in.epiano(b, 0.5, ch[i], 0.11f * v, -0.3f + 0.2f * float(i));
            });
        }
        if (n == 'B' || n == 'b')
            for (int m : triad(sc, root, 55)) in.pad(bar * 4, 4, m, 0.04f, 0.1f, 1600.0f);
        // Drums: the groove; the bridge keeps only a kick, ghost snares and the shaker.
        if (n == 'C') {
            pattern("X.........X.....", bar, [&](double b, float v, char) { in.kick(b, 0.7f * v); });
            pattern("....x..x....x..x", bar, [&](double b, float v, char) { in.snare(b, 0.2f * v, 0.05f, 0.3f); });
            pattern("x.x.x.x.x.x.x.x.", bar, [&](double b, float v, char) { in.shaker(b, 0.12f * v); });
            if (k == 7) pattern("........X.X.XXXX", bar, [&](double b, float v, char) { in.snare(b, 0.4f * v); });
            continue;
        }
        const bool light = n == 'I' && k < 2;
        if (!light) {
            pattern(fill ? "X..X..X...X.X..." : "X.....X...X..X..", bar,
                    [&](double b, float v, char) { in.kick(b, 0.85f * v); });
            pattern(fill ? "....X..x.xX.XxXX" : "....X..x....X.x.", bar,
                    [&](double b, float v, char c) { in.snare(b, (c == 'x' ? 0.22f : 0.55f) * v, 0.05f, 0.2f); });
        }
        if (n == 'Z' && k >= 2) {
            for (int t = 0; t < 4; ++t)
                in.tom(bar * 4 + (k == 3 ? 2 : 0) + t * 0.5, 0.35f, 52.0f - 3.0f * float(t), -0.3f + 0.2f * float(t));
        }
        // Swung sixteenths: every second one a little late (the second theme rides eighths).
        pattern((n == 'B' || n == 'b') ? "X.x.X.x.X.x.X.x." : "XxxxXxxxXxxxXxxx", bar, [&](double b, float v, char) {
            int step = int(std::llround((b - bar * 4.0) * 4.0));
            double swing = (step % 2 == 1) ? 0.06 : 0.0;
            in.hat(b + swing, 0.12f * v, step == 14, 0.35f);
        });
        if (!light) pattern("..x...x...x...x.", bar, [&](double b, float v, char) { in.shaker(b, 0.1f * v); });
        if (k == 0 && n != 'I') in.crash(bar * 4, 0.3f);
    }
    const std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 3}, {3, 3}, {6, 2}, {10, 2}, {12, 4}},
        {{2, 2}, {4, 2}, {6, 4}, {11, 2}, {13, 3}},
        {{0, 2}, {3, 1}, {4, 4}, {10, 6}},
        {{0, 6}, {6, 2}, {8, 2}, {10, 2}, {12, 2}, {14, 2}},
    };
    const std::vector<std::vector<std::pair<int, int>>> rhB = {
        {{0, 6}, {6, 6}, {12, 4}},
        {{2, 4}, {6, 2}, {8, 8}},
        {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
        {{0, 10}, {10, 2}, {12, 4}},
    };
    const std::vector<std::vector<std::pair<int, int>>> rhSolo = {
        {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}, {10, 2}, {12, 1}, {13, 1}, {14, 2}},
        {{0, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {8, 1}, {9, 1}, {10, 2}, {12, 4}},
    };
    const auto melA = compose(rng, chA, "aabc", 7, 15, rh, 9);
    const auto melB = compose(rng, chB, "abac", 6, 13, rhB, 9);
    const auto melC = compose(rng, chC, "ab", 7, 16, rhSolo, 11);
    auto square = [&](const std::vector<Note>& mel, int bar) {
        for (auto& nt : moved(mel, bar)) in.squareLead(nt.beat, nt.len, sc.midi(nt.deg), 0.2f, 0.15f, 0.2f, 0.3f);
    };
    auto flute = [&](const std::vector<Note>& mel, int bar, int up, float vel) {
        for (auto& nt : moved(mel, bar)) in.flute(nt.beat, nt.len, sc.midi(nt.deg) + up, vel, -0.15f, 0.3f, 0.25f);
    };
    square(melA, form.start('A'));
    flute(melB, form.start('B'), 12, 0.22f);
    square(melA, form.start('a'));
    flute(melA, form.start('a'), 12, 0.12f);
    for (auto& nt : moved(melC, form.start('C')))
        in.pluck(nt.beat, sc.midi(nt.deg), 0.32f, 0.2f, 0.7f, 0.25f, 0.25f, 0.25f);
    square(melB, form.start('b'));
    square(moved(melA, 0, 12, 16), form.start('Z'));  // the theme's last phrase closes the break on the tonic
    return finishSong("music_stage1", s);
}

// Stage 3 theme: E phrygian, 164 bpm, urgent. Four-on-the-floor, a sweeping
// sixteenth arpeggio, a sustained sub bass and bell stabs. 64 bars, 94 s: the
// arpeggio alone opening its filter, the bell theme, a second theme on a saw
// lead, a breakdown without drums, a build-up, and the theme again with the
// saw doubling it an octave down.
Clip stage2() {
    const Form form{{'I', 8}, {'A', 16}, {'B', 8}, {'C', 8}, {'R', 8}, {'a', 16}};
    Song s(164, form.bars());
    s.echoBeats = 0.75;
    Inst in(s, 5000);
    Rng rng(2003);
    Scale sc{52, kPhrygian};                                                        // E
    const std::vector<int> chA = {0, 1, 0, 6, 0, 1, 5, 6, 0, 1, 0, 6, 3, 1, 5, 6};  // Em F Em Dm Em F C Dm .. Am F C Dm
    const std::vector<int> chB = {3, 3, 1, 1, 5, 5, 6, 6};                          // Am Am F F C C Dm Dm
    const std::vector<int> chC = {0, 0, 1, 1, 0, 0, 6, 6};                          // Em Em F F Em Em Dm Dm
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto& p = form.at(bar);
        const int k = bar - p.start;
        const char n = p.name;
        const int root = n == 'B'                             ? chB[size_t(k % 8)]
                         : (n == 'C' || n == 'R' || n == 'I') ? chC[size_t(k % 8)]
                                                              : chA[size_t(k % 16)];
        if (n != 'I' || k >= 4) {
            in.subBass(bar * 4, 2.0, sc.midi(root) - 24, 0.55f);
            if (n != 'C') in.subBass(bar * 4 + 2.5, 1.5, sc.midi(root) - 24, 0.45f);
        }
        auto ch = triad(sc, root, 64);
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        // The arpeggio's filter: opening through the intro and the build-up, closing in the breakdown,
        // breathing over eight bars in the themes.
        for (int st = 0; st < 16; ++st) {
            double pos = k + st / 16.0;
            float open;
            if (n == 'I' || n == 'R')
                open = float(pos / p.bars);
            else if (n == 'C')
                open = 0.6f * (1.0f - float(pos / p.bars));
            else
                open = 0.5f - 0.5f * std::cos(float(kTwoPi) * float(pos) / 8.0f);
            float cut = 700.0f + 2600.0f * open;
            int m = ch[size_t(order[st % 8])] + (st >= 8 ? 12 : 0);
            in.arpStep(bar * 4 + st * 0.25, 0.25, m, 0.12f, st % 2 ? 0.45f : -0.45f, cut);
        }
        if (n == 'C') {
            for (int m : triad(sc, root, 52)) in.pad(bar * 4, 4, m, 0.07f, 0.0f, 1000.0f);
            pattern("....X.......X...", bar, [&](double b, float v, char) { in.clap(b, 0.25f * v); });
            continue;
        }
        const bool fill = k % 8 == 7;
        if (n == 'I' && k < 4) {
            pattern("..X...X...X...X.", bar, [&](double b, float v, char) { in.hat(b, 0.1f * v, true); });
            continue;
        }
        pattern(fill ? "X...X...X.X.XXXX" : "X...X...X...X...", bar,
                [&](double b, float v, char) { in.kick(b, 0.85f * v); });
        if (!fill) pattern("..X...X...X...X.", bar, [&](double b, float v, char) { in.hat(b, 0.14f * v, true); });
        if (n == 'B')
            pattern("x.x.x.x.x.x.x.x.", bar, [&](double b, float v, char) { in.hat(b, 0.08f * v, false, -0.3f); });
        if (n == 'R') {
            const char* roll = k < 4   ? "....X.......X..."
                               : k < 6 ? "..X...X...X...X."
                               : k < 7 ? "X.X.X.X.X.X.X.X."
                                       : "XXXXXXXXXXXXXXXX";
            pattern(roll, bar,
                    [&](double b, float v, char) { in.snare(b, (0.25f + 0.05f * float(k)) * v, 0.05f, 0.3f); });
        } else {
            pattern("....X.......X...", bar, [&](double b, float v, char) { in.clap(b, 0.4f * v); });
        }
        if (fill && n != 'R')
            for (int t = 0; t < 4; ++t)
                in.tom(bar * 4 + 2 + t * 0.5, 0.4f, 52.0f - 4.0f * float(t), -0.3f + 0.2f * float(t));
        if (k % 8 == 0 && n != 'R') in.crash(bar * 4, 0.32f);
    }
    const std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 4}, {6, 2}, {8, 4}, {12, 4}},
        {{0, 8}, {8, 4}, {12, 4}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 6}, {12, 4}},
        {{0, 12}, {12, 4}},
    };
    const std::vector<std::vector<std::pair<int, int>>> rhB = {
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 8}},
        {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
    };
    const auto melA = compose(rng, chA, "abac", 7, 14, rh, 7);
    const auto melB = compose(rng, chB, "ab", 4, 11, rhB, 7);
    auto bells = [&](int bar) {
        for (auto& nt : moved(melA, bar))
            in.bell(nt.beat, sc.midi(nt.deg) + 12, 0.3f, -0.1f, 0.3f, 0.3f, float(std::min(2.0, nt.len)));
    };
    bells(form.start('A'));
    for (auto& nt : moved(melB, form.start('B')))
        in.sawLead(nt.beat, nt.len, sc.midi(nt.deg) + 12, 0.3f, 0.1f, 0.25f, 0.25f, 3600.0f);
    bells(form.start('a'));
    for (auto& nt : moved(melA, form.start('a')))
        in.sawLead(nt.beat, nt.len, sc.midi(nt.deg), 0.22f, 0.15f, 0.2f, 0.2f, 2800.0f);
    return finishSong("music_stage2", s);
}

// Stage 4 theme: C minor, 96 bpm, heavy half-time. Low saw pads, brass stabs,
// big toms and a slow saw lead. 40 bars, 100 s: an intro of pads and timpani,
// the theme, a brass second theme over a busier beat, a bridge of timpani and
// pads under a low lead, and the theme's first and last phrases with brass
// harmony leading back.
Clip stage3() {
    const Form form{{'I', 4}, {'A', 12}, {'B', 8}, {'C', 8}, {'a', 8}};
    Song s(96, form.bars());
    s.echoBeats = 1.5;
    Inst in(s, 7000);
    Rng rng(2004);
    Scale sc{48, kMinor};                                               // C
    const std::vector<int> chA = {0, 5, 6, 4, 0, 5, 3, 4, 0, 2, 5, 6};  // Cm Ab Bb Gm Cm Ab Fm Gm Cm Eb Ab Bb
    const std::vector<int> chB = {3, 3, 5, 5, 6, 6, 4, 4};              // Fm Fm Ab Ab Bb Bb Gm Gm
    const std::vector<int> chC = {5, 6, 2, 2, 5, 6, 4, 4};              // Ab Bb Eb Eb Ab Bb Gm Gm
    for (int bar = 0; bar < s.bars; ++bar) {
        const auto& p = form.at(bar);
        const int k = bar - p.start;
        const char n = p.name;
        int root = 0;
        switch (n) {
            case 'B':
                root = chB[size_t(k)];
                break;
            case 'C':
                root = chC[size_t(k)];
                break;
            case 'a':
                root = chA[size_t(k < 4 ? k : k + 4)];
                break;  // the theme's first and last phrases
            case 'A':
                root = chA[size_t(k)];
                break;
            default:
                root = k < 2 ? 0 : 4;
        }
        for (int m : triad(sc, root, 48))
            in.pad(bar * 4, 4, m, n == 'I' || n == 'C' ? 0.12f : 0.1f, 0.0f, 900.0f, 0.3f);
        if (n != 'I') {
            in.subBass(bar * 4, 3.0, sc.midi(root) - 24, 0.5f);
            in.subBass(bar * 4 + 3.5, 0.5, sc.midi(root) - 12, 0.35f);
        }
        auto ch = triad(sc, root, 60);
        if ((n == 'A' || n == 'a') && bar % 2 == 1)
            for (size_t i = 0; i < ch.size(); ++i) {
                in.brass(bar * 4 + 2.5, 0.4, ch[i], 0.1f, -0.3f + 0.3f * float(i));
                in.brass(bar * 4 + 3.0, 0.9, ch[i], 0.12f, -0.3f + 0.3f * float(i));
            }
        if (n == 'I' || n == 'C') {
            in.timpani(bar * 4, 0.45f, float(sc.midi(root) - 12));
            in.timpani(bar * 4 + 3, 0.3f, float(sc.midi(root) - 12 + 7));
            if (k == p.bars - 1) {
                const float toms[4] = {50, 47, 43, 40};
                for (int t = 0; t < 4; ++t) in.tom(bar * 4 + 3 + t * 0.25, 0.45f, toms[t], 0.4f - 0.25f * float(t));
            }
            if (n == 'C')
                pattern("x.x.x.x.x.x.x.x.", bar, [&](double b, float v, char) { in.hat(b, 0.06f * v, false, -0.3f); });
            continue;
        }
        bool fill = k % 4 == 3;
        if (n == 'B') {
            pattern(fill ? "X..X..X.X.X.X.X." : "X..X..X...X.....", bar,
                    [&](double b, float v, char) { in.kick(b, 1.0f * v); });
            pattern("xxXxxxXxxxXxxxXx", bar, [&](double b, float v, char) { in.hat(b, 0.06f * v, false, -0.3f); });
        } else {
            pattern(fill ? "X.....X.....X.X." : "X.....X.........", bar,
                    [&](double b, float v, char) { in.kick(b, 1.0f * v); });
            pattern("x.x.x.x.x.x.x.x.", bar, [&](double b, float v, char) { in.hat(b, 0.08f * v, false, -0.3f); });
        }
        pattern("........X.......", bar, [&](double b, float v, char) { in.snare(b, 0.65f * v, 0.0f, 0.4f); });
        if (fill) {
            const float toms[4] = {50, 47, 43, 40};
            for (int t = 0; t < 4; ++t) in.tom(bar * 4 + 3 + t * 0.25, 0.45f, toms[t], 0.4f - 0.25f * float(t));
        } else {
            in.tom(bar * 4 + 1.5, 0.3f, 41, 0.3f);
        }
        if (k % 4 == 0) in.crash(bar * 4, 0.3f, 0.25f);
    }
    const std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 8}, {8, 4}, {12, 4}},
        {{0, 4}, {4, 4}, {8, 8}},
        {{0, 12}, {14, 2}},
        {{0, 6}, {6, 2}, {8, 8}},
    };
    const std::vector<std::vector<std::pair<int, int>>> rhB = {
        {{0, 3}, {3, 1}, {4, 4}, {8, 3}, {11, 1}, {12, 4}},
        {{0, 6}, {6, 2}, {8, 4}, {12, 4}},
        {{0, 2}, {2, 2}, {4, 8}, {12, 4}},
    };
    const auto melA = compose(rng, chA, "abc", 7, 13, rh, 9);
    const auto melB = compose(rng, chB, "ab", 5, 11, rhB, 7);
    const auto melC = compose(rng, chC, "ab", 2, 8, rh, 4);
    auto saw = [&](const std::vector<Note>& mel, int bar, int up, float vel, float cutoff) {
        for (auto& nt : moved(mel, bar))
            in.sawLead(nt.beat, nt.len, sc.midi(nt.deg) + up, vel, -0.1f, 0.35f, 0.2f, cutoff);
    };
    saw(melA, form.start('A'), 12, 0.36f, 3000.0f);
    for (auto& nt : moved(melB, form.start('B'))) {
        in.brass(nt.beat, nt.len, sc.midi(nt.deg) + 12, 0.16f, -0.15f);
        in.brass(nt.beat, nt.len, sc.midi(nt.deg - 2) + 12, 0.1f, 0.2f);
    }
    saw(melC, form.start('C'), 12, 0.3f, 1800.0f);
    const auto melEnd = moved(melA, 0, 0, 4);
    auto last = moved(melA, 4, 8, 12);
    std::vector<Note> melLast = melEnd;
    melLast.insert(melLast.end(), last.begin(), last.end());
    saw(melLast, form.start('a'), 12, 0.36f, 3400.0f);
    for (auto& nt : moved(melLast, form.start('a'))) in.brass(nt.beat, nt.len, sc.midi(nt.deg - 2) + 12, 0.09f, 0.25f);
    return finishSong("music_stage3", s, 1.9f);
}

// Title theme: F major, 92 bpm, heroic. String pads, a bell melody doubled by a
// flute, timpani and cymbal swells.
Clip title0() {
    Song s(92, 12);
    s.reverbMix = 0.35f;
    s.echoBeats = 1.0;
    Inst in(s, 9000);
    Rng rng(2005);
    Scale sc{53, kMajor};                                            // F
    std::vector<int> chords = {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 1, 4};  // F C Dm Bb F C Bb C Dm Bb Gm C
    for (int bar = 0; bar < s.bars; ++bar) {
        int root = chords[size_t(bar)];
        auto ch = triad(sc, root, 53);
        for (size_t k = 0; k < ch.size(); ++k) in.pad(bar * 4, 4, ch[k], 0.1f, -0.5f + 0.5f * float(k), 1800.0f, 0.5f);
        in.subBass(bar * 4, 2, sc.midi(root) - 24, 0.4f);
        in.subBass(bar * 4 + 2, 2, sc.midi(root + 4) - 24, 0.32f);
        in.timpani(bar * 4, 0.45f, float(sc.midi(root) - 12));
        if (bar % 4 == 3) {
            for (int k = 0; k < 4; ++k)
                in.timpani(bar * 4 + 2 + k * 0.5, 0.3f + 0.05f * float(k), float(sc.midi(4) - 12));
            in.crash(bar * 4 + 3.5, 0.18f);
        }
        pattern("x.......x.......", bar, [&](double b, float v, char) { in.kick(b, 0.45f * v); });
        pattern("..x...x...x...x.", bar, [&](double b, float v, char) { in.shaker(b, 0.07f * v, 0.3f); });
    }
    std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 6}, {6, 2}, {8, 8}},
        {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
        {{0, 12}, {12, 2}, {14, 2}},
        {{0, 3}, {3, 1}, {4, 4}, {8, 8}},
    };
    auto mel = compose(rng, chords, "aba", 7, 15, rh, 11);
    for (auto& n : mel) {
        in.bell(n.beat, sc.midi(n.deg) + 12, 0.12f, 0.25f, 0.4f, 0.25f, 1.2f);
        in.flute(n.beat, n.len, sc.midi(n.deg) + 12, 0.3f, -0.15f, 0.4f, 0.2f);
    }
    return finishSong("music_title0", s, 1.3f);
}

// Second title theme: G mixolydian, 108 bpm, airy. Harp arpeggios, a flute
// melody, a warm bass and a light shaker groove.
Clip title1() {
    Song s(108, 16);
    s.reverbMix = 0.3f;
    s.echoBeats = 0.75;
    Inst in(s, 11000);
    Rng rng(2006);
    Scale sc{55, kMixolydian};                           // G
    std::vector<int> chords = {0, 6, 3, 0, 0, 6, 3, 4};  // G F C G G F C Dm
    for (int bar = 0; bar < s.bars; ++bar) {
        int root = chords[size_t(bar % 8)];
        auto ch = triad(sc, root, 55);
        const int up[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int e = 0; e < 8; ++e) {
            int k = up[e];
            int m = ch[size_t(k % 3)] + 12 * (k / 3);
            in.pluck(bar * 4 + e * 0.5, m, 0.32f, -0.35f + 0.1f * float(e), 0.6f, 0.6f, 0.35f, 0.1f);
        }
        in.subBass(bar * 4, 1.5, sc.midi(root) - 24, 0.42f);
        in.subBass(bar * 4 + 1.5, 0.5, sc.midi(root) - 24, 0.3f);
        in.subBass(bar * 4 + 2, 2, sc.midi(root + 4) - 24, 0.36f);
        pattern(bar % 8 == 7 ? "X.....X.X...X.X." : "X.......X.....x.", bar,
                [&](double b, float v, char) { in.kick(b, 0.55f * v); });
        pattern("....X.......X...", bar, [&](double b, float v, char) { in.clap(b, 0.18f * v, 0.1f); });
        pattern("xxXxxxXxxxXxxxXx", bar, [&](double b, float v, char) { in.shaker(b, 0.08f * v); });
        if (bar % 8 == 0) in.crash(bar * 4, 0.2f);
    }
    std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 4}, {4, 2}, {6, 2}, {8, 8}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
        {{0, 8}, {8, 8}},
        {{2, 2}, {4, 4}, {8, 6}, {14, 2}},
    };
    auto mel = compose(rng, chords, "abab", 7, 15, rh, 11);
    for (auto& n : mel) in.flute(n.beat, n.len, sc.midi(n.deg) + 12, 0.32f, 0.15f, 0.35f, 0.3f);
    return finishSong("music_title1", s, 1.4f);
}

// Third title theme: D major, 126 bpm, a fanfare. Brass chords on the beat,
// a saw lead over a pulse bass, a marching snare and timpani at each phrase.
Clip title2() {
    Song s(126, 16);
    s.reverbMix = 0.3f;
    s.echoBeats = 0.5;
    Inst in(s, 13000);
    Rng rng(2007);
    Scale sc{50, kMajor};                                // D
    std::vector<int> chords = {0, 4, 5, 3, 0, 4, 3, 4};  // D A Bm G D A G A
    for (int bar = 0; bar < s.bars; ++bar) {
        int root = chords[size_t(bar % 8)];
        int bn = sc.midi(root) - 24;
        for (int e = 0; e < 8; ++e) in.pulseBass(bar * 4 + e * 0.5, 0.45, bn + (e == 6 ? 7 : 0), e % 2 ? 0.34f : 0.46f);
        auto ch = triad(sc, root, 62);
        pattern(bar % 2 ? "X.....X...X....." : "X.......X...X.x.", bar, [&](double b, float v, char) {
            for (size_t k = 0; k < ch.size(); ++k) in.brass(b, 0.35, ch[k], 0.08f * v, -0.35f + 0.35f * float(k));
        });
        bool fill = bar % 8 == 7;
        pattern(fill ? "X...X...X.X.X.X." : "X.......X.......", bar,
                [&](double b, float v, char) { in.kick(b, 0.8f * v); });
        pattern(fill ? "....X.xxX.xxXXXX" : "....X..x....X..x", bar,
                [&](double b, float v, char c) { in.snare(b, (c == 'x' ? 0.2f : 0.5f) * v, 0.05f, 0.3f); });
        pattern("x.x.x.x.x.x.x.x.", bar, [&](double b, float v, char) { in.hat(b, 0.1f * v, false); });
        if (bar % 4 == 0) {
            in.timpani(bar * 4, 0.4f, float(sc.midi(0) - 12));
            in.crash(bar * 4, 0.26f);
        }
    }
    std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 3}, {3, 1}, {4, 4}, {8, 8}},
        {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 8}},
        {{0, 8}, {8, 3}, {11, 1}, {12, 4}},
    };
    auto mel = compose(rng, chords, "abac", 7, 14, rh, 9);
    for (auto& n : mel) in.sawLead(n.beat, n.len, sc.midi(n.deg) + 12, 0.3f, 0.1f, 0.3f, 0.2f, 3600.0f);
    return finishSong("music_title2", s, 1.5f);
}

// Fourth title theme: E flat major, 84 bpm, 12 bars, a calm night. Electric piano
// sevenths, soft pads, a bell melody and a brushed shaker.
Clip title3() {
    Song s(84, 12);
    s.reverbMix = 0.4f;
    s.echoBeats = 0.75;
    Inst in(s, 15000);
    Rng rng(2008);
    Scale sc{51, kMajor};                                            // E flat
    std::vector<int> chords = {0, 5, 3, 4, 0, 2, 5, 1, 3, 4, 1, 4};  // Eb Cm Ab Bb Eb Gm Cm Fm Ab Bb Fm Bb
    for (int bar = 0; bar < s.bars; ++bar) {
        int root = chords[size_t(bar)];
        for (int m : triad(sc, root, 51)) in.pad(bar * 4, 4, m, 0.07f, 0.0f, 1400.0f, 0.8f);
        auto ch = triad(sc, root, 60, true);
        pattern("X.....X.....X...", bar, [&](double b, float v, char) {
            for (size_t k = 0; k < ch.size(); ++k) in.epiano(b, 1.2, ch[k], 0.09f * v, -0.3f + 0.2f * float(k));
        });
        in.subBass(bar * 4, 2.5, sc.midi(root) - 24, 0.36f);
        in.subBass(bar * 4 + 3, 1, sc.midi(root + 4) - 24, 0.26f);
        pattern("X.........X.....", bar, [&](double b, float v, char) { in.kick(b, 0.4f * v); });
        pattern("....x.......x...", bar, [&](double b, float v, char) { in.clap(b, 0.12f * v, -0.1f); });
        pattern("x.xxx.xxx.xxx.xx", bar, [&](double b, float v, char) { in.shaker(b, 0.05f * v, 0.25f); });
    }
    std::vector<std::vector<std::pair<int, int>>> rh = {
        {{0, 8}, {8, 4}, {12, 4}},
        {{0, 4}, {4, 4}, {8, 8}},
        {{2, 2}, {4, 6}, {10, 6}},
        {{0, 12}, {12, 4}},
    };
    auto mel = compose(rng, chords, "aba", 7, 14, rh, 9);
    for (auto& n : mel)
        in.bell(n.beat, sc.midi(n.deg) + 12, 0.2f, 0.15f, 0.45f, 0.3f, float(std::min(2.5, n.len + 0.5)));
    return finishSong("music_title3", s, 1.2f);
}

struct Entry {
    const char* name;
    Clip (*fn)();
};
const std::vector<Entry>& table() {
    static const std::vector<Entry> t = {
        {"hero_hu", heroHu},
        {"hero_fly", heroFly},
        {"hero_die", heroDie},
        {"score_coin", scoreCoin},
        {"score_best", scoreBest},
        {"score_star_1", [] { return scoreStar(1); }},
        {"score_star_2", [] { return scoreStar(2); }},
        {"score_star_3", [] { return scoreStar(3); }},
        {"button_touch", buttonTouch},
        {"weapon_bomp", [] { return weaponBomp(1); }},
        {"weapon_fire", [] { return weaponFire(1); }},
        {"weapon_bomp_2", [] { return weaponBomp(2); }},
        {"weapon_bomp_3", [] { return weaponBomp(3); }},
        {"weapon_fire_2", [] { return weaponFire(2); }},
        {"weapon_fire_3", [] { return weaponFire(3); }},
        {"power_refill", powerRefill},
        {"kame_fire", kameFire},
        {"transform_start", transformStart},
        {"dragon_recall", dragonRecall},
        {"hero_shift", heroShift},
        {"music_stage0", stage0},
        {"music_stage1", stage1},
        {"music_stage2", stage2},
        {"music_stage3", stage3},
        {"music_title0", title0},
        {"music_title1", title1},
        {"music_title2", title2},
        {"music_title3", title3},
    };
    return t;
}

// ---- WAV ------------------------------------------------------------------

void put16(std::string& b, uint16_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}
void put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}
uint32_t get32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

const std::vector<std::string>& clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& e : table()) v.push_back(e.name);
        return v;
    }();
    return names;
}

Clip render(const std::string& name) {
    for (const auto& e : table())
        if (name == e.name) return e.fn();
    Clip c;
    c.name = name;
    return c;
}

std::vector<Clip> renderAll() {
    const auto& t = table();
    std::vector<Clip> out(t.size());
    sine();  // build the table before the threads share it
    unsigned hw = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < hw; ++w)
        workers.emplace_back([&, w] {
            // Music first: the long jobs spread over the threads.
            for (size_t i = w; i < t.size(); i += hw) {
                size_t j = t.size() - 1 - i;
                out[j] = t[j].fn();
            }
        });
    for (auto& th : workers) th.join();
    return out;
}

bool writeWav(const std::string& path, const Clip& clip) {
    const uint32_t frames = uint32_t(clip.samples.size() / size_t(std::max(1, clip.channels)));
    const uint16_t ch = uint16_t(clip.channels);
    const uint32_t dataBytes = frames * ch * 2;
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);
    put16(b, ch);
    put32(b, kSampleRate);
    put32(b, kSampleRate * ch * 2);
    put16(b, uint16_t(ch * 2));
    put16(b, 16);
    b += "data";
    put32(b, dataBytes);
    for (float v : clip.samples) {
        long q = std::lround(double(std::clamp(v, -1.0f, 1.0f)) * 32767.0);
        put16(b, uint16_t(int16_t(q)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(b.data(), std::streamsize(b.size()));
    return bool(f);
}

bool readWav(const std::string& path, Clip& clip) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    if (b.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    size_t pos = 12;
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    while (pos + 8 <= b.size()) {
        uint32_t len = get32(p + pos + 4);
        const unsigned char* body = p + pos + 8;
        if (pos + 8 + len > b.size()) return false;
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && len >= 16) {
            if (get16(body) != 1) return false;
            channels = get16(body + 2);
            rate = get32(body + 4);
            bits = get16(body + 14);
        } else if (std::memcmp(p + pos, "data", 4) == 0) {
            if (channels <= 0 || bits != 16 || rate != uint32_t(kSampleRate)) return false;
            clip.channels = channels;
            clip.samples.resize(len / 2);
            for (size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = float(int16_t(get16(body + 2 * i))) / 32767.0f;
            return true;
        }
        pos += 8 + len + (len & 1);
    }
    return false;
}

double loudestDb(const std::vector<float>& s, int channels, double window) {
    const size_t ch = size_t(std::max(1, channels));
    const size_t frames = s.size() / ch, w = std::max<size_t>(1, size_t(window * kSr));
    if (frames == 0) return -200.0;
    // A running sum over a sliding window of `w` frames (all channels together).
    double sum = 0, best = 0;
    for (size_t f = 0; f < frames; ++f) {
        for (size_t k = 0; k < ch; ++k) sum += double(s[f * ch + k]) * double(s[f * ch + k]);
        if (f >= w)
            for (size_t k = 0; k < ch; ++k) sum -= double(s[(f - w) * ch + k]) * double(s[(f - w) * ch + k]);
        best = std::max(best, sum / double(std::min(f + 1, w) * ch));
    }
    return best > 0 ? 10.0 * std::log10(best) : -200.0;
}

Stats analyse(const Clip& c) {
    Stats st;
    const int ch = std::max(1, c.channels);
    const size_t frames = c.samples.size() / size_t(ch);
    st.seconds = c.seconds();
    if (frames < 2) return st;
    double sum = 0;
    for (float v : c.samples) {
        st.peak = std::max(st.peak, double(std::fabs(v)));
        sum += double(v) * double(v);
    }
    st.rms = std::sqrt(sum / double(c.samples.size()));
    st.peakDb = st.peak > 0 ? 20.0 * std::log10(st.peak) : -200.0;
    st.loudDb = loudestDb(c.samples, ch);
    auto at = [&](size_t frame, int k) { return double(c.samples[frame * size_t(ch) + size_t(k)]); };
    const size_t near = std::min<size_t>(32, frames / 2 - 1);
    for (int k = 0; k < ch; ++k) {
        st.seamJump = std::max(st.seamJump, std::fabs(at(frames - 1, k) - at(0, k)));
        st.edgeLevel = std::max({st.edgeLevel, std::fabs(at(0, k)), std::fabs(at(frames - 1, k))});
        for (size_t i = 0; i < near; ++i)
            st.neighbourStep = std::max({st.neighbourStep, std::fabs(at(i + 1, k) - at(i, k)),
                                         std::fabs(at(frames - 1 - i, k) - at(frames - 2 - i, k))});
    }
    return st;
}

}  // namespace synth
