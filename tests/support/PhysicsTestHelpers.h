/*
 * Builds box bodies for physics tests and moves a world forward in fixed ticks. A shape goes into
 * a body description, and the floor is one such description given to the world.
 */
#pragma once

#include "platform/physics/PhysicsWorld.h"
#include "tests/support/LogCapture.h"

namespace wf::test {

inline constexpr float kDt = 1.0f / 60.0f;

inline BoxShape Box(Vec3 halfExtents, std::uint64_t userData = 0, Vec3 localPosition = {}) {
    BoxShape box;
    box.halfExtents = halfExtents;
    box.localPosition = localPosition;
    box.userData = userData;
    return box;
}

inline BodyDesc BoxBody(float mass, Vec3 position, Vec3 halfExtents = Vec3(0.5f),
                        std::uint64_t collider = 0) {
    BodyDesc desc;
    desc.mass = mass;
    desc.position = position;
    desc.boxes.push_back(Box(halfExtents, collider));
    return desc;
}

/// A static slab 400 m wide whose top face is at y = 0.
inline BodyId AddFloor(PhysicsWorld& world, std::uint64_t collider = 0,
                       std::uint32_t mask = 0xFFFFFFFF) {
    // Centre at y = -1 plus half height 1 puts the top face at y = 0.
    BodyDesc floor = BoxBody(0.0f, Vec3(0.0f, -1.0f, 0.0f), Vec3(200.0f, 1.0f, 200.0f), collider);
    floor.mask = mask;
    return world.CreateBody(floor);
}

// Rounds to the nearest whole number of steps: 0.02 s is 1.2 steps, so one runs.
inline void StepFor(PhysicsWorld& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.Step(kDt);
}

}  // namespace wf::test
