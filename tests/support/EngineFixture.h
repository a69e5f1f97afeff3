#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/PlayerControls.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicalBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/LineWidget.h"
#include "platform/ui/ObjectSwitch.h"
#include "platform/ui/RoundImage.h"
#include "platform/ui/TextWidget.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicles/ArenaNavigation.h"
#include "platform/vehicles/DrivableCar.h"
#include "platform/vehicles/EngineHum.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/WheelNode.h"
#include "platform/visual/EffectEmitter.h"
#include "platform/visual/MeshHolder.h"
#include "platform/visual/SharedMaterial.h"
#include "tests/support/LogCapture.h"

namespace wf::test {

/// An engine with a scene built in code and a captured log. It knows the engine's own
/// components only, so that what the engine does is seen without the game; GameFixture adds
/// the game.
class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>(WF_ASSETS_DIR);
        Prepare(*engine_);
        Service<Random>().Seed(7);
        log_.emplace();
        Log::SetQuiet(true);
    }
    void TearDown() override {
        engine_.reset();
        log_.reset();
        Log::SetQuiet(false);
    }

    /// Registers the components and wires the per-scene services, as a run would.
    virtual void Prepare(Engine& engine) {
        ComponentRegistry::Register<UiRect>();
        ComponentRegistry::Register<TextWidget>();
        ComponentRegistry::Register<FillImage>();
        ComponentRegistry::Register<RoundImage>();
        ComponentRegistry::Register<LineWidget>();
        ComponentRegistry::Register<Button>();
        ComponentRegistry::Register<ObjectSwitch>();
        ComponentRegistry::Register<SoundSource>();
        ComponentRegistry::Register<PhysicalBody>();
        ComponentRegistry::Register<BoxCollider>();
        ComponentRegistry::Register<DrivableCar>();
        ComponentRegistry::Register<MeshHolder>();
        ComponentRegistry::Register<WheelNode>();
        ComponentRegistry::Register<EffectEmitter>();
        ComponentRegistry::Register<SharedMaterial>();
        ComponentRegistry::Register<FollowCamera>();
        ComponentRegistry::Register<PlayerControls>();
        ComponentRegistry::Register<EngineHum>();
        engine.AddSceneSetup(
            [](Scene& scene) { scene.SetPhysics(std::make_unique<PhysicsScene>()); });
        engine.AddSceneOpened([](Scene& scene) {
            if (PhysicsScene* physics = PhysicsScene::Of(scene)) ArenaNavigation::Of(*physics);
        });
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
    bool Logged(const std::string& needle) const { return log_->CountWith({needle}) > 0; }

    std::unique_ptr<Engine> engine_;
    /// What the engine logged from its start to its end.
    std::optional<LogCapture> log_;
};

}  // namespace wf::test
