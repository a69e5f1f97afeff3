#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cameras/InputControl.h"
#include "cameras/MouseLooks.h"
#include "cameras/SmoothFollowPosition.h"
#include "cameras/SmoothMouseLook.h"
#include "platform/input/CursorState.h"
#include "platform/input/InputAxes.h"
#include "platform/input/VirtualAxes.h"
#include "tests/support/GameFixture.h"

namespace wf::test {

/// A camera rig as the showroom has it (smoothFollowPosition, InputControl and SmoothMouseLook
/// on one object, following a display spot turned by `spotYaw`), run at a chosen frame rate.
class LookCameraFixture : public GameFixture {
  protected:
    static nlohmann::json Rig(const nlohmann::json& look = nlohmann::json::object(),
                              const nlohmann::json& control = nlohmann::json::object(),
                              float spotYaw = 0.0f) {
        nlohmann::json lookComponent = {{"type", "SmoothMouseLook"}};
        if (look.is_object()) lookComponent.update(look);
        nlohmann::json controlComponent = {{"type", "InputControl"}};
        if (control.is_object()) controlComponent.update(control);
        return {{"objects",
                 {{{"name", "Spot"}, {"position", {0, 1, 0}}, {"rotation", {0, spotYaw, 0}}},
                  {{"name", "Rig"},
                   {"position", {0, 1, 0}},
                   {"components",
                    {{{"type", "smoothFollowPosition"},
                      {"target", "/Spot"},
                      {"distance", 0},
                      {"height", 0},
                      {"heightDamping", 1}},
                     controlComponent,
                     lookComponent}}}}}};
    }
    SmoothMouseLook& Look() { return *At("/Rig").Get<SmoothMouseLook>(); }
    InputControl& Control() { return *At("/Rig").Get<InputControl>(); }
    VirtualAxes& Axes() { return Service<VirtualAxes>(); }
    Quat RigRotation() { return At("/Rig").placement.Rotation(); }
    /// The rig's yaw, -180..180: the heading of its forward axis seen from above.
    float Yaw() {
        const Vec3 f = RigRotation() * Vec3{0, 0, 1};
        return glm::degrees(std::atan2(f.x, f.z));
    }
    /// A fresh engine, its clock at 0: measurements at different rates start alike.
    void Restart() {
        engine_.reset();
        engine_ = std::make_unique<Engine>(WF_ASSETS_DIR);
        Prepare(*engine_);
    }
    /// Frames of 1/fps s for `seconds`.
    void RunAt(int framesPerSecond, float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * framesPerSecond));
        for (int i = 0; i < frames; ++i) engine_->Frame(1.0f / static_cast<float>(framesPerSecond));
    }
};

}  // namespace wf::test
