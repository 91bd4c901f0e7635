// Ogg Vorbis files of the synthesised clips, through libvorbis. The game ships
// these instead of WAV: a tenth of the size, and SDL_mixer reads them on every
// platform.
//
// A looping track is written with a short lead-in (the end of its loop) ahead
// of the loop and a lead-out (the loop's start) after it, plus the LOOPSTART
// and LOOPLENGTH comments SDL_mixer's music reader follows. The encoder's
// edges, where a lossy codec is least faithful, then lie outside the loop, and
// the jump back lands between samples that were encoded as neighbours: no
// click. The lead-in fades in, so the very first start is soft as well.
//
// When the music grows past what fits the install's budget at the game's rate,
// it is stored at half the rate: the loop is filtered and resampled round the
// circle, so the halved loop is as seamless as the original, and the player's
// mixer brings it back to the output rate as it plays.
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "synth_lib.h"

namespace synth {

namespace {

constexpr int kLead = 4096;    // frames of lead-in and lead-out around a loop
constexpr int kHalfTaps = 48;  // the resampling low-pass reaches this many frames either side

// Kaiser-windowed sinc low-pass at the full rate, cut at 9.7 kHz (flat to about 8.8 kHz,
// 70 dB down by 11 kHz), scaled so its taps sum to one.
const std::vector<float>& lowPass() {
    static const std::vector<float> taps = [] {
        auto bessel = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 30; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        const double fc = 9700.0 / kSampleRate, beta = 7.0;
        std::vector<double> h(2 * kHalfTaps + 1);
        double total = 0;
        for (int i = -kHalfTaps; i <= kHalfTaps; ++i) {
            const double x = 2 * 3.141592653589793 * fc * i;
            const double sinc = i == 0 ? 1.0 : std::sin(x) / x;
            const double r = double(i) / kHalfTaps;
            h[size_t(i + kHalfTaps)] = 2 * fc * sinc * bessel(beta * std::sqrt(1 - r * r)) / bessel(beta);
            total += h[size_t(i + kHalfTaps)];
        }
        std::vector<float> out;
        for (double v : h) out.push_back(float(v / total));
        return out;
    }();
    return taps;
}

// The clip as it goes into the file: at the format's rate and channels.
Clip inFormat(const Clip& clip, const OggFormat& format) {
    Clip c = clip;
    if (format.channels == 1 && c.channels == 2) {
        std::vector<float> mono(c.samples.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (c.samples[2 * i] + c.samples[2 * i + 1]);
        c.samples.swap(mono);
        c.channels = 1;
    }
    if (format.rate * 2 == kSampleRate) c.samples = halveRate(c.samples, c.channels);
    return c;
}

// The frames to encode: a loop with its lead-in and lead-out, or the clip as it is.
std::vector<float> framesToEncode(const Clip& clip, bool loop) {
    if (!loop) return clip.samples;
    const int ch = clip.channels;
    const size_t frames = clip.samples.size() / size_t(ch);
    const size_t lead = std::min<size_t>(kLead, frames);
    std::vector<float> out;
    out.reserve((frames + 2 * lead) * size_t(ch));
    for (size_t i = 0; i < lead; ++i) {
        const float fade = float(i) / float(lead);
        for (int k = 0; k < ch; ++k) out.push_back(fade * clip.samples[(frames - lead + i) * size_t(ch) + size_t(k)]);
    }
    out.insert(out.end(), clip.samples.begin(), clip.samples.end());
    out.insert(out.end(), clip.samples.begin(), clip.samples.begin() + long(lead * size_t(ch)));
    return out;
}

bool writePages(std::FILE* f, ogg_stream_state& os, bool flush) {
    ogg_page og;
    while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
        if (std::fwrite(og.header, 1, size_t(og.header_len), f) != size_t(og.header_len)) return false;
        if (std::fwrite(og.body, 1, size_t(og.body_len), f) != size_t(og.body_len)) return false;
    }
    return true;
}

// Analyses what was handed to the encoder and writes the pages it gives.
bool drain(std::FILE* f, vorbis_dsp_state& vd, vorbis_block& vb, ogg_stream_state& os) {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            if (!writePages(f, os, false)) return false;
        }
    }
    return true;
}

bool encode(std::FILE* f, const Clip& clip, int rate, int bitrate, bool loop) {
    const int ch = clip.channels;
    const std::vector<float> pcm = framesToEncode(clip, loop);
    const long frames = long(pcm.size() / size_t(ch));
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init(&vi, ch, rate, -1, bitrate, -1) != 0 && vorbis_encode_init_vbr(&vi, ch, rate, 0.0f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "svsynth");
    if (loop) {
        const long lead = std::min<long>(kLead, long(clip.samples.size() / size_t(ch)));
        vorbis_comment_add_tag(&vc, "LOOPSTART", std::to_string(lead).c_str());
        vorbis_comment_add_tag(&vc, "LOOPLENGTH", std::to_string(clip.samples.size() / size_t(ch)).c_str());
    }
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x53567631);  // a fixed serial: the build makes the same file every time
    ogg_packet head, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    bool ok = writePages(f, os, true);
    for (long at = 0; ok && at < frames; at += 1024) {
        const int n = int(std::min<long>(1024, frames - at));
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < ch; ++k) buf[k][i] = pcm[size_t(at + i) * size_t(ch) + size_t(k)];
        vorbis_analysis_wrote(&vd, n);
        ok = drain(f, vd, vb, os);
    }
    vorbis_analysis_wrote(&vd, 0);
    ok = ok && drain(f, vd, vb, os) && writePages(f, os, true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return ok;
}

long commentNumber(vorbis_comment* vc, const char* tag) {
    const char* v = vc ? vorbis_comment_query(vc, tag, 0) : nullptr;
    return v ? std::strtol(v, nullptr, 10) : -1;
}

// One channel of an interleaved loop, with `pad` frames of the loop's other end on either side.
std::vector<float> paddedChannel(const std::vector<float>& samples, long ch, long c, long pad) {
    const long frames = long(samples.size()) / ch;
    std::vector<float> out(size_t(frames + 2 * pad));
    for (long i = -pad; i < frames + pad; ++i)
        out[size_t(i + pad)] = samples[size_t((((i % frames) + frames) % frames) * ch + c)];
    return out;
}

}  // namespace

std::vector<float> halveRate(const std::vector<float>& samples, int channels) {
    const auto& h = lowPass();
    const long ch = channels, frames = long(samples.size()) / ch, half = frames / 2;
    std::vector<float> out(size_t(half * ch));
    if (frames == 0) return out;
    for (long c = 0; c < ch; ++c) {
        const auto x = paddedChannel(samples, ch, c, kHalfTaps);
        for (long k = 0; k < half; ++k) {
            const float* at = x.data() + 2 * k;  // at[j + kHalfTaps] is frame 2k + j
            float acc = 0;
            for (size_t j = 0; j < h.size(); ++j) acc += h[j] * at[j];
            out[size_t(k * ch + c)] = acc;
        }
    }
    return out;
}

std::vector<float> doubleRate(const std::vector<float>& samples, int channels) {
    const auto& h = lowPass();
    const long ch = channels, frames = long(samples.size()) / ch, pad = kHalfTaps / 2 + 1;
    std::vector<float> out(size_t(frames * 2 * ch));
    if (frames == 0) return out;
    // The taps that meet samples of the half-rate loop, for even and for odd output frames
    // (reversed, so each output is a plain dot product); twice the gain makes up the zeros between.
    std::vector<float> even, odd;
    for (long j = kHalfTaps; j >= -kHalfTaps; --j) ((j & 1) ? odd : even).push_back(2 * h[size_t(j + kHalfTaps)]);
    for (long c = 0; c < ch; ++c) {
        const auto x = paddedChannel(samples, ch, c, pad);
        for (long m = 0; m < frames; ++m) {
            // Output 2m meets frames m - 24 .. m + 24; output 2m + 1 meets frames m - 23 .. m + 24.
            const float* e = x.data() + pad + m - kHalfTaps / 2;
            const float* o = e + 1;
            float a = 0, b = 0;
            for (size_t j = 0; j < even.size(); ++j) a += even[j] * e[j];
            for (size_t j = 0; j < odd.size(); ++j) b += odd[j] * o[j];
            out[size_t(2 * m * ch + c)] = a;
            out[size_t((2 * m + 1) * ch + c)] = b;
        }
    }
    return out;
}

OggFormat musicFormat(double musicSeconds) {
    const double fits = musicSeconds > 0 ? kMusicBudgetBytes * 8.0 / musicSeconds : 96000.0;
    OggFormat f;
    if (fits >= 45000) {
        f.bitrate = int(std::min(fits, 96000.0));
    } else if (fits >= 30000) {
        f.rate = kSampleRate / 2;
        f.bitrate = int(fits);
    } else {
        f.rate = kSampleRate / 2;
        f.channels = 1;
        f.bitrate = int(std::max(fits, 16000.0));  // the encoder's least at this rate
    }
    return f;
}

bool writeOgg(const std::string& path, const Clip& clip, const OggFormat& format) {
    if (clip.channels <= 0 || clip.samples.empty()) return false;
    if (format.rate != kSampleRate && (format.rate * 2 != kSampleRate || !clip.music)) return false;
    const Clip stored = inFormat(clip, format);
    const std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = encode(f, stored, format.rate, format.bitrate, clip.music);
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

bool readOgg(const std::string& path, Clip& clip, OggLoop* loop) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    if (!vi || (vi->rate != kSampleRate && vi->rate * 2 != kSampleRate) || vi->channels <= 0) {
        ov_clear(&vf);
        return false;
    }
    clip.channels = vi->channels;
    clip.samples.clear();
    float** pcm = nullptr;
    int section = 0;
    for (;;) {
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int k = 0; k < clip.channels; ++k) clip.samples.push_back(pcm[k][i]);
    }
    vorbis_comment* vc = ov_comment(&vf, -1);
    if (loop) {
        loop->start = commentNumber(vc, "LOOPSTART");
        loop->length = commentNumber(vc, "LOOPLENGTH");
        loop->rate = int(vi->rate);
    }
    ov_clear(&vf);
    return true;
}

bool readLoop(const std::string& path, Clip& clip) {
    OggLoop loop;
    if (!readOgg(path, clip, &loop)) return false;
    if (loop.start < 0 || loop.length <= 0) return loop.rate == kSampleRate;
    const size_t ch = size_t(clip.channels);
    if (size_t(loop.start + loop.length) * ch > clip.samples.size()) return false;
    clip.samples = std::vector<float>(clip.samples.begin() + long(size_t(loop.start) * ch),
                                      clip.samples.begin() + long(size_t(loop.start + loop.length) * ch));
    clip.music = true;
    if (loop.rate != kSampleRate) clip.samples = doubleRate(clip.samples, clip.channels);
    if (clip.channels == 1) {
        std::vector<float> both;
        both.reserve(clip.samples.size() * 2);
        for (float v : clip.samples) both.insert(both.end(), {v, v});
        clip.samples.swap(both);
        clip.channels = 2;
    }
    return true;
}

}  // namespace synth
