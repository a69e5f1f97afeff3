#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/GameSetup.h"
#include "state/CustomGameManager.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {

/// An engine prepared as the game prepares it, every component class known, with a fresh
/// match setup.
class GameFixture : public EngineFixture {
  protected:
    void SetUp() override {
        CustomGameManager::ResetForNewProcess();
        EngineFixture::SetUp();
    }
    void Prepare(Engine& engine) override { PrepareEngine(engine); }

    /// Opens the shipped scene `name` through the shipped scene list; false, with the loader's
    /// message as a test failure, when it cannot be opened.
    bool OpenShippedScene(const std::string& name) {
        std::string error;
        const bool opened =
            engine_->Scenes().Read(WF_ASSETS_DIR, &error) && engine_->OpenNow(name, &error);
        if (!opened) ADD_FAILURE() << name << ": " << error;
        return opened;
    }

    /// Sets the match up as the mode menus would (`matchTime` in seconds) and opens the shipped
    /// "GamePlay" scene through the shipped scene list; false with the reason in `error`.
    bool OpenShippedMatch(const char* mode, int totalPlayers, float matchTime, std::string& error,
                          bool career = false) {
        CustomGameManager& setup = CustomGameManager::Instance();
        setup.battleMode = mode;
        setup.totalPlayers = totalPlayers;
        setup.matchTime = matchTime;
        setup.career = career;
        return engine_->Scenes().Read(WF_ASSETS_DIR, &error) &&
               engine_->OpenNow("GamePlay", &error);
    }
};

}  // namespace wf::test
