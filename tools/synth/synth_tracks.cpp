// The songs: each track's key, tempo, form, grooves, parts and melodies.
// See synth_tracks.h; the instruments and the composer are in synth_music.h.
#include "synth_tracks.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "synth_music.h"

namespace synth {

namespace {

// The sections of a stage track in order, each a letter and a length in bars.
// The letters say what plays: I the intro, A the theme (a and Z its returns,
// varied), B the second theme (b its return), C the bridge, R the build-up that
// leads back into the theme. The last section leads into the first, so the
// loop comes round to the intro like a song starting again.
struct Form {
    // One section: its letter, its length and its first bar.
    struct Part {
        char name;
        int bars, start;
    };
    std::vector<Part> parts;
    // The sections in order, as (letter, bars) pairs.
    Form(std::initializer_list<std::pair<char, int>> list) {
        int at = 0;
        for (auto [name, bars] : list) {
            parts.push_back({name, bars, at});
            at += bars;
        }
    }
    // The whole song's length in bars.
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

}  // namespace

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

}  // namespace synth
