#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Easing.h"

namespace wf {

class SceneObject;
class GameClock;

using TweenValue = glm::vec4;

/// How an animation reads and writes the property it drives on its target object.
struct TweenProperty {
    std::function<TweenValue(SceneObject&)> get;
    std::function<void(SceneObject&, const TweenValue&)> set;
};

/// One animation: from the property's value when it starts to `to` over `duration` seconds.
struct TweenSpec {
    Ref<SceneObject> target;
    TweenProperty property;
    TweenValue to{0.0f};
    float duration = 0.0f;
    Ease ease = Ease::OutQuad;
    /// Legs to run; with pingPong each leg after the first runs back the other way.
    int loops = 1;
    bool pingPong = false;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
};

/// The animations of one scene. An animation whose target is destroyed is dropped silently.
class Tweener {
  public:
    /// Starts an animation and returns its id for Kill (0 when it has no target or property,
    /// which Kill ignores).
    int Start(TweenSpec spec);
    /// Cancels an animation: it stops where it is and its completion callback does not run. An
    /// id that is unknown or already finished is ignored.
    void Kill(int id);
    /// Stops every animation of `target`.
    void KillTarget(const SceneObject& target);
    bool IsRunning(int id) const;

    /// Advances each animation on its own clock (scaled or real frame time).
    void Tick(const GameClock& clock);
    std::size_t Count() const;

    // The engine's own properties; interface properties (opacity, anchored position, colour)
    // live with the interface widgets.
    static TweenProperty LocalScale();
    static TweenProperty LocalScaleX();
    static TweenProperty LocalPosition();

    /// Convenience: scale to `to` over `seconds` with the default easing.
    int ScaleTo(SceneObject& target, const Vec3& to, float seconds);
    /// A springy jolt of `target`'s scale: its scale when this is called plus `punch` times
    /// PunchCurve over `seconds`, ending exactly on that starting scale. On game time unless
    /// `ignoreTimeScale`. Returns the id for Kill.
    int PunchScale(SceneObject& target, const Vec3& punch, float seconds,
                   bool ignoreTimeScale = false);

  private:
    struct Tween {
        int id = 0;
        TweenSpec spec;
        TweenValue from{0.0f};
        float elapsed = 0.0f;
        int leg = 0;
        bool dead = false;
    };
    void Compact();
    bool Advance(Tween& t, float dt);
    std::vector<Tween> tweens_;
    int nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace wf
