#pragma once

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
};

}  // namespace wf::test
