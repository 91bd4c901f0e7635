// The SDL audio back end over SDL_mixer: effects are chunks loaded from the
// sound folder and played on one of 32 mixer channels. A channel remembers
// which source started it, so a source whose channel was taken over by another
// sound no longer counts as playing. The mix is summed in floats and passes a
// limiter on its way out, so many sounds at once never clip; a one-shot
// played again while it sounds lets the old voice fade out instead of cutting it.
//
// A looping Ogg clip (the music) is not loaded whole: it is SDL_mixer's one
// music stream, decoded a little at a time as it plays, on a channel number
// of its own past the mixer's. Only the clips of the current scene stay
// loaded: when a scene loads, the clips nothing in it refers to are freed.
//
// Clips are never decoded on the frame's thread. The clips a scene names (and
// any other clip the first time it is asked for) are decoded, and its music
// streams opened, one after another on a helper that starts as the scene
// loads (in a build without threads, as in the browser, right there). A sound
// asked for while its clip is still being decoded waits for it: it counts as
// playing meanwhile, and starts at the first frame its clip is ready, if that
// is within a moment of the ask (kLateSeconds, a tenth of a second or so a
// player hears as the same moment); a one-shot ready later is dropped quietly,
// as a shot heard after its flash would be wrong. Music and other loops start
// whenever they are ready, however late.
//
// With no device (a headless run, or a device that would not open) nothing is
// decoded at all: a source plays on a silent channel for as long as its clip
// lasts (read from the file's header), loops until stopped, and channels are
// handed out as the mixer would, so the game sees the same sounds start, play
// and end. A missing clip is reported once either way.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/task_pool.h"
#include "platform/media/limiter.h"

namespace sv {

namespace {

constexpr int kChannels = 32;
constexpr int kMusicChannel = kChannels;        // the music stream
constexpr int kWaitingChannel = kChannels + 1;  // asked for, its clip still being decoded
constexpr int kReleaseMs = 30;                  // how long a replayed one-shot's old voice fades
constexpr double kLateSeconds = 0.12;           // how late a waiting one-shot may still start
constexpr double kForever = 1e300;              // the end of a loop

// Little-endian numbers out of a header.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint64_t le64(const unsigned char* p) { return le32(p) | uint64_t(le32(p + 4)) << 32; }

// How long a clip lasts, from its file's header alone (a WAV's data size over
// its byte rate, an Ogg's last granule position over its rate); -1 when the
// file cannot be read, 0 when its length cannot be told.
double clipSeconds(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return -1;
    unsigned char head[256] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    double seconds = 0;
    if (n >= 44 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        uint32_t byteRate = 0;
        for (size_t at = 12; at + 8 <= n;) {  // the chunks: "fmt " gives the rate, "data" the size
            const uint32_t size = le32(head + at + 4);
            if (std::memcmp(head + at, "fmt ", 4) == 0 && at + 20 <= n) byteRate = le32(head + at + 16);
            if (std::memcmp(head + at, "data", 4) == 0) {
                if (byteRate) seconds = double(size) / byteRate;
                break;
            }
            at += 8 + size + (size & 1);
        }
    } else if (n >= 58 && std::memcmp(head, "OggS", 4) == 0) {
        const size_t packet = 27 + head[26];  // after the first page's segment table: the identification header
        const uint32_t rate = packet + 16 <= n ? le32(head + packet + 12) : 0;
        std::vector<unsigned char> tail(65536);
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        const long from = std::max(0L, size - long(tail.size()));
        std::fseek(f, from, SEEK_SET);
        tail.resize(std::fread(tail.data(), 1, tail.size(), f));
        for (size_t at = tail.size() >= 14 ? tail.size() - 14 : 0; at-- > 0;)  // the last page's granule position
            if (std::memcmp(tail.data() + at, "OggS", 4) == 0) {
                if (rate) seconds = double(le64(tail.data() + at + 6)) / rate;
                break;
            }
    }
    std::fclose(f);
    return seconds;
}

class SdlAudio final : public AudioBackend {
public:
    SdlAudio(AudioOutput output, std::string soundDir)
        : soundDir_(std::move(soundDir)), frameThread_(std::this_thread::get_id()) {
        for (Owner& o : owners_) o = {};
        if (output == AudioOutput::None) return;  // silent channels only
        if (output == AudioOutput::Dummy) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = std::string("SDL audio: ") + SDL_GetError();
            return;
        }
        sdlUp_ = true;
        // Mixed in floats: a sum of many sounds is not clipped on the way, and
        // the limiter at the end brings it under full scale.
        if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0 &&
            Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error_ = std::string("SDL_mixer: ") + Mix_GetError();
            return;
        }
        mixerUp_ = true;
        Mix_AllocateChannels(kChannels);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_F32SYS && channels > 0) {
            limiter_ = Limiter(0.95f, 0.12f, rate);
            outChannels_ = channels;
            Mix_SetPostMix(&SdlAudio::limit, this);
        }
    }

    ~SdlAudio() override {
        tasks_.cancelAll();
        tasks_.waitAll();
        if (mixerUp_) {
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
            for (Decode& d : decoding_) freeDecoded(d);
            for (auto& [name, chunk] : chunks_)
                if (chunk) Mix_FreeChunk(chunk);
            for (auto& [name, music] : streams_)
                if (music) Mix_FreeMusic(music);
            // Closing waits for the device to play out its last buffers; at
            // the end of the process nothing is left to hear (the mixer's
            // thread mixes silence, none of it ours, until the process ends).
            if (endWithProcess_) return;
            Mix_CloseAudio();
        }
        if (sdlUp_ && !endWithProcess_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void endWithProcess() override { endWithProcess_ = true; }

    int play(AudioSource& src) override {
        Engine* engine = src.owner ? &src.owner->engine() : nullptr;
        if (engine) {
            now_ = engine->realTime();
            engine_ = engine;
        }
        if (!mixerUp_ && engine && !error_.empty() && !errorLogged_) {
            engine->log().error(error_);
            errorLogged_ = true;
        }
        release(src);  // from the start, never twice at once: the old voice fades out
        if (!mixerUp_) return playSilent(src, engine);
        const bool stream = streamed(src, engine);
        if (!known(src.clip, stream)) {
            if (!pending(src.clip)) queue(src, engine, stream);
            startDecoding();
            collect(engine);  // done at once in a build without threads
        }
        if (known(src.clip, stream)) return start(src, stream);
        waiting_.push_back({&src, ObjectRef(src.owner)});
        src.channel = kWaitingChannel;
        return kWaitingChannel;
    }

    void pause(AudioSource& src) override { stop(src); }

    void stop(AudioSource& src) override {
        if (src.channel == kWaitingChannel) std::erase_if(waiting_, [&](const Waiting& w) { return w.src == &src; });
        if (owns(src)) {
            if (mixerUp_ && src.channel == kMusicChannel)
                Mix_HaltMusic();
            else if (mixerUp_)
                Mix_HaltChannel(src.channel);
            owners_[src.channel] = {};
        }
        src.channel = -1;
    }

    bool isPlaying(const AudioSource& src) const override {
        if (src.channel == kWaitingChannel)
            return std::any_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.src == &src; });
        if (!owns(src)) return false;
        // A paused mixer (window in the background) still holds the sound.
        if (!mixerUp_) return sounding(src.channel, src.owner ? src.owner->engine().realTime() : now_);
        return src.channel == kMusicChannel ? Mix_PlayingMusic() != 0 : Mix_Playing(src.channel) != 0;
    }

    void setVolume(AudioSource& src) override {
        if (!owns(src)) return;
        owners_[src.channel].volume = src.volume;
        if (!mixerUp_) return;
        if (src.channel == kMusicChannel)
            Mix_VolumeMusic(volumeOf(src));
        else
            Mix_Volume(src.channel, volumeOf(src));
    }

    void setGains(float music, float effects) override {
        AudioBackend::setGains(music, effects);
        if (!mixerUp_) return;
        for (int ch = 0; ch < kMusicChannel; ++ch)
            if (owners_[ch].src) Mix_Volume(ch, mixVolume(owners_[ch].volume, owners_[ch].loop));
        if (owners_[kMusicChannel].src) Mix_VolumeMusic(mixVolume(owners_[kMusicChannel].volume, true));
    }

    void pauseAll(bool paused) override {
        if (paused == allPaused_) return;
        allPaused_ = paused;
        if (!mixerUp_) {  // silent one-shots are held as long as the pause lasts
            if (paused) pausedAt_ = now_;
            for (Owner& o : owners_)
                if (!paused && o.src && !o.loop) o.ends += now_ - pausedAt_;
            return;
        }
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

    void prepareScene(Engine& engine) override {
        now_ = engine.realTime();
        engine_ = &engine;
        wanted_.clear();
        for (const auto& o : engine.objects())
            if (const AudioSource* a = o->audioIf(); a && !a->clip.empty() && !o->destroyed()) wanted_.insert(a->clip);
        if (!mixerUp_) {  // nothing to decode: only the missing clips are told now, as with a device
            for (const auto& o : engine.objects())
                if (const AudioSource* a = o->audioIf(); a && !a->clip.empty() && !o->destroyed())
                    silentClip(a->clip, &engine, a);
            return;
        }
        collect(&engine);
        releaseUnused();
        for (const auto& o : engine.objects())
            if (AudioSource* a = o->audioIf(); a && !a->clip.empty() && !o->destroyed()) {
                const bool stream = streamed(*a, &engine);
                if (!known(a->clip, stream) && !pending(a->clip)) queue(*a, &engine, stream);
            }
        startDecoding();
    }

    void step(Engine& engine) override {
        now_ = engine.realTime();
        engine_ = &engine;
        if (!mixerUp_) return;
        if (collect(&engine)) startDecoding();
        // A one-shot still waiting past its moment will not be heard.
        std::erase_if(waiting_, [&](const Waiting& w) {
            AudioSource* src = live(w);
            if (src && (src->loop || now_ - src->startedAt <= kLateSeconds)) return false;
            if (src) src->channel = -1;
            return true;
        });
    }

    int loadedClips() const override {
        auto* self = const_cast<SdlAudio*>(this);
        while (self->decoder_) {  // the clips being decoded count
            self->tasks_.waitAll();
            self->collect(self->engine_);
            self->startDecoding();
        }
        int n = 0;
        for (const auto& [name, chunk] : chunks_) n += chunk != nullptr;
        for (const auto& [name, music] : streams_) n += music != nullptr;
        return n;
    }

    int fadedVoices() const override { return fades_; }

    ClipDecodes clipDecodes() const override { return {decodes_.load(), decodesHere_.load()}; }

private:
    struct Owner {
        const AudioSource* src = nullptr;
        uint64_t object = 0;
        uint64_t started = 0;
        bool loop = false;
        float volume = 1;  // the source's own, before the player's gain
        double ends = 0;   // silent channels: when the one-shot is over (engine seconds)
    };
    // A clip to decode (or a music stream to open) on the helper, and what came of it.
    struct Decode {
        std::string clip, file, missingText;
        bool stream = false;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    // A sound asked for while its clip was being decoded.
    struct Waiting {
        AudioSource* src = nullptr;
        ObjectRef object;  // the source's object, so one destroyed meanwhile is dropped
    };

    // A channel's mixer volume: the source's own times the player's music or effects volume.
    int mixVolume(float volume, bool loop) const {
        const float gain = loop ? musicGain_ : effectsGain_;
        return int(std::clamp(volume, 0.0f, 1.0f) * std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }
    int volumeOf(const AudioSource& src) const { return mixVolume(src.volume, src.loop); }

    bool owns(const AudioSource& src) const {
        if (src.channel < 0 || src.channel > kMusicChannel) return false;
        const Owner& o = owners_[src.channel];
        return o.src == &src && o.object == (src.owner ? ObjectRef(src.owner).id() : 0);
    }

    // Whether a silent channel still sounds at `now` (engine seconds; held while paused).
    bool sounding(int ch, double now) const {
        const Owner& o = owners_[ch];
        return o.src && (allPaused_ ? pausedAt_ : now) < o.ends;
    }

    // SDL_mixer's post-mix hook, on the audio thread: the limiter over the summed floats.
    static void limit(void* self, Uint8* stream, int len) {
        auto* a = static_cast<SdlAudio*>(self);
        const int frames = len / int(sizeof(float)) / a->outChannels_;
        a->limiter_.process(reinterpret_cast<float*>(stream), frames, a->outChannels_);
    }

    // A one-shot played again lets its old voice fade out over a few
    // milliseconds on its channel, instead of cutting it with a click; the
    // channel no longer belongs to the source. Loops and the music stop.
    void release(AudioSource& src) {
        if (owns(src) && src.channel != kMusicChannel && !owners_[src.channel].loop) {
            if (mixerUp_) Mix_FadeOutChannel(src.channel, kReleaseMs);
            owners_[src.channel] = {};
            ++fades_;
            src.channel = -1;
            return;
        }
        stop(src);
    }

    std::string fileOf(const AudioSource& src, Engine* engine) const {
        if (engine && !engine->assets().soundDir().empty()) return engine->assets().soundFile(src.clip);
        Assets own;
        own.setSoundDir(soundDir_);
        return own.soundFile(src.clip);
    }

    std::string missingText(const AudioSource& src, const std::string& file) const {
        return "Sound clip not found: " + (src.clip.empty() ? std::string("(none)") : file) + " for " +
               (src.owner ? src.owner->name() : std::string("?"));
    }

    // Whether the source plays as the music stream: a looping Ogg clip.
    bool streamed(const AudioSource& src, Engine* engine) {
        if (!src.loop || src.clip.empty()) return false;
        if (streams_.count(src.clip)) return true;
        const std::string file = fileOf(src, engine);
        return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
    }

    // Whether the clip was decoded (or found missing) already.
    bool known(const std::string& clip, bool stream) const {
        return stream ? streams_.count(clip) != 0 : chunks_.count(clip) != 0;
    }
    // Whether the clip is being decoded or waits its turn.
    bool pending(const std::string& clip) const {
        auto is = [&](const Decode& d) { return d.clip == clip; };
        return std::any_of(decoding_.begin(), decoding_.end(), is) || std::any_of(queued_.begin(), queued_.end(), is);
    }

    void queue(const AudioSource& src, Engine* engine, bool stream) {
        const std::string file = fileOf(src, engine);
        queued_.push_back({src.clip, file, missingText(src, file), stream});
    }

    // Starts the helper on the queued clips, unless it is still busy with others.
    void startDecoding() {
        if (decoder_ || queued_.empty()) return;
        decoding_ = std::move(queued_);
        queued_.clear();
        decoder_ = tasks_.startOrRun(TaskPool::Priority::AsFrames, [this](const TaskPool::Stop& stop) {
            const bool here = std::this_thread::get_id() == frameThread_;
            for (Decode& d : decoding_) {
                if (stop.asked()) break;
                if (d.clip.empty()) continue;
                if (d.stream)
                    d.music = Mix_LoadMUS(d.file.c_str());
                else
                    d.chunk = Mix_LoadWAV(d.file.c_str());
                ++decodes_;
                if (here) ++decodesHere_;
            }
        });
        if (!decoder_) decoder_ = kDoneHere;
    }

    // Takes the helper's clips once it is done (never waits): each missing one is
    // logged once (when `engine` is known), and the sounds waiting for them start
    // or, when too late, are dropped. Whether it took any.
    bool collect(Engine* engine) {
        if (!decoder_ || (decoder_ != kDoneHere && !tasks_.done(decoder_))) return false;
        if (decoder_ != kDoneHere) tasks_.wait(decoder_);
        decoder_ = 0;
        for (Decode& d : decoding_) {
            if (!d.chunk && !d.music && engine) engine->log().error(d.missingText);
            if (d.stream)
                streams_.emplace(d.clip, d.music);
            else
                chunks_.emplace(d.clip, d.chunk);
        }
        decoding_.clear();
        startWaiting(engine);
        return true;
    }

    // Starts the waiting sounds whose clips are ready (one-shots only while still on time).
    void startWaiting(Engine* engine) {
        for (size_t i = 0; i < waiting_.size();) {
            AudioSource* src = live(waiting_[i]);
            if (!src) {
                waiting_.erase(waiting_.begin() + long(i));
                continue;
            }
            const bool stream = streamed(*src, engine);
            if (!known(src->clip, stream)) {
                ++i;
                continue;
            }
            waiting_.erase(waiting_.begin() + long(i));
            src->channel = -1;
            if (src->loop || now_ - src->startedAt <= kLateSeconds) src->channel = start(*src, stream);
        }
    }

    // The waiting source, or nullptr once its object is gone or it was played or stopped since.
    static AudioSource* live(const Waiting& w) {
        GameObject* o = w.object.get();
        return o && o->audioIf() == w.src && w.src->channel == kWaitingChannel ? w.src : nullptr;
    }

    // Plays a decoded clip; the channel or -1.
    int start(AudioSource& src, bool stream) {
        if (stream) return playStream(src);
        Mix_Chunk* chunk = chunks_[src.clip];
        if (!chunk) return -1;
        int ch = Mix_PlayChannel(-1, chunk, src.loop ? -1 : 0);
        if (ch < 0) {
            ch = oldestOneShot();  // every channel busy: the oldest one-shot gives way
            if (ch < 0) return -1;
            Mix_HaltChannel(ch);
            ch = Mix_PlayChannel(ch, chunk, src.loop ? -1 : 0);
            if (ch < 0) return -1;
        }
        own(ch, src, kForever);
        Mix_Volume(ch, volumeOf(src));
        if (allPaused_) Mix_Pause(ch);
        return ch;
    }

    int playStream(AudioSource& src) {
        Mix_Music* music = streams_[src.clip];
        if (!music || Mix_PlayMusic(music, -1) != 0) return -1;  // replaces the music playing
        playingMusic_ = music;
        own(kMusicChannel, src, kForever);
        Mix_VolumeMusic(volumeOf(src));
        if (allPaused_) Mix_PauseMusic();
        return kMusicChannel;
    }

    void own(int ch, AudioSource& src, double ends) {
        owners_[ch] = {&src, src.owner ? ObjectRef(src.owner).id() : 0, ++serial_, src.loop, src.volume, ends};
        src.channel = ch;
    }

    int oldestOneShot() const {
        int oldest = -1;
        for (int i = 0; i < kChannels; ++i)
            if (!owners_[i].loop && (oldest < 0 || owners_[i].started < owners_[oldest].started)) oldest = i;
        return oldest;
    }

    // How long a clip lasts, for a silent channel (-1 when it is missing, logged once).
    double silentClip(const std::string& clip, Engine* engine, const AudioSource* src) {
        auto it = silentClips_.find(clip);
        if (it != silentClips_.end()) return it->second;
        AudioSource named;
        named.clip = clip;
        named.owner = src ? src->owner : nullptr;
        const std::string file = fileOf(named, engine);
        const double seconds = clip.empty() ? -1 : clipSeconds(file);
        if (seconds < 0 && engine) engine->log().error(missingText(named, file));
        silentClips_.emplace(clip, seconds);
        return seconds;
    }

    // Plays on a silent channel, handed out as the mixer hands out its own.
    int playSilent(AudioSource& src, Engine* engine) {
        const double seconds = silentClip(src.clip, engine, &src);
        if (seconds < 0) return -1;
        const double now = engine ? engine->realTime() : now_;
        int ch = kMusicChannel;
        if (!streamed(src, engine)) {
            ch = -1;
            for (int i = 0; i < kChannels && ch < 0; ++i)
                if (!sounding(i, now)) ch = i;
            if (ch < 0) ch = oldestOneShot();
            if (ch < 0) return -1;
        }
        own(ch, src, src.loop ? kForever : now + seconds);
        return ch;
    }

    static void freeDecoded(Decode& d) {
        if (d.chunk) Mix_FreeChunk(d.chunk);
        if (d.music) Mix_FreeMusic(d.music);
    }

    // Frees the clips the new scene does not name, unless they are sounding.
    void releaseUnused() {
        sounding_.clear();
        for (int i = 0; i < kChannels; ++i)
            if (Mix_Playing(i))
                if (Mix_Chunk* c = Mix_GetChunk(i)) sounding_.insert(c);
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            // A missing clip stays known, so it is reported only once.
            if (it->second && !wanted_.count(it->first) && !sounding_.count(it->second)) {
                Mix_FreeChunk(it->second);
                it = chunks_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = streams_.begin(); it != streams_.end();) {
            const bool playing = it->second == playingMusic_ && Mix_PlayingMusic();
            if (it->second && !wanted_.count(it->first) && !playing) {
                if (it->second == playingMusic_) playingMusic_ = nullptr;
                Mix_FreeMusic(it->second);
                it = streams_.erase(it);
            } else {
                ++it;
            }
        }
    }

    static constexpr TaskPool::Id kDoneHere = ~TaskPool::Id(0);  // the decoding ran on this thread, at once

    std::string soundDir_;
    std::string error_;
    bool errorLogged_ = false;
    bool sdlUp_ = false, mixerUp_ = false, allPaused_ = false;
    bool endWithProcess_ = false;  // the device is left open for the process's end
    Owner owners_[kChannels + 1];  // the mixer's channels, then the music stream
    uint64_t serial_ = 0;
    double now_ = 0, pausedAt_ = 0;  // engine seconds: the last frame seen, and when all was paused
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> streams_;
    std::unordered_map<std::string, double> silentClips_;  // no device: each clip's length (-1 missing)
    std::vector<Decode> decoding_;                         // the helper's while it runs, read after it is done
    std::vector<Decode> queued_;                           // to decode once the helper is free again
    std::vector<Waiting> waiting_;
    std::thread::id frameThread_;
    Engine* engine_ = nullptr;  // the engine last seen, to log what the helper found missing
    std::atomic<int> decodes_{0}, decodesHere_{0};
    TaskPool tasks_;  // the decoder's home
    TaskPool::Id decoder_ = 0;
    Mix_Music* playingMusic_ = nullptr;
    Limiter limiter_;
    int outChannels_ = 2;
    int fades_ = 0;                            // voices let fade out on a replay
    std::unordered_set<std::string> wanted_;   // clips the new scene names
    std::unordered_set<Mix_Chunk*> sounding_;  // chunks on a channel now
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudio(AudioOutput output, const std::string& soundDir) {
    return std::make_unique<SdlAudio>(output, soundDir);
}

}  // namespace sv
