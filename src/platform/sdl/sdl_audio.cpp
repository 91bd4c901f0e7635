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
// loaded: when a scene loads, the clips nothing in it refers to are freed and
// the ones it refers to are loaded before its first frame. The music streams
// it names are opened on a helper meanwhile (the title names four tracks, and
// none of them plays before its first frame): the first play, or the next
// scene's load, takes them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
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
constexpr int kMusicChannel = kChannels;  // the music stream
constexpr int kReleaseMs = 30;            // how long a replayed one-shot's old voice fades

class SdlAudio final : public AudioBackend {
public:
    SdlAudio(bool headless, std::string soundDir) : soundDir_(std::move(soundDir)) {
        if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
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
        for (Owner& o : owners_) o = {};
    }

    ~SdlAudio() override {
        takeOpened(nullptr);
        if (mixerUp_) {
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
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
        if (!mixerUp_) {
            if (engine && !error_.empty() && !errorLogged_) {
                engine->log().error(error_);
                errorLogged_ = true;
            }
            return -1;
        }
        release(src);  // from the start, never twice at once: the old voice fades out
        if (streamed(src, engine)) return playStream(src, engine);
        Mix_Chunk* chunk = load(src, engine);
        if (!chunk) return -1;
        int ch = Mix_PlayChannel(-1, chunk, src.loop ? -1 : 0);
        if (ch < 0) {
            // Every channel busy: the oldest one-shot gives way.
            int oldest = -1;
            for (int i = 0; i < kChannels; ++i)
                if (!owners_[i].loop && (oldest < 0 || owners_[i].started < owners_[oldest].started)) oldest = i;
            if (oldest < 0) return -1;
            Mix_HaltChannel(oldest);
            ch = Mix_PlayChannel(oldest, chunk, src.loop ? -1 : 0);
            if (ch < 0) return -1;
        }
        owners_[ch] = {&src, src.owner ? ObjectRef(src.owner).id() : 0, ++serial_, src.loop, src.volume};
        Mix_Volume(ch, volumeOf(src));
        if (allPaused_) Mix_Pause(ch);
        src.channel = ch;
        return ch;
    }

    void pause(AudioSource& src) override { stop(src); }

    // A one-shot played again lets its old voice fade out over a few
    // milliseconds on its channel, instead of cutting it with a click; the
    // channel no longer belongs to the source. Loops and the music stop.
    void release(AudioSource& src) {
        if (owns(src) && src.channel != kMusicChannel && !owners_[src.channel].loop) {
            Mix_FadeOutChannel(src.channel, kReleaseMs);
            owners_[src.channel] = {};
            ++fades_;
            src.channel = -1;
            return;
        }
        stop(src);
    }

    int fadedVoices() const override { return fades_; }

    // SDL_mixer's post-mix hook, on the audio thread: the limiter over the summed floats.
    static void limit(void* self, Uint8* stream, int len) {
        auto* a = static_cast<SdlAudio*>(self);
        const int frames = len / int(sizeof(float)) / a->outChannels_;
        a->limiter_.process(reinterpret_cast<float*>(stream), frames, a->outChannels_);
    }

    void stop(AudioSource& src) override {
        if (owns(src)) {
            if (src.channel == kMusicChannel)
                Mix_HaltMusic();
            else
                Mix_HaltChannel(src.channel);
            owners_[src.channel] = {};
        }
        src.channel = -1;
    }

    bool isPlaying(const AudioSource& src) const override {
        if (!owns(src)) return false;
        // A paused mixer (window in the background) still holds the sound.
        return src.channel == kMusicChannel ? Mix_PlayingMusic() != 0 : Mix_Playing(src.channel) != 0;
    }

    void setVolume(AudioSource& src) override {
        if (!owns(src)) return;
        owners_[src.channel].volume = src.volume;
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
        if (!mixerUp_ || paused == allPaused_) return;
        allPaused_ = paused;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

    void prepareScene(Engine& engine) override {
        if (!mixerUp_) return;
        takeOpened(&engine);
        wanted_.clear();
        for (const auto& o : engine.objects())
            if (const AudioSource* a = o->audioIf(); a && !a->clip.empty() && !o->destroyed()) wanted_.insert(a->clip);
        releaseUnused();
        for (const auto& o : engine.objects())
            if (AudioSource* a = o->audioIf(); a && !a->clip.empty() && !o->destroyed()) {
                if (streamed(*a, &engine))
                    openLater(*a, engine);
                else
                    load(*a, &engine);
            }
        startOpening();
    }

    int loadedClips() const override {
        const_cast<SdlAudio*>(this)->takeOpened(openedFor_);  // the streams being opened count
        int n = 0;
        for (const auto& [name, chunk] : chunks_) n += chunk != nullptr;
        for (const auto& [name, music] : streams_) n += music != nullptr;
        return n;
    }

private:
    struct Owner {
        const AudioSource* src = nullptr;
        uint64_t object = 0;
        uint64_t started = 0;
        bool loop = false;
        float volume = 1;  // the source's own, before the player's gain
    };

    // A channel's mixer volume: the source's own times the player's music or effects volume.
    int mixVolume(float volume, bool loop) const {
        const float gain = loop ? musicGain_ : effectsGain_;
        return int(std::clamp(volume, 0.0f, 1.0f) * std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }
    int volumeOf(const AudioSource& src) const { return mixVolume(src.volume, src.loop); }

    bool owns(const AudioSource& src) const {
        if (!mixerUp_ || src.channel < 0 || src.channel > kMusicChannel) return false;
        const Owner& o = owners_[src.channel];
        return o.src == &src && o.object == (src.owner ? ObjectRef(src.owner).id() : 0);
    }

    std::string fileOf(const AudioSource& src, Engine* engine) const {
        if (engine && !engine->assets().soundDir().empty()) return engine->assets().soundFile(src.clip);
        Assets own;
        own.setSoundDir(soundDir_);
        return own.soundFile(src.clip);
    }

    // Whether the source plays as the music stream: a looping Ogg clip.
    bool streamed(const AudioSource& src, Engine* engine) {
        if (!src.loop || src.clip.empty()) return false;
        if (streams_.count(src.clip)) return true;
        const std::string file = fileOf(src, engine);
        return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
    }

    void missing(const AudioSource& src, Engine* engine, const std::string& file) {
        if (engine)
            engine->log().error("Sound clip not found: " + (src.clip.empty() ? std::string("(none)") : file) + " for " +
                                (src.owner ? src.owner->name() : std::string("?")));
    }

    Mix_Chunk* load(const AudioSource& src, Engine* engine) {
        takeOpened(engine);  // SDL_mixer decodes an Ogg chunk with the streams' decoders
        auto it = chunks_.find(src.clip);
        if (it != chunks_.end()) return it->second;
        const std::string file = fileOf(src, engine);
        Mix_Chunk* chunk = src.clip.empty() ? nullptr : Mix_LoadWAV(file.c_str());
        if (!chunk) missing(src, engine, file);
        chunks_.emplace(src.clip, chunk);  // a missing clip is reported once
        return chunk;
    }

    Mix_Music* stream(const AudioSource& src, Engine* engine) {
        takeOpened(engine);
        auto it = streams_.find(src.clip);
        if (it != streams_.end()) return it->second;
        const std::string file = fileOf(src, engine);
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        if (!music) missing(src, engine, file);
        streams_.emplace(src.clip, music);
        return music;
    }

    // Queues a scene's music stream to be opened on the helper (once).
    void openLater(const AudioSource& src, Engine& engine) {
        if (streams_.count(src.clip)) return;
        for (const Opening& o : opening_)
            if (o.clip == src.clip) return;
        const std::string file = fileOf(src, &engine);
        openedFor_ = &engine;
        opening_.push_back(
            {src.clip, file,
             "Sound clip not found: " + file + " for " + (src.owner ? src.owner->name() : std::string("?")), nullptr});
    }

    // Opens the queued streams on a helper that gives way to the frame loop (here when no thread can be had).
    void startOpening() {
        if (opening_.empty()) return;
        opened_ = true;
        opener_ = tasks_.startOrRun(TaskPool::Priority::GiveWay, [this](const TaskPool::Stop&) {
            for (Opening& o : opening_) o.music = Mix_LoadMUS(o.file.c_str());
        });
    }

    // Waits for the streams being opened and keeps them (a missing one is logged once, when `engine` is known).
    void takeOpened(Engine* engine) {
        if (!opened_) return;  // none started yet (the scene's streams are still being listed)
        opened_ = false;
        tasks_.wait(opener_);
        opener_ = 0;
        for (Opening& o : opening_) {
            if (!o.music && engine) engine->log().error(o.missingText);
            streams_.emplace(o.clip, o.music);
        }
        opening_.clear();
    }

    int playStream(AudioSource& src, Engine* engine) {
        Mix_Music* music = stream(src, engine);
        if (!music || Mix_PlayMusic(music, -1) != 0) return -1;  // replaces the music playing
        playingMusic_ = music;
        owners_[kMusicChannel] = {&src, src.owner ? ObjectRef(src.owner).id() : 0, ++serial_, true, src.volume};
        Mix_VolumeMusic(volumeOf(src));
        if (allPaused_) Mix_PauseMusic();
        src.channel = kMusicChannel;
        return kMusicChannel;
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

    std::string soundDir_;
    std::string error_;
    bool errorLogged_ = false;
    bool sdlUp_ = false, mixerUp_ = false, allPaused_ = false;
    bool endWithProcess_ = false;  // the device is left open for the process's end
    Owner owners_[kChannels + 1];  // the mixer's channels, then the music stream
    uint64_t serial_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> streams_;
    // A music stream opened on the helper: its clip, file, what to log if it cannot be, and the stream.
    struct Opening {
        std::string clip, file, missingText;
        Mix_Music* music = nullptr;
    };
    std::vector<Opening> opening_;  // filled before the helper starts, read after it is joined
    TaskPool tasks_;                // the opener's home
    TaskPool::Id opener_ = 0;
    bool opened_ = false;          // opening_ is being opened, or was
    Engine* openedFor_ = nullptr;  // the engine of the scene whose streams are opened
    Mix_Music* playingMusic_ = nullptr;
    Limiter limiter_;
    int outChannels_ = 2;
    int fades_ = 0;                            // voices let fade out on a replay
    std::unordered_set<std::string> wanted_;   // clips the new scene names
    std::unordered_set<Mix_Chunk*> sounding_;  // chunks on a channel now
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudio(bool headless, const std::string& soundDir) {
    return std::make_unique<SdlAudio>(headless, soundDir);
}

}  // namespace sv
