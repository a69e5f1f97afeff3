#pragma once

namespace wf {

class AudioMixer;

/// Where the game's sound goes: a sound device, or nowhere when there is none. Either way the
/// mixer takes voices, so game code that plays sounds never checks which one it has.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    /// The mixer this output plays; it lives as long as the output.
    virtual AudioMixer& Mixer() = 0;

    /// True when a device pulls the mixer's sound (SDL's dummy driver counts).
    virtual bool HasDevice() const = 0;

    /// Called by the engine's sound phase once a frame with the frame's real (unscaled) length
    /// in seconds. Voices play on real time, as a device plays them by its own clock, so a
    /// paused or slowed game does not hold a sound (the pause dialog fades sound by volume
    /// instead). A device ignores this; without one, voices move on here, so one-shots still
    /// end when they would have ended on a device.
    virtual void Update(float /*seconds*/) {}
};

}  // namespace wf
