#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SavedStore;
class SceneObject;

/// The career's garage in "vehicleSelection": browses the ten career vehicles, shows each one's
/// price and lock, buys locked ones with the saved cash, and goes on to "LevelSelection" with
/// an owned one. Its operations are bound to buttons.
class VehicleSelection : public Component {
  public:
    /// Career vehicles 0..9, owned through saved "Vehicle1".."Vehicle10".
    static constexpr int kVehicles = 10;
    /// Seconds the not-enough-cash message stays up, and its punch.
    static constexpr float kMessageSeconds = 4.0f;
    static constexpr float kPunchSeconds = 1.0f;
    static constexpr float kPunch = 1.5f;

    Ref<TextWidget> totalEarningTxt;  ///< "$ " and the saved cash, each frame
    Ref<TextWidget> vehiclePrice;     ///< "$" and the price of the vehicle on show
    Ref<SceneObject> playButton;      ///< shown when the vehicle on show is owned
    Ref<SceneObject> Lock;            ///< shown when it is not
    Ref<SceneObject> BuyButton;       ///< shown when it is not
    Ref<SceneObject> LoadingPanel;    ///< cover shown before a scene change
    /// The not-enough-cash message; its first child is the part that is punched.
    Ref<SceneObject> insuficientCash;
    Ref<Button> leftButton;                        ///< held for the scene; nothing reads it
    Ref<Button> rightButton;                       ///< held for the scene; nothing reads it
    Ref<SceneObject> SPAWNPOINT;                   ///< where SelectVehicle puts the vehicle
    std::vector<Ref<SceneObject>> vehicleList;     ///< display objects, in vehicle order
    std::vector<int> vehiclesPrice;                ///< whole currency units, in vehicle order
    Ref<SceneObject> Target;                       ///< held for the scene; nothing reads it
    Ref<SceneObject> TargetCamera;                 ///< held for the scene; nothing reads it
    std::vector<Ref<SceneObject>> Specifications;  ///< held for the scene
    Ref<wf::SoundSource> SoundSource;              ///< button sounds
    Ref<wf::SoundSource> MUSIC;                    ///< the garage music
    bool isLocked = false;  ///< the vehicle on show is not owned; settled each frame
    /// The vehicle on show; class-wide, so it outlives the scene within a run. Play leaves the
    /// garage only with an owned one, so it is also the career vehicle the level is driven in.
    static int activeObjectIdx;
    int vehicleindex = 0;  ///< browse position; a new garage starts it at activeObjectIdx

    /// Whether career vehicle `k` is owned: k in 0..9 and its saved key reads 1.
    static bool Owned(const SavedStore& store, int k);
    /// The career vehicle a level is driven in: the one picked in the garage when it is owned,
    /// else vehicle 0 (always owned). Read by the level's spawner.
    static int CareerVehicle(const SavedStore& store);

    void NextVehicle();
    void PreviousVehicle();
    /// Puts vehicle `index` on SPAWNPOINT and shows it; leaves the browse position alone.
    void SelectVehicle(int index);
    /// On an owned vehicle: to "LevelSelection"; on a locked one: the purchase.
    void Play();
    /// The purchase of the vehicle on show, or the not-enough-cash message.
    void ShowDialogs();
    /// Hides the not-enough-cash message; the delayed call after ShowDialogs.
    void Wait();
    void Bact_To_MainMenu();
    /// Bound to buttons of the garage; they do nothing.
    void watchVideo();
    void MakeLevelInteractable();

    static void Describe(ComponentInfoBuilder<VehicleSelection>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
    void OnFrame() override;

  private:
    SavedStore& Store() const;
    int VehicleCount() const;
    /// Hides every display object, shows `activeObjectIdx`'s, and shows its price.
    void ShowVehicle();
    void ShowKeptVehicle();
    void ShowPrice();
    bool Buy(int k);
    void ShowNotEnoughCash();
    void Load(const std::string& sceneName);
    std::string CheckLists() const;

    // The message's first child at rest, so a second failure punches from there and not from
    // wherever the first punch had got to.
    Vec3 messageRestScale_{1.0f};
    int punchId_ = 0;
};

}  // namespace wf
