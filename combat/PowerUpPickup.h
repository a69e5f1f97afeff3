#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

struct TriggerContact;

/// The visible health pick-up, on a trigger child of the power-up object: spins, pulses and bobs,
/// and heals the first tagged car that drives through it by 30, then hides the power-up.
class PowerUpPickup : public Component {
  public:
    enum class RotationType { SelfAxis = 0, WorldAxis = 1 };

    Vec3 rotationSpeedsInDegreePerSecond{0.0f};  ///< degrees per second about x, y, z
    RotationType rotationType = RotationType::SelfAxis;
    float scaleMin = 0.5f;              ///< smallest scale factor
    float scaleMax = 1.5f;              ///< largest scale factor
    float scaleCycleDuration = 5.0f;    ///< seconds; 0 holds the factor at 1
    float yOffsetAmplitude = 1.0f;      ///< metres either way
    float yOffsetCycleDuration = 5.0f;  ///< seconds; 0 holds the offset at 0

    /// The three animations can be switched while the game runs; switching one off puts the
    /// object back to its rest rotation, scale or position.
    bool AnimateRotation() const { return _animateRotation; }
    void SetAnimateRotation(bool on);
    bool AnimateScale() const { return _animateScale; }
    void SetAnimateScale(bool on);
    bool AnimateYOffset() const { return _animateYOffset; }
    void SetAnimateYOffset(bool on);

    static void Describe(ComponentInfoBuilder<PowerUpPickup>& d);

  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnTriggerEntered(const TriggerContact& entry) override;

  private:
    /// The bob (metres) and the pulse factor at game time `t` seconds.
    float YOffsetAt(double t) const;
    float ScaleFactorAt(double t) const;
    void Spin(float dt);

    bool _animateRotation = true;
    bool _animateScale = true;
    bool _animateYOffset = true;
    Vec3 _startLocalPosition{0.0f};
    Quat _startLocalRotation = kIdentityRotation;
    Vec3 _startLocalScale{1.0f};
};

}  // namespace wf
