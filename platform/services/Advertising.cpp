#include "platform/services/Advertising.h"

#include <string>

#include "platform/core/Log.h"

namespace wf {

namespace {
void Asked(const char* what) {
    Log::Line(std::string("Advertising: ") + what + " asked for; no advertising service");
}
}  // namespace

void Advertising::ShowRateUs() {
    Asked("rate-us prompt");
}

void Advertising::ShowMoreGames() {
    Asked("more-games page");
}

void Advertising::ShowRewardedVideo() {
    Asked("rewarded video");
}

}  // namespace wf
