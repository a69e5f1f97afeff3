/*
 * Measures one frame of the follow camera against the boxes of the cars in the scene and folds the
 * result into running counts and maxima. Sample builds a lens from the camera's placement, makes
 * one pass over the boxes, and then measures screen cover for the player's car and for the nearest
 * other car.
 */
#include "platform/vehicles/CameraWatch.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/CarBox.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/vehicles/ScreenCover.h"

namespace wf {

void CameraWatch::Sample(const Scene& scene, float aspect) {
    const SceneObject* cameraObject = scene.FindWithTag("FollowCamera");
    const FollowCamera* camera = cameraObject ? cameraObject->Get<FollowCamera>() : nullptr;
    const SceneObject* player = scene.Services().Get<PlayerVehicle>().Current();
    if (!camera || !camera->IsShown() || !player) return;
    ++frames_;
    mostLift_ = std::max(mostLift_, camera->Lift());
    ScreenCover::Lens lens;
    lens.position = cameraObject->placement.Position();
    lens.rotation = cameraObject->placement.Rotation();
    lens.fovDegrees = camera->fieldOfView;
    lens.aspect = aspect;
    const std::vector<CarBox> cars = CarBox::AllIn(scene);
    bool inside = false;
    const CarBox* nearest = nullptr;
    float nearestMetres = std::numeric_limits<float>::max();
    for (const CarBox& box : cars) {
        // Tested before the player's car and see-through cars are skipped, so being inside either
        // still counts.
        inside = inside || box.Contains(lens.position, FollowCamera::kNearPlaneMargin);
        if (&box.Car() == player) {
            mostPlayerCarCover_ = std::max(mostPlayerCarCover_, ScreenCover::Share(lens, box));
            continue;
        }
        if (camera->SeeThrough(box.Car())) continue;
        const float metres = box.DistanceTo(lens.position);
        // The distance is 0 for an eye inside a box, and on a tie the earlier box stays.
        if (metres < nearestMetres) {
            nearestMetres = metres;
            nearest = &box;
        }
    }
    // Counted once a frame, even when the eye is inside several boxes at once.
    if (inside) ++insideCarFrames_;
    // Only the nearest car is measured, so a larger car farther off does not raise this figure.
    if (nearest)
        mostNearestCarCover_ = std::max(mostNearestCarCover_, ScreenCover::Share(lens, *nearest));
}

}  // namespace wf
