#pragma once

namespace wf {

/// The advertising layer. This build has no advertising service: each request is one log
/// line and returns at once, so no game action ever waits on it or fails through it.
class Advertising {
  public:
    /// The store's rate-this-game prompt (main menu).
    static void ShowRateUs();
    /// The page of the publisher's other games (main menu).
    static void ShowMoreGames();
    /// A rewarded video; the game grants its reward without waiting for one.
    static void ShowRewardedVideo();
};

}  // namespace wf
