// The follow camera among real cars and scenery: whatever stands around the player's car, the
// lens stays out of every car, sees the player's car through nothing solid and is never filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/vehicles/CameraWatch.h"
#include "platform/vehicles/CarBox.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/vehicles/ScreenCover.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneJson.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Gives the object a mesh and no collider. The position counts from the parent when the result is
// used as a child.
json Mesh(const std::string& name, Vec3 at, Vec3 size) {
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "MeshHolder"}, {"size", {size.x, size.y, size.z}}}}}};
}

/// A car of the default chassis with a body and a cabin on top, as the shipped cars have.
json BodiedCar(const std::string& name, Vec3 at, Vec3 degrees) {
    json car = CarObject(name, at);
    car["rotation"] = {degrees.x, degrees.y, degrees.z};
    car["children"] = {Mesh("Body", {0, 0.45f, 0}, {2.0f, 1.0f, 4.2f}),
                       Mesh("Cabin", {0, 1.3f, -0.2f}, {1.7f, 0.8f, 2.0f})};
    return car;
}

/// The same chassis under a tall load, its top 4.4 m over the floor: a rival the camera's
/// usual height does not clear.
json Truck(const std::string& name, Vec3 at, Vec3 degrees) {
    json truck = BodiedCar(name, at, degrees);
    // The load's top is 2.4 + 1.4 = 3.8 m above the car's origin, and the scenes place that origin
    // at 0.6 m, which makes the 4.4 m.
    truck["children"].push_back(Mesh("Load", {0, 2.4f, -0.3f}, {2.2f, 2.8f, 3.4f}));
    return truck;
}

// One row of the test table: how the player's car is turned and what stands around it. The name
// also becomes the test's name with spaces and signs dropped, so rows must differ in their letters
// or digits.
struct Scenery {
    std::string name;
    Vec3 playerDegrees;  ///< the player's car stands at the origin
    std::vector<json> extra;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Scenery; without
// it a failing row would be printed as raw bytes.
void PrintTo(const Scenery& scenery, std::ostream* out) {
    *out << scenery.name;
}

// The player's car faces +x at yaw 90 (its rear towards -x) unless the row turns it.
const Scenery kScenes[] = {
    {"a wall just behind", {0, 90, 0}, {Box("Wall", {-3.0f, 3.0f, 0}, {1, 6, 30})}},
    {"a wall at the side the car backs towards",
     {0, 30, 0},
     {Box("Wall", {0, 3.0f, -3.1f}, {40, 6, 1})}},
    {"a pillar behind", {0, 90, 0}, {Box("Pillar", {-4.0f, 4.0f, 0}, {1.5f, 8, 1.5f})}},
    {"a rival between the camera and the car",
     {0, 90, 0},
     {Truck("Rival", {-5.0f, 0.6f, 0}, {0, 90, 0})}},
    {"a rival where the camera would stand",
     {0, 90, 0},
     {Truck("Rival", {-8.0f, 0.6f, 0}, {0, 90, 0})}},
    {"two rivals queued behind a car backed to a wall",
     {0, 90, 0},
     {Box("Wall", {-11.0f, 3.0f, 0}, {1, 6, 30}), BodiedCar("Rival", {-4.7f, 0.6f, 0}, {0, 90, 0}),
      BodiedCar("Second", {-8.4f, 0.6f, 0.5f}, {0, 80, 0})}},
    {"the car on its roof against a wall",
     {0, 90, 180},
     {Box("Wall", {-3.0f, 3.0f, 0}, {1, 6, 30})}},
};

// Opens one row of the table as a scene and steps it frame by frame. The watch gathers figures
// over the whole run, so a bad moment on the way counts even when the camera ends up well placed.
class FollowCameraSceneTest : public EngineFixture, public ::testing::WithParamInterface<Scenery> {
  protected:
    void OpenScene(const Scenery& scenery) {
        json objects = {Floor(),
                        BodiedCar("Player", {0, 0.6f, 0}, scenery.playerDegrees),
                        {{"name", "Camera"},
                         {"tag", "FollowCamera"},
                         {"position", {0, 30, 0}},
                         {"components",
                          {{{"type", "FollowCamera"},
                            {"distance", 8.5},
                            {"height", 3.8},
                            {"lookHeight", 1.3}}}}}};
        for (const json& o : scenery.extra) objects.push_back(o);
        Open({{"objects", objects}});
        // Has to follow Open, because both the registered car and the camera pointer below refer
        // to objects that the scene creates.
        Service<PlayerVehicle>().Register(At("/Player"), {});
        camera_ = At("/Camera").Get<FollowCamera>();
    }
    /// Frames of 1/60 s, each watched as the stats file watches them.
    void Watch(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Run(1.0f / 60.0f);
            // Sampled after each frame has run, so it sees where the camera ended up in that
            // frame, for a 16:9 picture.
            watch_.Sample(GetScene(), 16.0f / 9.0f);
        }
    }

    // Owned by the scene and null until OpenScene has run.
    FollowCamera* camera_ = nullptr;
    CameraWatch watch_;
};

TEST_P(FollowCameraSceneTest, SeesThePlayersCarFromOutsideEveryCar) {
    OpenScene(GetParam());
    // Comes to 240 frames. The checks on the eye below look at the last of them, those on the
    // watch at the whole run.
    Watch(4.0f);
    const Vec3 eye = At("/Camera").placement.Position();
    const std::vector<CarBox> cars = CarBox::AllIn(GetScene());
    // Cars are told from walls and pillars by the "layer" key in their JSON. The row with two
    // queued rivals gives 2, so three boxes are expected with the player's.
    const auto rivals = std::count_if(GetParam().extra.begin(), GetParam().extra.end(),
                                      [](const json& o) { return o.contains("layer"); });
    ASSERT_EQ(cars.size(), static_cast<std::size_t>(rivals) + 1) << "every car found";
    const CarBox player = CarBox::Of(At("/Player"));
    for (const CarBox& box : cars) {
        // The margin keeps more than the eye itself out of the box: a near plane reaching into a
        // car would show its inside. The player's own car is checked too.
        EXPECT_FALSE(box.Contains(eye, FollowCamera::kNearPlaneMargin))
            << "the eye is inside " << box.Car().name;
        // The sight line ends at the centre of the player's car and so always meets that car's own
        // box.
        if (&box.Car() == &At("/Player")) continue;
        // A rival may stand in the sight line, provided the camera draws it see-through.
        if (box.Crosses(eye, player.Centre(), 0.0f)) {
            EXPECT_TRUE(camera_->SeeThrough(box.Car()))
                << box.Car().name << " hides the player's car and is drawn solid; eye " << eye.x
                << "," << eye.y << "," << eye.z << " box " << box.Centre().x << ","
                << box.Centre().y << "," << box.Centre().z << " half " << box.HalfExtents().x << ","
                << box.HalfExtents().y << "," << box.HalfExtents().z << " opacity "
                << camera_->OpacityOf(box.Car()) << " lift " << camera_->Lift();
        }
    }
    EXPECT_EQ(watch_.InsideCarFrames(), 0) << "of " << watch_.Frames() << " frames";
    EXPECT_LE(watch_.MostNearestCarCover(), 0.5f);
    EXPECT_LE(watch_.MostPlayerCarCover(), 0.5f);
    // The upper limits alone would also pass for a camera that looks away from the car, so some of
    // the picture has to show it.
    EXPECT_GT(watch_.MostPlayerCarCover(), 0.01f) << "the player's car is in sight";
    // Matters most in the row where the car lies on its roof: the camera must not roll over with
    // it.
    EXPECT_GT(At("/Camera").placement.Up().y, 0.2f) << "the picture's up is the world's";
    EXPECT_GT(eye.y, 1.0f) << "above the floor";
}

INSTANTIATE_TEST_SUITE_P(Scenes, FollowCameraSceneTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scenery>& row) {
                             // GoogleTest does not accept spaces in parameter names, so "a wall
                             // just behind" becomes "awalljustbehind".
                             std::string name;
                             for (char c : row.param.name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace wf::test
