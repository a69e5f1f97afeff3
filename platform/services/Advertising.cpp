#include "platform/services/Advertising.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/LinkOpener.h"

namespace wf {

namespace {
void Asked(const char* what) {
    Log::Line(std::string("Advertising: ") + what + " asked for; no advertising service");
}

void OpenPage(const char* what, std::string_view page) {
    Log::Line(std::string("Advertising: ") + what + " asked for; opening " + std::string(page));
    LinkOpener::Current().Open(page);
}
}  // namespace

void Advertising::ShowRateUs() {
    OpenPage("rate-us prompt", kRateUsPage);
}

void Advertising::ShowMoreGames() {
    OpenPage("more-games page", kMoreGamesPage);
}

void Advertising::ShowRewardedVideo() {
    Asked("rewarded video");
}

}  // namespace wf
