#pragma once

#include <string>

namespace wf::keys {

// Every key of the saved store, in one place. Integer keys read 0 when absent.
inline constexpr const char* kTotalEarning = "TotalEarning";
inline constexpr const char* kPlayerCar = "PlayerCar";
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kUnlockedLevel = "UnlockedLevel";
inline constexpr const char* kEarning = "Earning";
inline constexpr const char* kTakeDown = "TakeDown";
inline constexpr const char* kUnlockWeapon = "UnlockWeapon";
inline constexpr const char* kControls = "Controls";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kShadows = "Shadows";
inline constexpr const char* kGraphics = "Graphics";
// Text keys; "GameOver" reads "" when absent.
inline constexpr const char* kGameOver = "GameOver";
inline constexpr const char* kMode = "Mode";

/// Value saved under a battle vehicle's own name once it is bought; any other value (absent = 0,
/// and 1, which career vehicles use) leaves that vehicle locked. Fixed for good: changing it
/// would lock every vehicle already bought on the players' saves.
inline constexpr int kBattleVehicleOwned = 0x4F574E44;

/// Ownership key of career vehicle k (0..9): "Vehicle1" .. "Vehicle10".
inline std::string CareerVehicle(int k) {
    return "Vehicle" + std::to_string(k + 1);
}

/// True for a key that the game itself uses, so that content naming a battle vehicle (whose
/// name is its ownership key) can be refused before buying it overwrites cash or progress.
inline bool IsGameKey(const std::string& key) {
    for (const char* k :
         {kTotalEarning, kPlayerCar, kLevel, kUnlockedLevel, kEarning, kTakeDown, kUnlockWeapon,
          kControls, kSound, kMusic, kShadows, kGraphics, kGameOver, kMode})
        if (key == k) return true;
    for (int k = 0; k < 10; ++k)
        if (key == CareerVehicle(k)) return true;
    return false;
}

}  // namespace wf::keys
