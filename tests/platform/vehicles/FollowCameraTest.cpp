/*
 * Opens a small scene built from JSON, runs time forward and checks where the follow camera stands
 * and looks. OpenWith lays out the floor, two markers that serve as vehicles and the camera; a
 * test then registers a marker with PlayerVehicle, calls Run and compares CameraAt with Wanted.
 * Wanted and Aim are worked out from the marker's present placement and the camera's own fields,
 * so they stay right after a test moves the car or tunes the camera.
 */
#include <gtest/gtest.h>

#include "platform/vehicles/CameraShake.h"
#include "platform/vehicles/FollowCamera.h"
#include "tests/support/WindowFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

json Block(const std::string& name, Vec3 at, Vec3 size, const json& extra = json::array()) {
    json components = {{{"type", "BoxCollider"}}};
    // Extras go in after the collider, so a block keeps its BoxCollider whatever else it is given.
    for (const json& c : extra) components.push_back(c);
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"scale", {size.x, size.y, size.z}},
            {"components", components}};
}

json Marker(const std::string& name, Vec3 at, float yawDegrees) {
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"rotation", {0, yawDegrees, 0}}};
}

class FollowCameraTest : public WindowFixture {
  protected:
    void OpenWith(const json& extra = json::array()) {
        // With its centre at y = -0.5 and a height of 1, the floor's top lies at y = 0.
        json objects = {Block("Floor", {0, -0.5f, 0}, {300, 1, 300}),
                        Marker("Car", {0, 0.6f, 0}, 90.0f),
                        Marker("Other", {80, 0.6f, 40}, 0.0f),
                        {{"name", "Camera"},
                         {"tag", "FollowCamera"},
                         {"position", {0, 30, 0}},
                         {"components", {{{"type", "FollowCamera"}}}}}};
        for (const json& o : extra) objects.push_back(o);
        Open({{"objects", objects}});
        camera_ = At("/Camera").Get<FollowCamera>();
    }
    Vec3 CameraAt() { return At("/Camera").placement.Position(); }
    /// Where the camera settles behind an upright car.
    Vec3 Wanted(const std::string& car) {
        const Placement& p = At(car).placement;
        return p.Position() - p.Forward() * camera_->distance + Vec3{0, camera_->height, 0};
    }
    Vec3 Aim(const std::string& car) {
        return At(car).placement.Position() + Vec3{0, camera_->lookHeight, 0};
    }

    // Null until OpenWith has run, so each test calls that first; Wanted and Aim read through this
    // pointer.
    FollowCamera* camera_ = nullptr;
};

// The message prints both points because the distance alone would not tell which axis is off.
void ExpectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what) {
    EXPECT_LT(glm::distance(a, b), tolerance)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

TEST_F(FollowCameraTest, StandsBehindAndAboveThePlayersCarLookingAtIt) {
    OpenWith();
    Service<PlayerVehicle>().Register(At("/Car"), {});
    Run(0.1f);
    ExpectNear(CameraAt(), Wanted("/Car"), 0.01f, "behind a car heading along +x");
    const Vec3 look = At("/Camera").placement.Forward();
    // A dot product of 0.9999 allows about 0.8 degrees between the view and the line to the aim
    // point.
    EXPECT_GT(glm::dot(look, glm::normalize(Aim("/Car") - CameraAt())), 0.9999f)
        << "looking at the car";
    EXPECT_NEAR(At("/Camera").placement.Right().y, 0.0f, 1e-4f) << "the horizon stays level";
}

TEST_F(FollowCameraTest, EasesAfterTheCarAndJumpsToEachNewVehicle) {
    OpenWith();
    // Set here because the worked numbers below hold only for a rate of 5 per second.
    camera_->sharpness = 5.0f;
    Service<PlayerVehicle>().Register(At("/Car"), {});
    Run(0.1f);
    const Vec3 before = CameraAt();
    // The car heads along +x and steps 10 m sideways: the wanted spot moves 10 m along +z.
    At("/Car").placement.SetPosition({0, 0.6f, 10});
    const Vec3 gap = Wanted("/Car") - before;
    ASSERT_NEAR(glm::length(gap), 10.0f, 1e-4f);
    // The gap is 10 m long, so dividing by 10 gives the metres left along it. A sideways error
    // does not show in this number, which is why the whole position is compared further down.
    const auto left = [&] { return glm::dot(Wanted("/Car") - CameraAt(), gap) / 10.0f; };
    // One 1/60 s frame at 5/s closes 1 - e^(-5/60) = 1 - 0.920044 = 0.079956 of the gap,
    // so 10 - 0.79956 = 9.2004 m are left.
    Run(1.0f / 60.0f);
    EXPECT_NEAR(left(), 9.2004f, 0.005f) << "one frame closes a share of the gap";
    // Half a second (30 frames) leaves e^(-5 x 0.5) = e^(-2.5) = 0.082085 of it: 0.8208 m.
    Run(29.0f / 60.0f);
    EXPECT_NEAR(left(), 0.8208f, 0.005f) << "the shares compound to an exponential";
    ExpectNear(CameraAt(), before + gap * (1.0f - 0.082085f), 0.01f, "straight along the gap");
    Run(2.0f);
    ExpectNear(CameraAt(), Wanted("/Car"), 0.01f, "caught up");
    // The other vehicle is some 90 m off, and easing would cover only about 8 percent of that in
    // one frame, so arriving within 1 cm takes a jump.
    Service<PlayerVehicle>().Register(At("/Other"), {});  // the player's car came back elsewhere
    Run(1.0f / 60.0f);
    ExpectNear(CameraAt(), Wanted("/Other"), 0.01f, "at once behind the new vehicle");
}

TEST_F(FollowCameraTest, ComesInBeforeAWallButNotBeforeACar) {
    // The car faces +x; the camera wants to stand 8.5 m behind it, at x = -8.5.
    OpenWith({Block("Wall", {-5, 3, 0}, {1, 6, 20}),
              // Hung in the sight line from the other car's aim point back to its camera spot.
              Block("Crate", {80, 3.1f, 36}, {1, 1, 1},
                    {{{"type", "PhysicalBody"}, {"mass", 50}, {"isKinematic", true}}})});
    camera_->clearDistance = 4.0f;  // near enough to stay level, not to rise over the car
    Service<PlayerVehicle>().Register(At("/Car"), {});
    Run(0.1f);
    const Vec3 at = CameraAt();
    // The two bounds pin the camera between the wall's near face and the margin in front of it,
    // with 1 cm to spare.
    EXPECT_GT(at.x, -4.5f) << "on the car's side of the wall";
    EXPECT_LT(at.x, -4.5f + 0.01f + camera_->wallMargin)
        << "kept the margin from the wall and no more";
    EXPECT_GT(glm::dot(At("/Camera").placement.Forward(), glm::normalize(Aim("/Car") - at)),
              0.9999f);
    // Behind the other car (facing +z) stands a crate with a body: the camera stays put.
    Service<PlayerVehicle>().Register(At("/Other"), {});
    Run(0.1f);
    ExpectNear(CameraAt(), Wanted("/Other"), 0.01f, "cars and crates in the way do not pull it in");
}

TEST_F(FollowCameraTest, ACarOnItsNoseKeepsTheLastHeading) {
    OpenWith();
    Service<PlayerVehicle>().Register(At("/Car"), {});
    Run(0.1f);
    const Vec3 settled = CameraAt();
    // With the nose straight up or down, Forward has almost no level part left to take a heading
    // from.
    At("/Car").placement.localRotation = EulerDegrees({-90, 90, 0});
    ASSERT_GT(std::abs(At("/Car").placement.Forward().y), 0.99f);
    Run(0.5f);
    ExpectNear(CameraAt(), settled, 0.01f, "no level heading to follow");
    // A broken position would already fail above; a NaN in the rotation shows only here.
    EXPECT_TRUE(std::isfinite(At("/Camera").placement.localRotation.w));
}

TEST_F(FollowCameraTest, AHitThrowsTheLensAndItSettlesBackWhereItWas) {
    OpenWith();
    Service<PlayerVehicle>().Register(At("/Car"), {});
    Run(1.0f);
    const Vec3 rest = CameraAt();
    Service<CameraShake>().Shake(1.0f);
    Run(1.0f / 60.0f);
    const float thrown = glm::distance(CameraAt(), rest);
    EXPECT_GT(thrown, 0.3f * camera_->shakeMetres) << "the hit shows";
    EXPECT_LE(thrown, camera_->shakeMetres * 1.5f) << "and stays small";
    EXPECT_GT(std::abs(At("/Camera").placement.Right().y), 1e-3f) << "the lens rolls";
    // One frame of the shake has already gone by, so another kSeconds runs past its end.
    Run(CameraShake::kSeconds);
    ExpectNear(CameraAt(), rest, 1e-3f, "settled");
    EXPECT_NEAR(At("/Camera").placement.Right().y, 0.0f, 1e-4f) << "level again";
}

TEST_F(FollowCameraTest, WithoutAPlayersVehicleItStaysWhereItIs) {
    OpenWith();
    Run(0.5f);
    // No vehicle was registered, so the camera must still be at the position OpenWith gave it.
    ExpectNear(CameraAt(), {0, 30, 0}, 1e-4f, "nothing to follow");
}

}  // namespace
}  // namespace wf::test
