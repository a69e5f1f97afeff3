/*
 * Drives the tweener through whole animations on one scene object, and checks the ranges and
 * repeatability of the seeded random generator. A tween test fills a TweenSpec, moves it into
 * Start, steps time with Run and then reads the object's placement, the completion flag or the
 * count of live tweens. The callbacks capture locals by reference, so those locals must outlive
 * the steps that can fire them.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "platform/tween/Tweener.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

class TweenTest : public EngineFixture {
  protected:
    // The x scale of -1 is the starting point that the expected values below are worked out from.
    SceneObject& Target() {
        Open({{"objects", {{{"name", "Text"}, {"scale", {-1, 1, 0}}}}}});
        return At("/Text");
    }
};

TEST_F(TweenTest, PingPongOnceGoesOutAndBackThenCompletes) {
    SceneObject& o = Target();
    bool done = false;
    TweenSpec spec;
    spec.target = &o;
    spec.property = Tweener::LocalScale();
    spec.to = TweenValue(1.7f, 1.7f, 0.0f, 0.0f);
    spec.duration = 0.35f;
    // A loop is one leg, so two loops with pingPong make one trip out and one back, 0.35 s each
    // and 0.7 s in all.
    spec.loops = 2;
    spec.pingPong = true;
    spec.onComplete = [&] { done = true; };
    GetScene().Tweens().Start(std::move(spec));
    Run(0.35f);
    EXPECT_NEAR(o.placement.localScale.x, 1.7f, 1e-3f);
    // The tween has reached its far end, but the way back is still to come, so completion must not
    // fire yet.
    EXPECT_FALSE(done);
    // The total becomes 0.71 s, just past the end of the second leg.
    Run(0.36f);
    EXPECT_NEAR(o.placement.localScale.x, -1.0f, 1e-3f);
    EXPECT_NEAR(o.placement.localScale.y, 1.0f, 1e-3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(GetScene().Tweens().Count(), 0u);
}

TEST_F(TweenTest, KilledTweenStopsWhereItIsWithoutCallback) {
    SceneObject& o = Target();
    bool done = false;
    TweenSpec spec;
    spec.target = &o;
    spec.property = Tweener::LocalScaleX();
    spec.to = TweenValue(1.0f, 0, 0, 0);
    spec.duration = 1.0f;
    spec.ease = Ease::Linear;
    spec.onComplete = [&] { done = true; };
    const int id = GetScene().Tweens().Start(std::move(spec));
    Run(0.5f);
    GetScene().Tweens().Kill(id);
    // Half of a linear second from -1 to 1 is 0. The value is kept as read so that the later check
    // can demand exact equality, whatever the frame steps added up to.
    const float at = o.placement.localScale.x;
    EXPECT_NEAR(at, 0.0f, 0.05f);
    Run(1.0f);
    EXPECT_EQ(o.placement.localScale.x, at);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, GameTimeTweenWaitsWhilePausedUnlessItIgnoresTheTimeScale) {
    SceneObject& o = Target();
    // A property is a getter, which reads the current value, and a setter, which writes each new
    // one. A single number travels in the x member of TweenValue, even when it animates the y
    // position.
    auto start = [&](bool ignore) {
        TweenSpec spec;
        spec.target = &o;
        spec.duration = 0.5f;
        spec.ignoreTimeScale = ignore;
        // One axis each, so the two animations do not fight over the same value.
        spec.property =
            ignore ? TweenProperty{
                         [](SceneObject& s) { return TweenValue(s.placement.localPosition.y); },
                         [](SceneObject& s, const TweenValue& v) {
                             s.placement.localPosition.y = v.x;
                         }}
                   : TweenProperty{
                         [](SceneObject& s) { return TweenValue(s.placement.localPosition.x); },
                         [](SceneObject& s, const TweenValue& v) {
                             s.placement.localPosition.x = v.x;
                         }};
        spec.to = TweenValue(5.0f);
        GetScene().Tweens().Start(std::move(spec));
    };
    start(false);
    start(true);
    // Both tweens have started but no frame has run, so the paused one must not have moved at all.
    engine_->Clock().SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_EQ(o.placement.localPosition.x, 0.0f);
    EXPECT_NEAR(o.placement.localPosition.y, 5.0f, 1e-4f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDropped) {
    SceneObject& o = Target();
    bool done = false;
    TweenSpec spec;
    spec.target = &o;
    spec.property = Tweener::LocalScale();
    spec.duration = 1.0f;
    spec.onComplete = [&] { done = true; };
    GetScene().Tweens().Start(std::move(spec));
    // The object goes before the first step, so the tween never gets to run on a live target.
    // Running 2 s, twice the duration, would fire the callback if the tween had been kept.
    GetScene().Destroy(o);
    Run(2.0f);
    EXPECT_EQ(GetScene().Tweens().Count(), 0u);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, ElasticTweenOvershootsItsTargetAndEndsExactlyOnIt) {
    SceneObject& o = Target();
    TweenSpec spec;
    spec.target = &o;
    spec.property = Tweener::LocalScaleX();
    spec.to = TweenValue(3.0f, 0, 0, 0);
    spec.duration = 1.0f;
    spec.ease = Ease::OutElastic;
    GetScene().Tweens().Start(std::move(spec));
    Run(0.1f);
    // From -1 to 3: a quarter of the way past the target at a tenth of the time.
    EXPECT_NEAR(o.placement.localScale.x, -1.0f + 4.0f * 1.25f, 1e-3f);
    Run(1.0f);
    EXPECT_EQ(o.placement.localScale.x, 3.0f);
}

TEST_F(TweenTest, CancellingAnUnknownOrFinishedIdLeavesTheOthersRunning) {
    SceneObject& o = Target();
    int completed = 0;
    // Both tweens drive the same scale to the same end value, so the final check holds whichever
    // writes last.
    auto start = [&](float seconds) {
        TweenSpec spec;
        spec.target = &o;
        spec.property = Tweener::LocalScaleX();
        spec.to = TweenValue(1.0f, 0, 0, 0);
        spec.duration = seconds;
        spec.onComplete = [&completed] { ++completed; };
        return GetScene().Tweens().Start(std::move(spec));
    };
    const int quick = start(0.2f);
    const int slow = start(1.0f);
    Run(0.3f);
    ASSERT_EQ(completed, 1);
    Tweener& tweens = GetScene().Tweens();
    tweens.Kill(quick);
    // Neither this id nor 0 belongs to a running tween, and the quick one has already finished, so
    // all three calls must leave the slow tween alone.
    tweens.Kill(slow + 100);
    tweens.Kill(0);
    EXPECT_TRUE(tweens.IsRunning(slow));
    Run(0.8f);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(o.placement.localScale.x, 1.0f);
}

TEST_F(TweenTest, ACompletionThatCancelsAnotherTweenStopsItInTheSameFrame) {
    SceneObject& o = Target();
    bool slowDone = false;
    TweenSpec slow;
    slow.target = &o;
    slow.property = Tweener::LocalScaleX();
    slow.to = TweenValue(1.0f, 0, 0, 0);
    slow.duration = 1.0f;
    slow.ease = Ease::Linear;
    slow.onComplete = [&slowDone] { slowDone = true; };
    Tweener& tweens = GetScene().Tweens();
    const int slowId = tweens.Start(std::move(slow));
    TweenSpec quick;
    quick.target = &o;
    quick.property = Tweener::LocalPosition();
    quick.to = TweenValue(1.0f);
    quick.duration = 0.25f;
    // The cancel happens inside the tweener's own update, while it is working through its tweens,
    // so Kill must cope with being called from a callback.
    quick.onComplete = [&tweens, slowId] { tweens.Kill(slowId); };
    tweens.Start(std::move(quick));
    Run(0.5f);
    const float at = o.placement.localScale.x;
    // The slow tween covers 2 units a second, so at 0.25 s it stands at -0.5; the tolerance leaves
    // room for the size of a frame step.
    EXPECT_NEAR(at, -1.0f + 2.0f * 0.25f, 0.05f) << "stopped about where the quick one ended";
    Run(1.0f);
    EXPECT_EQ(o.placement.localScale.x, at);
    EXPECT_FALSE(slowDone);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    // With the bounds checked on every draw, five distinct values mean that 0, 1, 2, 3 and 4 all
    // came up.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(3, 3), 3) << "an empty range gives its lower bound";
    EXPECT_EQ(r.Range(-2, -1), -2);
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    Random r(3);
    // Each tracker starts at the opposite end, so the draws pull it towards the bound it measures.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        // Unlike the integer range, the float range may return its upper bound.
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 20 of 20000 even draws fall within 0.001 of each end, so a generator that covers the
    // range passes easily.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(99);
    Random b(99);
    // Draws alternate between the two objects, so state shared between them would split one
    // sequence and break the match.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
}  // namespace wf::test
