#pragma once

#include <nlohmann/json.hpp>

namespace wf {

class Scene;
class UiLayout;

/// Every interface rectangle of `scene`, hidden ones included, in tree order: {"path", "active"
/// (shown in the hierarchy), "box" ([x, y, width, height] in window pixels), and where the
/// object has them "text" with its "color" [r, g, b, a], "fill", "interactable"}. Wrapped as
/// {"scene": name, "widgets": [...]}.
nlohmann::json UiDump(const Scene& scene, const UiLayout& layout);

}  // namespace wf
