#pragma once

#include <string_view>

namespace wf {

class ServiceTable;

/// The advertising layer. This build has no advertising service: the rate-us and more-games
/// requests open their pages in the browser through the link opener among the services they
/// are handed (a scene's, so nothing opens headless), and each request is one log line that
/// returns at once, so no game action ever waits on it or fails through it.
class Advertising {
  public:
    /// Where the rate-us prompt and the more-games page lead.
    static constexpr std::string_view kRateUsPage = "https://wreckfield.example/rate";
    static constexpr std::string_view kMoreGamesPage = "https://wreckfield.example/games";

    /// The store's rate-this-game prompt (main menu); `services` are the caller's scene's.
    static void ShowRateUs(const ServiceTable& services);
    /// The page of the publisher's other games (main menu); `services` as for ShowRateUs.
    static void ShowMoreGames(const ServiceTable& services);
    /// A rewarded video; the game grants its reward without waiting for one.
    static void ShowRewardedVideo();
};

}  // namespace wf
