/*
 * Puts distance markers at the left and right screen edges for rivals outside the camera's view.
 * Each late frame gathers the unseen rivals nearest first, keeps as many as there are markers,
 * then sorts them again by side and height to spread them out. The two sorts serve different ends:
 * the first decides who gets a marker, the second lets the stacking passes look only at
 * neighbours.
 */
#include "battle/RivalMarkers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"

namespace wf {

// Both offsets are divided by the view's half extents, so a point is in view when it lies ahead
// and neither exceeds its depth. With tanHalfFov 1 and aspect 1, (2, 0, 1) gives across 2 against
// depth 1 and is unseen. Its bearing is about 63 degrees and the half width 45, so down is 18 /
// 135, about 0.14, on the right.
std::optional<EdgeMark> RivalMarkers::Place(const Vec3& inView, float tanHalfFov, float aspect) {
    const float across = inView.x / (tanHalfFov * aspect);
    const float up = inView.y / tanHalfFov;
    if (inView.z > 0.0f && std::abs(across) <= inView.z && std::abs(up) <= inView.z)
        return std::nullopt;
    const float halfWidth = std::atan(tanHalfFov * aspect);
    // The sign is dropped because the side is kept apart in `right`. Height plays no part, so a
    // rival hidden only above or below the view can have a bearing inside the half width; the
    // clamp below then puts it at 0.
    const float bearing = std::abs(std::atan2(inView.x, inView.z));
    const float pi = glm::pi<float>();
    const float down = halfWidth < pi ? (bearing - halfWidth) / (pi - halfWidth) : 0.0f;
    return EdgeMark{inView.x > 0.0f, std::clamp(down, 0.0f, 1.0f)};
}

std::vector<RivalMarkers::Unseen> RivalMarkers::FindUnseen() const {
    std::vector<Unseen> unseen;
    const SceneObject* camera = GetScene().FindWithTag("FollowCamera");
    if (!camera) return unseen;
    const auto* follow = camera->Get<FollowCamera>();
    const float tanHalf = std::tan(glm::radians((follow ? follow->fieldOfView : 60.0f) * 0.5f));
    const ScreenSettings* screen = GetScene().Services().Find<ScreenSettings>();
    const Vec2 pixels = screen ? screen->windowPixels : Vec2{1280.0f, 720.0f};
    const float aspect = pixels.y > 0.0f ? pixels.x / pixels.y : 16.0f / 9.0f;
    const PlayerVehicle* player = GetScene().Services().Find<PlayerVehicle>();
    const SceneObject* mine = player ? player->Current() : nullptr;
    const Vec3 eye = camera->placement.Position();
    // Undoes the camera's rotation, so that world offsets from the eye come out in the frame Place
    // expects.
    const Quat toView = glm::inverse(camera->placement.Rotation());
    for (const SceneObject* car : GetScene().FindAllWithTag(tags::kEnemyCars)) {
        if (car == mine || !car->ActiveInHierarchy()) continue;
        const Vec3 at = car->placement.Position();
        if (const auto mark = Place(toView * (at - eye), tanHalf, aspect))
            unseen.push_back({*mark, glm::distance(at, mine ? mine->placement.Position() : eye)});
    }
    // Nearest first: OnLateFrame cuts the list to the number of markers and must lose the
    // farthest.
    std::sort(unseen.begin(), unseen.end(),
              [](const Unseen& a, const Unseen& b) { return a.metres < b.metres; });
    return unseen;
}

// The anchor fixes the marker to its edge at band height; the inset then moves it inwards, so its
// sign flips on the right.
void RivalMarkers::Put(UiRect& marker, const Unseen& rival, float shift) const {
    const float x = rival.mark.right ? 1.0f : 0.0f;
    marker.anchorMin = marker.anchorMax = Vec2{x, BandHeight(rival.mark)};
    marker.anchoredPosition = Vec2{rival.mark.right ? -inset : inset, shift};
    if (auto* text = marker.Owner().Get<TextWidget>()) {
        const std::string metres = std::to_string(std::lround(rival.metres)) + " m";
        text->text = rival.mark.right ? metres + " >" : "< " + metres;
    }
}

float RivalMarkers::BandHeight(const EdgeMark& mark) const {
    return bandTop + (bandBottom - bandTop) * mark.down;
}

void RivalMarkers::OnLateFrame() {
    std::vector<Unseen> unseen = FindUnseen();
    unseen.resize(std::min(unseen.size(), markers.size()));  // the nearest
    const ScreenSettings* screen = GetScene().Services().Find<ScreenSettings>();
    const UiLayout layout(screen ? screen->windowPixels : Vec2{1280.0f, 720.0f});
    const UiRect* band = Owner().Get<UiRect>();
    const float scale = band ? layout.ScaleOf(*band) : layout.Scale();
    // Layout is worked out in reference pixels because inset and markerHeight are given in them.
    const float height = layout.Screen().size.y / scale;  // reference pixels
    // Top to bottom on each side, so that markers of rivals at nearly the same bearing stack
    // instead of covering each other, and a stack never runs past the band's foot.
    std::sort(unseen.begin(), unseen.end(), [](const Unseen& a, const Unseen& b) {
        // Left sorts before right, so each side forms one unbroken run.
        return a.mark.right != b.mark.right ? b.mark.right : a.mark.down < b.mark.down;
    });
    std::vector<float> at(unseen.size());
    // First pass, downwards: a marker too close to the one above is pushed to markerHeight below
    // it. With height 720, markers wanted at 390 and 395 become 390 and 424.
    for (std::size_t i = 0; i < unseen.size(); ++i) {
        at[i] = BandHeight(unseen[i].mark) * height;
        if (i > 0 && unseen[i].mark.right == unseen[i - 1].mark.right)
            at[i] = std::max(at[i], at[i - 1] + markerHeight);
    }
    // Second pass, upwards: the lowest marker on a side is held at the band's foot and those above
    // make room. With the foot at 396, the 390 and 424 become 362 and 396.
    for (std::size_t i = unseen.size(); i-- > 0;) {
        const bool last =
            i + 1 == unseen.size() || unseen[i + 1].mark.right != unseen[i].mark.right;
        at[i] = std::min(at[i], last ? bandBottom * height : at[i + 1] - markerHeight);
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        UiRect* marker = markers[i].Get();
        if (!marker) continue;
        const bool used = i < unseen.size();
        if (marker->Owner().ActiveSelf() != used) marker->Owner().SetActive(used);
        // Put already anchors at band height, so only the difference is passed; it is negative for
        // a marker pushed up, 362 - 390 = -28 in the example.
        if (used) Put(*marker, unseen[i], at[i] - BandHeight(unseen[i].mark) * height);
    }
}

void RivalMarkers::Describe(ComponentInfoBuilder<RivalMarkers>& d) {
    d.Name("RivalMarkers");
    d.Field("markers", &RivalMarkers::markers);
    d.Field("bandTop", &RivalMarkers::bandTop);
    d.Field("bandBottom", &RivalMarkers::bandBottom);
    d.Field("inset", &RivalMarkers::inset);
    d.Field("markerHeight", &RivalMarkers::markerHeight);
}

}  // namespace wf
