#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "career/VehicleSelection.h"
#include "tests/support/MatchFlowFixture.h"

namespace wf::test {

/// The match-flow engine with the career's menu scenes "vehicleSelection" and "LevelSelection"
/// in its list as empty scenes, so a test sees where a menu went by the scene that opened.
class CareerMenuFixture : public MatchFlowFixture {
  protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        VehicleSelection::activeObjectIdx = 0;
        const std::string blank =
            std::filesystem::relative(std::string(WF_TEST_SUPPORT_DIR) + "/Blank.json",
                                      WF_ASSETS_DIR)
                .string();
        for (const char* name : {"vehicleSelection", "LevelSelection"})
            engine_->Scenes().Add({name, blank});
    }

    static nlohmann::json Object(const std::string& name, bool active = true) {
        return {{"name", name}, {"active", active}};
    }
};

}  // namespace wf::test
