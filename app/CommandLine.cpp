#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>

#include "app/AssetsLocator.h"
#include "app/Inventory.h"
#include "app/PlayOptions.h"
#include "app/Showroom.h"
#include "app/SimRunner.h"
#include "app/WindowRunner.h"
#include "career/CareerLevel.h"
#include "career/VehicleSelection.h"
#include "platform/core/Log.h"
#include "platform/store/SavePath.h"

namespace wf {

namespace {

constexpr int kCareerVehicles = VehicleSelection::kVehicles;

// A mistaken --save (a folder, a device, "") is refused before anything opens it, so that the
// store never takes it for a damaged save and moves it aside.
CLI::Validator SaveFileCheck() {
    return CLI::Validator(
        [](const std::string& path) {
            const std::string why = WhyNotASaveFile(path);
            return why.empty() ? std::string()
                               : "'" + path + "' is not a save file (" + why +
                                     "); nothing was opened or changed";
        },
        "FILE");
}

/// A whole decimal number from `lo` to `hi`, rewritten in plain digits. The option's own
/// conversion would read "010" as octal and "0x10" as hexadecimal, and wrap "-1" and numbers past
/// 2^64-1 into range, so the text is checked before it gets there.
CLI::Validator Decimal(std::uint64_t lo, std::uint64_t hi) {
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    return {[lo, hi, range](std::string& text) -> std::string {
                std::uint64_t value = 0;
                const char* end = text.data() + text.size();
                const auto [stop, trouble] = std::from_chars(text.data(), end, value);
                if (text.empty() || trouble == std::errc::invalid_argument || stop != end)
                    return "'" + text + "' is not a whole decimal number";
                if (trouble == std::errc::result_out_of_range || value < lo || value > hi)
                    return text + " is outside " + range;
                text = std::to_string(value);
                return {};
            },
            "DECIMAL in " + range};
}

/// Seconds of match time: a finite decimal number above 0 (after rounding to the clock's 32-bit
/// float) and at most kMaxMatchSeconds.
CLI::Validator MatchSeconds() {
    const std::string range = "above 0 up to " + std::to_string(static_cast<int>(kMaxMatchSeconds));
    return {[range](const std::string& text) -> std::string {
                double value = 0.0;
                const char* end = text.data() + text.size();
                const auto [stop, trouble] = std::from_chars(text.data(), end, value);
                if (text.empty() || trouble != std::errc{} || stop != end || !std::isfinite(value))
                    return "'" + text + "' is not a decimal number of seconds";
                if (!(static_cast<float>(value) > 0.0f) || value > kMaxMatchSeconds)
                    return text + " s is not " + range;
                return {};
            },
            "SECONDS " + range};
}

/// Where progress is kept and where the game's files are: what every way of running takes.
void AddSaveAndAssets(CLI::App& cmd, SimOptions& o) {
    cmd.add_option("--save", o.savePath, "Saved-store file (default: the user's data folder)")
        ->check(SaveFileCheck());
    cmd.add_option("--assets", o.assetsDir, "Assets folder");
}

/// What the menus would choose for a match; left out, the match setup's start values.
void AddMatchOptions(CLI::App& cmd, SimOptions& o) {
    cmd.add_option("--mode", o.mode, "Battle mode")
        ->check(CLI::IsMember({"DeathMatch", "CaptureTheFlag", "FreeForAll"}));
    cmd.add_option("--cars", o.cars, "Cars: both teams with the player (FreeForAll: opponents)")
        ->transform(Decimal(0, 128));
    cmd.add_option("--time", o.time, "Match time in seconds")->check(MatchSeconds());
    cmd.add_option("--vehicle", o.vehicle, "The player's vehicle index in the showroom list")
        ->transform(Decimal(0, 1000));
    cmd.add_option("--seed", o.seed, "Random seed")
        ->transform(Decimal(0, std::numeric_limits<std::uint64_t>::max()));
    AddSaveAndAssets(cmd, o);
}

/// A career level instead of a battle, and the way it is left.
void AddCareerOptions(CLI::App& cmd, SimOptions& o) {
    cmd.add_option("--career", o.careerLevel,
                   "Play this career level (1 to 10) instead of a battle; --vehicle then names "
                   "the garage's car (0 to 9, default 0)")
        ->transform(Decimal(1, CareerLevel::kLevels));
    cmd.add_option("--career-end", o.careerEnd,
                   "How the level is left: dialog (the outcome dialog) or resultScene (the "
                   "results button, to the result scene)")
        ->check(CLI::IsMember({"dialog", "resultScene"}));
}

/// Checks the player's vehicle against the showroom the assets hold; the exit code when the match
/// cannot go ahead (2: the vehicle is not in the showroom).
std::optional<int> CheckVehicle(const SimOptions& o) {
    if (o.careerLevel > 0) {
        if (o.vehicle < kCareerVehicles) return std::nullopt;
        Log::Line("wreckfield: --vehicle " + std::to_string(o.vehicle) +
                  " is not in the garage, which holds " + std::to_string(kCareerVehicles) +
                  " career vehicles (0 to " + std::to_string(kCareerVehicles - 1) + ")");
        return 2;
    }
    std::string error;
    const std::optional<int> length = Showroom::Length(o.assetsDir, &error);
    if (!length) {
        Log::Line("wreckfield: " + error);
        return 1;
    }
    if (o.vehicle >= *length) {
        Log::Line("wreckfield: --vehicle " + std::to_string(o.vehicle) +
                  " is not in the showroom, which lists " + std::to_string(*length) +
                  " vehicles (0 to " + std::to_string(*length - 1) + ")");
        return 2;
    }
    return std::nullopt;
}

/// Finds the assets and checks the player's vehicle; the exit code when the match cannot go ahead.
std::optional<int> PrepareMatch(SimOptions& o, const char* argv0) {
    o.assetsDir = LocateAssets(o.assetsDir, argv0);
    return CheckVehicle(o);
}

void AddWindowOptions(CLI::App& cmd, PlayOptions& o) {
    cmd.add_option("--width", o.width, "Window width in points")->check(CLI::Range(64, 16384));
    cmd.add_option("--height", o.height, "Window height in points")->check(CLI::Range(64, 16384));
    cmd.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles it)");
    cmd.add_flag("--touch-controls", o.touchControls,
                 "Show the on-screen controls without a touch screen");
    cmd.add_flag("--autopilot", o.autopilot,
                 "The player's car drives itself as in sim (and fires, in a career level)");
    cmd.add_option("--screenshot-at", o.screenshots,
                   "Game second and PNG file of a screenshot (may repeat)")
        ->type_size(2)
        ->allow_extra_args(false);
    cmd.add_option("--screenshot-real-at", o.realScreenshots,
                   "Second of the unscaled clock and PNG file of a screenshot (may repeat)")
        ->type_size(2)
        ->allow_extra_args(false);
    cmd.add_option("--quit-at", o.quitAt, "End at this game second")->check(CLI::NonNegativeNumber);
    cmd.add_option("--dump-ui", o.dumpUiPath, "Write the interface tree as JSON at the end");
    cmd.add_option("--script", o.scriptPath, "Timed input events (JSON lines or a JSON list)");
    cmd.add_option("--stats", o.statsPath,
                   "Write frame counts and what was drawn as JSON at the end");
}

int RunPlay(PlayOptions options, const char* argv0) {
    // From the main menu the showroom itself offers the vehicles: nothing to check beforehand.
    if (options.atFirstScene)
        options.match.assetsDir = LocateAssets(options.match.assetsDir, argv0);
    else if (const std::optional<int> refused = PrepareMatch(options.match, argv0))
        return *refused;
    WindowRunner runner(std::move(options));
    std::string error;
    if (runner.Run(&error)) return 0;
    if (!error.empty()) Log::Line("wreckfield: " + error);
    return 1;
}

int RunSim(SimOptions options, const char* argv0) {
    if (const std::optional<int> refused = PrepareMatch(options, argv0)) return *refused;
    if (options.json) Log::SetQuiet(true);
    SimRunner runner(options);
    std::string error;
    if (!runner.Run(&error)) {
        Log::SetQuiet(false);
        Log::Line("wreckfield: " + error);
        return 1;
    }
    nlohmann::json summary = runner.Summary();
    summary["warnings"] = Log::Warnings();
    std::cout << (options.json ? summary.dump() : summary.dump(2)) << '\n';
    // A match that ended with nobody winning or losing has nothing to report as a success.
    if (!runner.Failure().empty() || summary["outcome"].is_null()) {
        Log::SetQuiet(false);
        Log::Line("wreckfield: " + (runner.Failure().empty()
                                        ? std::string("the match ended without an outcome")
                                        : runner.Failure()));
        return 1;
    }
    return 0;
}

int RunInventory(const std::string& sceneName, SimOptions options, const char* argv0) {
    options.assetsDir = LocateAssets(options.assetsDir, argv0);
    Log::SetQuiet(true);
    std::string error;
    const int code = Inventory::Run(sceneName, options, std::cout, &error);
    Log::SetQuiet(false);
    if (code != 0) Log::Line("wreckfield: " + error);
    return code;
}

/// Options given before a headless subcommand (`wreckfield --save s.db sim`) are its own where
/// it takes them; one it does not take is refused rather than quietly dropped. The empty text
/// when all is well, else the message.
std::string CarryInto(const CLI::App& app, const CLI::App& cmd, const SimOptions& given,
                      SimOptions& into) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() == 0 || option->get_name() == "--help") continue;
        const std::string name = option->get_name();
        const CLI::Option* own = cmd.get_option_no_throw(name);
        if (!own) return name + " does not go with " + cmd.get_name();
        if (own->count() > 0) continue;
        if (name == "--save") into.savePath = given.savePath;
        if (name == "--assets") into.assetsDir = given.assetsDir;
    }
    return {};
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Wreckfield: arena vehicle combat"};
    app.set_version_flag("--version", std::string("wreckfield ") + WF_VERSION);
    app.require_subcommand(0, 1);

    SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run a match headless, every car computer-driven");
    AddMatchOptions(*simCmd, sim);
    AddCareerOptions(*simCmd, sim);
    simCmd->add_flag("--json", sim.json, "Print the summary as one JSON object");
    simCmd->add_option("--stats", sim.statsPath,
                       "Write what the follow camera showed as JSON at the end");

    // One set of window options, so that they count whether given before `play` or after it.
    PlayOptions play;
    CLI::App* playCmd = app.add_subcommand("play", "Play a match in a window");
    AddMatchOptions(*playCmd, play.match);
    playCmd
        ->add_option("--career", play.match.careerLevel,
                     "Play this career level (1 to 10) instead of a battle; --vehicle then names "
                     "the garage's car (0 to 9, default 0)")
        ->transform(Decimal(1, CareerLevel::kLevels));
    AddWindowOptions(*playCmd, play);

    SimOptions inventory;
    std::string inventoryScene;
    CLI::App* inventoryCmd = app.add_subcommand(
        "inventory", "Open a scene headless and list its level-of-detail groups and mesh sizes");
    inventoryCmd->add_option("scene", inventoryScene, "Scene name (as in assets/scenes.json)")
        ->required();
    inventoryCmd->add_option("--assets", inventory.assetsDir, "Assets folder");

    // Plain `wreckfield` is the game from its main menu, in a window like `play`'s.
    AddSaveAndAssets(app, play.match);
    AddWindowOptions(app, play);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    for (CLI::App* headless : {simCmd, inventoryCmd}) {
        if (!headless->parsed()) continue;
        const std::string refused =
            CarryInto(app, *headless, play.match, headless == simCmd ? sim : inventory);
        if (refused.empty()) continue;
        Log::Line("wreckfield: " + refused);
        return 2;
    }
    if (simCmd->parsed()) {
        // A level is driven in the garage's car: the battle showroom's default means nothing there.
        if (sim.careerLevel > 0 && simCmd->count("--vehicle") == 0) sim.vehicle = 0;
        if (sim.careerLevel == 0 && simCmd->count("--career-end") > 0) {
            Log::Line("wreckfield: --career-end is for a career level (--career 1 to 10)");
            return 2;
        }
        return RunSim(sim, argv[0]);
    }
    if (playCmd->parsed()) {
        if (play.match.careerLevel > 0 && playCmd->count("--vehicle") == 0) play.match.vehicle = 0;
        return RunPlay(play, argv[0]);
    }
    if (inventoryCmd->parsed()) return RunInventory(inventoryScene, inventory, argv[0]);
    // No subcommand: the game in a window where there is a display, else a headless match.
    play.atFirstScene = true;
    if (WindowRunner::DisplayPresent()) return RunPlay(play, argv[0]);
    sim.savePath = play.match.savePath;
    sim.assetsDir = play.match.assetsDir;
    return RunSim(sim, argv[0]);
}

}  // namespace wf
