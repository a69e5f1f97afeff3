/*
 * Checks which links are handed to the desktop's opener program, what a refusal logs, when a run
 * counts as headless, and how a program is really started. The first tests give LinkOpener a start
 * function that only stores the argument list, so no browser appears. The environment test builds
 * default openers under temporarily changed variables. The Spawn tests start real programs and
 * find true and touch through the search path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/LinkOpener.h"
#include "tests/support/LogCapture.h"

namespace wf::test {
namespace {

using Argv = std::vector<std::string>;

// The start function captures this object by address, so an Opened must stay in place and outlive
// each opener it hands out. It answers true for each list, which lets Open report success once a
// link has passed the checks.
struct Opened {
    std::vector<Argv> started;
    LinkOpener Opener(bool headless) {
        return LinkOpener(
            [this](const Argv& argv) {
                started.push_back(argv);
                return true;
            },
            headless);
    }
};

TEST(LinkOpenerTest, OnlyHttpAndHttpsLinksWithAHostAreOpened) {
    struct Case {
        const char* url;
        const char* refusal;  ///< part of the reason, or "" when the link is opened
    };
    // User name and port do not count as a host: "player@" with nothing after it and a bare ":80"
    // are both refused for having none. With three slashes the host between the second and the
    // third is empty, so the path is not taken for one.
    const Case cases[] = {
        {"https://example.com/rate?id=4#top", ""},
        {"HTTP://Example.COM", ""},
        {"hTtPs://example.com:8443/", ""},
        {"https://player@example.com/", ""},
        {"http://[::1]:8080/", ""},
        {"file:///etc/passwd", "scheme \"file\" is neither"},
        {"javascript:alert(1)", "scheme \"javascript\""},
        {"ftp://example.com/", "scheme \"ftp\""},
        {"/usr/bin/xterm", "no scheme"},
        {"example.com/rate", "no scheme"},
        {"-https://example.com", "no scheme"},
        {"://example.com", "no scheme"},
        {"", "empty"},
        {"https:example.com", "no host"},
        {"https://", "no host"},
        {"https:///etc/passwd", "no host"},
        {"https://:80/", "no host"},
        {"https://player@/", "no host"},
        {"https://example.com:80x/", "port"},
        {"http://[::1/", "closing"},
        {"https://exa mple.com/", "space"},
        {"https://example.com/\n--new-window", "control"},
        {"https://example.com/\x7f", "control"},
        {"https://example.com/\tx", "control"},
        {"https://ex\xc3\xa4mple.com/", "outside ASCII"},
    };
    for (const Case& c : cases) {
        // Refusal gives the reason as text, and an empty text for a link that may be opened. Only
        // a part of the reason is compared, so the wording around it is free to change.
        const std::string refusal = LinkOpener::Refusal(c.url);
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "") << c.url;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.url << ": " << refusal;
        }
        // A new recorder and log for each row keep the counts below at zero or one. Open must
        // agree with Refusal: one program and no log line, or no program and one log line.
        Opened opened;
        LogCapture log;
        const bool handed = opened.Opener(false).Open(c.url);
        EXPECT_EQ(handed, *c.refusal == '\0') << c.url;
        EXPECT_EQ(opened.started.size(), handed ? 1u : 0u) << c.url;
        EXPECT_EQ(log.Lines().size(), handed ? 0u : 1u) << c.url << ": a refusal is logged";
    }
}

TEST(LinkOpenerTest, TheLinkIsOneArgumentOfTheOpenerWhateverItHolds) {
    Opened opened;
    // In a shell the semicolon, ampersand, pipe, dollar bracket and backticks would start or join
    // commands. Here the whole text must come out unchanged as the second of exactly two
    // arguments.
    const std::string url = "https://example.com/a;b&c|d$(reboot)`id`'\"";
    EXPECT_TRUE(opened.Opener(false).Open(url));
    EXPECT_EQ(opened.started, (std::vector<Argv>{{"xdg-open", url}}));
}

TEST(LinkOpenerTest, ARefusedLinkIsLoggedWithItsControlCharactersEscaped) {
    Opened opened;
    LogCapture log;
    opened.Opener(false).Open("https://example.com/\nForged log line");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos);
    // The newline is byte 0x0A and is written as the four characters \x0a, so the text after it
    // stays inside the same log line and cannot pass for an entry of its own.
    EXPECT_NE(log.Lines()[0].find("example.com/\\x0aForged"), std::string::npos) << log.Lines()[0];
}

TEST(LinkOpenerTest, HeadlessNothingStartsAndNothingIsSaid) {
    Opened opened;
    LogCapture log;
    LinkOpener opener = opened.Opener(true);
    EXPECT_FALSE(opener.Open("https://example.com/"));
    // This link would be refused and logged in a normal run. Headless mode must keep even that
    // silent.
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(opened.started.empty());
    EXPECT_TRUE(log.Lines().empty());
    // The mode can change on a live opener: the link that was turned down above now starts exactly
    // one program.
    opener.SetHeadless(false);
    EXPECT_TRUE(opener.Open("https://example.com/"));
    EXPECT_EQ(opened.started.size(), 1u);
}

/// Sets environment variables for its lifetime (nullptr unsets), then puts them back.
class ScopedEnvironment {
  public:
    // Saves each old value before changing it, as a string copy because setenv may invalidate the
    // pointer from getenv. Give each name once: values are put back in list order, so a second
    // entry for a name would bring back what the first one had set.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Apply(name, value);
        }
    }
    ~ScopedEnvironment() {
        // A variable that was absent is saved as nullopt and becomes absent again, which is not
        // the same as being set to an empty text.
        for (const auto& [name, value] : saved_)
            Apply(name.c_str(), value ? value->c_str() : nullptr);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    static void Apply(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(LinkOpenerTest, TheSystemOpenerIsHeadlessWithoutADisplayToShowABrowserOn) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* videoDriver;
        bool headless;
    };
    // An empty display variable counts as a missing one, and either of the two displays is enough.
    // The drivers offscreen and dummy make the run headless despite a display, while x11 does not
    // make up for a missing one.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, true},  {"", "", nullptr, true},
        {":0", nullptr, nullptr, false},    {nullptr, "wayland-0", nullptr, false},
        {":0", nullptr, "offscreen", true}, {":0", nullptr, "dummy", true},
        {":0", nullptr, "x11", false},      {nullptr, nullptr, "x11", true},
    };
    for (const Case& c : cases) {
        // All three variables are set or unset in each case, so the session the tests run in has
        // no influence. The opener is built after that, and the old values return before the next
        // case.
        ScopedEnvironment env{{"DISPLAY", c.display},
                              {"WAYLAND_DISPLAY", c.wayland},
                              {"SDL_VIDEODRIVER", c.videoDriver}};
        EXPECT_EQ(LinkOpener().Headless(), c.headless)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.videoDriver ? c.videoDriver : "-");
    }
}

TEST(LinkOpenerSpawnTest, AProgramThatCannotStartIsAFailureNotASuccess) {
    LogCapture log;
    EXPECT_TRUE(LinkOpener::Spawn({"true"}));
    EXPECT_TRUE(log.Lines().empty());
    // The failed start must come back to the caller as false, with one log line that holds both
    // the program and the system's reason.
    EXPECT_FALSE(LinkOpener::Spawn({"/nonexistent/wreckfield-opener", "https://example.com/"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("/nonexistent/wreckfield-opener"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("No such file"), std::string::npos) << log.Lines()[0];
    EXPECT_FALSE(LinkOpener::Spawn({}));
}

TEST(LinkOpenerSpawnTest, ArgumentsReachTheProgramWithoutAShellBetween) {
    // The process id keeps test runs that happen at the same time out of each other's folder. An
    // older process may have had the same id, so leftovers are removed first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wf-spawn-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A shell would run two commands here and make "a" and "b"; touch alone makes one file.
    const std::string name = "a;touch b";
    ASSERT_TRUE(LinkOpener::Spawn({"touch", (dir / name).string()}));
    // The program runs detached: give it time to finish.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(dir / name));
    EXPECT_FALSE(std::filesystem::exists(dir / "b"));
    // The second command of a shell would name "b" without a folder, so the file would land in the
    // current directory. That is why both places are checked.
    EXPECT_FALSE(std::filesystem::exists("b"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wf::test
