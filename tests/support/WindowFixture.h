#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/input/InputState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/ScreenSettings.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "platform/visual/SceneFog.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {

/// Counts how often its operation ran (the target of test buttons).
class PressCounter : public Component {
  public:
    int presses = 0;
    void Hit() { ++presses; }
    static void Describe(ComponentInfoBuilder<PressCounter>& d) {
        d.Name("PressCounter");
        d.Operation("Hit", &PressCounter::Hit);
    }
};

/// An engine fixture with the test buttons' target registered.
class WindowFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentRegistry::Register<PressCounter>();
    }

    /// An interface rectangle component.
    static nlohmann::json Rect(Vec2 anchor, Vec2 position, Vec2 size) {
        return {{"type", "UiRect"},
                {"anchorMin", {anchor.x, anchor.y}},
                {"anchorMax", {anchor.x, anchor.y}},
                {"anchoredPosition", {position.x, position.y}},
                {"size", {size.x, size.y}}};
    }
    static nlohmann::json FullScreen() {
        return {{"type", "UiRect"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}};
    }
    static nlohmann::json Image(float alpha = 1.0f) {
        return {{"type", "FillImage"}, {"color", {0.2, 0.2, 0.2, alpha}}};
    }
    /// A button object that runs /Counter's Hit.
    static nlohmann::json ButtonObject(const std::string& name, Vec2 position, Vec2 size,
                                       bool interactable = true) {
        return {{"name", name},
                {"components",
                 {Rect({0, 0}, position, size),
                  Image(),
                  {{"type", "Button"},
                   {"target", "/Counter"},
                   {"component", "PressCounter"},
                   {"operation", "Hit"},
                   {"interactable", interactable}}}}};
    }
    static nlohmann::json CounterObject() {
        return {{"name", "Counter"}, {"components", {{{"type", "PressCounter"}}}}};
    }
    int Presses() { return At("/Counter").Get<PressCounter>()->presses; }
};

/// One frame of input as the window would hand it over: edges cleared, then `change` applied.
template <typename Change>
void NextFrame(InputState& input, Change change) {
    input.BeginFrame();
    change(input);
}

}  // namespace wf::test
