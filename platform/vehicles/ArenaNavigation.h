#pragma once

#include <cstdint>
#include <optional>

#include "platform/physics/PhysicsScene.h"
#include "platform/vehicles/NavMesh.h"

namespace wf {

/// The computer drivers' navigation mesh of one scene, built from its static colliders: walkable
/// ones give their top faces, obstacles are carved out. The mesh object lives as long as the
/// scene's physics, so a driver may keep the pointer; a later rebuild updates it in place.
class ArenaNavigation final : public PhysicsCompanion {
  public:
    explicit ArenaNavigation(PhysicsScene& physics);

    /// The mesh of `physics`'s scene: see Mesh.
    static const NavMesh* Of(PhysicsScene& physics);

    /// Built on the first ask and again on the next ask after static colliders joined; nullptr
    /// while the last build failed (logged once a build). Called as the scene opens, so that the
    /// build does not land in the middle of its first step.
    const NavMesh* Mesh();

  private:
    PhysicsScene& physics_;
    NavMesh mesh_;
    /// False for a scene without static scenery (a menu): it has no navigation to build.
    bool hasSurface_ = false;
    /// The statics generation of the last build, none before the first.
    std::optional<std::uint64_t> builtFor_;
};

}  // namespace wf
