#pragma once
// Stormvane's sound synthesiser: every effect and music track of the game is
// computed here from oscillators, noise and filters, with fixed seeds, so the
// build always produces the same files and no recorded audio is needed.
//
// Music is rendered into a circular buffer whose length is exactly the loop:
// a note or echo that rings past the end wraps round onto the beginning, so a
// track loops with no seam at all. Effects are mono one-shots that start and
// end at silence.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

struct Clip {
    std::string name;            // file name without extension (the game's clip name)
    int channels = 1;            // 1 for effects, 2 for music
    bool music = false;          // loops seamlessly
    std::vector<float> samples;  // interleaved, -1..1
    double seconds() const { return channels > 0 ? double(samples.size()) / channels / kSampleRate : 0.0; }
};

// Every clip the game plays: effects first, then the stage and title tracks.
const std::vector<std::string>& clipNames();
// Renders one clip by name; an unknown name gives an empty clip.
Clip render(const std::string& name);
// Renders every clip, using several threads.
std::vector<Clip> renderAll();

// 16-bit PCM RIFF WAV at 44.1 kHz.
bool writeWav(const std::string& path, const Clip& clip);
bool readWav(const std::string& path, Clip& clip);

// How a clip is stored in its Ogg file: the file's sample rate (the game's
// rate, or half of it for music squeezed into the budget), its channels and
// the encoder's average bitrate in bits per second.
struct OggFormat {
    int rate = kSampleRate;
    int channels = 2;
    int bitrate = 128000;
};
// Ogg Vorbis in the given format; a music clip is written as a loop (a lead-in
// and a lead-out around it and its loop points, in the file's frames, as comments).
bool writeOgg(const std::string& path, const Clip& clip, const OggFormat& format);
// Where a looping Ogg file's loop lies, in the file's frames (-1 when it has none), and its rate.
struct OggLoop {
    long start = -1, length = -1;
    int rate = 0;
};
// Decodes a whole Ogg Vorbis file at its own rate; `loop` (may be null) receives its loop points.
bool readOgg(const std::string& path, Clip& clip, OggLoop* loop = nullptr);
// Decodes an Ogg file and keeps only its loop (the whole file when it has none), brought
// back to the game's rate and, for music, to stereo: the clip as the player hears it.
bool readLoop(const std::string& path, Clip& clip);
// The music's share of the install: every track together stays within it.
constexpr double kMusicBudgetBytes = 2.5e6;
// The format that keeps this many seconds of music, all tracks together, within the
// budget: the game's rate in stereo while 45 kbit/s or more fit, then half the rate
// in stereo, then half the rate in mono, at the bitrate the budget leaves.
OggFormat musicFormat(double musicSeconds);
// A loop's samples at half the rate (every frame is a neighbour of the next, the
// last of the first), through a low-pass that keeps what lies under 9 kHz.
std::vector<float> halveRate(const std::vector<float>& samples, int channels);
// The inverse: a loop at half the rate brought back to the full rate.
std::vector<float> doubleRate(const std::vector<float>& samples, int channels);
// Effects at least this long are shipped compressed too (at 128 kbit/s: lower rates lift their peaks into clipping);
// shorter ones stay WAV.
constexpr double kCompressEffectSeconds = 0.5;

// Loudness and continuity measures used by the tests and the tool's summary.
struct Stats {
    double seconds = 0;
    double peak = 0;       // largest |sample|
    double peakDb = -200;  // the same in dBFS
    double rms = 0;
    double seamJump = 0;       // largest |first - last| over the channels: the step a loop takes
    double neighbourStep = 0;  // largest |x[i+1] - x[i]| of the 32 steps either side of the seam
    double edgeLevel = 0;      // largest |sample| of the very first and last frame
    double loudDb = -200;      // the loudest 100 ms (RMS, dBFS): how loud the clip sounds at its loudest
};

// The levels the mix is built on: every effect's loudest 100 ms and every
// track's average sit here, so effects stand a little over the music instead
// of drowning it, and no clip's peak passes kPeakCapDb.
constexpr double kEffectLoudDb = -15.0;
constexpr double kMusicRmsDb = -19.0;
constexpr double kPeakCapDb = -3.0;
// The loudest `window` seconds of a clip, as RMS in dBFS.
double loudestDb(const std::vector<float>& samples, int channels, double window = 0.1);
Stats analyse(const Clip& clip);

}  // namespace synth
