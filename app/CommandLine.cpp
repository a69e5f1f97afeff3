#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/AssetsLocator.h"
#include "app/PlayOptions.h"
#include "app/SimRunner.h"
#include "app/WindowRunner.h"
#include "platform/core/Log.h"
#include "platform/store/SavePath.h"

namespace wf {

namespace {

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

void AddMatchOptions(CLI::App& cmd, SimOptions& o) {
    cmd.add_option("--mode", o.mode, "Battle mode")
        ->check(CLI::IsMember({"DeathMatch", "CaptureTheFlag", "FreeForAll"}));
    cmd.add_option("--cars", o.cars, "Cars: both teams with the player (FreeForAll: opponents)")
        ->check(CLI::Range(0, 128));
    cmd.add_option("--time", o.time, "Match time in seconds")->check(CLI::Range(0.0f, 36000.0f));
    cmd.add_option("--vehicle", o.vehicle, "The player's vehicle index")
        ->check(CLI::Range(0, 1000));
    cmd.add_option("--seed", o.seed, "Random seed");
    cmd.add_option("--save", o.savePath, "Saved-store file (default: the user's data folder)")
        ->check(SaveFileCheck());
    cmd.add_option("--assets", o.assetsDir, "Assets folder");
}

void AddWindowOptions(CLI::App& cmd, PlayOptions& o) {
    cmd.add_option("--width", o.width, "Window width in points")->check(CLI::Range(64, 16384));
    cmd.add_option("--height", o.height, "Window height in points")->check(CLI::Range(64, 16384));
    cmd.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles it)");
    cmd.add_flag("--touch-controls", o.touchControls,
                 "Show the on-screen controls without a touch screen");
    cmd.add_option("--screenshot-at", o.screenshots,
                   "Game second and PNG file of a screenshot (may repeat)")
        ->type_size(2)
        ->allow_extra_args(false);
    cmd.add_option("--quit-at", o.quitAt, "End at this game second")->check(CLI::NonNegativeNumber);
    cmd.add_option("--dump-ui", o.dumpUiPath, "Write the interface tree as JSON at the end");
    cmd.add_option("--script", o.scriptPath, "Timed input events (JSON lines or a JSON list)");
    cmd.add_option("--stats", o.statsPath,
                   "Write frame counts and what was drawn as JSON at the end");
}

int RunPlay(PlayOptions options, const char* argv0) {
    options.match.assetsDir = LocateAssets(options.match.assetsDir, argv0);
    WindowRunner runner(std::move(options));
    std::string error;
    if (runner.Run(&error)) return 0;
    if (!error.empty()) Log::Line("wreckfield: " + error);
    return 1;
}

int RunSim(SimOptions options, const char* argv0) {
    options.assetsDir = LocateAssets(options.assetsDir, argv0);
    if (options.json) Log::SetQuiet(true);
    SimRunner runner(options);
    std::string error;
    if (!runner.Run(&error)) {
        Log::SetQuiet(false);
        Log::Line("wreckfield: " + error);
        return 1;
    }
    const auto& summary = runner.Summary();
    if (options.json) {
        std::cout << summary.dump() << '\n';
    } else {
        std::cout << summary.dump(2) << '\n';
    }
    return 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Wreckfield: arena vehicle combat"};
    app.set_version_flag("--version", std::string("wreckfield ") + WF_VERSION);
    app.require_subcommand(0, 1);

    SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run a match headless, every car computer-driven");
    AddMatchOptions(*simCmd, sim);
    simCmd->add_flag("--json", sim.json, "Print the summary as one JSON object");

    PlayOptions play;
    CLI::App* playCmd = app.add_subcommand("play", "Play a match in a window");
    AddMatchOptions(*playCmd, play.match);
    AddWindowOptions(*playCmd, play);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (simCmd->parsed()) return RunSim(sim, argv[0]);
    if (playCmd->parsed()) return RunPlay(play, argv[0]);
    // No subcommand: the game in a window where there is a display, else a headless match.
    if (WindowRunner::DisplayPresent()) return RunPlay(play, argv[0]);
    return RunSim(sim, argv[0]);
}

}  // namespace wf
