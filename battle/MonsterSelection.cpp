/*
 * Runs the battle showroom: browsing swaps which vehicle stands on the display spot, and the stats
 * of the one shown decide the bars, the price and the state of the buy and play buttons.
 * currentPlayerCar and specs carry the choice from call to call; ActivateMonster sets specs, so it
 * has to run before Refresh, which draws from them. Cash and ownership live in the saved store,
 * and a purchase writes both there before the page is redrawn. Starting a match saves the index,
 * copies it to the match setup and loads the scene.
 */
#include "battle/MonsterSelection.h"

#include <cmath>
#include <set>

#include "menus/GameSettingsManager.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/NumberFormat.h"
#include "state/Cash.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

namespace {
constexpr float kBarSeconds = 0.2f;
}  // namespace

void MonsterSelection::OnCreated() {
    const int saved = GetScene().Services().Get<SavedStore>().GetInt(keys::kPlayerCar, 0);
    currentPlayerCar = saved;
    // With 5 vehicles, a saved 4 is kept while 5 or -1 falls back to 0. An empty list fails this
    // test for every index, and Monster then logs and yields nullptr.
    if (saved < 0 || saved >= static_cast<int>(monsters.size())) {
        // A save from a build with more vehicles, or a damaged one: show the first vehicle.
        Log::Line(Owner().Path() + ": saved PlayerCar " + std::to_string(saved) +
                  " is not in the showroom's " + std::to_string(monsters.size()) +
                  " vehicles; showing vehicle 0");
        currentPlayerCar = 0;
    }
    ActivateMonster(currentPlayerCar);
    UpdateEarning();
    Refresh();
}

// An index outside the list and a list entry with no object behind it give the same logged
// nullptr. The range test comes before the cast, so a negative index cannot turn into a huge
// unsigned one.
SceneObject* MonsterSelection::Monster(int index) const {
    SceneObject* monster = index >= 0 && index < static_cast<int>(monsters.size())
                               ? monsters[static_cast<std::size_t>(index)].Get()
                               : nullptr;
    if (!monster)
        Log::Line(Owner().Path() + ": MonsterSelection has no vehicle " + std::to_string(index));
    return monster;
}

// When there is no vehicle at the index, specs keeps its earlier value.
void MonsterSelection::ActivateMonster(int index) {
    SceneObject* monster = Monster(index);
    if (!monster) return;
    // Taken before the spawn point is looked up, so prices and buttons follow the new vehicle even
    // when no display spot is set.
    specs = monster->Get<MonsterSpecification>();
    // Posed before activation, so code that runs on SetActive(true) already finds the vehicle on
    // the spot.
    if (const SceneObject* spot = Required(spawnPoint, *this, "spawnPoint"))
        monster->placement.SetPose(spot->placement.Position(), spot->placement.Rotation());
    monster->SetActive(true);
}

void MonsterSelection::DeActivateMonster(int index) {
    SceneObject* monster = Monster(index);
    if (!monster) return;
    monster->SetActive(false);
    if (const SceneObject* spot = Required(spawnPoint, *this, "spawnPoint"))
        monster->placement.SetPose(spot->placement.Position(), spot->placement.Rotation());
}

// The store holds the real total and earning is a copy of it. NotEnoughCashDialog adds to the
// store without touching this copy, so BuyCar calls this before comparing with a price.
void MonsterSelection::UpdateEarning() {
    earning = GetScene().Services().Get<SavedStore>().GetInt(keys::kTotalEarning, 0);
    if (TextWidget* text = Required(myEarningText, *this, "myEarningText"))
        text->text = std::to_string(earning);
}

void MonsterSelection::Refresh() {
    if (MonsterSpecification* shown = specs.Get()) UpdateUI(*shown);
}

// A price of 0 settles it without a look at the store; otherwise the entry under the vehicle's
// object name must hold the owned value, and a vehicle with no entry reads as 0.
bool MonsterSelection::Owned(const MonsterSpecification& stats) const {
    return stats.price == 0 || GetScene().Services().Get<SavedStore>().GetInt(
                                   stats.Owner().name, 0) == keys::kBattleVehicleOwned;
}

void MonsterSelection::UpdateUI(MonsterSpecification& stats) {
    // Health 75 against a maxHealth of 150 gives 0.5, half the bar's width. The three maxima are
    // divisors, which is why CheckShowroom demands that they be above 0.
    ShowBar(healthBar, "healthBar", stats.health / maxHealth);
    ShowBar(damagePowerBar, "damagePowerBar", stats.damagePower / maxDamagePower);
    ShowBar(speedBar, "speedBar", stats.speed / maxSpeed);
    // Bought once, free for the rest of this showroom's life.
    if (Owned(stats)) stats.price = 0;
    // Read after the price reset, so one flag covers vehicles that were free from the start and
    // vehicles bought earlier. Play and buy take opposite values from it.
    const bool owned = stats.price == 0;
    if (TextWidget* price = Required(monsterPrice, *this, "monsterPrice"))
        price->text = owned ? "OWNED" : FormatMoney(stats.price);
    if (Button* play = Required(playButton, *this, "playButton")) play->interactable = owned;
    if (SceneObject* buy = Required(buyButton, *this, "buyButton")) buy->SetActive(!owned);
}

// The field name is passed along so that a missing bar can be reported by the name it has in the
// scene.
void MonsterSelection::ShowBar(const Ref<SceneObject>& bar, const char* field, float ratio) {
    SceneObject* o = Required(bar, *this, field);
    if (!o) return;
    TweenSpec spec;
    spec.target = o;
    spec.property = Tweener::LocalScaleX();
    spec.to = TweenValue(ratio, 0.0f, 0.0f, 0.0f);
    spec.duration = kBarSeconds;
    GetScene().Tweens().Start(std::move(spec));
}

void MonsterSelection::Next() {
    Browse(1);
}

void MonsterSelection::Last() {
    Browse(-1);
}

void MonsterSelection::Browse(int step) {
    const int to = currentPlayerCar + step;
    // Checked before anything is hidden, so the vehicle at either end stays on display. With 3
    // vehicles, a step of 1 from index 2 gives 3 and returns.
    if (to < 0 || to >= static_cast<int>(monsters.size())) return;
    // Hiding needs the old index and showing needs the new one, so currentPlayerCar changes
    // between the two calls.
    DeActivateMonster(currentPlayerCar);
    currentPlayerCar = to;
    ActivateMonster(currentPlayerCar);
    Refresh();
}

void MonsterSelection::BuyCar() {
    UpdateEarning();
    MonsterSpecification* shown = Required(specs, *this, "specs");
    if (!shown) return;
    // Cash equal to the price is enough: 500 buys a vehicle at 500 and leaves 0. A vehicle already
    // owned has had its price set to 0 by UpdateUI, so buying it again costs nothing.
    if (earning < shown->price) {
        if (SceneObject* dialog = Required(notEnoughCashDialog, *this, "notEnoughCashDialog"))
            dialog->SetActive(true);
        return;
    }
    SavedStore& store = GetScene().Services().Get<SavedStore>();
    store.SetInt(shown->Owner().name, keys::kBattleVehicleOwned);
    // Taken off the cash as stored now, not written as the total read above: cash that another
    // game on the same save added meanwhile stays.
    AddCash(store, -static_cast<long long>(shown->price));
    UpdateEarning();
    // Must follow the deduction: UpdateUI now finds the vehicle owned and sets its price to 0, and
    // AddCash needs the full price.
    UpdateUI(*shown);
}

void MonsterSelection::LoadDeathMatch() {
    const MonsterSpecification* shown = Required(specs, *this, "specs");
    if (!shown) return;
    // Asked again although the play button is disabled for a locked vehicle, because this method
    // is also registered as a named operation.
    if (!Owned(*shown)) {
        Log::Line(Owner().Path() + ": " + shown->Owner().name +
                  " is not owned; the match does not start");
        return;
    }
    // The saved index lets OnCreated reopen the showroom on this vehicle; the copy in the match
    // setup is for the match about to start.
    GetScene().Services().Get<SavedStore>().SetInt(keys::kPlayerCar, currentPlayerCar);
    CustomGameManager& setup = CustomGameManager::Instance();
    setup.playerCarIndex = currentPlayerCar;
    // A level runs no battle manager and a battle no level runtime: the menus that lead into
    // "GamePlay" choose, and a battle started after a career level must not play as one.
    setup.career = false;
    if (Engine* engine = GetScene().Services().Find<Engine>()) engine->LoadBehindCover("GamePlay");
}

void MonsterSelection::Back() {
    if (GameSettingsManager* settings = GameSettingsManager::instance.Get()) {
        settings->EnableLoadingScreen("DeActivateMonsterSelection");
    } else {
        Log::Line(Owner().Path() + ": no settings manager is open; Back does nothing");
    }
}

std::string MonsterSelection::CheckShowroom() const {
    if (monsters.empty()) return "monsters lists no vehicle";
    // Written as !(full > 0) so that NaN is caught as well, since comparisons with NaN are false;
    // isfinite then rules out infinity.
    for (float full : {maxHealth, maxDamagePower, maxSpeed})
        if (!(full > 0.0f) || !std::isfinite(full))
            return "maxHealth, maxDamagePower and maxSpeed must be greater than 0";
    std::set<std::string> names;
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        const SceneObject* monster = monsters[i].Get();
        const std::string at = "monsters[" + std::to_string(i) + "]";
        if (!monster) return at + " is not set";
        if (!monster->Get<MonsterSpecification>())
            return at + " (" + monster->name + ") carries no MonsterSpecification";
        // The name is the vehicle's ownership key in the saved store.
        if (!names.insert(monster->name).second)
            return at + ": the name " + monster->name + " is taken by another vehicle";
        // Buying writes the owned value under the vehicle's name, so a name shared with a game key
        // would overwrite that key's data.
        if (keys::IsGameKey(monster->name))
            return at + ": the name " + monster->name + " is a saved key of the game";
    }
    return "";
}

// OnCreated replaces currentPlayerCar and earning from the saved store, so values set for them in
// the scene do not last.
void MonsterSelection::Describe(ComponentInfoBuilder<MonsterSelection>& d) {
    d.Name("MonsterSelection");
    d.Field("monsters", &MonsterSelection::monsters);
    d.Field("spawnPoint", &MonsterSelection::spawnPoint);
    d.Field("healthBar", &MonsterSelection::healthBar);
    d.Field("damagePowerBar", &MonsterSelection::damagePowerBar);
    d.Field("speedBar", &MonsterSelection::speedBar);
    d.Field("buyButton", &MonsterSelection::buyButton);
    d.Field("notEnoughCashDialog", &MonsterSelection::notEnoughCashDialog);
    d.Field("maxHealth", &MonsterSelection::maxHealth);
    d.Field("maxDamagePower", &MonsterSelection::maxDamagePower);
    d.Field("maxSpeed", &MonsterSelection::maxSpeed);
    d.Field("monsterPrice", &MonsterSelection::monsterPrice);
    d.Field("playButton", &MonsterSelection::playButton);
    d.Field("currentPlayerCar", &MonsterSelection::currentPlayerCar);
    d.Field("myEarningText", &MonsterSelection::myEarningText);
    d.Field("earning", &MonsterSelection::earning);
    d.Field("specs", &MonsterSelection::specs);
    d.Operation("ActivateMonster", &MonsterSelection::ActivateMonster);
    d.Operation("DeActivateMonster", &MonsterSelection::DeActivateMonster);
    d.Operation("UpdateEarning", &MonsterSelection::UpdateEarning);
    d.Operation("Next", &MonsterSelection::Next);
    d.Operation("Last", &MonsterSelection::Last);
    d.Operation("BuyCar", &MonsterSelection::BuyCar);
    d.Operation("LoadDeathMatch", &MonsterSelection::LoadDeathMatch);
    d.Operation("Back", &MonsterSelection::Back);
    d.Validate(&MonsterSelection::CheckShowroom);
}

}  // namespace wf
