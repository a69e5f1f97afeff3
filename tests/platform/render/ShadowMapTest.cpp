#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ShadowMap.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace wf {
namespace {

glm::vec3 LightNdc(const Mat4& light, const Vec3& world) {
    const glm::vec4 clip = light * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(ShadowMap, CoversTheViewedSliceAndCastersTowardsTheSun) {
    const CameraMatrices camera =
        CameraMatrices::From(test::LookAt({5, 8, -20}, {0, 0, 10}), 16.0f / 9.0f);
    const Vec3 sunward = glm::normalize(Vec3{0.4f, 1.0f, 0.3f});
    const Mat4 light =
        ShadowMap::LightMatrix(camera, -sunward, ShadowMap::kReach, ShadowMap::kSize);
    const float reach = ShadowMap::kReach;
    const float halfHeight = std::tan(camera.verticalFov * 0.5f);
    for (float depth : {camera.nearPlane, reach * 0.5f, reach}) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f}) {
                const Vec3 corner = camera.position + camera.forward * depth +
                                    camera.up * (sy * halfHeight * depth) +
                                    camera.right * (sx * halfHeight * depth * camera.aspect);
                const glm::vec3 ndc = LightNdc(light, corner);
                EXPECT_LE(std::abs(ndc.x), 1.0f) << depth;
                EXPECT_LE(std::abs(ndc.y), 1.0f) << depth;
                EXPECT_LE(std::abs(ndc.z), 1.0f) << depth;
                // a wall 20 m towards the sun from a viewed point still lands in the map
                EXPECT_LE(std::abs(LightNdc(light, corner + sunward * 20.0f).z), 1.0f) << depth;
            }
        }
    }
    // nearer the sun means nearer in depth
    const Vec3 target{0, 0, 10};
    EXPECT_LT(LightNdc(light, target + sunward * 5.0f).z, LightNdc(light, target).z);
}

TEST(ShadowMap, SmallCameraMovesShiftTheMapByWholeTexels) {
    const Vec3 sun{-0.4f, -1.0f, -0.3f};
    const CameraMatrices a = CameraMatrices::From(test::LookAt({0, 6, -12}, {0, 0, 0}), 1.5f);
    const CameraMatrices b =
        CameraMatrices::From(test::LookAt({0.013f, 6, -11.991f}, {0.013f, 0, 0.009f}), 1.5f);
    const Mat4 la = ShadowMap::LightMatrix(a, sun, ShadowMap::kReach, ShadowMap::kSize);
    const Mat4 lb = ShadowMap::LightMatrix(b, sun, ShadowMap::kReach, ShadowMap::kSize);
    // the same world point moves across the map by a whole number of texels
    const float texels = ShadowMap::kSize * 0.5f;
    for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{7, 1, 3}}) {
        const glm::vec2 shift = (glm::vec2(LightNdc(lb, p)) - glm::vec2(LightNdc(la, p))) * texels;
        EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
        EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
    }
}

TEST(ShadowMap, StraightDownOrZeroLightStillGivesAFiniteMatrix) {
    const CameraMatrices camera = CameraMatrices::From(CameraView{}, 1.0f);
    for (const Vec3& dir : {Vec3{0, -1, 0}, Vec3{0, 0, 0}}) {
        const Mat4 light = ShadowMap::LightMatrix(camera, dir, ShadowMap::kReach, ShadowMap::kSize);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(light[c][r]));
        }
    }
}

// A world box, as the unit box placed by a mesh's placement.
struct CasterCase {
    const char* what;
    Vec3 centre;
    Vec3 size;
    bool reaches;
};

TEST(ShadowMap, CastersWhollyOutsideTheLightsVolumeAreTheOnlyOnesLeftOut) {
    const CameraMatrices camera =
        CameraMatrices::From(test::LookAt({5, 8, -20}, {0, 0, 10}), 16.0f / 9.0f);
    const Vec3 sunward = glm::normalize(Vec3{0.4f, 1.0f, 0.3f});
    const Mat4 light =
        ShadowMap::LightMatrix(camera, -sunward, ShadowMap::kReach, ShadowMap::kSize);
    const Mat4 toWorld = glm::inverse(light);
    // A point given in the light's clip space, back in the world.
    const auto at = [&](float x, float y, float z) {
        const glm::vec4 w = toWorld * glm::vec4(x, y, z, 1.0f);
        return Vec3(w) / w.w;
    };
    const Vec3 small{1.0f};
    const Vec3 viewed = camera.position + camera.forward * 30.0f;
    const CasterCase cases[] = {
        {"in the viewed slice", viewed, small, true},
        {"at the volume's centre", at(0, 0, 0), small, true},
        {"past the right side", at(1.3f, 0, 0), small, false},
        {"past the left side", at(-1.3f, 0, 0), small, false},
        {"past the top", at(0, 1.3f, 0), small, false},
        {"past the bottom", at(0, -1.3f, 0), small, false},
        {"past the far end, away from the sun", at(0, 0, 1.3f), small, false},
        {"further towards the sun than the margin", at(0, 0, -1.3f), small, false},
        {"towards the sun, within the margin", viewed + sunward * (ShadowMap::kCasterMargin * 0.8f),
         small, true},
        {"straddling the right side", at(1.0f, 0, 0), Vec3{6.0f}, true},
        {"a long wall through the volume from outside both sides", at(0, 0, 0),
         Vec3{1000.0f, 4.0f, 1000.0f}, true},
        {"outside two sides at once", at(1.5f, 1.5f, 0), small, false},
    };
    for (const CasterCase& c : cases) {
        EXPECT_EQ(ShadowMap::ReachesVolume(light * test::Place(c.centre, c.size), MeshBounds{}),
                  c.reaches)
            << c.what;
    }
    // The mesh's own bounds count, not the unit box: a mesh whose part stands 200 m off its
    // origin reaches the volume from an origin outside it.
    const Vec3 outside = at(1.3f, 0, 0);
    const Vec3 back = at(0, 0, 0) - outside;
    MeshBounds reachingBack{back - Vec3{0.5f}, back + Vec3{0.5f}};
    EXPECT_TRUE(ShadowMap::ReachesVolume(light * test::Place(outside, Vec3{1.0f}), reachingBack));
}

TEST(ShadowMap, TheKeptMapSpansItsCastersAndEveryReceiverBehindThem) {
    const Vec3 sun = glm::normalize(Vec3{-0.4f, -1.0f, -0.3f});
    const MeshBounds casters{{-60, 0, -60}, {60, 6, 60}};
    // The ground reaches far past the walls and lies under everything.
    const MeshBounds scene{{-500, -0.5f, -500}, {500, 6, 500}};
    const Mat4 light = ShadowMap::EnclosingMatrix(sun, casters, scene);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 ndc = LightNdc(light, casters.Corner(corner));
        EXPECT_LT(std::abs(ndc.x), 1.0f) << corner;
        EXPECT_LT(std::abs(ndc.y), 1.0f) << corner;
        EXPECT_LT(std::abs(ndc.z), 1.0f) << corner;
    }
    // The ground under a caster's shadow, wherever the sun throws it, is inside in depth.
    for (const Vec3& ground : {Vec3{60, -0.5f, 60}, Vec3{-60, -0.5f, -60}, Vec3{0, -0.5f, 0}})
        EXPECT_LT(std::abs(LightNdc(light, ground).z), 1.0f);
    EXPECT_LT(LightNdc(light, Vec3{0, 5, 0}).z, LightNdc(light, Vec3{0, 0, 0}).z)
        << "nearer the sun means nearer in depth";
}

TEST(ShadowMap, TheKeptMapsTexelsStayPutWhenItsCastersChangeALittle) {
    const Vec3 sun{-0.4f, -1.0f, -0.3f};
    const MeshBounds scene{{-100, -1, -100}, {100, 10, 100}};
    const Mat4 before = ShadowMap::EnclosingMatrix(sun, {{-60, 0, -60}, {60, 6, 60}}, scene);
    // A crate more or less at the edge, or a car driven in, moves the box by less than a step.
    const Mat4 after = ShadowMap::EnclosingMatrix(sun, {{-60.5f, 0, -60}, {60, 6.5f, 61}}, scene);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_FLOAT_EQ(before[c][r], after[c][r]) << c << r;
    }
}

TEST(ShadowMap, TheKeptMapOfAStraightDownOrZeroLightIsFinite) {
    for (const Vec3& dir : {Vec3{0, -1, 0}, Vec3{0, 0, 0}}) {
        const Mat4 light = ShadowMap::EnclosingMatrix(dir, MeshBounds{}, MeshBounds{});
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(light[c][r]));
        }
    }
}

}  // namespace
}  // namespace wf
