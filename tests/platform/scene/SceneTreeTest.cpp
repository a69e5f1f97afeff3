/*
 * These tests cover the scene tree: world poses under nested parents, cloning of templates, lookup
 * by tag, and loads that must fail without harm. Most of them open a small JSON scene through the
 * fixture and read the result back by path. The Recorder journal shows which hooks ran, so an
 * empty journal is the proof that templates and failed loads brought nothing to life. The
 * malformed documents run through one parameterized test that checks the error text.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scenes/SceneLoader.h"
#include "tests/platform/scene/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Compares each axis on its own with an absolute tolerance of 1e-4, which suits the small
// coordinates used here.
bool Near(const Vec3& a, const Vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class SceneTreeTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentRegistry::Register<Recorder>();
        // The journal is static and would otherwise still hold lines from an earlier test.
        Recorder::Journal().clear();
    }
};

TEST_F(SceneTreeTest, ReparentingKeepsTheWorldPose) {
    Open({{"objects",
           {{{"name", "A"},
             {"position", {10, 0, 0}},
             {"rotation", {0, 90, 0}},
             {"scale", {2, 2, 2}}},
            {{"name", "B"}, {"position", {3, 4, 5}}, {"rotation", {0, 30, 0}}}}}});
    SceneObject& b = At("/B");
    const Vec3 before = b.placement.Position();
    const Quat rotBefore = b.placement.Rotation();
    // Keeping the world pose means new local values: B is (-7, 4, 5) away from A, which after
    // undoing A's 90 degree turn and its scale of 2 becomes a local position of (-2.5, 2, -3.5).
    b.SetParent(&At("/A"), true);
    EXPECT_TRUE(Near(b.placement.Position(), before));
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1 and
    // its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(b.placement.Rotation(), rotBefore)), 1.0f, 1e-4f);
    // A's scale of 2 must be cancelled by a local scale of 0.5 for the world scale to stay 1.
    EXPECT_TRUE(Near(b.placement.LossyScale(), Vec3{1.0f}));
    EXPECT_EQ(GetScene().FindByPath("/A/B"), &b);
    b.SetParent(nullptr, true);
    EXPECT_TRUE(Near(b.placement.Position(), before));
}

TEST_F(SceneTreeTest, WorldValuesComposeDownTheChainAndAgreeWithTheWholeFrame) {
    Open({{"objects",
           {{{"name", "A"},
             {"position", {10, 0, 0}},
             {"rotation", {0, 90, 0}},
             {"scale", {2, 2, 2}},
             {"children",
              {{{"name", "B"},
                {"position", {1, 0, 0}},
                {"rotation", {0, 90, 0}},
                {"scale", {1, 3, 1}},
                {"children", {{{"name", "C"}, {"position", {0, 0, 1}}}}}}}}}}}});
    const Placement& c = At("/A/B/C").placement;
    // B stands 2 m along A's turned x (world -z); C 2 m along B's twice-turned z (world -z again).
    EXPECT_TRUE(Near(At("/A/B").placement.Position(), Vec3{10, 0, -2}));
    EXPECT_TRUE(Near(c.Position(), Vec3{10, 0, -4}));
    // Scales multiply per axis down the chain: 2 from A times (1, 3, 1) from B gives (2, 6, 2),
    // and C adds none of its own.
    EXPECT_TRUE(Near(c.LossyScale(), Vec3{2, 6, 2}));
    // Two turns of 90 degrees about y make 180, which takes forward from +z to -z.
    EXPECT_TRUE(Near(c.Forward(), Vec3{0, 0, -1}));
    // The whole frame is the same arithmetic as the separate values, to the last bit.
    const Placement::Frame world = c.World();
    EXPECT_EQ(world.position, c.Position());
    EXPECT_EQ(world.rotation, c.Rotation());
    EXPECT_EQ(world.scale, c.LossyScale());
    EXPECT_TRUE(Near(c.InverseTransformPoint(c.TransformPoint(Vec3{1, 2, 3})), Vec3{1, 2, 3}));

    SceneObject& moved = At("/A/B/C");
    const Quat turn = glm::angleAxis(glm::radians(30.0f), Vec3{0, 1, 0});
    // SetPose takes world values although C sits under two turned and scaled parents. The frame it
    // returns must equal what is read back afterwards exactly, while the requested pose is met
    // within a tolerance.
    const Placement::Frame landed = moved.placement.SetPose(Vec3{4, 5, 6}, turn);
    EXPECT_EQ(landed.position, moved.placement.Position());
    EXPECT_EQ(landed.rotation, moved.placement.Rotation());
    EXPECT_TRUE(Near(moved.placement.Position(), Vec3{4, 5, 6}));
    EXPECT_NEAR(std::abs(glm::dot(moved.placement.Rotation(), turn)), 1.0f, 1e-5f);
}

TEST_F(SceneTreeTest, CloneCopiesComponentsAndChildrenAndReaimsInnerReferences) {
    Open({{"objects", {{{"name", "Outside"}}}}});
    // The partner "Fire" has no leading slash and resolves to the template's own child, not to an
    // object of the open scene.
    const json templ = {
        {"name", "Car"},
        {"tag", "Player"},
        {"components", {{{"type", "Recorder"}, {"label", "car"}, {"partner", "Fire"}}}},
        {"children",
         {{{"name", "Fire"},
           {"active", false},
           {"components", {{{"type", "Recorder"}, {"label", "fire"}}}}}}}};
    SceneObject& prototype = engine_->Loader().LoadTemplateJson(GetScene(), "Car", templ);
    // Template files cannot name scene objects; code can aim a template at one.
    prototype.FindChild("Fire")->Get<Recorder>()->partner = &At("/Outside");
    EXPECT_TRUE(Recorder::Journal().empty()) << "templates are never live";

    SceneObject& a = GetScene().Clone(prototype, {1, 2, 3}, EulerDegrees({0, 90, 0}));
    SceneObject& b = GetScene().Clone(prototype, {-5, 0, 0}, kIdentityRotation, &At("/Outside"));
    // No frame has run since the clones were made, so both hooks must have been called by Clone
    // itself, created before shown.
    EXPECT_EQ(Recorder::Journal(),
              (std::vector<std::string>{"car:created", "car:shown", "car:created", "car:shown"}))
        << "the inactive child is not created";
    EXPECT_TRUE(Near(a.placement.Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(b.placement.Position(), {-5, 0, 0}));
    EXPECT_EQ(a.tag, "Player");
    SceneObject* fireA = a.FindChild("Fire");
    ASSERT_NE(fireA, nullptr);
    EXPECT_FALSE(fireA->ActiveSelf());
    EXPECT_EQ(a.Get<Recorder>()->partner.Get(), fireA)
        << "a reference inside the tree points into the copy";
    EXPECT_EQ(b.Get<Recorder>()->partner.Get(), b.FindChild("Fire"));
    EXPECT_EQ(fireA->Get<Recorder>()->partner.Get(), &At("/Outside")) << "outside references stay";
    // Re-aiming the copies must not touch the prototype, or the next clone would start from wrong
    // references.
    EXPECT_EQ(prototype.Get<Recorder>()->partner.Get(), prototype.FindChild("Fire"));
}

TEST_F(SceneTreeTest, TagLookupSeesOnlyActiveObjects) {
    Open(
        {{"objects",
          {{{"name", "Hidden"}, {"tag", "T"}, {"active", false}},
           {{"name", "Parent"}, {"active", false}, {"children", {{{"name", "Kid"}, {"tag", "T"}}}}},
           {{"name", "Shown"}, {"tag", "T"}}}}});
    // Three objects carry the tag, but Hidden is inactive itself and Kid is inactive through its
    // parent, which leaves Shown.
    EXPECT_EQ(GetScene().FindWithTag("T"), &At("/Shown"));
    EXPECT_EQ(GetScene().FindAllWithTag("T").size(), 1u);
    At("/Parent").SetActive(true);
    // Activating Parent brings in Kid, so the count goes from 1 to 2, while Hidden still stays
    // out.
    EXPECT_EQ(GetScene().FindAllWithTag("T").size(), 2u);
    EXPECT_EQ(GetScene().FindByName("Hidden"), nullptr);
}

struct MalformedCase {
    const char* what;
    json document;
    // Each of these pieces must occur somewhere in the error message; the wording between them is
    // free to change.
    std::vector<std::string> mustMention;
};

class MalformedSceneTest : public SceneTreeTest,
                           public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedSceneTest, StopsTheLoadNamingObjectAndField) {
    const MalformedCase& c = GetParam();
    // The loader is called directly on a scene of the test's own, so the exception reaches the
    // test. OpenDocument instead reports failure through its return value and an error string.
    Scene scene("Bad", engine_->Clock());
    try {
        engine_->Loader().BuildJson(scene, c.document, "bad.json");
        // FAIL returns from the test at once, so the journal check below is skipped when a bad
        // document loads.
        FAIL() << c.what << ": loaded without complaint";
    } catch (const SceneLoadError& e) {
        const std::string message = e.what();
        for (const auto& needle : c.mustMention) {
            EXPECT_NE(message.find(needle), std::string::npos)
                << c.what << ": \"" << message << "\" lacks " << needle;
        }
    }
    EXPECT_TRUE(Recorder::Journal().empty()) << "nothing of a failed load is shown";
}

const json kGood = {{"name", "Car"}, {"components", {{{"type", "Recorder"}, {"label", "x"}}}}};

// A new case needs a document and the pieces its message must contain. The nested case expects
// "/A/B", so the message has to give the full path of the object and not just its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSceneTest,
    ::testing::Values(
        MalformedCase{"unknown type",
                      {{"objects", {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}}}},
                      {"bad.json", "/A", "unknown component type \"Nope\""}},
        MalformedCase{
            "unknown field",
            {{"objects",
              {{{"name", "A"},
                {"children",
                 {{{"name", "B"}, {"components", {{{"type", "Recorder"}, {"lable", "x"}}}}}}}}}}},
            {"bad.json", "/A/B", "Recorder.lable"}},
        MalformedCase{"wrong value type",
                      {{"objects",
                        {{{"name", "A"}, {"components", {{{"type", "Recorder"}, {"label", 5}}}}}}}},
                      {"/A", "Recorder.label", "expected a text"}},
        MalformedCase{"dangling path",
                      {{"objects",
                        {{{"name", "A"},
                          {"components", {{{"type", "Recorder"}, {"partner", "/Nowhere"}}}}}}}},
                      {"/A", "Recorder.partner", "/Nowhere"}},
        MalformedCase{
            "missing template",
            {{"objects",
              {{{"name", "A"},
                {"components", {{{"type", "Recorder"}, {"partner", "@NoSuchTemplate"}}}}}}}},
            {"/A", "Recorder.partner", "NoSuchTemplate"}},
        MalformedCase{"object without name", {{"objects", {{{"tag", "x"}}}}}, {"bad.json", "name"}},
        MalformedCase{
            "bad layer", {{"objects", {{{"name", "A"}, {"layer", 40}}}}}, {"/A", "layer"}},
        MalformedCase{"no objects list", json::object(), {"bad.json", "objects"}}));

TEST_F(SceneTreeTest, FailedSceneLoadKeepsTheCurrentScene) {
    Open({{"objects",
           {{{"name", "Keep"}, {"components", {{{"type", "Recorder"}, {"label", "keep"}}}}}}}});
    // Drops the lines written while Keep was opened, so that any line found later comes from the
    // failed load.
    Recorder::Journal().clear();
    std::string error;
    EXPECT_FALSE(engine_->OpenDocument("Broken", {{"objects", {{{"name", "A"}, {"scale", "big"}}}}},
                                       &error));
    EXPECT_NE(error.find("scale"), std::string::npos);
    ASSERT_NE(engine_->ActiveScene(), nullptr);
    EXPECT_NE(GetScene().FindByPath("/Keep"), nullptr);
    EXPECT_TRUE(Recorder::Journal().empty()) << "the current scene was not torn down";
}

TEST_F(SceneTreeTest, UnknownSceneNameIsLoggedAndTheSceneStays) {
    Open({{"objects", {{{"name", "Keep"}}}}});
    engine_->RequestLoad("Atlantis");
    // The frame gives a wrongly accepted request the chance to replace the scene before the
    // checks.
    Run(1.0f / 60.0f);
    EXPECT_TRUE(Logged("Scene \"Atlantis\" is not in the scene list"));
    EXPECT_NE(GetScene().FindByPath("/Keep"), nullptr);
}

}  // namespace
}  // namespace wf::test
