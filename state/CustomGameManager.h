#pragma once

#include <memory>
#include <string>

namespace wf {

/// The next match's choices and the career counters. One record per process, created on first
/// use, never saved and never reset: it is what survives a scene load.
class CustomGameManager {
  public:
    float matchTime = 100.0f;  ///< seconds
    int totalPlayers = 6;      ///< DM/CTF: both teams with the player; FFA: opponents
    int totalAICarsInMission = 4;
    int destroyedCars = 0;
    int checkPoints = 0;
    int Totalcheckpoints = 0;
    int missionReward = 1000;
    std::string battleMode = "CaptureTheFlag";
    int playerCarIndex = 2;
    std::string sceneName = "MainMenu";
    /// True when the next "GamePlay" is a career level (set by level selection's play), false
    /// for a battle (cleared by the battle showroom when it starts one).
    bool career = false;

    /// The one record, created with the values above on first call.
    static CustomGameManager& Instance();

    /// Tests and the headless runner start each run from a fresh record.
    static void ResetForNewProcess();

  private:
    static std::unique_ptr<CustomGameManager> instance;
};

/// Battle-mode texts and team tags shared by every battle rule; compared exactly.
namespace modes {
inline constexpr const char* kDeathMatch = "DeathMatch";
inline constexpr const char* kCaptureTheFlag = "CaptureTheFlag";
inline constexpr const char* kFreeForAll = "FreeForAll";
}  // namespace modes

namespace tags {
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kMyCars = "MyCars";
inline constexpr const char* kEnemyCars = "EnemyCars";
inline constexpr const char* kChasePoint = "CHASEPOINT";
}  // namespace tags

/// The only attacker name that earns the player credit.
inline constexpr const char* kPlayerAttackerName = "MyMonster";

}  // namespace wf
