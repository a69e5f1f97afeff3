#include <gtest/gtest.h>

#include <vector>

#include "platform/render/StillCasters.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

constexpr int kSettle = StillCasters::kSettleFrames;

struct Caster {
    std::uint64_t mesh = 1;
    Mat4 model{1.0f};
};

/// One frame of `casters`; returns whether the kept map had to be drawn again.
bool Frame(StillCasters& still, const std::vector<Caster>& casters) {
    still.Begin();
    for (const Caster& c : casters) still.Note(c.mesh, c.model);
    return still.End();
}

/// Frames of `casters` until one asks for the kept map; the frame count, or -1 within `limit`.
int FramesUntilKeeping(StillCasters& still, const std::vector<Caster>& casters, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        if (Frame(still, casters)) return frame;
    }
    return -1;
}

const Caster kCrate{1, test::Place({3, 0.5f, 2}, Vec3{1.0f})};
const Caster kWall{2, test::Place({-8, 1, 0}, {0.5f, 2, 12})};

TEST(StillCasters, ACasterIsKeptOnceItHasStoodStillForTheSettlingFrames) {
    StillCasters still;
    EXPECT_EQ(FramesUntilKeeping(still, {kCrate, kWall}, 3 * kSettle), kSettle);
    EXPECT_TRUE(still.Kept(kCrate.mesh, kCrate.model));
    EXPECT_TRUE(still.Kept(kWall.mesh, kWall.model));
    // and then nothing more to draw while the scene stands
    EXPECT_EQ(FramesUntilKeeping(still, {kCrate, kWall}, 3 * kSettle), -1);
}

TEST(StillCasters, ACasterThatMovesEveryFrameIsNeverKept) {
    StillCasters still;
    for (int frame = 0; frame < 3 * kSettle; ++frame) {
        Caster car{7, test::Place({0.01f * static_cast<float>(frame), 0, 0}, Vec3{1.0f})};
        Frame(still, {kWall, car});
        EXPECT_FALSE(still.Kept(car.mesh, car.model));
    }
    EXPECT_TRUE(still.Kept(kWall.mesh, kWall.model));
}

struct Change {
    const char* what;
    /// Where the crate stands now, if anywhere.
    std::vector<Caster> crate;
};

TEST(StillCasters, AKeptCasterThatMovesTurnsOrGoesRedrawsTheKeptMapAtOnce) {
    Caster turned = kCrate;
    turned.model = kCrate.model * glm::mat4_cast(glm::angleAxis(0.01f, Vec3{0, 1, 0}));
    Caster nudged = kCrate;
    nudged.model[3].x += 1e-4f;
    Caster otherMesh = kCrate;
    otherMesh.mesh = 9;
    const Change changes[] = {
        {"gone", {}},
        {"nudged a tenth of a millimetre", {nudged}},
        {"turned", {turned}},
        {"drawn with another mesh", {otherMesh}},
    };
    for (const Change& c : changes) {
        StillCasters still;
        ASSERT_EQ(FramesUntilKeeping(still, {kCrate, kWall}, 2 * kSettle), kSettle) << c.what;
        // Within the joining pause, which only holds back casters that settle.
        std::vector<Caster> after{kWall};
        after.insert(after.end(), c.crate.begin(), c.crate.end());
        EXPECT_TRUE(Frame(still, after)) << c.what << ": its shadow must not stay behind";
        EXPECT_FALSE(still.Kept(kCrate.mesh, kCrate.model)) << c.what;
        EXPECT_TRUE(still.Kept(kWall.mesh, kWall.model)) << c.what << ": the rest stays kept";
        for (const Caster& moved : c.crate)
            EXPECT_FALSE(still.Kept(moved.mesh, moved.model)) << c.what << ": it has to settle";
    }
}

TEST(StillCasters, CastersThatSettleSoonAfterAKeepingJoinTogetherAfterThePause) {
    StillCasters still;
    const Caster later{3, test::Place({5, 0.5f, 5}, Vec3{1.0f})};
    // The wall stands from the start, the crate comes to rest 70 frames in, the other 100 in.
    for (int frame = 1; frame <= kSettle; ++frame) {
        std::vector<Caster> casters{kWall};
        if (frame > 70) casters.push_back(kCrate);
        if (frame > 100) casters.push_back(later);
        ASSERT_EQ(Frame(still, casters), frame == kSettle) << frame;
    }
    ASSERT_FALSE(still.Kept(kCrate.mesh, kCrate.model));
    // Both settle within the pause after that keeping, and join in one redraw when it ends.
    EXPECT_EQ(FramesUntilKeeping(still, {kWall, kCrate, later}, 3 * kSettle),
              StillCasters::kJoinFrames);
    EXPECT_TRUE(still.Kept(kCrate.mesh, kCrate.model));
    EXPECT_TRUE(still.Kept(later.mesh, later.model));
}

TEST(StillCasters, ForgettingEmptiesTheKeptMapAndStartsTheSettlingAgain) {
    StillCasters still;
    ASSERT_EQ(FramesUntilKeeping(still, {kWall}, 2 * kSettle), kSettle);
    still.Forget();
    EXPECT_TRUE(Frame(still, {kWall})) << "the old map must be cleared";
    EXPECT_FALSE(still.Kept(kWall.mesh, kWall.model));
    EXPECT_GE(FramesUntilKeeping(still, {kWall}, 2 * kSettle), kSettle - 1);
    EXPECT_TRUE(still.Kept(kWall.mesh, kWall.model)) << "kept again once settled anew";
}

TEST(StillCasters, TwoCastersAtTheSamePlaceWithTheSameMeshCountAsOne) {
    StillCasters still;
    ASSERT_EQ(FramesUntilKeeping(still, {kCrate, kCrate}, 2 * kSettle), kSettle);
    EXPECT_FALSE(Frame(still, {kCrate})) << "the one left casts the same shadow";
}

}  // namespace
}  // namespace wf
