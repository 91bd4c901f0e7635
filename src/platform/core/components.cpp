/*
 * Lets a component act on the rest of the game by going from its owner to the engine, which
 * supplies the asset table, the log and the audio back end.
 */
#include "platform/core/components.h"

#include <chrono>
#include <thread>

#include "platform/core/engine.h"

namespace sv {

// Nothing is heard, so a one-shot counts as finished at once; a looping source lasts until paused
// or stopped.
bool NullAudio::isPlaying(const AudioSource& src) const { return src.playing && src.loop; }

void VideoBackend::waitForInput(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

bool SpriteRenderer::setSprite(const std::string& path) {
    Engine& e = owner->engine();
    int id = e.assets().spriteId(path);
    if (id < 0) {
        e.log().error("Sprite not found: " + path);
        return false;
    }
    sprite = id;
    return true;
}

void AudioSource::play() {
    Engine& e = owner->engine();
    if (e.events().recording) e.events().sounds.push_back(owner->name());
    playing = true;
    startedAt = e.realTime();
    // The channel is whatever the back end returns.
    channel = e.audio().play(*this);
}

void AudioSource::pause() {
    if (!playing) return;
    owner->engine().audio().pause(*this);
    playing = false;
}

void AudioSource::stop() {
    owner->engine().audio().stop(*this);
    playing = false;
}

bool AudioSource::isPlaying() const {
    if (!playing) return false;
    return owner->engine().audio().isPlaying(*this);
}

}  // namespace sv
