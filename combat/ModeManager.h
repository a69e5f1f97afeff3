#pragma once

namespace wf {

class TeamMatchManager;

/// Finds the match manager of the battle mode named in the match setup.
class ModeManager {
  public:
    /// DMManager, CTFManager or FFAManager's registered instance by the exact `battleMode`
    /// text; nullptr for any other text or when that mode's manager is not running.
    static TeamMatchManager* Running();
};

}  // namespace wf
