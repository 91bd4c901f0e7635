// Stormvane's synthesiser: the table of every clip the game plays, rendering
// them on several threads, WAV files in and out, and the loudness and seam
// measures. The effects are in synth_effects.cpp, the music in
// synth_music.cpp and synth_tracks.cpp, the building blocks in synth_dsp.h.
#include "synth_lib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "synth_dsp.h"
#include "synth_effects.h"
#include "synth_tracks.h"

namespace synth {

namespace {

// A clip's name and the function that renders it.
struct Entry {
    // render() matches on this name, and clipNames() copies it out as a string.
    const char* name;
    // A plain function pointer. The captureless lambdas in the table convert to it, which is how
    // the numbered stars and variations get their argument.
    Clip (*fn)();
};
// Every clip in the order the game lists them: effects first, then the music.
const std::vector<Entry>& table() {
    // Built on the first call and shared afterwards. The order matters twice: clipNames() and
    // renderAll() return their results in it, and renderAll() relies on the music standing last.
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

// Little-endian writers and readers for the RIFF header.
void put16(std::string& b, uint16_t v) {
    // Low byte first, whatever the byte order of the host: 44 becomes 2c 00.
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}
void put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}
uint32_t get32(const unsigned char* p) {
    // Assembled by shifts rather than a cast, so neither the host's byte order nor the alignment
    // of `p` matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// The public functions are described in synth_lib.h.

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
    // No entry matched: the caller gets its own name back with no samples, which is how a failed
    // lookup shows.
    Clip c;
    c.name = name;
    return c;
}

std::vector<Clip> renderAll() {
    const auto& t = table();
    // One slot per entry, sized up front: each worker writes only its own elements, so no lock is
    // needed and the result keeps the table's order however the threads finish.
    std::vector<Clip> out(t.size());
    sine();  // build the table before the threads share it
    // hardware_concurrency() may return 0 when it can't tell, hence the lower bound of one thread.
    unsigned hw = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < hw; ++w)
        workers.emplace_back([&, w] {
            // Music first: the long jobs spread over the threads.
            for (size_t i = w; i < t.size(); i += hw) {
                // Counts from the table's end. With 28 entries and 8 threads, the first round
                // takes indices 27 down to 20, which are the eight music tracks, one per thread;
                // the effects follow.
                size_t j = t.size() - 1 - i;
                out[j] = t[j].fn();
            }
        });
    // The workers hold references to `out` and `t`, so they must all end before the function
    // returns.
    for (auto& th : workers) th.join();
    return out;
}

bool writeWav(const std::string& path, const Clip& clip) {
    const uint32_t frames = uint32_t(clip.samples.size() / size_t(std::max(1, clip.channels)));
    const uint16_t ch = uint16_t(clip.channels);
    // Two bytes per sample: 13230 mono frames give 26460 data bytes.
    const uint32_t dataBytes = frames * ch * 2;
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: the 44 header bytes less 8 is 36.
    put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    // Format tag 1 is uncompressed PCM, the one kind readWav() accepts.
    put16(b, 1);
    put16(b, ch);
    put32(b, kSampleRate);
    // Bytes per second, 88200 for mono, followed by the bytes per frame and the bits per sample.
    put32(b, kSampleRate * ch * 2);
    put16(b, uint16_t(ch * 2));
    put16(b, 16);
    b += "data";
    put32(b, dataBytes);
    for (float v : clip.samples) {
        // Clamped before scaling, so a sample beyond full scale is held there instead of wrapping
        // round in 16 bits. 0.5 becomes 16384 and -1 becomes -32767.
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
    // The size test comes first, so that the comparisons stay inside the buffer.
    if (b.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
    size_t pos = 12;
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    // Walks the chunks, each an 4-byte id, a 4-byte length and a body, and passes over unknown
    // ones.
    while (pos + 8 <= b.size()) {
        uint32_t len = get32(p + pos + 4);
        const unsigned char* body = p + pos + 8;
        // A chunk that claims more than the file holds is refused, which keeps the reads below in
        // bounds.
        if (pos + 8 + len > b.size()) return false;
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && len >= 16) {
            if (get16(body) != 1) return false;
            channels = get16(body + 2);
            rate = get32(body + 4);
            bits = get16(body + 14);
        } else if (std::memcmp(p + pos, "data", 4) == 0) {
            // Channels are still 0 if no format chunk came before the data. `clip` is untouched up
            // to here, so a failed read leaves it as it was.
            if (channels <= 0 || bits != 16 || rate != uint32_t(kSampleRate)) return false;
            clip.channels = channels;
            clip.samples.resize(len / 2);
            for (size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = float(int16_t(get16(body + 2 * i))) / 32767.0f;
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 14.
        pos += 8 + len + (len & 1);
    }
    return false;
}

double loudestDb(const std::vector<float>& s, int channels, double window) {
    const size_t ch = size_t(std::max(1, channels));
    // The default 0.1 s is 4410 frames; the window is never shorter than one frame.
    const size_t frames = s.size() / ch, w = std::max<size_t>(1, size_t(window * kSr));
    if (frames == 0) return -200.0;
    // A running sum over a sliding window of `w` frames (all channels together).
    double sum = 0, best = 0;
    for (size_t f = 0; f < frames; ++f) {
        for (size_t k = 0; k < ch; ++k) sum += double(s[f * ch + k]) * double(s[f * ch + k]);
        if (f >= w)
            for (size_t k = 0; k < ch; ++k) sum -= double(s[(f - w) * ch + k]) * double(s[(f - w) * ch + k]);
        // Until the window has filled, the sum is divided by the frames it holds so far, so a clip
        // shorter than the window is still measured.
        best = std::max(best, sum / double(std::min(f + 1, w) * ch));
    }
    // `best` is a mean square, hence 10 and not 20: 0.25 gives about -6 dB, the level of an RMS of
    // 0.5. Silence gives the -200 floor.
    return best > 0 ? 10.0 * std::log10(best) : -200.0;
}

Stats analyse(const Clip& c) {
    Stats st;
    const int ch = std::max(1, c.channels);
    const size_t frames = c.samples.size() / size_t(ch);
    st.seconds = c.seconds();
    // With fewer than two frames there is no step to measure; only the length is filled in. This
    // also keeps `frames / 2 - 1` below from wrapping under zero.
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
    // Short clips get fewer steps, so the two ends don't overlap: 10 frames give 4 on each side.
    const size_t near = std::min<size_t>(32, frames / 2 - 1);
    for (int k = 0; k < ch; ++k) {
        // Wrapping from the last frame to the first is the step a loop takes; neighbourStep gives
        // the ordinary steps around it to compare with.
        st.seamJump = std::max(st.seamJump, std::fabs(at(frames - 1, k) - at(0, k)));
        st.edgeLevel = std::max({st.edgeLevel, std::fabs(at(0, k)), std::fabs(at(frames - 1, k))});
        for (size_t i = 0; i < near; ++i)
            st.neighbourStep = std::max({st.neighbourStep, std::fabs(at(i + 1, k) - at(i, k)),
                                         std::fabs(at(frames - 1 - i, k) - at(frames - 2 - i, k))});
    }
    return st;
}

}  // namespace synth
