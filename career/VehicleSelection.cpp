/*
 * Lets the player browse the career vehicles, buy one and leave with it for the level selection.
 * activeObjectIdx names the vehicle on show for the lock, the price, the purchase and
 * CareerVehicle, while vehicleindex is the position that NextVehicle and PreviousVehicle step
 * from. Ownership and cash are held in the SavedStore, so Buy only writes there and OnFrame picks
 * the change up for the widgets. vehicleList, vehiclesPrice and the saved keys share one index,
 * which CheckLists guards.
 */
#include "career/VehicleSelection.h"

#include <algorithm>

#include "menus/MenuMusic.h"
#include "platform/audio/GameAudio.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/time/GameClock.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/ScreenSettings.h"
#include "state/Cash.h"
#include "state/SavedKeys.h"

namespace wf {

// Static, so the choice outlasts the component; a new run of the program starts from 0.
int VehicleSelection::activeObjectIdx = 0;

namespace {

constexpr float kButtonVolume = 0.1f;
constexpr float kMusicVolume = 6.0f;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

bool VehicleSelection::Owned(const SavedStore& store, int k) {
    // Range first, so that no key is formed for a vehicle outside 0..kVehicles-1. Only a stored 1
    // counts as owned.
    return k >= 0 && k < kVehicles && store.GetInt(keys::CareerVehicle(k), 0) == 1;
}

int VehicleSelection::CareerVehicle(const SavedStore& store) {
    // The vehicle on show may be one still locked: browsing vehicle 3 without owning it gives 0,
    // the one OnCreated hands out.
    return Owned(store, activeObjectIdx) ? activeObjectIdx : 0;
}

SavedStore& VehicleSelection::Store() const {
    return GetScene().Services().Get<SavedStore>();
}

void VehicleSelection::OnCreated() {
    // Written at every creation, so vehicle 0 is owned before the first lock test, even on an
    // empty store.
    Store().SetInt(keys::CareerVehicle(0), 1);
}

void VehicleSelection::OnFirstRun() {
    if (GameAudio* audio = GetScene().Services().Find<GameAudio>()) audio->SetVolume(1.0f);
    GetScene().Clock().SetTimeScale(1.0f);
    GetScene().Services().Get<ScreenSettings>().neverSleep = true;
    // wf:: is needed because the member SoundSource hides the type of the same name inside this
    // class.
    if (wf::SoundSource* sounds = SoundSource.Get()) sounds->SetVolume(kButtonVolume);
    if (wf::SoundSource* music = MenuMusic::ThatPlays(MUSIC.Get())) music->SetVolume(kMusicVolume);
    isLocked = false;
    ShowKeptVehicle();
}

void VehicleSelection::ShowKeptVehicle() {
    // The vehicle on show outlives the scene and the browse position does not: a garage opened
    // again shows the kept vehicle and browses on from it, so that the car on the spot, its lock,
    // its price and Play all speak of one vehicle.
    if (VehicleCount() == 0) return;
    // The empty list has already returned, which matters because std::clamp requires its low bound
    // not to exceed the high one. With 4 vehicles a kept 6 becomes 3.
    activeObjectIdx = std::clamp(activeObjectIdx, 0, VehicleCount() - 1);
    vehicleindex = activeObjectIdx;
    ShowVehicle();
}

void VehicleSelection::OnFrame() {
    Show(Lock, isLocked);
    Show(BuyButton, isLocked);
    Show(playButton, !isLocked);
    if (TextWidget* cash = totalEarningTxt.Get())
        cash->text = "$ " + std::to_string(Store().GetInt(keys::kTotalEarning, 0));
    // Worked out after the widgets are set, so the lock, Buy and Play widgets follow a change of
    // selection or a purchase one frame later.
    isLocked = !Owned(Store(), activeObjectIdx);
}

int VehicleSelection::VehicleCount() const {
    return static_cast<int>(vehicleList.size());
}

void VehicleSelection::NextVehicle() {
    // Stops at the end instead of wrapping: with 3 vehicles, 2 steps to 3 and is held to 2.
    // std::max keeps the upper bound at 0 for an empty list, where -1 would be below the lower
    // one.
    vehicleindex = std::clamp(vehicleindex + 1, 0, std::max(VehicleCount() - 1, 0));
    activeObjectIdx = vehicleindex;
    ShowVehicle();
}

void VehicleSelection::PreviousVehicle() {
    vehicleindex = std::clamp(vehicleindex - 1, 0, std::max(VehicleCount() - 1, 0));
    activeObjectIdx = vehicleindex;
    ShowVehicle();
}

void VehicleSelection::ShowVehicle() {
    for (const Ref<SceneObject>& vehicle : vehicleList) Show(vehicle, false);
    if (activeObjectIdx >= 0 && activeObjectIdx < VehicleCount())
        Show(vehicleList[activeObjectIdx], true);
    ShowPrice();
}

void VehicleSelection::ShowPrice() {
    if (activeObjectIdx < 0 || activeObjectIdx >= static_cast<int>(vehiclesPrice.size())) return;
    if (TextWidget* price = Required(vehiclePrice, *this, "vehiclePrice"))
        price->text = "$" + std::to_string(vehiclesPrice[activeObjectIdx]);
}

void VehicleSelection::SelectVehicle(int index) {
    Log::Line("List :" + std::to_string(VehicleCount()));
    // Stored before the range test, so a bad index counts as not owned: after SelectVehicle(-1)
    // Play takes the locked path, and Buy refuses it for being below 1.
    activeObjectIdx = index;
    for (const Ref<SceneObject>& vehicle : vehicleList) Show(vehicle, false);
    Log::Line("vehicle");
    if (index < 0 || index >= VehicleCount()) {
        // A miswired button: nothing to show, and the lock rule keeps the garage from leaving.
        Log::Line(Owner().Path() + ": SelectVehicle(" + std::to_string(index) +
                  ") names no vehicle of the " + std::to_string(VehicleCount()) + " listed");
        return;
    }
    SceneObject* vehicle = vehicleList[index].Get();
    if (!vehicle) return;
    if (const SceneObject* spawn = Required(SPAWNPOINT, *this, "SPAWNPOINT"))
        vehicle->placement.SetPosition(spawn->placement.Position());
    vehicle->SetActive(true);
    ShowPrice();
}

void VehicleSelection::Play() {
    // The rule is read afresh: the frame's copy may predate a selection made this frame.
    isLocked = !Owned(Store(), activeObjectIdx);
    // Play on a locked vehicle is a purchase attempt and ends here even when it succeeds; leaving
    // takes another press, which finds the vehicle owned.
    if (isLocked) {
        ShowDialogs();
        return;
    }
    Show(LoadingPanel, true);
    if (wf::SoundSource* sounds = SoundSource.Get()) sounds->SetVolume(0.0f);
    Load("LevelSelection");
}

void VehicleSelection::ShowDialogs() {
    if (!Buy(activeObjectIdx)) ShowNotEnoughCash();
}

bool VehicleSelection::Buy(int k) {
    // Vehicle 0 is refused because OnCreated gives it away. The tests all come before the first
    // write, so a refusal changes neither cash nor keys.
    if (k < 1 || k >= kVehicles || k >= static_cast<int>(vehiclesPrice.size())) return false;
    SavedStore& store = Store();
    const int price = vehiclesPrice[k];
    if (store.GetInt(keys::CareerVehicle(k), 0) != 0) return false;
    if (store.GetInt(keys::kTotalEarning, 0) < price) return false;
    AddCash(store, -static_cast<long long>(price));
    store.SetInt(keys::CareerVehicle(k), 1);
    return true;
}

void VehicleSelection::ShowNotEnoughCash() {
    SceneObject* message = Required(insuficientCash, *this, "insuficientCash");
    if (!message) return;
    message->SetActive(true);
    if (SceneObject* part = message->Child(0)) {
        Tweener& tweens = GetScene().Tweens();
        // A press during a punch can find the part at a stretched scale. Without putting the rest
        // scale back first, that stretched size would be recorded as the rest, and repeated
        // presses would make the message drift in size.
        if (tweens.IsRunning(punchId_)) {
            tweens.Kill(punchId_);
            part->placement.localScale = messageRestScale_;
        }
        messageRestScale_ = part->placement.localScale;
        punchId_ = tweens.PunchScale(*part, Vec3(kPunch, kPunch, 0.0f), kPunchSeconds);
    }
    // Outside the block above, so the message is hidden again even if it has no child to punch.
    After(kMessageSeconds, "Wait");
}

void VehicleSelection::Wait() {
    Show(insuficientCash, false);
}

void VehicleSelection::Bact_To_MainMenu() {
    Show(LoadingPanel, true);
    Load("MainMenu");
}

void VehicleSelection::watchVideo() {}

void VehicleSelection::MakeLevelInteractable() {}

void VehicleSelection::Load(const std::string& sceneName) {
    if (Engine* engine = GetScene().Services().Find<Engine>()) engine->RequestLoad(sceneName);
}

std::string VehicleSelection::CheckLists() const {
    if (vehicleList.size() > static_cast<std::size_t>(kVehicles))
        return "vehicleList holds " + std::to_string(vehicleList.size()) +
               " vehicles; the career has " + std::to_string(kVehicles) + " saved keys";
    // The lists are read with the same index, so a shorter price list would leave some vehicles
    // unpriced, and Buy would refuse them.
    if (vehiclesPrice.size() != vehicleList.size())
        return "vehiclesPrice holds " + std::to_string(vehiclesPrice.size()) + " prices for " +
               std::to_string(vehicleList.size()) + " vehicles";
    for (std::size_t k = 0; k < vehiclesPrice.size(); ++k) {
        // A price of -100 would pass Buy's cash test even at 0 cash, and the purchase would then
        // add 100. A price of 0 is allowed.
        if (vehiclesPrice[k] < 0)
            return "vehiclesPrice[" + std::to_string(k) + "] is " +
                   std::to_string(vehiclesPrice[k]) + "; a price cannot be below 0";
    }
    return "";
}

void VehicleSelection::Describe(ComponentInfoBuilder<VehicleSelection>& d) {
    d.Name("VehicleSelection");
    d.Field("totalEarningTxt", &VehicleSelection::totalEarningTxt);
    d.Field("vehiclePrice", &VehicleSelection::vehiclePrice);
    d.Field("playButton", &VehicleSelection::playButton);
    d.Field("Lock", &VehicleSelection::Lock);
    d.Field("BuyButton", &VehicleSelection::BuyButton);
    d.Field("LoadingPanel", &VehicleSelection::LoadingPanel);
    d.Field("insuficientCash", &VehicleSelection::insuficientCash);
    d.Field("leftButton", &VehicleSelection::leftButton);
    d.Field("rightButton", &VehicleSelection::rightButton);
    d.Field("SPAWNPOINT", &VehicleSelection::SPAWNPOINT);
    d.Field("vehicleList", &VehicleSelection::vehicleList);
    d.Field("vehiclesPrice", &VehicleSelection::vehiclesPrice);
    d.Field("Target", &VehicleSelection::Target);
    d.Field("TargetCamera", &VehicleSelection::TargetCamera);
    d.Field("Specifications", &VehicleSelection::Specifications);
    d.Field("SoundSource", &VehicleSelection::SoundSource);
    d.Field("MUSIC", &VehicleSelection::MUSIC);
    d.Field("isLocked", &VehicleSelection::isLocked);
    d.Field("vehicleindex", &VehicleSelection::vehicleindex);
    d.Operation("NextVehicle", &VehicleSelection::NextVehicle);
    d.Operation("PreviousVehicle", &VehicleSelection::PreviousVehicle);
    d.Operation("SelectVehicle", &VehicleSelection::SelectVehicle);
    d.Operation("Play", &VehicleSelection::Play);
    d.Operation("ShowDialogs", &VehicleSelection::ShowDialogs);
    d.Operation("Wait", &VehicleSelection::Wait);
    d.Operation("Bact_To_MainMenu", &VehicleSelection::Bact_To_MainMenu);
    d.Operation("watchVideo", &VehicleSelection::watchVideo);
    d.Operation("MakeLevelInteractable", &VehicleSelection::MakeLevelInteractable);
    d.Validate(&VehicleSelection::CheckLists);
}

}  // namespace wf
