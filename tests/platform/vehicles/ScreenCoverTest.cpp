#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/vehicles/CarBox.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/ScreenCover.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneJson.h"

namespace wf::test {
namespace {

using nlohmann::json;

/// A car whose box is its one body mesh, 2 m wide, 1 m tall and 4 m long, raised so that its
/// wheels stay inside it.
json BoxCar(Vec3 at) {
    json car = CarObject("Car", at);
    car["components"][1]["chassisSize"] = {2.0, 1.0, 4.0};
    car["components"][1]["centreOfMassDrop"] = 0.0;
    car["components"][1]["wheelRadius"] = 0.1;
    car["children"] = {
        {{"name", "Body"}, {"components", {{{"type", "MeshHolder"}, {"size", {2.0, 1.0, 4.0}}}}}}};
    return car;
}

struct CoverCase {
    std::string name;
    Vec3 eye;        ///< the car's centre stands at the origin, its length along z
    float expected;  ///< share of a 16:9 screen with a 60 degree vertical view
    float tolerance;
};

void PrintTo(const CoverCase& c, std::ostream* out) {
    *out << c.name;
}

// Looking along -z at the car's 2 x 1 m rear face from d metres past its rear: the screen spans
// 2 d tan 30 = 1.1547 d high and 16/9 of that wide, 2.3697 d^2 in all, so the face covers
// 2 / (2.3697 d^2) of it, give or take a row and a column of the sampling grid.
const CoverCase kCovers[] = {
    {"rear face from 4 m", {0, 0, 6}, 2.0f / (2.3697f * 16.0f), 0.015f},
    {"rear face from 2 m", {0, 0, 4}, 2.0f / (2.3697f * 4.0f), 0.03f},
    {"far away", {0, 0, 202}, 0.0f, 0.001f},
    {"inside the body", {0, 0, 1}, 1.0f, 0.0f},
};

class ScreenCoverTest : public EngineFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ScreenCoverTest, ShareIsTheBoxsProjectedArea) {
    Open({{"objects", {BoxCar({0, 0, 0})}}});
    const CarBox box = CarBox::Of(At("/Car"));
    ASSERT_LT(glm::distance(box.HalfExtents(), Vec3{1.0f, 0.5f, 2.0f}), 1e-3f);
    ScreenCover::Lens lens;
    lens.position = GetParam().eye;
    lens.rotation = glm::angleAxis(glm::radians(180.0f), Vec3{0, 1, 0});  // looking along -z
    EXPECT_NEAR(ScreenCover::Share(lens, box), GetParam().expected, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenCoverTest, ::testing::ValuesIn(kCovers));

TEST_F(EngineFixture, ACarsBoxHoldsItsMeshesAndTurnsWithIt) {
    json car = CarObject("Car", {5, 1, 0});
    car["rotation"] = {0, 90, 0};
    car["children"] = {{{"name", "Stack"},
                        {"position", {0, 2.0, -1.5}},
                        {"components", {{{"type", "MeshHolder"}, {"size", {0.3, 1.4, 0.3}}}}}}};
    Open({{"objects", {car}}});
    const CarBox box = CarBox::Of(At("/Car"));
    // The stack's top stands 2.7 m over the car's origin, 1.5 m behind it: along -x once turned.
    EXPECT_TRUE(box.Contains({5.0f - 1.5f, 1.0f + 2.65f, 0.0f}, 0.0f)) << "the stack's top";
    EXPECT_FALSE(box.Contains({5.0f, 1.0f + 2.8f, 0.0f}, 0.0f)) << "above everything";
    EXPECT_TRUE(box.Contains({5.0f, 1.0f + 2.8f, 0.0f}, FollowCamera::kNearPlaneMargin));
    EXPECT_TRUE(box.Contains({5.0f + 2.0f, 1.0f, 0.0f}, 0.0f)) << "its nose, along +x";
    EXPECT_FALSE(box.Contains({5.0f, 1.0f, 2.0f}, 0.0f)) << "beside it, along +z";
    EXPECT_TRUE(box.Crosses({-10, 2, 0}, {20, 2, 0}, 0.0f));
    EXPECT_FALSE(box.Crosses({-10, 2, 0}, {-3, 2, 0}, 0.0f)) << "stops short";
    EXPECT_NEAR(box.DistanceTo({5.0f, 1.0f, 5.0f}), 5.0f - box.HalfExtents().x, 1e-3f);
}

}  // namespace
}  // namespace wf::test
