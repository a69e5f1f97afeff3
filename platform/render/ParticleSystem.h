#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace wf {

/// One billboard to draw. Colour is premultiplied and in display values (not linear), as it
/// is added straight onto the picture: alpha 0 adds light (flames, sparks), alpha above 0
/// covers what is behind (smoke).
struct Particle {
    Vec3 position{};
    /// Metres across.
    float size = 0.0f;
    Color color{0, 0, 0, 0};
    /// Radians about the view axis.
    float rotation = 0.0f;
};

/// Simulates the particles of every effect emitter without any GL. Each particle's path is a
/// pure function of the emitter id, its index and its age, so the same frames always give the
/// same picture; only where a particle was born depends on where the emitter was then.
class ParticleSystem {
  public:
    /// Advances every emitter in effects to its age. Emitters absent from the list are
    /// forgotten; one seen for the first time starts as if it had always stood where it is.
    void Update(const std::vector<EffectDraw>& effects);
    /// This frame's particles, in no particular order.
    const std::vector<Particle>& Particles() const { return particles_; }
    std::size_t EmitterCount() const { return emitters_.size(); }

    /// Bounds what one frame can ask for, whatever the game sends.
    static constexpr std::size_t kMaxParticles = 20000;

  private:
    struct Spawned {
        int layer;
        std::uint32_t index;
        float bornAge;
        Vec3 origin;
        /// The emitter's facing when the particle was born; it keeps flying that way.
        Quat turn;
    };
    struct Emitter {
        EffectKind kind;
        float age;
        Vec3 position;
        std::vector<Spawned> spawned;
    };
    void Advance(Emitter& emitter, const EffectDraw& effect, bool fresh) const;
    void Emit(const Emitter& emitter, std::uint64_t id);

    std::unordered_map<std::uint64_t, Emitter> emitters_;
    std::vector<Particle> particles_;
};

}  // namespace wf
