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
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "synth_lib.h"

namespace synth {

namespace {

constexpr int kLead = 4096;  // frames of lead-in and lead-out around a loop
constexpr double kMusicBudgetBytes = 1.75 * 1024 * 1024;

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

bool encode(std::FILE* f, const Clip& clip, int bitrate, bool loop) {
    const int ch = clip.channels;
    const std::vector<float> pcm = framesToEncode(clip, loop);
    const long frames = long(pcm.size() / size_t(ch));
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init(&vi, ch, kSampleRate, -1, bitrate, -1) != 0 &&
        vorbis_encode_init_vbr(&vi, ch, kSampleRate, 0.0f) != 0) {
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

}  // namespace

int musicBitrate(double musicSeconds) {
    if (musicSeconds <= 0) return 96000;
    const double fits = kMusicBudgetBytes * 8.0 / musicSeconds;
    return int(std::clamp(fits, 48000.0, 96000.0));
}

bool writeOgg(const std::string& path, const Clip& clip, int bitrate) {
    if (clip.channels <= 0 || clip.samples.empty()) return false;
    const std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = encode(f, clip, bitrate, clip.music);
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

bool readOgg(const std::string& path, Clip& clip, OggLoop* loop) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    if (!vi || vi->rate != kSampleRate || vi->channels <= 0) {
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
    }
    ov_clear(&vf);
    return true;
}

bool readLoop(const std::string& path, Clip& clip) {
    OggLoop loop;
    if (!readOgg(path, clip, &loop)) return false;
    if (loop.start < 0 || loop.length <= 0) return true;
    const size_t ch = size_t(clip.channels);
    if (size_t(loop.start + loop.length) * ch > clip.samples.size()) return false;
    clip.samples = std::vector<float>(clip.samples.begin() + long(size_t(loop.start) * ch),
                                      clip.samples.begin() + long(size_t(loop.start + loop.length) * ch));
    clip.music = true;
    return true;
}

}  // namespace synth
