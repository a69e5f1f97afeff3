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

/// Ownership key of career vehicle k (0..9): "Vehicle1" .. "Vehicle10".
inline std::string CareerVehicle(int k) {
    return "Vehicle" + std::to_string(k + 1);
}

}  // namespace wf::keys
