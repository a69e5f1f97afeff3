/*
 * Logs each advertising request and passes the page requests on to the LinkOpener found in the
 * caller's services.
 */
#include "platform/services/Advertising.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/ServiceTable.h"
#include "platform/services/LinkOpener.h"

namespace wf {

namespace {
void Asked(const char* what) {
    Log::Line(std::string("Advertising: ") + what + " asked for; no advertising service");
}

void OpenPage(const ServiceTable& services, const char* what, std::string_view page) {
    Log::Line(std::string("Advertising: ") + what + " asked for; opening " + std::string(page));
    // The result is dropped on purpose: a page that does not open is no failure for the caller,
    // and the request has already been logged.
    services.Get<LinkOpener>().Open(page);
}
}  // namespace

void Advertising::ShowRateUs(const ServiceTable& services) {
    OpenPage(services, "rate-us prompt", kRateUsPage);
}

void Advertising::ShowMoreGames(const ServiceTable& services) {
    OpenPage(services, "more-games page", kMoreGamesPage);
}

void Advertising::ShowRewardedVideo() {
    Asked("rewarded video");
}

}  // namespace wf
