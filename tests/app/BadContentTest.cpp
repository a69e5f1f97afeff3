/*
 * Gives the loader broken scenes inside the test process and checks that each is refused with a
 * message naming the place. One group passes JSON documents to the engine while another scene is
 * open, and checks that this scene survives. A second tries the nesting limit from both sides and
 * managers of different kinds. The last writes files into a scratch folder and builds from them
 * directly, for faults that exist only on disk: folders in place of files, includes, templates and
 * text that does not parse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scenes/SceneList.h"
#include "platform/scenes/SceneLoader.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The JSON library reads a braced list as an object only if every entry is a pair starting with a
// string. The inner list holds a whole object instead, so it becomes a list of one.
json One(json object) {
    return {{"objects", {std::move(object)}}};
}

json WithComponent(json component) {
    return One({{"name", "A"}, {"components", {std::move(component)}}});
}

/// `levels` objects, each the only child of the one before.
json Nested(int levels) {
    // Built from the innermost object outwards. That one already counts as a level, so the loop
    // starts at 1: Nested(65) wraps it 64 times. Moving `inner` spares a copy of the whole chain
    // on each pass.
    json inner = {{"name", "N"}};
    for (int i = 1; i < levels; ++i) inner = {{"name", "N"}, {"children", {std::move(inner)}}};
    return inner;
}

// `what` is free text for messages, and the test's name is made from it, so two cases must still
// differ once their punctuation has become underscores.
struct BadDocument {
    const char* what;
    json document;
    std::vector<std::string> mustMention;
};

class BadDocumentTest : public GameFixture, public ::testing::WithParamInterface<BadDocument> {};

// A bad document must come back as a message, never escape as an exception (which would end the
// process), and the scene already open must stay.
TEST_P(BadDocumentTest, IsRefusedWithObjectAndFieldAndTheOpenSceneStays) {
    const BadDocument& c = GetParam();
    // Something must be open beforehand, or there would be nothing to show that a refusal leaves
    // it alone.
    Open(One({{"name", "Keep"}}));
    std::string error;
    // Starts as true so that an exception, which skips the assignment, also fails the check after
    // it.
    bool opened = true;
    EXPECT_NO_THROW(opened = engine_->OpenDocument("Bad", c.document, &error)) << c.what;
    EXPECT_FALSE(opened) << c.what << ": loaded without complaint";
    for (const auto& needle : c.mustMention) {
        EXPECT_NE(error.find(needle), std::string::npos)
            << c.what << ": \"" << error.substr(0, 300) << "\" lacks " << needle;
    }
    // Fatal, unlike the checks before it: the lines below read the open scene and make no sense
    // without one.
    ASSERT_NE(engine_->ActiveScene(), nullptr);
    // The refused document was offered under the name "Bad", so the old name shows that it did not
    // take over.
    EXPECT_EQ(GetScene().Name(), "Fixture") << c.what;
    EXPECT_NE(GetScene().FindByPath("/Keep"), nullptr) << c.what;
}

// The two managers sit on different objects, so the rule has to hold across the scene and not just
// within one object. The message must name the second object as the offender and also say where
// the first one is.
json TwoManagers() {
    return {{"objects",
             {{{"name", "Deathmatch"}, {"components", {{{"type", "DMManager"}}}}},
              {{"name", "Again"}, {"components", {{{"type", "DMManager"}}}}}}}};
}

// Several values are chosen to look harmless after a careless conversion: 4294967381 is 2^32 + 85
// and would become a health of 85, 4294967297 would become layer 1, and 1e300 fits a double but
// not a float, whose largest value is about 3.4e38. Entries in messages count from 0, so the bad
// middle number of a size is "entry 1". 65 nested objects are one more than the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDocumentTest,
    ::testing::Values(
        BadDocument{"active as text",
                    One({{"name", "A"}, {"active", "yes"}}),
                    {"Bad", "/A", "active", "true or false"}},
        BadDocument{"child active as a number",
                    One({{"name", "A"}, {"children", {{{"name", "B"}, {"active", 1}}}}}),
                    {"/A/B", "active"}},
        BadDocument{"bool field as text",
                    WithComponent({{"type", "BoxCollider"}, {"isTrigger", "yes"}}),
                    {"/A", "BoxCollider.isTrigger", "true or false"}},
        BadDocument{"float beyond a float",
                    WithComponent({{"type", "PhysicalBody"}, {"mass", 1e300}}),
                    {"/A", "PhysicalBody.mass", "finite"}},
        BadDocument{"infinite float",
                    WithComponent({{"type", "PhysicalBody"},
                                   {"mass", std::numeric_limits<double>::infinity()}}),
                    {"/A", "PhysicalBody.mass", "finite"}},
        BadDocument{"not-a-number in a vector",
                    WithComponent({{"type", "BoxCollider"}, {"size", {1, std::nan(""), 1}}}),
                    {"/A", "BoxCollider.size", "entry 1", "finite"}},
        BadDocument{"whole number that wraps to a small one",
                    WithComponent({{"type", "HealthPlayer"}, {"StartingHealth", 4294967381LL}}),
                    {"/A", "HealthPlayer.StartingHealth", "whole number"}},
        BadDocument{
            "whole number beyond 64 bits signed",
            WithComponent({{"type", "HealthPlayer"},
                           {"StartingHealth", std::numeric_limits<unsigned long long>::max()}}),
            {"/A", "HealthPlayer.StartingHealth", "whole number"}},
        BadDocument{"fraction for a whole number",
                    WithComponent({{"type", "HealthPlayer"}, {"StartingHealth", 85.5}}),
                    {"/A", "HealthPlayer.StartingHealth", "whole number"}},
        BadDocument{"mission row that is not a record",
                    WithComponent({{"type", "GameManager"}, {"missiondata", {3}}}),
                    {"/A", "GameManager.missiondata", "entry 0", "a mission row"}},
        BadDocument{
            "mission row with a text count",
            WithComponent({{"type", "GameManager"}, {"missiondata", {{{"Enemy", "three"}}}}}),
            {"/A", "GameManager.missiondata", "entry 0", "Enemy"}},
        BadDocument{"layer that wraps into 0..31",
                    One({{"name", "A"}, {"layer", 4294967297LL}}),
                    {"/A", "layer", "0 to 31"}},
        BadDocument{"negative layer", One({{"name", "A"}, {"layer", -1}}), {"/A", "layer"}},
        BadDocument{"position entry as text",
                    One({{"name", "A"}, {"position", {1, "x", 3}}}),
                    {"/A", "position", "entry 1", "a number"}},
        BadDocument{"scale of two numbers",
                    One({{"name", "A"}, {"scale", {1, 2}}}),
                    {"/A", "scale", "[x, y, z]"}},
        BadDocument{"objects nested one beyond the limit",
                    One(Nested(65)),
                    {"Bad", "/N/N/N", "children", "nest more than 64"}},
        BadDocument{"a second manager of one kind",
                    TwoManagers(),
                    {"Bad", "/Again", "DMManager", "/Deathmatch"}}),
    [](const ::testing::TestParamInfo<BadDocument>& c) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "not-a-number
        // in a vector" becomes "not_a_number_in_a_vector".
        std::string name = c.param.what;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

using LoadLimitTest = GameFixture;

// Parsed from text rather than built in code: a value this deep must never be copied or printed,
// both of which recurse.
TEST_F(LoadLimitTest, ObjectsNestedFifteenThousandDeepAreRefused) {
    // Opens the document's own list; the last "]}" further down closes it. Between them stand
    // 15000 wrappers and one innermost object, 15001 levels in all.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 15000; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "N"})";
    for (int i = 0; i < 15000; ++i) text += "]}";
    text += "]}";
    const json document = json::parse(text);
    std::string error;
    EXPECT_FALSE(engine_->OpenDocument("Deep", document, &error));
    // The wording is checked as a whole, so this must be the nesting message and not some other
    // refusal that happens to come first.
    EXPECT_NE(error.find("field children: objects nest more than 64 levels deep"),
              std::string::npos)
        << error.substr(0, 300);
}

// The partner of the 65-level case above: together they pin the limit at exactly 64.
TEST_F(LoadLimitTest, ObjectsNestedToTheLimitStillLoad) {
    Open(One(Nested(64)));
    // With no roots the walk starts at null and counts 0, so the test fails on the count instead
    // of reading an empty list.
    SceneObject* deepest = GetScene().Roots().empty() ? nullptr : GetScene().Roots().front();
    int levels = 0;
    // Follows first children down; it relies on Child(0) giving null for an object without
    // children.
    for (; deepest; deepest = deepest->Child(0)) ++levels;
    EXPECT_EQ(levels, 64);
}

// The rule is one manager per kind, not one manager per scene, so three different kinds side by
// side must load.
TEST_F(LoadLimitTest, OneManagerOfEachKindLoads) {
    Open({{"objects",
           {{{"name", "DM"}, {"active", false}, {"components", {{{"type", "DMManager"}}}}},
            {{"name", "CTF"}, {"active", false}, {"components", {{{"type", "CTFManager"}}}}},
            {{"name", "FFA"}, {"active", false}, {"components", {{{"type", "FFAManager"}}}}}}}});
    // The last of the three is looked up, and it is inactive, so the path lookup must find
    // inactive objects too.
    EXPECT_NE(GetScene().FindByPath("/FFA"), nullptr);
}

/// A scratch assets folder holding the files a case writes.
class BadFileTest : public GameFixture {
  protected:
    void SetUp() override {
        // The base goes first because LoadError uses its engine's clock; TearDown undoes the two
        // steps in reverse order.
        GameFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("wf_badfile_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        // Creates the scratch folder itself along with the templates folder inside it.
        std::filesystem::create_directories(dir_ / "templates");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        GameFixture::TearDown();
    }
    // Creates no folders, so a file can go only into the scratch folder, its templates folder or
    // one the case has made itself.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(dir_ / file) << text;
    }
    /// The loader's message for building `file`; fails the test if it loads.
    std::string LoadError(const std::string& file) const {
        // A scene of its own, never opened in the engine, takes whatever was built before the
        // error and is dropped on return.
        Scene scene("Bad", engine_->Clock());
        SceneLoader loader(dir_.string());
        try {
            loader.Build(scene, file);
        } catch (const SceneLoadError& e) {
            // Only this type is caught. Any other exception leaves the helper and fails the test,
            // so the loader must report each fault here as a SceneLoadError.
            return e.what();
        }
        // Not a fatal assertion, since those cannot be used in a function that returns a value.
        // The empty text returned next fails the caller's search as well.
        ADD_FAILURE() << file << " loaded without complaint";
        return "";
    }
    std::filesystem::path dir_;
};

TEST_F(BadFileTest, AFolderInPlaceOfTheSceneFile) {
    // The path exists, so a test for existence alone would let it through; the message has to
    // differ from "not found".
    std::filesystem::create_directories(dir_ / "Scene.json");
    const std::string error = LoadError("Scene.json");
    EXPECT_NE(error.find("Scene.json: is not a file"), std::string::npos) << error;
}

TEST_F(BadFileTest, AFolderInPlaceOfAnIncludedFile) {
    // The outer file is sound, so the message must name the included one.
    Write("Scene.json", R"({"include": ["Part.json"], "objects": []})");
    std::filesystem::create_directories(dir_ / "Part.json");
    const std::string error = LoadError("Scene.json");
    EXPECT_NE(error.find("Part.json: is not a file"), std::string::npos) << error;
}

TEST_F(BadFileTest, AMissingFileIsNamed) {
    const std::string error = LoadError("Nowhere.json");
    EXPECT_NE(error.find("Nowhere.json: not found"), std::string::npos) << error;
}

TEST_F(BadFileTest, ANumberBeyondADoubleIsAParseErrorOfItsFile) {
    // The fault sits two files deep: the scene's spawner names a template, and the template holds
    // the number. The message must give the whole chain, from scene file, object and field to the
    // template and the number itself.
    Write("templates/Heavy.json", R"({"name": "Heavy", "components": [
        {"type": "PhysicalBody", "mass": 1e400}]})");
    Write("Scene.json", R"({"objects": [{"name": "A", "components": [
        {"type": "CarSpawner", "spawnableVehicles": ["@Heavy"]}]}]})");
    const std::string error = LoadError("Scene.json");
    for (const char* needle : {"Scene.json", "/A", "CarSpawner.spawnableVehicles",
                               "templates/Heavy.json: not valid JSON", "1e400"}) {
        EXPECT_NE(error.find(needle), std::string::npos) << error << " lacks " << needle;
    }
}

TEST_F(BadFileTest, AnErrorInAnIncludedFileNamesThatFile) {
    Write("Scene.json", R"({"include": ["Part.json"], "objects": [{"name": "A"}]})");
    // Layers end at 31, so 99 is refused. Object B stands in the included file, and the message
    // must name that file although Scene.json was the one asked for.
    Write("Part.json", R"({"objects": [{"name": "B", "layer": 99}]})");
    const std::string error = LoadError("Scene.json");
    EXPECT_NE(error.find("Part.json: object /B: field layer"), std::string::npos) << error;
}

TEST_F(BadFileTest, AFolderInPlaceOfTheSceneListIsAMessage) {
    std::filesystem::create_directories(dir_ / "scenes.json");
    SceneList list;
    std::string error;
    // Unlike the scene loader, the list reports failure by its return value and the error text, so
    // nothing is caught here.
    EXPECT_FALSE(list.Read(dir_.string(), &error));
    EXPECT_NE(error.find("scenes.json: is not a file"), std::string::npos) << error;
}

TEST_F(BadFileTest, TruncatedJsonIsNamed) {
    // The text stops where the value of "name" should begin, so the parser runs into the end of
    // the input.
    Write("Scene.json", R"({"objects": [{"name": )");
    const std::string error = LoadError("Scene.json");
    EXPECT_NE(error.find("Scene.json: not valid JSON"), std::string::npos) << error;
}

}  // namespace
}  // namespace wf::test
