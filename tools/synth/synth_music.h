#pragma once
// The music's machinery: scales, the looping song buffer every voice is mixed
// into, the instruments, the small seeded composer and the finishing of a
// track (echo, reverb, level). Internal to tools/synth; the songs themselves
// are in synth_tracks.cpp.
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "synth_dsp.h"
#include "synth_lib.h"

namespace synth {

// A diatonic scale: degree 0 is the root; degrees wrap into octaves.
struct Scale {
    int root;
    std::array<int, 7> iv;
    // The MIDI note of a scale degree.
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

    // An empty loop of `bars_` bars at `bpm_`.
    Song(double bpm_, int bars_) : bpm(bpm_), bars(bars_) {
        spb = 60.0 / bpm * kSampleRate;
        n = int64_t(std::llround(spb * beatsPerBar * bars));
        n += n & 1;  // an even loop halves exactly when the music is stored at half the rate
        for (auto* v : {&l, &r, &revL, &revR, &echoL, &echoR}) v->assign(size_t(n), 0.0f);
    }
    // The sample a beat starts on (before wrapping).
    int64_t at(double beat) const { return int64_t(std::llround(beat * spb)); }
    // One beat in seconds.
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

// The instruments: each call mixes one note or drum hit into the song.
struct Inst {
    Song& s;
    uint64_t seed;
    // Plays into `song`; noisy voices draw their seeds from `sd` upward.
    explicit Inst(Song& song, uint64_t sd) : s(song), seed(sd) {}
    // A length in beats as seconds at the song's tempo.
    float beats(double b) const { return float(b * s.beatSeconds()); }

    // Kick drum: a sine that drops from 160 to 46 Hz, driven a little, with a click.
    void kick(double beat, float vel, float pan = 0);
    // Snare: a falling triangle tone under band- and high-passed noise.
    void snare(double beat, float vel, float pan = 0.05f, float rev = 0.25f);
    // Hand clap: three quick noise bursts and a short tail, band-passed.
    void clap(double beat, float vel, float pan = 0);
    // Hi-hat, closed or open: high-passed noise.
    void hat(double beat, float vel, bool open = false, float pan = 0.3f);
    // Shaker: a soft swell of band-passed noise.
    void shaker(double beat, float vel, float pan = -0.35f);
    // Crash cymbal: long high-passed noise with a metallic ring.
    void crash(double beat, float vel, float pan = -0.2f);
    // Tom: a driven sine settling onto its pitch, with a noise stroke.
    void tom(double beat, float vel, float midi, float pan);
    // Orchestral drum: two partials and a felt thump.
    void timpani(double beat, float vel, float midi, float pan = 0);

    // Pulse bass with a filter pluck on each note, over a sine sub.
    void pulseBass(double beat, double len, int midi, float vel, float pan = 0);
    // Round sine bass with a touch of second harmonic.
    void subBass(double beat, double len, int midi, float vel, float pan = 0);
    // Plucked string (Karplus-Strong with fractional tuning).
    void pluck(double beat, int midi, float vel, float pan, float bright, float sustain, float reverb, float echo = 0);
    // Electric piano: two-operator FM with a decaying bell-like tine.
    void epiano(double beat, double len, int midi, float vel, float pan);
    // FM bell: inharmonic ratio, long ring.
    void bell(double beat, int midi, float vel, float pan, float reverb, float echo, float ring = 1.0f);
    // Detuned saw lead with delayed vibrato and a low-pass.
    void sawLead(double beat, double len, int midi, float vel, float pan, float reverb, float echo,
                 float cutoff = 3200.0f);
    // Square lead, hollow and bright.
    void squareLead(double beat, double len, int midi, float vel, float pan, float reverb, float echo);
    // Flute: sine with a little second harmonic, breath noise and vibrato.
    void flute(double beat, double len, int midi, float vel, float pan, float reverb, float echo);
    // String pad: three detuned saws, slow swell, soft low-pass.
    void pad(double beat, double len, int midi, float vel, float pan, float cutoff, float attack = 0.4f);
    // Brass stab: saws with a filter that opens fast and settles.
    void brass(double beat, double len, int midi, float vel, float pan);
    // Resonant square arpeggio step; `cutoff` is swept by the caller.
    void arpStep(double beat, double len, int midi, float vel, float pan, float cutoff);
};

// A note of a melody: when (in beats), how long, and which scale degree.
struct Note {
    double beat, len;
    int deg;
};

// A melody in phrases of four bars. `form` names a phrase per letter; a letter
// seen again repeats that phrase; the last bar of each phrase ends on a chord
// tone, the final phrase on the tonic. Rhythms: one-bar patterns of
// (sixteenth step, length in sixteenths), picked per bar.
std::vector<Note> compose(Rng& rng, const std::vector<int>& chords, const std::string& form, int lo, int hi,
                          const std::vector<std::vector<std::pair<int, int>>>& rhythms, int start);

// The triad on `root`, in close position from `lo` (midi) upward.
std::vector<int> triad(const Scale& sc, int root, int lo, bool seventh = false);

// Hits of a 16-step pattern: any character but '.' is a hit; upper case is accented.
template <class Fn>
void pattern(const std::string& p, int bar, Fn&& fn) {
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '.' || c == ' ') continue;
        fn(bar * 4.0 + double(i) / 4.0, (c >= 'A' && c <= 'Z') ? 1.0f : 0.7f, c);
    }
}

// The echo and reverb buses, the mix and the level of a finished track.
Clip finishSong(const std::string& name, Song& s, float drive = 1.6f);

}  // namespace synth
