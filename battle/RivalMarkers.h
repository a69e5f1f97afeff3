#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiRect.h"

namespace wf {

class SceneObject;

/// Where a rival's marker sits: on the left or right edge, and how far down the edge's band
/// (0 just out of view beside the camera, 1 straight behind it).
struct EdgeMark {
    bool right = false;
    float down = 0.0f;
};

/// Markers at the screen's sides for the nearest rivals the camera does not see, each with the
/// rival's distance, so a player knows where to turn.
class RivalMarkers : public Component {
  public:
    /// Each with a text widget; the nearest unseen rival takes the first.
    std::vector<Ref<UiRect>> markers;
    float bandTop = 0.3f;        ///< 0..1 of the screen's height where the band of markers starts
    float bandBottom = 0.55f;    ///< ... and ends, above the on-screen controls
    float inset = 70.0f;         ///< reference pixels from the screen's edge to a marker's centre
    float markerHeight = 34.0f;  ///< reference pixels between markers stacked on one side

    /// The marker for a point at `inView` in the camera's frame (x right, y up, z forward), or
    /// none when the camera sees it. `tanHalfFov` is of the vertical field of view; `aspect` is
    /// width over height.
    static std::optional<EdgeMark> Place(const Vec3& inView, float tanHalfFov, float aspect);

    static void Describe(ComponentInfoBuilder<RivalMarkers>& d);

  protected:
    void OnLateFrame() override;

  private:
    struct Unseen {
        EdgeMark mark;
        float metres = 0.0f;
    };
    std::vector<Unseen> FindUnseen() const;
    /// `shift`: reference pixels moved down, clear of the marker above it on its side.
    void Put(UiRect& marker, const Unseen& rival, float shift) const;
    float BandHeight(const EdgeMark& mark) const;
};

}  // namespace wf
