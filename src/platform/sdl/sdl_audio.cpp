// The SDL audio back end over SDL_mixer: every clip is a chunk loaded once
// from the sound folder and played on one of 32 mixer channels. A channel
// remembers which source started it, so a source whose channel was taken over
// by another sound no longer counts as playing.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/engine.h"

namespace sv {

namespace {

constexpr int kChannels = 32;

class SdlAudio final : public AudioBackend {
public:
    SdlAudio(bool headless, std::string soundDir) : soundDir_(std::move(soundDir)) {
        if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = std::string("SDL audio: ") + SDL_GetError();
            return;
        }
        sdlUp_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error_ = std::string("SDL_mixer: ") + Mix_GetError();
            return;
        }
        mixerUp_ = true;
        Mix_AllocateChannels(kChannels);
        for (Owner& o : owners_) o = {};
    }

    ~SdlAudio() override {
        if (mixerUp_) {
            Mix_HaltChannel(-1);
            for (auto& [name, chunk] : chunks_)
                if (chunk) Mix_FreeChunk(chunk);
            Mix_CloseAudio();
        }
        if (sdlUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int play(AudioSource& src) override {
        Engine* engine = src.owner ? &src.owner->engine() : nullptr;
        if (!mixerUp_) {
            if (engine && !error_.empty() && !errorLogged_) {
                engine->log().error(error_);
                errorLogged_ = true;
            }
            return -1;
        }
        stop(src);  // from the start, never twice at once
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
        owners_[ch] = {&src, src.owner ? ObjectRef(src.owner).id() : 0, ++serial_, src.loop};
        Mix_Volume(ch, volumeOf(src));
        if (allPaused_) Mix_Pause(ch);
        src.channel = ch;
        return ch;
    }

    void pause(AudioSource& src) override { stop(src); }

    void stop(AudioSource& src) override {
        if (owns(src)) {
            Mix_HaltChannel(src.channel);
            owners_[src.channel] = {};
        }
        src.channel = -1;
    }

    bool isPlaying(const AudioSource& src) const override {
        if (!owns(src)) return false;
        // A paused mixer (window in the background) still holds the sound.
        return Mix_Playing(src.channel) != 0;
    }

    void setVolume(AudioSource& src) override {
        if (owns(src)) Mix_Volume(src.channel, volumeOf(src));
    }

    void pauseAll(bool paused) override {
        if (!mixerUp_ || paused == allPaused_) return;
        allPaused_ = paused;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    struct Owner {
        const AudioSource* src = nullptr;
        uint64_t object = 0;
        uint64_t started = 0;
        bool loop = false;
    };

    static int volumeOf(const AudioSource& src) { return int(std::clamp(src.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

    bool owns(const AudioSource& src) const {
        if (!mixerUp_ || src.channel < 0 || src.channel >= kChannels) return false;
        const Owner& o = owners_[src.channel];
        return o.src == &src && o.object == (src.owner ? ObjectRef(src.owner).id() : 0);
    }

    Mix_Chunk* load(const AudioSource& src, Engine* engine) {
        auto it = chunks_.find(src.clip);
        if (it != chunks_.end()) return it->second;
        std::string file = engine ? engine->assets().soundFile(src.clip) : soundDir_ + "/" + src.clip + ".wav";
        if (engine && engine->assets().soundDir().empty()) file = soundDir_ + "/" + src.clip + ".wav";
        Mix_Chunk* chunk = src.clip.empty() ? nullptr : Mix_LoadWAV(file.c_str());
        if (!chunk && engine)
            engine->log().error("Sound clip not found: " + (src.clip.empty() ? std::string("(none)") : file) + " for " +
                                src.owner->name());
        chunks_.emplace(src.clip, chunk);  // a missing clip is reported once
        return chunk;
    }

    std::string soundDir_;
    std::string error_;
    bool errorLogged_ = false;
    bool sdlUp_ = false, mixerUp_ = false, allPaused_ = false;
    Owner owners_[kChannels];
    uint64_t serial_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSdlAudio(bool headless, const std::string& soundDir) {
    return std::make_unique<SdlAudio>(headless, soundDir);
}

}  // namespace sv
