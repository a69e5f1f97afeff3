#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/MatchFlowFixture.h"

namespace wf::test {

/// Pieces of the main menu scene that the battle menus stand in: setup panels, and the settings
/// manager whose loading cover switches between the menus ("/MainPanel", "/Modes",
/// "/Showroom").
class MenuFixture : public MatchFlowFixture {
  protected:
    using json = nlohmann::json;

    /// A hidden setup panel of `type` with its two hidden button rows and their texts.
    static json Panel(const std::string& name, const std::string& type,
                      const json& values = json::object()) {
        json panel = {{"type", type},
                      {"playerHandler", "Players"},
                      {"timeHandler", "Times"},
                      {"playersText", "Players/Text"},
                      {"timeText", "Times/Text"},
                      {"minPlayers", 1},
                      {"maxPlayer", 4}};
        panel.update(values);
        auto row = [](const char* rowName, const char* text) {
            return json{{"name", rowName}, {"active", false}, {"children", {Text("Text", text)}}};
        };
        return {{"name", name},
                {"active", false},
                {"components", {panel}},
                {"children", {row("Players", "scene text"), row("Times", "")}}};
    }

    static json Settings() {
        return {{"name", "Settings"},
                {"components",
                 {{{"type", "GameSettingsManager"},
                   {"menu", "/MainPanel"},
                   {"modeSelection", "/Modes"},
                   {"monsterSelection", "/Showroom"},
                   {"LoadingScreen", "Cover"}}}},
                {"children",
                 {{{"name", "Cover"},
                   {"active", false},
                   {"components", {{{"type", "UiRect"}, {"opacity", 0.0}}}}}}}};
    }

    /// Runs `frames` frames of 1/60 s.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_->Frame(1.0f / 60.0f);
    }
};

}  // namespace wf::test
