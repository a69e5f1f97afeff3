#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundClipData.h"

namespace wf {

/// Makes the game's sound clips from code, so the game ships no audio files. The same name
/// gives the same samples on every run and machine.
class ClipSynth {
  public:
    /// No sample of any clip goes past this in absolute value.
    static constexpr float kMaxPeak = 0.9f;

    /// The clip of this name, built on first use and kept until exit, so the pointer stays valid.
    /// An unknown name gives nullptr and one log line (once per name). Safe from any thread.
    static const SoundClipData* Find(const std::string& name);

    /// Builds the clip afresh without caching; nullopt for an unknown name, without logging.
    static std::optional<SoundClipData> Synthesize(const std::string& name);

    /// Every name Find knows, in a fixed order.
    static const std::vector<std::string>& Names();
};

}  // namespace wf
