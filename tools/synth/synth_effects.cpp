// The sound effects: voices, whooshes, blips, explosions and shots, each a
// mono one-shot finished to the effects' level. See synth_effects.h.
#include "synth_effects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "synth_dsp.h"

namespace synth {

namespace {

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

// A silent mono buffer `seconds` long.
std::vector<float> buffer(float seconds) { return std::vector<float>(size_t(seconds * kSr), 0.0f); }

// Formant filter bank for the voiced effects.
struct Formants {
    Svf f[3];
    // The three band-passes at `hz` with their gains, summed.
    float process(float x, const float hz[3], const float gain[3], float q) {
        float y = 0;
        for (int i = 0; i < 3; ++i) y += gain[i] * f[i].bp(x, hz[i], q * (1.0f + float(i) * 0.5f));
        return y;
    }
};

}  // namespace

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

}  // namespace synth
