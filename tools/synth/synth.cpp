// svsynth OUTDIR: writes every sound effect and music track of the game as a
// 16-bit 44.1 kHz WAV file into OUTDIR (effects mono, music stereo).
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
    int failures = 0;
    for (const auto& clip : synth::renderAll()) {
        const auto path = (dir / (clip.name + ".wav")).string();
        const auto st = synth::analyse(clip);
        if (clip.samples.empty() || st.peak >= 1.0 || !synth::writeWav(path, clip)) {
            std::fprintf(stderr, "svsynth: failed to make %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-16s %5.2f s  %s  peak %6.1f dBFS  rms %6.1f dBFS\n", clip.name.c_str(), st.seconds,
                    clip.channels == 2 ? "stereo" : "mono  ", st.peakDb,
                    st.rms > 0 ? 20.0 * std::log10(st.rms) : -200.0);
    }
    return failures ? 1 : 0;
}
