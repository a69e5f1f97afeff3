#include "menus/ArenaLook.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace wf {

namespace {

// Sand blows thick and warm close in; snow lies under a long, cold, pale haze; mud sits under a
// low brown murk that closes in fast.
constexpr std::array<ArenaLook, 3> kLooks{{
    {"SandStorm",
     {0.78f, 0.66f, 0.45f, 1.0f},
     SceneFogMode::Exponential,
     0.0f,
     140.0f,
     {1.0f, 0.88f, 0.65f, 1.0f},
     0.45f,
     {0.82f, 0.70f, 0.48f, 1.0f}},
    {"Frozen",
     {0.80f, 0.86f, 0.92f, 1.0f},
     SceneFogMode::Linear,
     40.0f,
     260.0f,
     {0.85f, 0.92f, 1.0f, 1.0f},
     0.5f,
     {0.92f, 0.95f, 0.98f, 1.0f}},
    {"MUD",
     {0.35f, 0.32f, 0.26f, 1.0f},
     SceneFogMode::ExponentialSquared,
     0.0f,
     200.0f,
     {0.80f, 0.75f, 0.62f, 1.0f},
     0.3f,
     {0.33f, 0.25f, 0.16f, 1.0f}},
}};

}  // namespace

const ArenaLook* ArenaLook::Find(std::string_view mode) {
    const auto* found = std::find_if(kLooks.begin(), kLooks.end(),
                                     [mode](const ArenaLook& look) { return mode == look.mode; });
    return found == kLooks.end() ? nullptr : &*found;
}

}  // namespace wf
