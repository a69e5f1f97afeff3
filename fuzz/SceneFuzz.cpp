// Feeds arbitrary bytes to the scene and template loader the way the game opens a scene: parsed,
// built, shown and handed to the opened hook (which builds the navigation). Any input may be
// refused with a message; none may crash, leak or hit undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/Engine.h"
#include "state/CustomGameManager.h"

namespace {

// Made once and never destroyed: the handle table it relies on is a static that may be gone
// by the time static destructors would reach the engine.
wf::Engine& FuzzEngine() {
    static wf::Engine* const engine = [] {
        wf::Log::SetQuiet(true);
        auto* e = new wf::Engine(WF_ASSETS_DIR);
        wf::PrepareEngine(*e);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    wf::Engine& engine = FuzzEngine();
    wf::CustomGameManager::ResetForNewProcess();
    std::string error;
    // A scene file has an "objects" list; anything else is tried as a template.
    if (document.is_object() && document.contains("objects")) {
        engine.OpenDocument("Fuzz", document, &error);
    } else if (engine.OpenDocument("Fuzz", {{"objects", nlohmann::json::array()}}, &error)) {
        wf::Scene& scene = *engine.ActiveScene();
        try {
            // A clone re-aims every reference into the copy, so cloning is part of the trial.
            scene.Clone(engine.Loader().LoadTemplateJson(scene, "Fuzz", document), wf::Vec3{0.0f},
                        wf::Quat{1.0f, 0.0f, 0.0f, 0.0f});
        } catch (const wf::SceneLoadError&) {
            // Refused with a message: what the loader is meant to do with bad input.
        }
    }
    return 0;
}
