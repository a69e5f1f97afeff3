#pragma once

#include <nlohmann/json.hpp>

#include "platform/vehicles/CameraWatch.h"

namespace wf {

/// The follow camera's part of a runner's stats file.
inline nlohmann::json CameraFigures(const CameraWatch& watch) {
    return {{"cameraFrames", watch.Frames()},
            {"cameraInsideCarFrames", watch.InsideCarFrames()},
            {"maxNearestCarCover", watch.MostNearestCarCover()},
            {"maxPlayerCarCover", watch.MostPlayerCarCover()},
            {"cameraMostLift", watch.MostLift()}};
}

}  // namespace wf
