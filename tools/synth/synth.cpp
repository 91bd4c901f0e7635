// svsynth OUTDIR: writes every sound effect and music track of the game into
// OUTDIR, 44.1 kHz (effects mono, music stereo). Music and the longer effects
// are Ogg Vorbis, the music at the bitrate that keeps all of it, however many
// tracks there are, within the install's budget; short effects stay 16-bit WAV.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "synth_lib.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: svsynth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "svsynth: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    const auto clips = synth::renderAll();
    double musicSeconds = 0;
    for (const auto& clip : clips)
        if (clip.music) musicSeconds += clip.seconds();
    const synth::OggFormat musicFormat = synth::musicFormat(musicSeconds);
    // Each clip is encoded on a thread of its own (at most eight at once): the encoder is the slow part.
    std::vector<std::string> lines(clips.size());
    std::vector<char> failed(clips.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < clips.size(); i = next++) {
            const auto& clip = clips[i];
            const bool ogg = clip.music || clip.seconds() >= synth::kCompressEffectSeconds;
            const auto path = (dir / (clip.name + (ogg ? ".ogg" : ".wav"))).string();
            std::error_code gone;
            std::filesystem::remove(dir / (clip.name + (ogg ? ".wav" : ".ogg")), gone);  // left by an older build
            const auto st = synth::analyse(clip);
            synth::OggFormat format{synth::kSampleRate, clip.channels, 128000};
            if (clip.music) format = musicFormat;
            const bool written = ogg ? synth::writeOgg(path, clip, format) : synth::writeWav(path, clip);
            if (clip.samples.empty() || st.peak >= 1.0 || !written) {
                lines[i] = "svsynth: failed to make " + path;
                failed[i] = 1;
                continue;
            }
            char line[256];
            std::snprintf(line, sizeof line,
                          "%-16s %6.2f s  %s  peak %6.1f dBFS  rms %6.1f dBFS  loudest %6.1f dBFS  %s",
                          clip.name.c_str(), st.seconds, clip.channels == 2 ? "stereo" : "mono  ", st.peakDb,
                          st.rms > 0 ? 20.0 * std::log10(st.rms) : -200.0, st.loudDb,
                          ogg ? (std::to_string(format.bitrate / 1000) + " kbit/s Ogg at " +
                                 std::to_string(format.rate) + (format.channels == 1 ? " Hz mono" : " Hz"))
                                    .c_str()
                              : "WAV");
            lines[i] = line;
        }
    };
    std::vector<std::thread> workers;
    const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned w = 0; w < threads; ++w) workers.emplace_back(work);
    for (auto& t : workers) t.join();
    int failures = 0;
    for (size_t i = 0; i < clips.size(); ++i) {
        std::fprintf(failed[i] ? stderr : stdout, "%s\n", lines[i].c_str());
        failures += failed[i];
    }
    return failures ? 1 : 0;
}
