/*
 * Checks how DefaultSavePath picks the save's place from XDG_DATA_HOME and HOME. One test body
 * sets both variables from a row and compares the result, and the fixture puts the old values
 * back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/SavePath.h"

namespace wf {
namespace {

struct PathCase {
    const char* name;
    // In both variables nullopt means not set, while an empty string means set to nothing. The
    // rows test the two apart.
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected;
};

void SetOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

// Returns a copy, because the pointer from getenv may no longer be good after the next setenv.
std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

class DefaultSavePathTest : public testing::TestWithParam<PathCase> {
  protected:
    // Each row gets a fixture object of its own, so this runs after every row, also after a failed
    // one.
    ~DefaultSavePathTest() override {
        SetOrUnset("XDG_DATA_HOME", dataHome_);
        SetOrUnset("HOME", home_);
    }
    // Initialised before the test body changes anything, so these hold the values the process had.
    const std::optional<std::string> dataHome_ = Get("XDG_DATA_HOME");
    const std::optional<std::string> home_ = Get("HOME");
};

TEST_P(DefaultSavePathTest, FollowsTheEnvironment) {
    SetOrUnset("XDG_DATA_HOME", GetParam().dataHome);
    SetOrUnset("HOME", GetParam().home);
    EXPECT_EQ(DefaultSavePath(), GetParam().expected);
}

// A trailing slash in "/data/" must not give a double one. An empty or relative data home is
// passed over for HOME, and without a usable HOME the save lies in the current folder.
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultSavePathTest,
    testing::Values(PathCase{"DataHomeWins", "/data", "/home/ann", "/data/wreckfield/save.db"},
                    PathCase{"DataHomeAlone", "/data/", std::nullopt, "/data/wreckfield/save.db"},
                    PathCase{"HomeWithoutDataHome", std::nullopt, "/home/ann",
                             "/home/ann/.local/share/wreckfield/save.db"},
                    PathCase{"EmptyDataHomeIsUnset", "", "/home/ann",
                             "/home/ann/.local/share/wreckfield/save.db"},
                    PathCase{"RelativeDataHomeIsIgnored", "data", "/home/ann",
                             "/home/ann/.local/share/wreckfield/save.db"},
                    PathCase{"NeitherSet", std::nullopt, std::nullopt, "./wreckfield-save.db"},
                    PathCase{"EmptyHome", std::nullopt, "", "./wreckfield-save.db"}),
    [](const testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wf
