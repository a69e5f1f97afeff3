/*
 * Keeps the start time of an effect and works out its orientation and throw direction. Play stamps
 * the game clock, PlayAt poses the owner first, and Running compares a caller's time with that
 * stamp, so both must come from the same clock.
 */
#include "platform/visual/EffectEmitter.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace wf {

namespace {

// A NaN length fails the comparison, and an infinite one fails isfinite.
bool Usable(const Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f && std::isfinite(length);
}

}  // namespace

void EffectEmitter::Play() {
    startedAt_ = GetScene().Clock().Time();
}

void EffectEmitter::PlayAt(const Vec3& point, const Vec3& normal) {
    Placement& placement = Owner().placement;
    placement.SetPose(point, Usable(normal) ? Facing(normal) : placement.Rotation());
    Play();
}

bool EffectEmitter::Running(double now) const {
    return IsShown() && (burstSeconds <= 0.0f || now - startedAt_ < burstSeconds);
}

Quat EffectEmitter::Turn(const Vec3& from, const Vec3& to) {
    if (!Usable(from) || !Usable(to)) return kIdentityRotation;
    const Vec3 a = glm::normalize(from);
    const Vec3 b = glm::normalize(to);
    const float cosine = glm::dot(a, b);
    if (cosine < -0.99999f) {
        // Opposite directions: half a turn about any axis square to them.
        Vec3 axis = glm::cross(Vec3{1.0f, 0.0f, 0.0f}, a);
        // The first cross product vanishes when the direction lies along x, so y stands in.
        if (!Usable(axis)) axis = glm::cross(Vec3{0.0f, 1.0f, 0.0f}, a);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    const Vec3 axis = glm::cross(a, b);
    // This is the half-angle quaternion scaled, so normalising replaces trigonometry: at 90
    // degrees, w = 1 and a unit axis become 0.707 each. Opposite directions would give zero
    // length, hence the branch above.
    return glm::normalize(Quat{1.0f + cosine, axis.x, axis.y, axis.z});
}

Vec3 EffectEmitter::Throw(int kind, const Quat& rotation) {
    if (kind == kMuzzleFlash || kind == kImpact) return rotation * Vec3{0.0f, 0.0f, 1.0f};
    return {0.0f, 1.0f, 0.0f};
}

// Only continuous effects restart on being shown; a burst waits for Play.
void EffectEmitter::OnShown() {
    if (burstSeconds <= 0.0f) Play();
}

void EffectEmitter::Describe(ComponentInfoBuilder<EffectEmitter>& d) {
    d.Name("EffectEmitter");
    d.Field("kind", &EffectEmitter::kind);
    d.Field("burstSeconds", &EffectEmitter::burstSeconds);
    d.Operation("Play", &EffectEmitter::Play);
}

}  // namespace wf
