// The instruments, the composer and the finishing of a track. See synth_music.h.
#include "synth_music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace synth {

namespace {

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
    // A feedback comb with a damped (low-passed) loop.
    struct Comb {
        std::vector<float> d;
        size_t i = 0;
        float store = 0;
        // One sample in, the delayed one out.
        float tick(float x, float fb, float damp) {
            float y = d[i];
            store = y * (1.0f - damp) + store * damp;
            d[i] = x + store * fb;
            if (++i == d.size()) i = 0;
            return y;
        }
    };
    // A Schroeder allpass that smears the combs' echoes.
    struct Allpass {
        std::vector<float> d;
        size_t i = 0;
        // One sample in, one out.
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
    // Delay lengths lengthened by `spread` samples (so left and right differ).
    Reverb(int spread, float fb_, float damp_) : fb(fb_), damp(damp_) {
        const int cl[4] = {1116, 1188, 1277, 1356};
        const int al[2] = {556, 441};
        for (int k = 0; k < 4; ++k) combs[k].d.assign(size_t(cl[k] + spread), 0.0f);
        for (int k = 0; k < 2; ++k) aps[k].d.assign(size_t(al[k] + spread), 0.0f);
    }
    // One sample through the combs and the allpasses.
    float operator()(float x) {
        float y = 0;
        for (auto& c : combs) y += c.tick(x * 0.015f, fb, damp);
        for (auto& a : aps) y = a.tick(y);
        return y;
    }
};

// Chord tones (as scale degrees) of the triad on `root`.
bool isChordTone(int deg, int root) {
    int d = ((deg - root) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}
// A chord tone of `root` near `from`, within lo..hi.
int nearestChordTone(int from, int root, int lo, int hi, Rng& rng) {
    std::vector<int> c;
    for (int d = from - 4; d <= from + 4; ++d)
        if (d >= lo && d <= hi && isChordTone(d, root)) c.push_back(d);
    if (c.empty()) return std::clamp(from, lo, hi);
    std::sort(c.begin(), c.end(), [from](int a, int b) { return std::abs(a - from) < std::abs(b - from); });
    // Mostly the nearest, sometimes the next one for a leap.
    return c[size_t(std::min<int>(int(c.size()) - 1, rng.uni() < 0.7f ? 0 : 1))];
}

}  // namespace

// Kick drum: a sine that drops from 160 to 46 Hz, driven a little, with a click.
void Inst::kick(double beat, float vel, float pan) {
    Osc o;
    s.voice(beat, 0.45f, pan, vel * 0.6f, 0.05f, 0, [o](float t) mutable {
        float hz = glide(160.0f, 46.0f, t, 0.09f);
        float click = t < 0.004f ? smooth(t / 0.0004f) * (1.0f - t / 0.004f) * 0.6f : 0.0f;
        return std::tanh(1.5f * o.sine(hz)) * expDecay(t, 0.16f) * smooth(t / 0.0015f) + click;
    });
}

// Snare: a falling triangle tone under band- and high-passed noise.
void Inst::snare(double beat, float vel, float pan, float rev) {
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

// Hand clap: three quick noise bursts and a short tail, band-passed.
void Inst::clap(double beat, float vel, float pan) {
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

// Hi-hat, closed or open: high-passed noise.
void Inst::hat(double beat, float vel, bool open, float pan) {
    Svf hp;
    Rng rng(seed++);
    float len = open ? 0.35f : 0.07f;
    s.voice(beat, len, pan, vel * 1.5f, 0.1f, 0, [=](float t) mutable {
        float env = expDecay(t, open ? 0.11f : 0.018f) * smooth(t / 0.0008f);
        if (t > len - 0.01f) env *= (len - t) / 0.01f;
        return hp.hpf(rng.bi(), 7500.0f, 0.9f) * env;
    });
}

// Shaker: a soft swell of band-passed noise.
void Inst::shaker(double beat, float vel, float pan) {
    Svf bp;
    Rng rng(seed++);
    s.voice(beat, 0.09f, pan, vel * 1.5f, 0.15f, 0, [=](float t) mutable {
        float env = smooth(t / 0.015f) * expDecay(t, 0.025f);
        return bp.bp(rng.bi(), 6000.0f, 1.2f) * env;
    });
}

// Crash cymbal: long high-passed noise with a metallic ring.
void Inst::crash(double beat, float vel, float pan) {
    Svf hp;
    Osc ring;
    Rng rng(seed++);
    s.voice(beat, 2.2f, pan, vel, 0.3f, 0, [=](float t) mutable {
        float env = expDecay(t, 0.55f) * smooth(t / 0.002f) * std::min(1.0f, (2.2f - t) / 0.3f);
        return (hp.hpf(rng.bi(), 5000.0f, 0.8f) + 0.15f * ring.pulse(3150.0f, 0.5f)) * env;
    });
}

// Tom: a driven sine settling onto its pitch, with a noise stroke.
void Inst::tom(double beat, float vel, float midi, float pan) {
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
void Inst::timpani(double beat, float vel, float midi, float pan) {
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
void Inst::pulseBass(double beat, double len, int midi, float vel, float pan) {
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
void Inst::subBass(double beat, double len, int midi, float vel, float pan) {
    Osc o, h;
    float hz = midiHz(float(midi));
    float gate = beats(len) * 0.95f;
    s.voice(beat, gate + 0.15f, pan, vel * 0.65f, 0.03f, 0, [=](float t) mutable {
        float env = adsr(t, gate, 0.01f, 0.2f, 0.8f, 0.12f);
        return (o.sine(hz) + 0.25f * h.tri(hz * 2.0f)) * env;
    });
}

// Plucked string (Karplus-Strong with fractional tuning).
void Inst::pluck(double beat, int midi, float vel, float pan, float bright, float sustain, float reverb, float echo) {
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
void Inst::epiano(double beat, double len, int midi, float vel, float pan) {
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
void Inst::bell(double beat, int midi, float vel, float pan, float reverb, float echo, float ring) {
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
void Inst::sawLead(double beat, double len, int midi, float vel, float pan, float reverb, float echo, float cutoff) {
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
void Inst::squareLead(double beat, double len, int midi, float vel, float pan, float reverb, float echo) {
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
void Inst::flute(double beat, double len, int midi, float vel, float pan, float reverb, float echo) {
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
void Inst::pad(double beat, double len, int midi, float vel, float pan, float cutoff, float attack) {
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
void Inst::brass(double beat, double len, int midi, float vel, float pan) {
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
void Inst::arpStep(double beat, double len, int midi, float vel, float pan, float cutoff) {
    Osc a;
    Svf lp;
    float hz = midiHz(float(midi));
    float gate = beats(len) * 0.7f;
    s.voice(beat, gate + 0.05f, pan, vel, 0.2f, 0.25f, [=](float t) mutable {
        float env = adsr(t, gate, 0.002f, 0.05f, 0.5f, 0.04f);
        return lp.lp(a.pulse(hz, 0.25f), cutoff * (0.5f + 0.5f * expDecay(t, 0.04f)), 3.0f) * env;
    });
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
std::vector<int> triad(const Scale& sc, int root, int lo, bool seventh) {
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

// Effects buses, the mix and the finishing of a track.
Clip finishSong(const std::string& name, Song& s, float drive) {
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

}  // namespace synth
