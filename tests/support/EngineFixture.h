#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "state/CustomGameManager.h"

namespace wf::test {

/// An engine with a scene built in code, a fresh match setup and a captured log.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        CustomGameManager::ResetForNewProcess();
        engine_ = std::make_unique<Engine>(WF_ASSETS_DIR);
        PrepareEngine(*engine_);
        Service<Random>().Seed(7);
        previousCapture_ =
            Log::SetCapture([this](std::string_view line) { log_.emplace_back(line); });
        Log::SetQuiet(true);
    }
    void TearDown() override {
        engine_.reset();
        Log::SetCapture(std::move(previousCapture_));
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
    /// One of the engine's services (its saved store, player vehicle, match counters...).
    template <typename T>
    T& Service() {
        return engine_->Services().Get<T>();
    }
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
    bool Logged(const std::string& needle) const {
        for (const auto& line : log_) {
            if (line.find(needle) != std::string::npos) return true;
        }
        return false;
    }

    std::unique_ptr<Engine> engine_;
    std::vector<std::string> log_;

  private:
    Log::Capture previousCapture_;
};

}  // namespace wf::test
