#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.h"

namespace wf::test {

/// A static box of scenery (navigation 0 obstacle, 1 walkable), with further components.
inline nlohmann::json Box(const std::string& name, Vec3 pos, Vec3 scale,
                          nlohmann::json extra = nlohmann::json::array(), int navigation = 0) {
    nlohmann::json components = {{{"type", "BoxCollider"}, {"navigation", navigation}}};
    for (auto& c : extra) components.push_back(c);
    return {{"name", name},
            {"position", {pos.x, pos.y, pos.z}},
            {"scale", {scale.x, scale.y, scale.z}},
            {"components", components}};
}

/// A walkable floor with its top at y = 0, `size` metres square.
inline nlohmann::json Floor(float size = 200.0f) {
    return Box("Floor", {0, -0.5f, 0}, {size, 1, size}, nlohmann::json::array(), 1);
}

/// A drivable car of the default chassis on layer 2, its own driver left to the caller.
inline nlohmann::json CarObject(const std::string& name, Vec3 pos) {
    return {
        {"name", name},
        {"layer", 2},
        {"position", {pos.x, pos.y, pos.z}},
        {"components", {{{"type", "PhysicalBody"}, {"mass", 1400.0}}, {{"type", "DrivableCar"}}}}};
}

}  // namespace wf::test
