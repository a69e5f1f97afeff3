#pragma once

#include <memory>
#include <string>

#include "app/MatchLaunch.h"
#include "app/SimOptions.h"
#include "platform/core/Log.h"
#include "platform/scenes/Engine.h"

namespace wf {

/// The shipped match scene as the benchmarks open it: quiet log, progress kept in memory, the
/// autopilot driving, seed 1 and a clock that never runs out within a benchmark. Null when the
/// scene does not open.
inline std::unique_ptr<Engine> OpenBenchMatch(const std::string& mode, int cars) {
    Log::SetQuiet(true);
    SimOptions match;
    match.mode = mode;
    match.cars = cars;
    match.time = 1e6f;
    match.seed = 1;
    match.assetsDir = WF_ASSETS_DIR;
    std::string error;
    return MatchLaunch(match).KeepProgressInMemory().WithAutopilot().Open(&error);
}

}  // namespace wf
