#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "state/CustomGameManager.h"
#include "tests/support/LogCapture.h"

namespace wf::test {

/// An engine with a scene built in code, a fresh match setup and a captured log.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        CustomGameManager::ResetForNewProcess();
        Random::Game().Seed(7);
        engine_ = std::make_unique<Engine>(WF_ASSETS_DIR);
        PrepareEngine(*engine_);
        log_.emplace();
        Log::SetQuiet(true);
    }
    void TearDown() override {
        engine_.reset();
        log_.reset();
        Log::SetQuiet(false);
    }

    /// Opens a scene from a document; fails the test with the loader's message otherwise.
    Scene& Open(const nlohmann::json& document) {
        std::string error;
        if (!engine_->OpenDocument("Fixture", document, &error)) {
            ADD_FAILURE() << error;
        }
        return *engine_->ActiveScene();
    }
    Scene& GetScene() { return *engine_->ActiveScene(); }
    SceneObject& At(const std::string& path) {
        SceneObject* o = GetScene().FindByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
    /// Runs frames of 1/60 s until `seconds` of real time have passed.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine_->Frame(1.0f / 60.0f);
    }
    bool Logged(const std::string& needle) const { return log_->CountWith({needle}) > 0; }

    std::unique_ptr<Engine> engine_;
    /// What the engine logged from its start to its end.
    std::optional<LogCapture> log_;
};

}  // namespace wf::test
