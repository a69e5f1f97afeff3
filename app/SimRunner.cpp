/*
 * Plays one match or career level to its end with no window, stepping the engine by a fixed frame
 * time, and turns what happened into a JSON summary. Run prepares the engine and reads the saved
 * totals before the match opens, because the battle report needs them to work out changes. A
 * battle then goes through RunFrames, Report and WriteStats; a career level goes through
 * RunCareer, which plays it in RunCareerFrames and sums it up in ReportCareer. Both loops are
 * bounded by a frame count, and giving up sets failure_ without making Run return false, so a
 * caller has to look at Failure() as well.
 */
#include "app/SimRunner.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>

#include "app/CameraFigures.h"
#include "app/MatchLaunch.h"
#include "app/OutcomeReport.h"
#include "app/StuckWatch.h"
#include "battle/MatchEndDialog.h"
#include "battle/TeamMatchManager.h"
#include "career/CareerDialog.h"
#include "career/GameManager.h"
#include "career/VehicleSelection.h"
#include "combat/CarSpawner.h"
#include "combat/Explosions.h"
#include "combat/ModeManager.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/Button.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"
#include "state/MatchStats.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {
// The step handed to each engine frame. It does not depend on the computer's speed, so 60 frames
// stand for one second however long they take to compute.
constexpr float kFrame = 1.0f / 60.0f;
// The screen the camera's figures are measured on: the window's default shape.
constexpr float kStatsAspect = 16.0f / 9.0f;

/// Frames after which a match whose clock has not run out is given up: the match time, a
/// hundredth more and half a minute for the end dialog. Counted in frames, not game time, so
/// that a paused game cannot hold the run forever.
long long StallGuardFrames(float matchTime) {
    // A 60 s match gives 60 * 1.01 + 30 = 90.6 s, which is 5436 frames after rounding up.
    const double seconds = static_cast<double>(matchTime) * 1.01 + 30.0;
    return static_cast<long long>(std::ceil(seconds / kFrame));
}

/// "2", "5500.5": the fewest digits that read back as the same float.
std::string Shortest(float value) {
    std::array<char, 32> text{};
    // to_chars writes no terminating zero, so the string is built from the start of the buffer and
    // the returned end pointer.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return {text.data(), end};
}

/// Cars in the roster as --cars counts them: both teams with the player, or in Free For All
/// the player's opponents.
int CarsAsCounted(const nlohmann::json& roster, const std::string& mode) {
    int cars = 0;
    for (const auto& car : roster) {
        // Each entry must hold a "player" boolean, as Roster writes it. A roster of the player and
        // five others counts 5 in Free For All and 6 in the team modes.
        if (mode != modes::kFreeForAll || !car["player"].get<bool>()) ++cars;
    }
    return cars;
}

// Searches the tree depth first and appends each object whose name is one of the models. The
// search does not go below a match, so a part inside a car cannot be listed as a second car.
void CollectCars(SceneObject& o, const std::vector<std::string>& models,
                 std::vector<SceneObject*>& out) {
    // An object being destroyed is left out together with everything below it.
    if (o.IsDestroying()) return;
    if (std::find(models.begin(), models.end(), o.name) != models.end()) {
        out.push_back(&o);
        return;
    }
    for (SceneObject* child : o.Children()) CollectCars(*child, models, out);
}

/// Model names in showroom order: the spawner's list for the player's car and the managers'
/// lists for the computer cars hold the same vehicles in the same order.
std::vector<std::vector<std::string>> ModelNames(Scene& scene) {
    std::vector<std::vector<std::string>> lists;
    auto add = [&](const std::vector<Ref<SceneObject>>& templates) {
        std::vector<std::string> names;
        names.reserve(templates.size());
        // A null template keeps its place as an empty name; dropping it would shift the index of
        // each vehicle after it.
        for (const auto& t : templates) names.push_back(t ? t->name : std::string());
        lists.push_back(std::move(names));
    };
    // Only the root objects are asked for these components, so a spawner or manager placed lower
    // in the tree adds no list.
    for (SceneObject* root : scene.Roots()) {
        if (auto* spawner = root->Get<CarSpawner>()) add(spawner->spawnableVehicles);
        if (auto* manager = root->Get<TeamMatchManager>()) add(manager->cars);
    }
    return lists;
}
}  // namespace

// Describes the cars standing in the scene at the moment of the call, so the result changes as
// cars are spawned and destroyed. RunFrames calls it after the first frame for the car count, and
// Report calls it again at the end.
nlohmann::json SimRunner::Roster(Engine& engine) const {
    Scene& scene = *engine.ActiveScene();
    const auto lists = ModelNames(scene);
    std::vector<std::string> all;
    for (const auto& l : lists) all.insert(all.end(), l.begin(), l.end());
    std::vector<SceneObject*> cars;
    for (SceneObject* root : scene.Roots()) CollectCars(*root, all, cars);
    TeamMatchManager* manager = ModeManager::Running();
    nlohmann::json roster = nlohmann::json::array();
    for (SceneObject* car : cars) {
        nlohmann::json entry;
        entry["name"] = car->name;
        entry["model"] = nullptr;
        for (const auto& l : lists) {
            auto it = std::find(l.begin(), l.end(), car->name);
            // The model is the position in the list, counted from 0, so the third vehicle gets 2.
            // When several lists hold the name the last one wins, which makes no difference while
            // they share one order.
            if (it != l.end()) entry["model"] = it - l.begin();
        }
        entry["tag"] = car->tag;
        entry["team"] = nullptr;
        // A team is recognised by the car's direct parent. The entry stays null when no manager is
        // running.
        if (manager && car->Parent() == manager->myTeamObj.Get()) entry["team"] = "myTeam";
        if (manager && car->Parent() == manager->enemyTeamObj.Get()) entry["team"] = "enemyTeam";
        entry["player"] = car == engine.Services().Get<PlayerVehicle>().Current();
        roster.push_back(entry);
    }
    return roster;
}

double SimRunner::RunFrames(Engine& engine) {
    StuckWatch stuck(engine.Services().Get<PlayerVehicle>());
    // The dialogs are looked up once, before the first frame, so one created later would go
    // unnoticed. They are kept as refs and tested at each use.
    const std::vector<MatchEndDialog*> found = EndDialogsIn(*engine.ActiveScene());
    const std::vector<Ref<MatchEndDialog>> dialogs(found.begin(), found.end());
    const auto shown = [&dialogs]() -> const MatchEndDialog* {
        for (const Ref<MatchEndDialog>& dialog : dialogs) {
            if (dialog && dialog->IsShown()) return dialog.Get();
        }
        return nullptr;
    };
    const long long guard = StallGuardFrames(options_.time);
    double seconds = 0.0;
    for (long long frame = 0;; ++frame) {
        // Looked at before the guard, so a reward paid in the very last frame allowed still counts
        // as a normal end.
        const MatchEndDialog* dialog = shown();
        // The clock ends the match and the reward is given 0.85 s later: the run has all it
        // reports.
        if (dialog && dialog->RewardGiven()) break;
        if (frame == guard) {
            // Giving up only leaves the loop: the figures gathered so far are still returned and
            // reported, with this message beside them.
            failure_ = "the match did not end: no end dialog had paid out after " +
                       std::to_string(frame) + " frames (" + Shortest(frame * kFrame) +
                       " s) of a " + Shortest(options_.time) + " s match";
            break;
        }
        // Only the game's own frames are timed; the watch below is the runner's.
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The spawner starts the match in the first frame.
        if (frame == 0) carsSpawned_ = CarsAsCounted(Roster(engine), options_.mode);
        // Without a stats path Run has switched the follow camera off, so there is nothing to
        // measure.
        if (!options_.statsPath.empty()) camera_.Sample(*engine.ActiveScene(), kStatsAspect);
        // Sampling stops while an end dialog is shown, so cars that stand still after the match do
        // not count as stuck.
        if (!shown()) stuck.Sample(engine.Clock().Time());
    }
    longestStuck_ = stuck.LongestSeconds();
    return seconds;
}

// Relies on RunFrames having finished, since that sets carsSpawned_ and longestStuck_. The two
// "before" values must date from before the match opened.
void SimRunner::Report(Engine& engine, double wallSeconds, long long takeDownsBefore,
                       long long cashBefore) {
    const MatchStats& stats = engine.Services().Get<MatchStats>();
    TeamMatchManager* manager = ModeManager::Running();
    // This assignment replaces the whole summary, so it has to come before the keys added below.
    summary_ = OutcomeReport(*engine.ActiveScene(), cashBefore);
    summary_["mode"] = options_.mode;
    summary_["cars"] = carsSpawned_;
    summary_["carsAsked"] = options_.cars;
    summary_["matchTime"] = options_.time;
    summary_["vehicle"] = options_.vehicle;
    summary_["seed"] = options_.seed;
    summary_["roster"] = Roster(engine);
    summary_["myTeamScore"] = manager ? manager->myTeamScore : 0;
    summary_["enemyTeamScore"] = manager ? manager->enemyTeamScore : 0;
    summary_["destroyed"] = {{"myTeam", stats.destroyedMyTeam},
                             {"enemyTeam", stats.destroyedEnemyTeam},
                             {"player", stats.destroyedPlayer}};
    // The saved count carries on from earlier play, so this match's share is the difference: 40
    // before and 43 after gives 3.
    summary_["takeDowns"] =
        engine.Services().Get<SavedStore>().GetInt(keys::kTakeDown) - takeDownsBefore;
    summary_["captures"] = {{"myTeam", stats.capturesMyTeam},
                            {"enemyTeam", stats.capturesEnemyTeam}};
    summary_["pickups"] = stats.pickups;
    summary_["respawns"] = stats.respawns;
    // Rounded to hundredths of a second: 3.14159 becomes 314.159, then 314, then 3.14.
    summary_["longestStuckSeconds"] = std::round(longestStuck_ * 100.0) / 100.0;
    summary_["steps"] = engine.PhysicsSteps();
    summary_["simSeconds"] = engine.Clock().Time();
    const PhysicsScene* physics = PhysicsScene::Of(*engine.ActiveScene());
    // Without a physics scene this is 0 and the whole wall time is put down to the game. With 12 s
    // of wall time and 5 s in the world step, "gameSeconds" is 7.
    const double physicsSeconds = physics ? physics->SecondsInWorldStep() : 0.0;
    summary_["timing"] = {{"wallSeconds", wallSeconds},
                          {"physicsSeconds", physicsSeconds},
                          {"gameSeconds", wallSeconds - physicsSeconds}};
}

// Polled after each frame of a level that is left by its dialog. It leaves `run` untouched until
// one is shown, then copies the figures from that dialog.
bool SimRunner::TakeDialog(Engine&, CareerRun& run) {
    const GameManager* level = GameManager::instance.Get();
    if (!level) return false;
    // The completed dialog is tried first, so it decides the outcome if both are shown. The
    // outcome names are string literals, so the pointer stored in `run` stays valid after this
    // table is gone.
    const std::pair<const Ref<SceneObject>*, const char*> dialogs[] = {
        {&level->levelCompletedDialog, "LevelComplete"},
        {&level->levelFailedDialog, "LevelFailed"}};
    for (const auto& [object, outcome] : dialogs) {
        // An empty ref, or an object without a CareerDialog, is passed over like a dialog that is
        // not shown yet.
        const CareerDialog* dialog = *object ? (*object)->Get<CareerDialog>() : nullptr;
        if (!dialog || !dialog->IsShown()) continue;
        run.outcome = outcome;
        run.destroyed = dialog->ShownDestroyedCars();
        run.checkPoints = dialog->ShownCheckPoints();
        run.reward = dialog->PaidReward();
        return true;
    }
    return false;
}

namespace {

/// Presses the level's results button once the level is over and the button is up; true once
/// it has been pressed.
bool PressResults() {
    const GameManager* level = GameManager::instance.Get();
    if (!level || !level->Ended() || !level->resultButton) return false;
    Button* button = level->resultButton->Get<Button>();
    // The result of Press is handed on, so a press that was not taken is tried again after the
    // next frame.
    return button && level->resultButton->ActiveInHierarchy() && button->Press();
}

/// The result scene's verdict, from what the level's interface saved.
const char* ResultOutcome(const SavedStore& store) {
    // A lost level is saved as "Crash" and is translated here, so that both ways out of a level
    // report the same two outcome names. Any other text gives nullptr.
    const std::string saved = store.GetText(keys::kGameOver);
    if (saved == "LevelComplete") return "LevelComplete";
    if (saved == "Crash") return "LevelFailed";
    return nullptr;
}

}  // namespace

// Leaves `run` filled by whichever way out was taken. When the guard runs out, failure_ is set and
// the outcome stays null, while the shot and hit counts hold their last values.
void SimRunner::RunCareerFrames(Engine& engine, CareerRun& run) {
    const bool viaResultScene = options_.careerEnd == "resultScene";
    const long long guard = StallGuardFrames(run.matchTime);
    bool pressed = false;
    bool inResult = false;
    for (long long frame = 0; frame < guard; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        engine.Frame(kFrame);
        wallSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The weapon goes with the player's car: its counts are kept while it is there.
        if (const Explosions* weapon = Explosions::exp_ins.Get()) {
            // The counts are overwritten, not added up, because the weapon keeps its own totals.
            run.shots = weapon->Shots();
            run.hits = weapon->Hits();
        }
        if (!viaResultScene) {
            if (TakeDialog(engine, run)) return;
            continue;
        }
        // The result scene shows its verdict and pays in its first frame after opening.
        if (inResult) {
            const SavedStore& store = engine.Services().Get<SavedStore>();
            run.outcome = ResultOutcome(store);
            const CustomGameManager& setup = CustomGameManager::Instance();
            run.destroyed = setup.destroyedCars;
            run.checkPoints = setup.checkPoints;
            run.reward =
                run.outcome == std::string("LevelComplete") ? store.GetInt(keys::kEarning) : 0;
            return;
        }
        // Tested before the button is pressed, so a press takes effect from the next frame on. If
        // the button is pressed after frame 100 and "GameOver" is active after frame 101, the
        // verdict is read after frame 102, once that scene has had a frame of its own.
        inResult = pressed && engine.ActiveScene()->Name() == "GameOver";
        if (!pressed) pressed = PressResults();
    }
    failure_ = "the level did not end: no way out was taken after " + std::to_string(guard) +
               " frames of a " + Shortest(run.matchTime) + " s level";
}

// Needs one engine frame to have run, because the level is built in it. False means there is no
// level or no mission row; a level that never ended still returns true and is reported.
bool SimRunner::RunCareer(Engine& engine) {
    const GameManager* level = GameManager::instance.Get();
    const Mission* row = level ? level->Row() : nullptr;
    if (!row) return false;
    SavedStore& store = engine.Services().Get<SavedStore>();
    CareerRun run;
    // The car actually driven comes from the save and may differ from the one asked for, so it is
    // this one that goes into the report.
    run.vehicle = VehicleSelection::CareerVehicle(store);
    if (run.vehicle != options_.vehicle)
        Log::Warning("career vehicle " + std::to_string(options_.vehicle) +
                     " is not owned in this save; the level is driven in vehicle " +
                     std::to_string(run.vehicle));
    // Copied before playing, because leaving through the results button opens another scene. The
    // report uses these copies and does not go back to the row.
    run.enemies = row->Enemy;
    run.chasepoints = row->chasepoint;
    run.matchTime = row->matchtime;
    // Read before the level is played, so that the report can set the balance and the unlocked
    // level side by side with their values afterwards.
    const long long cashBefore = store.GetInt(keys::kTotalEarning);
    const int unlockedBefore = store.GetInt(keys::kUnlockedLevel);
    RunCareerFrames(engine, run);
    ReportCareer(engine, run, cashBefore, unlockedBefore);
    return true;
}

void SimRunner::ReportCareer(Engine& engine, const CareerRun& run, long long cashBefore,
                             int unlockedBefore) {
    const SavedStore& store = engine.Services().Get<SavedStore>();
    summary_ = nlohmann::json::object();
    summary_["career"] = {{"level", options_.careerLevel},
                          {"vehicle", run.vehicle},
                          {"enemies", run.enemies},
                          {"chasepoints", run.chasepoints},
                          {"matchTime", run.matchTime}};
    // A JSON string cannot be built from a null pointer, so a level without an end is written as
    // an explicit JSON null.
    summary_["outcome"] = run.outcome ? nlohmann::json(run.outcome) : nlohmann::json(nullptr);
    summary_["endedBy"] = options_.careerEnd;
    summary_["destroyed"] = run.destroyed;
    summary_["checkPoints"] = run.checkPoints;
    summary_["shots"] = run.shots;
    summary_["hits"] = run.hits;
    summary_["reward"] = run.reward;
    summary_["cashBefore"] = cashBefore;
    summary_["cashAfter"] = store.GetInt(keys::kTotalEarning);
    summary_["unlockedBefore"] = unlockedBefore;
    summary_["unlockedAfter"] = store.GetInt(keys::kUnlockedLevel);
    summary_["seed"] = options_.seed;
    summary_["steps"] = engine.PhysicsSteps();
    summary_["simSeconds"] = engine.Clock().Time();
    // Covers the frames of RunCareerFrames only. The frame in which Run builds the level is not
    // timed, though its physics steps are part of "steps".
    summary_["timing"] = {{"wallSeconds", wallSeconds_}};
}

bool SimRunner::Run(std::string* error) {
    const std::unique_ptr<Engine> launched = MatchLaunch(options_).WithAutopilot().Prepare(error);
    if (!launched) return false;
    Engine& engine = *launched;
    engine.Services().Get<LinkOpener>().SetHeadless(true);
    const SavedStore& store = engine.Services().Get<SavedStore>();
    // Both totals are read before the match opens and can change them; read later, they could
    // already include part of what the report should show as gained.
    const long long takeDownsBefore = store.GetInt(keys::kTakeDown);
    const long long cashBefore = store.GetInt(keys::kTotalEarning);
    if (!MatchLaunch::OpenMatch(engine, error)) return false;
    // Nobody looks through the camera of a headless match unless its figures are asked for:
    // chasing the player's car would only cast rays for no one. It never moves the match.
    if (SceneObject* camera = engine.ActiveScene()->FindWithTag("FollowCamera"))
        camera->SetActive(!options_.statsPath.empty());
    if (options_.careerLevel > 0) {
        // The level is built when the spawner first runs, in the first frame.
        engine.Frame(kFrame);
        if (RunCareer(engine)) return true;
        *error = "career level " + std::to_string(options_.careerLevel) +
                 " has no runtime or no mission row in this level scene";
        return false;
    }
    const double wall = RunFrames(engine);
    Report(engine, wall, takeDownsBefore, cashBefore);
    // The summary is complete by now, so it can be read even when the stats file fails and Run
    // returns false.
    return WriteStats(error);
}

bool SimRunner::WriteStats(std::string* error) const {
    if (options_.statsPath.empty()) return true;
    std::ofstream out(options_.statsPath);
    out << CameraFigures(camera_).dump(1) << '\n';
    // A stream that could not be opened stays in its failed state through the write, so this test
    // covers that case too.
    if (out) return true;
    if (error) *error = "cannot write " + options_.statsPath;
    return false;
}

}  // namespace wf
