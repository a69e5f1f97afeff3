#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Math.h"

namespace wf {

/// Tells the shadow casters that stand still from frame to frame from those that move, so that
/// the still ones are drawn once into a kept shadow map instead of into every frame's. A caster is
/// known by its mesh and its placement, bit for bit: one that moves, turns or changes mesh counts
/// as gone, and as a new caster where it now stands. Needs no GL.
class StillCasters {
  public:
    /// Frames a caster must stand unchanged before it is kept: two seconds at 60 frames a second,
    /// so that a car halted for a moment is not.
    static constexpr int kSettleFrames = 120;
    /// Frames at least between two keepings that only add casters, so that casters settling one by
    /// one cost one redraw of the kept map, not one each. A keeping that drops a caster is never
    /// put off, since the kept map would go on showing its shadow.
    static constexpr int kJoinFrames = 120;

    /// Starts a frame's casters.
    void Begin();
    /// One caster of the frame (`mesh` tells its mesh from others; `model` is its placement).
    /// True when the kept map holds it, so the frame need not draw it.
    bool Note(std::uint64_t mesh, const Mat4& model);
    /// Ends the frame's casters. True when the kept map must be drawn again, with the casters for
    /// which Kept() now holds: a kept caster did not come this frame, or casters have settled.
    bool End();
    /// Whether the caster (as noted this frame) belongs in the kept map.
    bool Kept(std::uint64_t mesh, const Mat4& model) const;
    /// Forgets every caster, as when the light turns: the next End asks for an empty kept map, and
    /// nothing is kept until casters settle anew.
    void Forget();

  private:
    struct Key {
        Key(std::uint64_t meshId, const Mat4& placement);
        std::uint64_t mesh = 0;
        Mat4 model{1.0f};
        /// Worked out once, as each key is looked up several times a frame.
        std::size_t hash = 0;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash; }
    };

    /// Frames each caster of this frame has stood as it stands now; the last frame's in
    /// `previous_`.
    std::unordered_map<Key, int, KeyHash> ages_;
    std::unordered_map<Key, int, KeyHash> previous_;
    std::unordered_set<Key, KeyHash> kept_;
    int sinceKeeping_ = 0;
    bool forgotten_ = false;
};

}  // namespace wf
