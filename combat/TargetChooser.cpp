/*
 * Picks what a computer-driven car should chase, according to career play or the battle mode.
 * Choose hands over to one helper per case, each returning nothing when its manager, team or
 * object is absent. Retarget writes a successful choice into the driver and books the next round.
 */
#include "combat/TargetChooser.h"

#include "battle/CTFManager.h"
#include "battle/DMManager.h"
#include "battle/FFAManager.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicles/ComputerDriver.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {

// One chance in five to go for a car still tagged "Player" outside the battle modes.
constexpr int kOutsideModeDraws = 5;
// The draw gives 0 to 4, so any single value in that range would give the same odds.
constexpr int kOutsideModeGoesForPlayer = 2;

// An empty team returns early, which also keeps Range from being asked for a number out of none.
// The tag is the caller's label for the team and is not read from the chosen car.
std::optional<TargetChooser::Choice> AnyChildOf(Random& random, const Ref<SceneObject>& team,
                                                const char* tag) {
    const SceneObject* container = team.Get();
    if (!container || container->Children().empty()) return std::nullopt;
    const auto& cars = container->Children();
    const int index = random.Range(0, static_cast<int>(cars.size()));
    return TargetChooser::Choice{tag, cars[static_cast<std::size_t>(index)]};
}

// Cars tagged as the player's team draw from the enemy team; a car with any other tag draws from
// the player's team.
std::optional<TargetChooser::Choice> DeathMatchTarget(Random& random, const SceneObject& car) {
    const DMManager* manager = DMManager::Instance.Get();
    if (!manager) return std::nullopt;
    if (car.tag == tags::kMyCars)
        return AnyChildOf(random, manager->enemyTeamObj, tags::kEnemyCars);
    return AnyChildOf(random, manager->myTeamObj, tags::kMyCars);
}

// There is no draw here: every car that asks is sent to the flag, whichever team it belongs to.
std::optional<TargetChooser::Choice> CaptureTheFlagTarget() {
    const CTFManager* manager = CTFManager::Instance.Get();
    if (!manager || !manager->flag) return std::nullopt;
    return TargetChooser::Choice{tags::kChasePoint, manager->flag.Get()};
}

std::optional<TargetChooser::Choice> FreeForAllTarget(Random& random) {
    const FFAManager* manager = FFAManager::Instance.Get();
    if (!manager) return std::nullopt;
    return AnyChildOf(random, manager->enemyTeamObj, tags::kEnemyCars);
}

std::optional<TargetChooser::Choice> OutsideModeTarget(Random& random, const SceneObject& car) {
    const bool player = random.Range(0, kOutsideModeDraws) == kOutsideModeGoesForPlayer;
    const char* tag = player ? tags::kPlayer : tags::kChasePoint;
    SceneObject* found = car.GetScene().FindWithTag(tag);
    if (!found) return std::nullopt;
    return TargetChooser::Choice{tag, found};
}

}  // namespace

std::optional<TargetChooser::Choice> TargetChooser::Choose(const SceneObject& car) {
    const std::string& mode = CustomGameManager::Instance().battleMode;
    Random& random = car.GetScene().Services().Get<Random>();
    // A career level runs no battle manager, whatever mode the last battle left in the setup.
    if (CustomGameManager::Instance().career) return OutsideModeTarget(random, car);
    if (mode == modes::kDeathMatch) return DeathMatchTarget(random, car);
    if (mode == modes::kCaptureTheFlag) return CaptureTheFlagTarget();
    if (mode == modes::kFreeForAll) return FreeForAllTarget(random);
    return OutsideModeTarget(random, car);
}

// When nothing can be chosen, the driver keeps its previous target and tag. The next call is
// booked either way, so a driver that found no target now tries again after kPeriod. The driver's
// class must offer an operation named UpdateTargetTag.
void TargetChooser::Retarget(ComputerDriver& driver, std::string& targetTag) {
    if (auto choice = Choose(driver.Owner())) {
        targetTag = choice->tag;
        driver.targetChase = choice->target;
    }
    driver.After(kPeriod, "UpdateTargetTag");
}

}  // namespace wf
