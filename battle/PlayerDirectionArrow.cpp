/*
 * Turns an arrow each frame to show where the target lies as seen from the player, and puts the
 * arrow back in its neutral pose when hidden.
 */
#include "battle/PlayerDirectionArrow.h"

#include <cmath>

#include "platform/scene/SceneObject.h"

namespace wf {

void PlayerDirectionArrow::OnShown() {
    if (SceneObject* a = arrow.Get()) a->SetActive(true);
}

// Height plays no part. A target straight ahead gives 0 + 180 = 180 degrees, and one directly to
// the right gives 90 + 180 = 270.
float PlayerDirectionArrow::ArrowRoll(const Vec3& local) {
    const float a = std::atan2(local.x, local.z) * 57.29578f;
    return a + 180.0f;
}

void PlayerDirectionArrow::OnFrame() {
    SceneObject* p = player.Get();
    if (!p) {
        Owner().SetActive(false);
        return;
    }
    SceneObject* a = arrow.Get();
    SceneObject* t = target.Get();
    // With the player present but no target, the arrow keeps its last angle.
    if (!a || !t) return;
    const Vec3 local = p->placement.InverseTransformPoint(t->placement.Position());
    a->placement.localRotation = EulerDegrees({0.0f, 180.0f, ArrowRoll(local)});
}

void PlayerDirectionArrow::OnHidden() {
    if (SceneObject* a = arrow.Get()) {
        a->SetActive(false);
        a->placement.localPosition = Vec3{0.0f};
        a->placement.localRotation = kIdentityRotation;
    }
}

void PlayerDirectionArrow::Describe(ComponentInfoBuilder<PlayerDirectionArrow>& d) {
    d.Name("PlayerDirectionArrow");
    d.Field("arrow", &PlayerDirectionArrow::arrow);
    d.Field("player", &PlayerDirectionArrow::player);
    d.Field("target", &PlayerDirectionArrow::target);
}

}  // namespace wf
