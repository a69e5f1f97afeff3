/*
 * Tests ObjectSpawners, which scatters copies of templates over a grid inside the box given by its
 * object's scale. OpenWith registers the templates and then opens the scene; OpenField builds the
 * usual field with Pebble and Stone on top of it, and Copies gathers what was scattered as the
 * field's children. Scattering is started in three ways: by calling Spawn, by setting the spawn
 * flag and running a frame, or by the settings that make it happen while the scene opens. Random
 * numbers come from the engine's shared Random service, so a test that depends on them must seed
 * it before the scatter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cameras/ObjectSpawners.h"
#include "platform/core/Random.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SceneJson.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The child Shade carries the mesh, so finding it under a copy shows that the template's whole
// hierarchy was copied, not just its root.
json Prop(const std::string& name, json components = json::array()) {
    return {{"name", name},
            {"components", components},
            {"children", {{{"name", "Shade"}, {"components", {{{"type", "MeshHolder"}}}}}}}};
}

/// A spawner of `scale` at the origin; `fields` override its settings.
json Spawner(Vec3 scale, const json& fields) {
    json c = {{"type", "ObjectSpawners"}, {"objects", {"@Pebble", "@Stone"}}};
    // Keys in fields replace the defaults above, objects included; settings named in neither keep
    // the component's own defaults.
    c.update(fields);
    return {{"name", "Field"}, {"scale", {scale.x, scale.y, scale.z}}, {"components", {c}}};
}

class ObjectSpawnersTest : public GameFixture {
  protected:
    void OpenWith(const json& templates, const json& objects) {
        // Registered before Open so that the scene can resolve references such as @Pebble. The
        // templates are captured by copy, so the setup does not depend on the caller's temporary
        // staying alive.
        engine_->AddSceneSetup([this, templates](Scene& s) {
            for (const json& t : templates)
                engine_->Loader().LoadTemplateJson(s, t["name"].get<std::string>(), t);
        });
        Open({{"objects", objects}});
    }
    ObjectSpawners& OpenField(Vec3 scale, const json& fields, const json& more = json::array()) {
        json objects = json::array({Spawner(scale, fields)});
        for (const json& o : more) objects.push_back(o);
        OpenWith({Prop("Pebble"), Prop("Stone")}, objects);
        return *At("/Field").Get<ObjectSpawners>();
    }
    /// The scattered copies: the field's shown children.
    std::vector<SceneObject*> Copies() {
        std::vector<SceneObject*> out;
        // A child already marked for destruction may still be listed, so it is skipped along with
        // hidden ones.
        for (SceneObject* c : At("/Field").Children())
            if (c->ActiveInHierarchy() && !c->IsDestroying()) out.push_back(c);
        return out;
    }
};

TEST_F(ObjectSpawnersTest, ABoxOfTenByOneByTenAtTwoMetresVisitsFiveByOneByFivePoints) {
    ObjectSpawners& field = OpenField({10, 1, 10}, {{"density", 0.0}});
    Random& random = Service<Random>();
    // Seeded after opening, so that draws made while the scene loads cannot shift the sequence
    // compared below.
    random.Seed(99);
    log_->Clear();
    field.Spawn();
    EXPECT_EQ(log_->CountWith({"Spawned 0"}), 1);
    EXPECT_TRUE(Copies().empty());
    // Each grid point that gets nothing draws a template and a chance: 25 points, 50 draws.
    Random reference(99);
    // The kinds and order of draws follow the spawner: a whole number picking one of two
    // templates, then a fraction for the chance.
    for (int i = 0; i < 25; ++i) {
        reference.Range(0, 2);
        reference.Range(0.0f, 1.0f);
    }
    // Equal next values mean both generators stand at the same place; a draw too many or too few
    // in Spawn would set them apart.
    EXPECT_EQ(random.Range(0.0f, 1.0f), reference.Range(0.0f, 1.0f));
}

TEST_F(ObjectSpawnersTest, CopiesLandInsideTheBoxScaledWithinRangeAndAreCounted) {
    ObjectSpawners& field = OpenField({20, 2, 20}, {{"density", 1.0},
                                                    {"scaleRange", {0.5, 2.0}},
                                                    {"scaleMulti", 3.0},
                                                    {"heightRange", {1.0, 1.0}},
                                                    {"rotationRange", {0, 90, 0}}});
    log_->Clear();
    field.Spawn();
    const std::vector<SceneObject*> copies = Copies();
    ASSERT_GT(copies.size(), 20u);
    EXPECT_EQ(log_->CountWith({"Spawned " + std::to_string(copies.size())}), 1);
    for (const SceneObject* copy : copies) {
        const Vec3 p = copy->placement.Position();
        EXPECT_TRUE(std::abs(p.x) <= 10.0f && std::abs(p.z) <= 10.0f) << copy->name;
        // Inside the box, then raised by half its height.
        EXPECT_TRUE(p.y >= 0.0f && p.y <= 2.0f) << copy->name << " at height " << p.y;
        // scaleRange times scaleMulti gives 0.5 * 3 = 1.5 up to 2 * 3 = 6. The copies are children
        // of a field scaled 20, 2, 20, yet their world scale must be even on all axes and free of
        // that stretch.
        const Vec3 s = copy->placement.LossyScale();
        EXPECT_TRUE(s.x >= 1.5f - 1e-4f && s.x <= 6.0f + 1e-4f) << s.x;
        EXPECT_NEAR(s.y, s.x, 1e-4f);
        EXPECT_NEAR(s.z, s.x, 1e-4f);
        EXPECT_TRUE(copy->name == "Pebble" || copy->name == "Stone") << copy->name;
        EXPECT_NE(copy->FindChild("Shade"), nullptr) << "a whole copy of the template";
    }
}

/// A fresh engine of its own for each seed, as two runs of the game would have.
class SeededScatter : public ObjectSpawnersTest {
  public:
    // Gives the class a body for gtest's pure virtual TestBody, so it can be created as a plain
    // object outside the test runner.
    void TestBody() override {}
    std::vector<Vec3> Positions(std::uint64_t seed) {
        // The runner does not manage this object, so SetUp and TearDown are called by hand around
        // each scatter.
        SetUp();
        // The seed has to be in place before OpenWith, since the scatter happens while the scene
        // opens.
        Service<Random>().Seed(seed);
        OpenWith({Prop("Pebble"), Prop("Stone")},
                 json::array({Spawner(
                     {30, 1, 30},
                     {{"density", 0.3}, {"spawnInRuntime", true}, {"spawnOnStart", true}})}));
        // Positions are copied out as values because the scene objects do not outlive TearDown.
        std::vector<Vec3> at;
        for (SceneObject* c : At("/Field").Children())
            if (c->ActiveInHierarchy()) at.push_back(c->placement.Position());
        TearDown();
        return at;
    }
};

std::vector<Vec3> ScatterWithSeed(std::uint64_t seed) {
    return SeededScatter().Positions(seed);
}

TEST(ObjectSpawnersSeedTest, TheSameSeedDressesTheSceneTheSameWayAsItOpens) {
    const std::vector<Vec3> first = ScatterWithSeed(5);
    ASSERT_FALSE(first.empty()) << "spawnInRuntime with spawnOnStart scatters as it opens";
    // Compared exactly, without tolerance: the same seed must repeat the same draws in the same
    // order.
    EXPECT_EQ(ScatterWithSeed(5), first);
    EXPECT_NE(ScatterWithSeed(6), first);
}

TEST_F(ObjectSpawnersTest, NothingLandsWithinTheClearRadiusOfTheKeptPlaces) {
    // Places stands for its children P0 and P1, while Lone has no children and stands for itself.
    // P1 is 5 m up to show that height does not count.
    const json places = {
        {"name", "Places"},
        {"children",
         {{{"name", "P0"}, {"position", {0, 0, 0}}}, {{"name", "P1"}, {"position", {8, 5, -6}}}}}};
    const json lone = {{"name", "Lone"}, {"position", {-9, 0, 9}}};
    ObjectSpawners& field = OpenField({30, 0.02f, 30},
                                      {{"density", 1.0},
                                       {"heightRange", {0, 0}},
                                       {"resolutionPerMeter", 1.0},
                                       {"keepClearOf", {"/Places", "/Lone"}},
                                       {"clearRadius", 4.0}},
                                      {places, lone});
    field.Spawn();
    const std::vector<SceneObject*> copies = Copies();
    // Three circles of radius 4 take about 151 of the 900 square metres, so a well filled field
    // still passes 400; the bound keeps the loop below from passing on a nearly empty one.
    ASSERT_GT(copies.size(), 400u);
    for (const SceneObject* copy : copies) {
        const Vec3 p = copy->placement.Position();
        for (const Vec3& kept : {Vec3{0, 0, 0}, Vec3{8, 5, -6}, Vec3{-9, 0, 9}})
            EXPECT_GE(FlatDistance(p, kept), 4.0f) << "a copy at " << p.x << ", " << p.z;
    }
    // About 1.4 m from P1 seen from above, although 5 m below it. The next point is 3 m from Lone
    // seen from above, and the last is 4.5 m from P0, just outside the radius.
    EXPECT_FALSE(field.IsClear({7, 0, -5}));
    EXPECT_FALSE(field.IsClear({-9, 30, 6}));
    EXPECT_TRUE(field.IsClear({0, 0, 4.5f}));
}

TEST_F(ObjectSpawnersTest, TheFlagsAskForOneScatterAndOneRemovalOnTheNextFrame) {
    ObjectSpawners& field = OpenField({10, 1, 10}, {{"density", 1.0}, {"heightRange", {1, 1}}});
    Run(1.0f / 60.0f);
    EXPECT_TRUE(Copies().empty()) << "nothing is scattered unasked";
    // The flag is a request: the next frame carries it out and clears it, so a further frame must
    // add nothing.
    field.spawn = true;
    Run(1.0f / 60.0f);
    EXPECT_FALSE(field.spawn);
    const std::size_t scattered = Copies().size();
    EXPECT_GT(scattered, 0u);
    Run(1.0f / 60.0f);
    EXPECT_EQ(Copies().size(), scattered) << "one scatter for one request";

    // Removal works the same way and takes the children only, never the field.
    field.deleteChildren = true;
    Run(1.0f / 60.0f);
    EXPECT_FALSE(field.deleteChildren);
    EXPECT_TRUE(Copies().empty());
    EXPECT_NE(GetScene().FindByPath("/Field"), nullptr) << "the spawner itself stays";
}

TEST_F(ObjectSpawnersTest, CopiesThatCarryCollidersAreCarvedOutOfTheNavigationAtTheirSize) {
    OpenWith(json::array({Prop("Block", {{{"type", "BoxCollider"}, {"navigation", 0}}})}),
             json::array({Floor(),
                          {{"name", "Field"},
                           {"scale", {24, 0.02, 24}},
                           {"components",
                            {{{"type", "ObjectSpawners"},
                              {"objects", {"@Block"}},
                              {"density", 1.0},
                              {"resolutionPerMeter", 12.0},
                              {"heightRange", {0, 0}},
                              {"scaleRange", {6, 6}},
                              {"rotationRange", {0, 0, 0}},
                              {"spawnInRuntime", true},
                              {"spawnOnStart", true}}}}}}));
    // The copies were made during opening, so the navigation mesh has to take in colliders that
    // the scene document does not list itself.
    const std::vector<SceneObject*> copies = Copies();
    ASSERT_FALSE(copies.empty());
    auto* physics = PhysicsScene::Of(GetScene());
    ASSERT_NE(physics, nullptr);
    const NavMesh* mesh = ArenaNavigation::Of(*physics);
    ASSERT_NE(mesh, nullptr);
    for (const SceneObject* copy : copies) {
        const Vec3 centre = copy->placement.Position();
        // Asked at floor height under the block's centre. On uncarved floor the answer would lie
        // almost at the centre, and a hole cut without the scale of 6 would bring it closer than
        // 2.5 m.
        const std::optional<Vec3> nearest = mesh->NearestPoint({centre.x, 0, centre.z});
        ASSERT_TRUE(nearest.has_value());
        // A 6 m block: the nearest drivable point is out near its side, 3 m from its centre.
        EXPECT_GT(FlatDistance(*nearest, centre), 2.5f);
    }
}

}  // namespace
}  // namespace wf::test
