/*
 * Checks the shipped vehicle templates against the shipped model files. Each template is read as
 * plain JSON and walked into a flat list of drawn pieces, with their positions in the car's frame
 * and their level of detail. The tests then compare that list with the nodes in the model files
 * and with the chassis and wheel sizes the physics uses. The last test looks at the model files
 * alone, for their presence, size and node count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/models/ModelLibrary.h"
#include "platform/vehicles/CarDesc.h"

namespace wf {
namespace {

const std::string kAssets = WF_ASSETS_DIR;
const std::vector<std::string> kBattle = {"Ravager", "IronHog", "Brute", "Scorpion", "Mammoth"};
const std::vector<std::string> kCareer = {"Rookie",     "Jackal",  "Warthog", "Viper",   "Rhino",
                                          "Hammerhead", "Banshee", "Goliath", "Tempest", "Titan"};

// A missing or malformed template makes the parser throw, which fails the test that asked for it.
nlohmann::json Template(const std::string& name) {
    std::ifstream in(kAssets + "/templates/" + name + ".json");
    return nlohmann::json::parse(in);
}

// An object without a position sits at its parent's origin.
Vec3 PositionOf(const nlohmann::json& object) {
    if (!object.contains("position")) return Vec3{0.0f};
    const auto& p = object["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

struct Drawn {
    std::string path;
    Vec3 position;  ///< in the car's frame
    // The MeshHolder's own JSON, kept so that the tests can read its model name.
    nlohmann::json holder;
    bool turns = false;  ///< carries a WheelNode
    /// Level of the car's LodGroup the piece is drawn on; 0 also for the group's finest level and
    /// for pieces outside every level, which draw whenever the car is near.
    int level = 0;
};

// The level is the index of the child's name in the group's list. With levels ["Near", "Mid",
// "Far"], "Mid" gives 1 and a name that is not listed gives 0.
int LevelOf(const nlohmann::json& car, const std::string& child) {
    for (const auto& c : car.value("components", nlohmann::json::array())) {
        if (c["type"] != "LodGroup") continue;
        const auto& levels = c["levels"];
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i] == child) return static_cast<int>(i);
        }
    }
    return 0;
}

// Walks the children depth first and lists pieces in template order, an order the wheel test
// depends on. Positions are plain sums, so a child at (1, 0, 2) under a parent at (0, 1, 0) lands
// at (1, 1, 2). Rotation and scale are not applied, so the result holds for parents that have
// neither.
void Collect(const nlohmann::json& object, const std::string& path, Vec3 origin, int level,
             std::vector<Drawn>& out) {
    for (const auto& child : object.value("children", nlohmann::json::array())) {
        const Vec3 at = origin + PositionOf(child);
        const std::string name = child["name"];
        // An empty path means the object is the car itself, whose LodGroup names its direct
        // children. Anything deeper takes the level of the branch it hangs from.
        const int childLevel = path.empty() ? LevelOf(object, name) : level;
        std::string childPath = path;
        childPath += "/";
        childPath += name;
        for (const auto& c : child.value("components", nlohmann::json::array())) {
            if (c["type"] == "MeshHolder") out.push_back({childPath, at, c, false, childLevel});
            // Marks the piece added last, so a WheelNode has to come after the MeshHolder in its
            // object's component list.
            if (c["type"] == "WheelNode" && !out.empty()) out.back().turns = true;
        }
        Collect(child, childPath, at, childLevel, out);
    }
}

std::vector<Drawn> DrawnPieces(const nlohmann::json& car) {
    std::vector<Drawn> drawn;
    // The walk starts from zero and leaves out the car's own position, so the results are in the
    // car's frame.
    Collect(car, "", Vec3{0.0f}, 0, drawn);
    return drawn;
}

std::string ModelPath(const std::string& file) {
    std::string path = kAssets;
    path += "/models/";
    path += file;
    path += ".glb";
    return path;
}

// A path without a slash comes back whole, since npos + 1 wraps to 0.
std::string LastName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Gives 25 names: the ten career cars, and three templates for each of the five battle cars.
std::vector<std::string> AllVehicleTemplates() {
    std::vector<std::string> names = kCareer;
    for (const std::string& car : kBattle) {
        for (const char* suffix : {"", "Player", "Wreck"}) names.push_back(car + suffix);
    }
    return names;
}

// A player's car draws from the same file as the plain one, so "BrutePlayer" becomes "Brute". A
// wreck has its own file and keeps its name.
std::string ModelOf(const std::string& templateName) {
    return templateName.ends_with("Player") ? templateName.substr(0, templateName.size() - 6)
                                            : templateName;
}

// Each piece is drawn where its object stands, so the model must put its node there too, or
// the look and the colliders (and the boxes of knocked-off parts) would part ways. Only the
// coarser levels of a car draw it whole, simplified, from its own origin.
TEST(ShippedModels, EveryDrawnPieceOfEveryVehicleIsAModelNodeWhereTheTemplatePutsIt) {
    ModelLibrary library(kAssets + "/models");
    for (const std::string& name : AllVehicleTemplates()) {
        const std::vector<Drawn> drawn = DrawnPieces(Template(name));
        ASSERT_FALSE(drawn.empty()) << name;
        const std::string file = ModelOf(name);
        const ModelFile loaded = ModelFile::Load(ModelPath(file));
        for (const Drawn& d : drawn) {
            ASSERT_TRUE(d.holder.contains("model")) << name << d.path << " is still a plain box";
            const std::string model = d.holder["model"];
            std::string error;
            ASSERT_NE(library.Find(model, &error), nullptr) << name << d.path << ": " << error;
            if (d.level > 0) {
                // A coarser level must be this car's whole model at the matching level. Level 2 of
                // "BrutePlayer" has to name "Brute#lod2".
                EXPECT_EQ(model, file + "#lod" + std::to_string(d.level)) << name << d.path;
                EXPECT_LT(glm::length(d.position), 1e-6f) << name << d.path;
                continue;
            }
            // The piece must come from the vehicle's own file, because its node is looked up in
            // that file next. "Brute/Body" splits into the file "Brute" and the node "Body".
            ASSERT_EQ(model.substr(0, model.find('/')), file) << name << d.path;
            const ModelNode* node = loaded.Find(model.substr(model.find('/') + 1));
            ASSERT_NE(node, nullptr) << name << d.path;
            EXPECT_LT(glm::distance(node->translation, d.position), 1e-3f) << name << d.path;
        }
    }
}

TEST(ShippedModels, EveryCarRollsOnFourWheelsHangingWhereItsPhysicsHangsThem) {
    for (const std::string& name : AllVehicleTemplates()) {
        const std::vector<Drawn> drawn = DrawnPieces(Template(name));
        std::vector<const Drawn*> wheels;
        for (const Drawn& d : drawn) {
            if (LastName(d.path).starts_with("Wheel")) wheels.push_back(&d);
        }
        // Has to stop the test on a wrong count, since the loop below indexes four entries and
        // reads each one's place on the car from its index.
        ASSERT_EQ(wheels.size(), 4u) << name;
        const bool wreck = name.ends_with("Wreck");
        // A wreck is measured against the living car it came from, so "BruteWreck" reads the
        // template "Brute".
        const nlohmann::json& car = Template(wreck ? name.substr(0, name.size() - 5) : name);
        nlohmann::json drive;
        for (const auto& c : car["components"]) {
            if (c["type"] == "DrivableCar") drive = c;
        }
        const float halfHeight = drive["chassisSize"][1].get<float>() * 0.5f;
        const float halfLength = drive["chassisSize"][2].get<float>() * 0.5f;
        const float radius = drive["wheelRadius"].get<float>();
        for (int i = 0; i < 4; ++i) {
            const Drawn& w = *wheels[static_cast<std::size_t>(i)];
            // Hanging free, a wheel's centre is level with the floor of the chassis box.
            EXPECT_NEAR(w.position.y, CarDesc{}.centreOfMassDrop - halfHeight, 1e-3f)
                << name << w.path;
            // The wheels are expected in the order front left, front right, rear left, rear right,
            // with the front at +z. For a chassis 4 long and a radius of 0.5, the front pair hangs
            // at 1.5 and the rear pair at -1.5.
            EXPECT_NEAR(w.position.z, i < 2 ? halfLength - radius : radius - halfLength, 1e-3f)
                << name << w.path;
            EXPECT_EQ(w.position.x < 0.0f, i % 2 == 0) << name << w.path << ": left wheels at -x";
            // A wreck's wheels stay put; a car's roll, steer and ride, which WheelNode does only
            // right under the car.
            EXPECT_EQ(w.turns, !wreck) << name << w.path;
            if (w.turns) {
                EXPECT_EQ(w.path, "/" + LastName(w.path)) << name;
            }
        }
    }
}

// Covers 20 files, one for each career car and two for each battle car. Player templates add none,
// as they share the plain car's file.
TEST(ShippedModels, EachVehicleHasItsOwnSmallFile) {
    std::vector<std::string> files = kCareer;
    for (const std::string& car : kBattle) {
        files.push_back(car);
        files.push_back(car + "Wreck");
    }
    for (const std::string& file : files) {
        const std::string path = ModelPath(file);
        // Must come before the size check, since file_size throws for a file that is not there.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // The limit is 300 KiB, or 307200 bytes, and the size must stay below it.
        EXPECT_LT(std::filesystem::file_size(path), 300u * 1024u) << path;
        EXPECT_EQ(ModelFile::Load(path).Nodes().size() >= 5u, true) << path;
    }
}

}  // namespace
}  // namespace wf
