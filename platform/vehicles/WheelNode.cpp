#include "platform/vehicles/WheelNode.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/WheelPoser.h"

namespace wf {

void WheelNode::OnCreated() {
    rest_ = Owner().placement.localPosition;
}

void WheelNode::OnLateFrame() {
    const SceneObject* body = Owner().Parent();
    const DrivableCar* car = body ? body->Get<DrivableCar>() : nullptr;
    if (!car || !car->Car()) return;
    // The physics wheel, seen from the car: its height is the spring's travel, the way its
    // axle points is the steering.
    const Pose wheelPose = car->WheelPose(wheel);
    const Quat toCar = glm::inverse(body->placement.Rotation());
    const Vec3 local = toCar * (wheelPose.position - body->placement.Position());
    const Vec3 axle = toCar * (wheelPose.rotation * Vec3{1.0f, 0.0f, 0.0f});
    roll_ =
        WheelPoser::Roll(roll_, car->SpeedMs(), GetScene().Clock().FrameTime(), car->wheelRadius);
    // Whichever way along x the physics points its axle, the lock never nears a quarter turn.
    const float steer = std::abs(axle.x) > 1e-3f ? std::atan(-axle.z / axle.x) : 0.0f;
    const WheelMotion motion{roll_, steer, local.y - rest_.y};
    const Pose pose = WheelPoser::Local(rest_, motion);
    Owner().placement.localPosition = pose.position;
    Owner().placement.localRotation = pose.rotation;
}

std::string WheelNode::CheckWheel() const {
    if (wheel >= 0 && wheel < 4) return "";
    return "wheel " + std::to_string(wheel) +
           " is not 0..3 (front left, front right, rear left, rear right)";
}

void WheelNode::Describe(ComponentInfoBuilder<WheelNode>& d) {
    d.Name("WheelNode");
    d.Field("wheel", &WheelNode::wheel);
    d.Validate(&WheelNode::CheckWheel);
}

}  // namespace wf
