#pragma once

#include <string>
#include <vector>

namespace wf {

/// Every clip and the mixer's output run at this many frames per second.
inline constexpr int kAudioSampleRate = 44100;

/// A mono sound clip: float samples in -1..1 at kAudioSampleRate.
struct SoundClipData {
    std::string name;
    std::vector<float> samples;
    /// True when the clip was made to repeat without a seam; the mixer still loops only on request.
    bool loops = false;

    bool operator==(const SoundClipData&) const = default;
};

}  // namespace wf
