/*
 * Turns elapsed seconds into whole frames and has the mixer render them, chunk by chunk, into a
 * buffer whose contents are never read.
 */
#include "platform/audio/SilentAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/Log.h"

namespace wf {

namespace {
constexpr int kChunkFrames = 1024;
}  // namespace

void SilentAudioOutput::Update(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Line("SilentAudioOutput: ignoring an update of " + std::to_string(seconds) + " s");
        return;
    }
    owedFrames_ += std::min(seconds, kMaxUpdateSeconds) * kAudioSampleRate;
    auto frames = static_cast<int>(owedFrames_);
    // An update of 0.0001 s owes 4.41 frames: four are mixed now and 0.41 waits, so short updates
    // do not lose time.
    owedFrames_ -= frames;
    scratch_.resize(2 * static_cast<std::size_t>(kChunkFrames));
    while (frames > 0) {
        const int chunk = std::min(frames, kChunkFrames);
        mixer_.Mix(scratch_.data(), chunk);
        frames -= chunk;
    }
}

}  // namespace wf
