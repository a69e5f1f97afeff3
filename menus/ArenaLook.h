#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/visual/SceneFog.h"

namespace wf {

/// How an arena looks in one theme: the fog, the sunlight, the sky, the ground and the weather
/// in the air.
struct ArenaLook {
    const char* mode = "";  ///< the saved "Mode" text that picks it: "SandStorm", "Frozen" or "MUD"
    Color fogColor;
    SceneFogMode fogMode = SceneFogMode::Linear;
    float fogStartDistance = 0.0f;  ///< metres; linear fog only
    float fogEndDistance = 0.0f;    ///< metres: total (linear) or 95 % (exponential) fog
    Color lightColor;
    float ambient = 0.0f;  ///< 0..1
    Color groundColor;
    int groundPattern = 0;  ///< the ground's surface texture, a MeshHolder pattern
    int weather = 0;        ///< an EffectEmitter kind: dust, snow or spray
    Color skyColor;         ///< the sky straight up

    /// The look whose `mode` equals `mode` exactly, or nullptr.
    static const ArenaLook* Find(std::string_view mode);
};

}  // namespace wf
