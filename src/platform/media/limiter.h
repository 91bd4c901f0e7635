#pragma once
// The master limiter: the last step of the mix, so however many effects
// sound at once the output never passes full scale and never clips. It reads
// the summed samples (floats, interleaved channels), and where a frame would
// pass the ceiling it turns the gain down at once, exactly enough; the gain
// then recovers smoothly over the release time. One gain for all channels, so
// the stereo image stays put. No allocation: it keeps one number between calls.
namespace sv {

class Limiter {
public:
    explicit Limiter(float ceiling = 0.95f, float releaseSeconds = 0.12f, int sampleRate = 44100);
    // Limits `frames` frames of `channels` interleaved samples in place.
    void process(float* samples, int frames, int channels);
    // The gain applied to the last frame (1: untouched).
    float gain() const { return gain_; }

private:
    float ceiling_;
    float release_;  // per-frame step of the gain back towards 1
    float gain_ = 1;
};

}  // namespace sv
