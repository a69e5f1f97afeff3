#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/Analytics.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/TextWidget.h"
#include "tests/support/GameFixture.h"

namespace wf::test {

/// An engine (with its fresh memory store), analytics in the log only, and a scene list whose
/// "GamePlay", "MainMenu", "GameOver" and "Fixture" are empty scenes, so a test can see which
/// scene a component asked for by the name of the scene that opened.
class MatchFlowFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Analytics::SetFile("");
        const std::string blank =
            std::filesystem::relative(std::string(WF_TEST_SUPPORT_DIR) + "/Blank.json",
                                      WF_ASSETS_DIR)
                .string();
        for (const char* name : {"Fixture", "GamePlay", "MainMenu", "GameOver"})
            engine_->Scenes().Add({name, blank});
        engine_->Scenes().AddAlias("Main Menu", "MainMenu");
    }
    SavedStore& Store() { return Service<SavedStore>(); }
    /// Name of the scene open now; a requested load happens at the end of the next frame.
    std::string SceneName() const { return engine_->ActiveScene()->Name(); }
    std::string TextAt(const std::string& path) { return At(path).Get<TextWidget>()->text; }

    static nlohmann::json Text(const std::string& name, const std::string& text = "") {
        return {{"name", name}, {"components", {{{"type", "TextWidget"}, {"text", text}}}}};
    }
};

}  // namespace wf::test
