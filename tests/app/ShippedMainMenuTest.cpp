/*
 * Loads the real menu scene from the assets folder and checks its data, its page flow and its
 * layout. The data tests read component fields back as JSON through the field table and compare
 * them with a match scene built alongside. The flow tests press buttons by scene path, let game
 * time run and then look at which objects are active or where they lie. The parameterised test
 * walks a list of presses to a page and measures that page in several window sizes. OpenMainMenu
 * has to succeed before a helper looks up an object, and a press needs running time after it
 * before the page it leads to is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "battle/TeamMatchManager.h"
#include "combat/CarSpawner.h"
#include "platform/models/ModelLibrary.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTree.h"
#include "platform/visual/MeshHolder.h"
#include "state/SavedKeys.h"
#include "tests/support/DisplayCopies.h"
#include "tests/support/GameFixture.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Used for measuring text. Where the font cannot be loaded from this path, the text checks are
// skipped and the rest of the layout test still runs.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The shipped "MainMenu" scene, opened through the shipped scene list, with the match scene
/// it leads to built beside it (never shown) for the figures the menu must agree with.
class ShippedMainMenuTest : public GameFixture {
  protected:
    /// False, with the loader's message as a failure, when the menu cannot be opened.
    bool OpenMainMenu() {
        // The && stops at the first step that fails, so the scene is opened only after the list
        // has been read, and the one string carries the message of whichever step failed.
        // ADD_FAILURE does not end the test, which is why callers wrap this call in ASSERT_TRUE.
        std::string error;
        const bool opened =
            engine_->Scenes().Read(WF_ASSETS_DIR, &error) && engine_->OpenNow("MainMenu", &error);
        if (!opened) ADD_FAILURE() << error;
        return opened;
    }
    /// "GamePlay" built into a scene of its own: its objects exist, no hook has run.
    Scene& BuildGamePlay() {
        // The fixture owns the scene, so the returned reference and pointers taken from it hold
        // until the next call replaces the scene or the fixture is destroyed. The running scene
        // stays the menu, and At() paths in the tests still mean menu objects.
        gamePlay_ = std::make_unique<Scene>("GamePlay", engine_->Clock());
        gamePlay_->SetServices(engine_->Services());
        engine_->Loader().Build(*gamePlay_, "scenes/GamePlay.json");
        return *gamePlay_;
    }
    // Compares the exact type name and returns the first match. A missing component throws instead
    // of giving null, so a test can chain the result without a check, and GoogleTest reports the
    // exception as a failure.
    static Component& ComponentOf(SceneObject& o, const std::string& type) {
        for (const auto& c : o.Components()) {
            if (c->TypeName() == type) return *c;
        }
        throw std::runtime_error(o.Path() + " carries no " + type);
    }
    /// A field of a component as the loader would write it back (paths for references).
    static json Field(const Component& c, const std::string& name) {
        // The field's writer gives JSON text, which is parsed here so that callers can take its
        // size, test it for null or convert it to a number. An unknown field name throws, so a
        // renamed field fails the test and does not pass as an empty value.
        for (const FieldInfo& f : c.Info().fields) {
            if (f.name == name) return json::parse(f.write(c));
        }
        throw std::runtime_error(c.TypeName() + " has no field " + name);
    }
    json FieldAt(const std::string& path, const std::string& type, const std::string& name) {
        return Field(ComponentOf(At(path), type), name);
    }
    // Depth first, each parent before its children. No activity is checked on the way, so hidden
    // pages are visited too. The walk is held in a std::function because the lambda must call
    // itself by name.
    void ForEachObject(const std::function<void(SceneObject&)>& visit) {
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            visit(o);
            for (SceneObject* child : o.Children()) walk(*child);
        };
        for (SceneObject* root : GetScene().Roots()) walk(*root);
    }
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
    // The assertions leave this helper, not the test that called it: after a failed press the
    // caller carries on unless it checks HasFatalFailure. A press that the button refuses counts
    // as a failure too.
    void Press(const std::string& path) {
        Button* b = At(path).Get<Button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->Press()) << path;
    }

    // Empty until BuildGamePlay is called.
    std::unique_ptr<Scene> gamePlay_;
};

TEST_F(ShippedMainMenuTest, TheMenuIsTheFirstSceneOfTheBuild) {
    std::string error;
    ASSERT_TRUE(engine_->Scenes().Read(WF_ASSETS_DIR, &error)) << error;
    ASSERT_FALSE(engine_->Scenes().Entries().empty());
    EXPECT_EQ(engine_->Scenes().Entries()[0].name, "MainMenu");
    // Looked up with a space, although the entry's own name has none: both spellings must lead to
    // entry 0.
    EXPECT_EQ(engine_->Scenes().IndexOf("Main Menu"), 0);
    EXPECT_TRUE(engine_->Scenes().IndexOf("GamePlay").has_value());
}

// Walks the whole scene for button bindings, where an empty string from CheckBinding means no
// complaint, then checks the panel components field by field.
TEST_F(ShippedMainMenuTest, LoadsWithEveryBindingResolvedAndEveryPanelReferenceSet) {
    ASSERT_TRUE(OpenMainMenu());
    int buttons = 0;
    ForEachObject([&](SceneObject& o) {
        if (const Button* b = o.Get<Button>()) {
            ++buttons;
            EXPECT_EQ(b->CheckBinding(), "") << o.Path();
        }
    });
    EXPECT_GE(buttons, 40) << "every page's buttons, hidden ones included";
    const std::vector<std::pair<std::string, std::string>> components = {
        {"/Managers", "MainMenuScript"},
        {"/Managers", "GameSettingsManager"},
        {"/Menu", "MainMenuAnimationHolder"},
        {"/ModeSelection", "MyModeSelection"},
        {"/ModeSelection/DeathMatchPanel", "DeathMatchPanel"},
        {"/ModeSelection/CaptureTheFlagPanel", "CaptureTheFlagPanel"},
        {"/ModeSelection/FreeForAllPanel", "FreeForAllPanel"},
        {"/MonsterSelection", "MonsterSelection"},
        {"/MonsterSelection/NotEnoughCash", "NotEnoughCashDialog"},
    };
    for (const auto& [path, type] : components) {
        const Component& c = ComponentOf(At(path), type);
        for (const FieldInfo& f : c.Info().fields) {
            // The shown vehicle's stats are the showroom's own state, not scene data.
            if (type == "MonsterSelection" && f.name == "specs") continue;
            // An unset reference is written as null. Arrays are opened one level further, because
            // an array with one empty slot is not null itself.
            const json value = json::parse(f.write(c));
            EXPECT_FALSE(value.is_null()) << path << ": " << type << "." << f.name;
            if (value.is_array()) {
                for (const json& entry : value)
                    EXPECT_FALSE(entry.is_null()) << path << ": " << type << "." << f.name;
            }
        }
    }
    // One marker per choice: four control schemes, on and off for the other three.
    const Component& settings = ComponentOf(At("/Managers"), "GameSettingsManager");
    EXPECT_EQ(Field(settings, "controlsGlow").size(), 4u);
    for (const char* glow : {"soundsGlow", "musicglow", "shadowGlow"})
        EXPECT_EQ(Field(settings, glow).size(), 2u) << glow;
}

// Showroom and spawner are tied together by index alone, so the two lists are compared entry by
// entry as well as by length.
TEST_F(ShippedMainMenuTest, TheShowroomListsTheSpawnersVehiclesInItsOrderOneOfThemFree) {
    ASSERT_TRUE(OpenMainMenu());
    const json monsters = FieldAt("/MonsterSelection", "MonsterSelection", "monsters");
    Scene& match = BuildGamePlay();
    const auto* spawner = match.FindByPath("/CarSpawner")->Get<CarSpawner>();
    ASSERT_NE(spawner, nullptr);
    // Must be fatal: the loop below uses the index of one list in the other, and a shorter spawner
    // list would be read past its end.
    ASSERT_EQ(monsters.size(), spawner->spawnableVehicles.size());

    // Names the vehicles must not have, including the ten career keys for 0 to 9. A saved key
    // added elsewhere is covered by this test only once it is listed here.
    std::set<std::string> savedKeys = {keys::kTotalEarning,  keys::kPlayerCar, keys::kLevel,
                                       keys::kUnlockedLevel, keys::kEarning,   keys::kTakeDown,
                                       keys::kUnlockWeapon,  keys::kControls,  keys::kSound,
                                       keys::kMusic,         keys::kShadows,   keys::kGraphics,
                                       keys::kGameOver,      keys::kMode};
    for (int k = 0; k < 10; ++k) savedKeys.insert(keys::CareerVehicle(k));

    std::set<std::string> names;
    int free = 0;
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        // References are written back as paths, so each entry of the list can be looked up
        // directly in the menu scene.
        SceneObject& shown = At(monsters[i].get<std::string>());
        const std::string& name = shown.name;
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
        EXPECT_FALSE(savedKeys.contains(name)) << name << " would share a saved key";
        // A price of 0 is what makes a vehicle free. Exactly one is expected after the loop: none,
        // or a second one, fails.
        if (Field(ComponentOf(shown, "MonsterSpecification"), "price").get<int>() == 0) ++free;
        // A display copy stands still: no body, car or driver of its own.
        for (const auto& c : shown.Components())
            EXPECT_TRUE(c->TypeName() == "MonsterSpecification" || c->TypeName() == "rotate")
                << name << " carries " << c->TypeName();
        // The copy at index i looks like the car the match gives for index i.
        SceneObject* vehicle = spawner->spawnableVehicles[i].Get();
        ASSERT_NE(vehicle, nullptr);
        // The match car keeps its body under a "Near" child, while the display copy has "Body"
        // directly below it, hence the different lookups for the same mesh.
        const SceneObject* near = vehicle->FindChild("Near");
        ASSERT_NE(near, nullptr) << vehicle->name << " has no near level";
        const MeshHolder* body = shown.FindChild("Body")->Get<MeshHolder>();
        const MeshHolder* real = near->FindChild("Body")->Get<MeshHolder>();
        ASSERT_TRUE(body && real) << name;
        EXPECT_EQ(body->color, real->color) << name << " vs " << vehicle->name;
        EXPECT_EQ(body->size, real->size) << name << " vs " << vehicle->name;
        EXPECT_EQ(body->model, real->model) << name << " vs " << vehicle->name;
        ExpectModelPieces(shown, Service<ModelLibrary>());
    }
    EXPECT_EQ(free, 1);
}

TEST_F(ShippedMainMenuTest, EverySetupPanelsLargestMatchFitsTheArenasSpawnPoints) {
    ASSERT_TRUE(OpenMainMenu());
    Scene& match = BuildGamePlay();
    // Counts one side's spawn points. The manager has to be the first component on its object,
    // since no other component is looked at.
    auto points = [&](const char* manager, bool enemies) {
        const auto* m =
            dynamic_cast<const TeamMatchManager*>(match.FindByPath(manager)->Components()[0].get());
        return static_cast<int>(enemies ? m->enemyTeamSpawnPosition.size()
                                        : m->myTeamSpawnPosition.size());
    };
    struct Case {
        const char* panel;
        const char* type;
        const char* manager;
        bool teams;  // the count is cars per side; otherwise opponents of the player
    };
    // Each panel must satisfy minPlayers <= player <= maxPlayer <= enemy spawn points. With a
    // maximum of 5 per side, for example, a team mode would need 5 enemy points and at least 4 for
    // team-mates.
    for (const Case& c :
         {Case{"/ModeSelection/DeathMatchPanel", "DeathMatchPanel", "/DeathMatch", true},
          Case{"/ModeSelection/CaptureTheFlagPanel", "CaptureTheFlagPanel", "/CaptureTheFlag",
               true},
          Case{"/ModeSelection/FreeForAllPanel", "FreeForAllPanel", "/FreeForAll", false}}) {
        const Component& p = ComponentOf(At(c.panel), c.type);
        const int least = Field(p, "minPlayers").get<int>();
        const int most = Field(p, "maxPlayer").get<int>();
        const int start = Field(p, "player").get<int>();
        EXPECT_GE(least, 1) << c.panel;
        EXPECT_LE(least, start) << c.panel;
        EXPECT_LE(start, most) << c.panel;
        EXPECT_LE(most, points(c.manager, true)) << c.panel << ": enemy spawn points";
        // The player's own car has a spawn point of its own; team-mates need the rest.
        if (c.teams) {
            EXPECT_LE(most - 1, points(c.manager, false)) << c.panel << ": team-mates";
        } else {
            // Without teams the count is opponents alone, so there are no team-mate points to
            // check; the panel must instead offer at least 8 opponents.
            EXPECT_GE(most, 8) << c.panel;
        }
        const float shortest = Field(p, "minMatchTime").get<float>();
        const float longest = Field(p, "maxMatchTime").get<float>();
        const float time = Field(p, "matchTime").get<float>();
        EXPECT_LE(shortest, time) << c.panel;
        EXPECT_LE(time, longest) << c.panel;
    }
}

// One round trip through the pages. The waits after Next and the showroom's Back are longer (2.5 s
// against 0.5 s), and the checks on what is shown follow the wait, not the press.
TEST_F(ShippedMainMenuTest, BattleShowroomAndBackLeadHomeToTheMenu) {
    ASSERT_TRUE(OpenMainMenu());
    Run(2.0f);
    Press("/Menu/Columns/BattleSlot/Battle");
    Run(0.5f);
    ASSERT_TRUE(Shown("/ModeSelection"));
    Press("/ModeSelection/DeathMatchButton");
    Run(0.5f);
    ASSERT_TRUE(Shown("/ModeSelection/DeathMatchPanel/PlayerRow"));
    Press("/ModeSelection/DeathMatchPanel/Next");
    Run(2.5f);
    ASSERT_TRUE(Shown("/MonsterSelection"));
    EXPECT_FALSE(Shown("/Menu"));
    EXPECT_FALSE(Shown("/ModeSelection"));
    EXPECT_FALSE(Shown("/LoadingScreen"));
    Press("/MonsterSelection/Back");
    Run(2.5f);
    ASSERT_TRUE(Shown("/ModeSelection"));
    Press("/ModeSelection/DeathMatchPanel/Back");
    Run(0.5f);
    Press("/ModeSelection/BackButton");
    Run(0.5f);
    EXPECT_FALSE(Shown("/ModeSelection"));
    // Home again, with its buttons where a press lands.
    EXPECT_TRUE(Shown("/Menu"));
    const UiLayout layout(Vec2{1280.0f, 720.0f});
    for (const char* path : {"/Menu/Columns/BattleSlot/Battle", "/Menu/Columns/PlaySlot/Play"}) {
        const Button* b = At(path).Get<Button>();
        // Being active is not enough: a page left lying over the menu would take the press. The
        // hit test at the button's centre must therefore return this very button.
        EXPECT_EQ(
            UiPointer::ButtonAt(GetScene(), layout, layout.BoxOf(*At(path).Get<UiRect>()).Centre()),
            b)
            << path;
    }
}

TEST_F(ShippedMainMenuTest, APickedModeSlidesToTheCentreAndBackReturnsItToItsPlace) {
    ASSERT_TRUE(OpenMainMenu());
    Run(2.0f);
    Press("/Menu/Columns/BattleSlot/Battle");
    Run(0.5f);
    const UiLayout layout(Vec2{1280.0f, 720.0f});
    // The box is worked out anew at each call, so the same lambda gives the position before,
    // during and after the slide.
    auto centreX = [&](const char* path) {
        return layout.BoxOf(*At(path).Get<UiRect>()).Centre().x;
    };
    struct Case {
        const char* button;
        const char* back;
        // In a window 1280 wide the centre is 640, so the three buttons rest at 640 - 564 = 76,
        // 640 - 187 = 453 and 640 + 188 = 828.
        float restX;  // reference pixels from the window's centre
    };
    for (const Case& c :
         {Case{"/ModeSelection/DeathMatchButton", "/ModeSelection/DeathMatchPanel/Back", -564.0f},
          Case{"/ModeSelection/CaptureTheFlagButton", "/ModeSelection/CaptureTheFlagPanel/Back",
               -187.0f},
          Case{"/ModeSelection/FreeForAllButton", "/ModeSelection/FreeForAllPanel/Back", 188.0f}}) {
        // Also shows that the previous case's Back restored the row, as the cases run one after
        // another in the same scene.
        EXPECT_NEAR(centreX(c.button), 640.0f + c.restX, 0.5f) << c.button;
        Press(c.button);
        Run(0.5f);
        EXPECT_NEAR(centreX(c.button), 640.0f, 0.5f) << c.button << " picked";
        Press(c.back);
        Run(0.5f);
        EXPECT_NEAR(centreX(c.button), 640.0f + c.restX, 0.5f) << c.button << " after back";
    }
}

/// A page of the menu as a player reaches it, by the buttons a player would press.
struct PageCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Scene paths in the order pressed, starting from the menu; empty for the menu itself.
    std::vector<const char*> presses;
    /// The page on top: what lies under it is covered on purpose.
    const char* page;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PageCase.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class ShippedMenuPageTest : public ShippedMainMenuTest,
                            public ::testing::WithParamInterface<PageCase> {
  protected:
    // The same long wait follows each press, whatever page it opens. A failure in here ends this
    // helper only, so the test must ask HasFatalFailure before going on.
    void Reach(const PageCase& page) {
        ASSERT_TRUE(OpenMainMenu());
        Run(2.0f);
        for (const char* path : page.presses) {
            Press(path);
            Run(2.5f);
        }
    }
    /// Every shown interface rectangle with a button or text, as laid out in `layout`.
    /// Every shown interface rectangle with a button or text on the page `top`, as laid out in
    /// `layout`. The showroom's page includes the name of the vehicle on show.
    std::vector<UiNode> Widgets(const UiLayout& layout, const std::string& top) {
        std::vector<UiNode> nodes;
        UiTree::Visit(GetScene(), layout, [&](const UiNode& n) {
            const std::string path = n.object.Path();
            // The added slash keeps out the page object itself and any sibling whose name merely
            // begins the same: "/Menu/" does not match "/MenuOther/Button".
            const bool onPage = path.starts_with(top + "/") ||
                                (top == "/MonsterSelection" && path.starts_with("/Garage/"));
            if (onPage && (n.object.Get<Button>() || n.object.Get<TextWidget>()))
                nodes.push_back(n);
        });
        return nodes;
    }
};

// The page is reached once and then laid out for each window size from the same scene state, so no
// game time passes between the sizes.
TEST_P(ShippedMenuPageTest, EveryButtonIsOnScreenUncoveredAndEveryTextFitsItsBox) {
    const PageCase page = GetParam();
    Reach(page);
    if (HasFatalFailure()) return;
    FontAtlas font;
    const bool measured = font.Load(kFont);
    std::vector<GlyphQuad> quads;
    // Two 16:9 sizes, a 4:3 one and an upright one, to catch anchors that work in only one shape
    // of window.
    for (const Vec2 window :
         {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1024, 768}, Vec2{720, 1280}}) {
        const UiLayout layout(window);
        const UiBox screen = layout.Screen();
        int pressable = 0;
        for (const UiNode& n : Widgets(layout, page.page)) {
            // Widgets faded out to almost nothing are not judged and do not count as a way out.
            if (n.opacity <= 0.01f) continue;
            const std::string where = std::string(page.name) + " " + std::to_string(int(window.x)) +
                                      "x" + std::to_string(int(window.y)) + " " + n.object.Path();
            EXPECT_TRUE(screen.Contains(n.box.min) && screen.Contains(n.box.min + n.box.size))
                << where << " reaches off the window";
            const Button* b = n.object.Get<Button>();
            // A disabled button still has to be on the window and fit its text, but it need not
            // receive a press.
            if (b && b->interactable) {
                ++pressable;
                EXPECT_EQ(UiPointer::ButtonAt(GetScene(), layout, n.box.Centre()), b)
                    << where << " is covered where it is drawn";
            }
            const TextWidget* t = n.object.Get<TextWidget>();
            if (t && measured) {
                // The font size is multiplied by the node's scale so that the text is measured in
                // the same units as the laid-out box. One pixel of overrun is allowed for
                // rounding.
                const Vec2 block = font.Layout(t->text, t->fontSize * n.scale, t->align, quads);
                EXPECT_LE(block.x, n.box.size.x + 1.0f) << where << ": \"" << t->text << "\"";
                EXPECT_LE(block.y, n.box.size.y + 1.0f) << where << ": \"" << t->text << "\"";
            }
        }
        EXPECT_GT(pressable, 0) << page.name << ": no way out";
    }
}

// Each case starts from a newly opened menu, so its presses repeat the full route. The mode panels
// name "/ModeSelection" as their page because panel and mode buttons share it, while the cash
// dialog names only itself, since it lies over the showroom's buttons.
INSTANTIATE_TEST_SUITE_P(
    Pages, ShippedMenuPageTest,
    ::testing::Values(
        PageCase{"menu", {}, "/Menu"},
        PageCase{"settings", {"/Menu/Columns/SettingsSlot/Settings"}, "/SettingsPanel"},
        PageCase{"exit", {"/Menu/ExitSlot/Exit"}, "/ExitDialog"},
        PageCase{"privacy", {"/Menu/Columns/PrivacySlot/Privacy"}, "/PrivacyPanel"},
        PageCase{"modes", {"/Menu/Columns/BattleSlot/Battle"}, "/ModeSelection"},
        PageCase{"deathMatch",
                 {"/Menu/Columns/BattleSlot/Battle", "/ModeSelection/DeathMatchButton"},
                 "/ModeSelection"},
        PageCase{"captureTheFlag",
                 {"/Menu/Columns/BattleSlot/Battle", "/ModeSelection/CaptureTheFlagButton"},
                 "/ModeSelection"},
        PageCase{"freeForAll",
                 {"/Menu/Columns/BattleSlot/Battle", "/ModeSelection/FreeForAllButton"},
                 "/ModeSelection"},
        PageCase{"showroom",
                 {"/Menu/Columns/BattleSlot/Battle", "/ModeSelection/DeathMatchButton",
                  "/ModeSelection/DeathMatchPanel/Next"},
                 "/MonsterSelection"},
        PageCase{"lockedVehicle",
                 {"/Menu/Columns/BattleSlot/Battle", "/ModeSelection/DeathMatchButton",
                  "/ModeSelection/DeathMatchPanel/Next", "/MonsterSelection/Next"},
                 "/MonsterSelection"},
        PageCase{"notEnoughCash",
                 {"/Menu/Columns/BattleSlot/Battle", "/ModeSelection/DeathMatchButton",
                  "/ModeSelection/DeathMatchPanel/Next", "/MonsterSelection/Next",
                  "/MonsterSelection/BuyPanel/Buy"},
                 "/MonsterSelection/NotEnoughCash"}),
    [](const ::testing::TestParamInfo<PageCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace wf::test
