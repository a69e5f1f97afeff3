#include "menus/ArenaLook.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/render/RenderTypes.h"
#include "platform/visual/EffectEmitter.h"

namespace wf {

namespace {

// Sand blows thick and warm close in under a dusty sky; snow lies under a long, cold, pale haze
// and a clear blue; mud sits under a low brown murk and grey cloud that close in fast, with
// spray in the air.
constexpr std::array<ArenaLook, 3> kLooks{{
    {"SandStorm",
     {0.78f, 0.66f, 0.45f, 1.0f},
     SceneFogMode::Exponential,
     0.0f,
     230.0f,
     {1.0f, 0.88f, 0.65f, 1.0f},
     0.45f,
     {0.82f, 0.70f, 0.48f, 1.0f},
     kPatternSand,
     EffectEmitter::kDust,
     {0.34f, 0.46f, 0.66f, 1.0f}},
    {"Frozen",
     {0.80f, 0.86f, 0.92f, 1.0f},
     SceneFogMode::Linear,
     40.0f,
     260.0f,
     {0.85f, 0.92f, 1.0f, 1.0f},
     0.5f,
     {0.92f, 0.95f, 0.98f, 1.0f},
     kPatternSnow,
     EffectEmitter::kSnow,
     {0.22f, 0.40f, 0.76f, 1.0f}},
    {"MUD",
     {0.35f, 0.32f, 0.26f, 1.0f},
     SceneFogMode::ExponentialSquared,
     0.0f,
     200.0f,
     {0.80f, 0.75f, 0.62f, 1.0f},
     0.3f,
     {0.33f, 0.25f, 0.16f, 1.0f},
     kPatternMud,
     EffectEmitter::kSpray,
     {0.34f, 0.35f, 0.36f, 1.0f}},
}};

}  // namespace

const ArenaLook* ArenaLook::Find(std::string_view mode) {
    const auto* found = std::find_if(kLooks.begin(), kLooks.end(),
                                     [mode](const ArenaLook& look) { return mode == look.mode; });
    return found == kLooks.end() ? nullptr : &*found;
}

}  // namespace wf
