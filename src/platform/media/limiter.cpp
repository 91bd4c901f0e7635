/*
 * Scales interleaved samples in place, frame by frame, carrying the gain over between calls.
 */
#include "platform/media/limiter.h"

#include <algorithm>
#include <cmath>

namespace sv {

// Unless a peak holds it down, the gain closes about 63% of its gap to 1 in one release time.
Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate)
    : ceiling_(ceiling), release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * float(sampleRate)))) {}

void Limiter::process(float* s, int frames, int channels) {
    for (int f = 0; f < frames; ++f) {
        float* x = s + size_t(f) * size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(x[c]));
        // Recover towards 1, but never above what keeps this frame under the ceiling.
        gain_ += (1.0f - gain_) * release_;
        // At ceiling 0.95 and gain 1, a peak of 1.9 drops the gain to 0.5.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        for (int c = 0; c < channels; ++c) x[c] *= gain_;
    }
}

}  // namespace sv
