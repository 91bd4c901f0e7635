// svsynth OUTDIR: writes every sound effect and music track of the game into
// OUTDIR, 44.1 kHz (effects mono, music stereo). Music and the longer effects
// are Ogg Vorbis, the music at the bitrate that keeps all of it, however many
// tracks there are, within the install's budget; short effects stay 16-bit WAV.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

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
    const int musicRate = synth::musicBitrate(musicSeconds);
    int failures = 0;
    for (const auto& clip : clips) {
        const bool ogg = clip.music || clip.seconds() >= synth::kCompressEffectSeconds;
        const auto path = (dir / (clip.name + (ogg ? ".ogg" : ".wav"))).string();
        std::filesystem::remove(dir / (clip.name + (ogg ? ".wav" : ".ogg")), ec);  // left by an older build
        const auto st = synth::analyse(clip);
        const int rate = clip.music ? musicRate : 128000;
        const bool written = ogg ? synth::writeOgg(path, clip, rate) : synth::writeWav(path, clip);
        if (clip.samples.empty() || st.peak >= 1.0 || !written) {
            std::fprintf(stderr, "svsynth: failed to make %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-16s %5.2f s  %s  peak %6.1f dBFS  rms %6.1f dBFS  loudest %6.1f dBFS  %s\n", clip.name.c_str(),
                    st.seconds, clip.channels == 2 ? "stereo" : "mono  ", st.peakDb,
                    st.rms > 0 ? 20.0 * std::log10(st.rms) : -200.0, st.loudDb,
                    ogg ? (std::to_string(rate / 1000) + " kbit/s Ogg").c_str() : "WAV");
    }
    return failures ? 1 : 0;
}
