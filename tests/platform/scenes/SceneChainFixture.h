#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "tests/support/EngineFixture.h"

namespace wf::test {

/// Counts its frames and notes each hook, with the thread it ran on, in one shared journal.
class FrameCounter : public Component {
  public:
    std::string label;
    int frames = 0;
    Ref<SceneObject> partner;

    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    static std::thread::id& BuiltOn() {
        static std::thread::id id;
        return id;
    }
    static void Describe(ComponentInfoBuilder<FrameCounter>& d) {
        d.Name("FrameCounter");
        d.Field("label", &FrameCounter::label);
        d.Field("partner", &FrameCounter::partner);
    }

  protected:
    void OnCreated() override {
        BuiltOn() = std::this_thread::get_id();
        Journal().push_back(label + ":created");
    }
    void OnFrame() override {
        ++frames;
        Journal().push_back(label + ":frame");
    }
    void OnHidden() override { Journal().push_back(label + ":hidden"); }
    void OnDestroyed() override { Journal().push_back(label + ":destroyed"); }
};

/// An engine whose scene list is "MainMenu" (build index 0), "Arena", "Slow", "Broken" and
/// "Missing", with "Main Menu" an alias of the first. Files are read through a reader that
/// notes the thread of each read, serves the test's own template, and holds "Slow" back until
/// the test releases it (5 s at most).
class SceneChainFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentRegistry::Register<FrameCounter>();
        FrameCounter::Journal().clear();
        for (const char* name : {"MainMenu", "Arena", "Slow", "Broken", "Missing"})
            engine_->Scenes().Add({name, Relative(std::string(name) + ".json")});
        engine_->Scenes().AddAlias("Main Menu", "MainMenu");
        engine_->Loader().SetFileReader([this](const std::string& path) { return Read(path); });
    }
    void TearDown() override {
        Release();  // the engine waits for every read it started
        EngineFixture::TearDown();
    }

    static std::string Relative(const std::string& file) {
        return std::filesystem::relative(std::string(WF_TEST_DIR) + "/" + file, WF_ASSETS_DIR)
            .string();
    }
    void Release() {
        if (!released_) gate_.set_value();
        released_ = true;
    }
    std::string SceneName() const { return engine_->ActiveScene()->Name(); }
    /// Frames until no load is pending; false if that takes more than a few seconds.
    bool FramesUntilSwitched() {
        for (int i = 0; i < 3000 && engine_->LoadPending(); ++i) {
            engine_->Frame(1.0f / 60.0f);
            if (engine_->LoadPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !engine_->LoadPending();
    }
    /// The threads the files were read on.
    std::vector<std::thread::id> ReadThreads() {
        std::lock_guard lock(mutex_);
        return readThreads_;
    }

  private:
    nlohmann::json Read(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            readThreads_.push_back(std::this_thread::get_id());
        }
        const std::string file = std::filesystem::path(path).filename().string();
        if (file == "Slow.json") {
            // Bounded, so that an engine that waits where it should not fails instead of hanging.
            gateOpen_.wait_for(std::chrono::seconds(5));
            return {{"objects", {{{"name", "Slow"}, {"components", {Counter("slow")}}}}}};
        }
        if (file == "ChainCrate.json") return {{"name", "ChainCrate"}};
        std::ifstream in(path);
        if (!in) throw SceneLoadError(path + ": cannot be opened");
        return nlohmann::json::parse(in);
    }
    static nlohmann::json Counter(const std::string& label) {
        return {{"type", "FrameCounter"}, {"label", label}};
    }

    std::promise<void> gate_;
    std::shared_future<void> gateOpen_ = gate_.get_future().share();
    bool released_ = false;
    std::mutex mutex_;
    std::vector<std::thread::id> readThreads_;
};

}  // namespace wf::test
