/*
 * Animates a health pick-up around its rest pose and hands out its healing. OnCreated records the
 * pose, each frame derives height and size from it and the game time, and the rotation alone
 * builds up from frame to frame. When a car enters the trigger, the running battle manager plays
 * the sound, the car's HealthPlayer is healed and the parent object is hidden.
 */
#include "combat/PowerUpPickup.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "battle/TeamMatchManager.h"
#include "combat/HealthPlayer.h"
#include "combat/ModeManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "state/MatchStats.h"

namespace wf {

namespace {

constexpr int kHeal = 30;
constexpr std::array<std::string_view, 4> kTakers = {"Player", "Rival", "EnemyCars", "MyCars"};

// The tag must match one of the four exactly, including upper and lower case.
bool Takes(const std::string& tag) {
    for (std::string_view taker : kTakers) {
        if (tag == taker) return true;
    }
    return false;
}

// sin(2 pi t / period) in -1..1; periods are seconds.
float Wave(double t, float period) {
    // The division is done in double, so that a long game time keeps its fraction; only the
    // finished sine is narrowed to float.
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * t / static_cast<double>(period)));
}

}  // namespace

// The rest pose has to be taken before the first OnFrame moves the object, since the animations
// and the switch-off setters both rely on it.
void PowerUpPickup::OnCreated() {
    const Placement& p = Owner().placement;
    _startLocalPosition = p.localPosition;
    _startLocalRotation = p.localRotation;
    _startLocalScale = p.localScale;
}

float PowerUpPickup::YOffsetAt(double t) const {
    if (yOffsetCycleDuration == 0.0f) return 0.0f;
    return Wave(t, yOffsetCycleDuration) * yOffsetAmplitude;
}

// The sine is shifted from -1..1 to 0..1 and then blended between the limits. With the defaults
// the factor is 1.0 at 0 s, 1.5 at 1.25 s and 0.5 at 3.75 s. The zero test keeps Wave from
// dividing by zero.
float PowerUpPickup::ScaleFactorAt(double t) const {
    if (scaleCycleDuration == 0.0f) return 1.0f;
    const float s = (Wave(t, scaleCycleDuration) + 1.0f) * 0.5f;
    return scaleMin + (scaleMax - scaleMin) * s;
}

void PowerUpPickup::OnFrame() {
    const GameClock& clock = GetScene().Clock();
    const double t = clock.Time();
    Placement& p = Owner().placement;
    if (_animateYOffset) p.localPosition = _startLocalPosition + Vec3{0.0f, YOffsetAt(t), 0.0f};
    if (_animateScale) p.localScale = _startLocalScale * ScaleFactorAt(t);
    if (_animateRotation) Spin(clock.FrameTime());
}

// The side of the multiplication chooses the axes: the turn on the left rotates about the world's
// axes, on the right about the object's own. Scaling by dt keeps the speed independent of the
// frame rate.
void PowerUpPickup::Spin(float dt) {
    const Quat turn = EulerDegrees(rotationSpeedsInDegreePerSecond * dt);
    Placement& p = Owner().placement;
    if (rotationType == RotationType::WorldAxis) {
        p.SetRotation(turn * p.Rotation());
    } else {
        p.localRotation = p.localRotation * turn;
    }
}

void PowerUpPickup::SetAnimateRotation(bool on) {
    _animateRotation = on;
    if (!on) Owner().placement.localRotation = _startLocalRotation;
}

void PowerUpPickup::SetAnimateScale(bool on) {
    _animateScale = on;
    if (!on) Owner().placement.localScale = _startLocalScale;
}

void PowerUpPickup::SetAnimateYOffset(bool on) {
    _animateYOffset = on;
    if (!on) Owner().placement.localPosition = _startLocalPosition;
}

// Without a running battle manager nothing happens at all, so the pick-up stays. The sound plays
// before the health is looked up, while healing, counting and hiding need a HealthPlayer on the
// object that entered.
void PowerUpPickup::OnTriggerEntered(const TriggerContact& entry) {
    SceneObject* taker = entry.other;
    if (!taker || !Takes(taker->tag)) return;
    TeamMatchManager* manager = ModeManager::Running();
    if (!manager) return;
    manager->PlayMedicAudio();
    auto* health = taker->Get<HealthPlayer>();
    if (!health) return;
    health->AddHealth(kHeal);
    ++GetScene().Services().Get<MatchStats>().pickups;
    // The parent is hidden, not just this child, because the whole power-up is to vanish.
    if (SceneObject* powerUp = Owner().Parent()) {
        powerUp->SetActive(false);
    } else {
        Log::Line(Owner().Path() +
                  ": a pick-up needs the power-up as its parent; nothing is hidden");
    }
}

void PowerUpPickup::Describe(ComponentInfoBuilder<PowerUpPickup>& d) {
    d.Name("PowerUpPickup");
    d.Field("_animateRotation", &PowerUpPickup::_animateRotation);
    d.Field("rotationSpeedsInDegreePerSecond", &PowerUpPickup::rotationSpeedsInDegreePerSecond);
    d.Field("rotationType", &PowerUpPickup::rotationType);
    d.Field("_animateScale", &PowerUpPickup::_animateScale);
    d.Field("scaleMin", &PowerUpPickup::scaleMin);
    d.Field("scaleMax", &PowerUpPickup::scaleMax);
    d.Field("scaleCycleDuration", &PowerUpPickup::scaleCycleDuration);
    d.Field("_animateYOffset", &PowerUpPickup::_animateYOffset);
    d.Field("yOffsetAmplitude", &PowerUpPickup::yOffsetAmplitude);
    d.Field("yOffsetCycleDuration", &PowerUpPickup::yOffsetCycleDuration);
}

}  // namespace wf
