#include "battle/KillFeed.h"

#include <algorithm>

#include "combat/HealthPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicles/PlayerVehicle.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {

constexpr Color kPlayersKill{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kPlayersLoss{1.0f, 0.45f, 0.4f, 1.0f};
constexpr Color kOthers = Color::White();

}  // namespace

std::string KillFeed::Line(const std::string& car, bool byPlayer, bool playersCar) {
    if (playersCar) return "You were destroyed";
    if (byPlayer) return "You destroyed " + car;
    return car + " was destroyed";
}

float KillFeed::OpacityAt(float age, float seconds, float fadeSeconds) {
    if (age >= seconds) return 0.0f;
    const float fadeFrom = seconds - std::max(fadeSeconds, 0.0f);
    if (age <= fadeFrom) return 1.0f;
    return (seconds - age) / (seconds - fadeFrom);
}

void KillFeed::OnLateFrame() {
    const float dt = GetScene().Clock().FrameTime();
    for (Entry& e : entries_) e.age += dt;
    while (!entries_.empty() && entries_.back().age >= seconds) entries_.pop_back();
    NoteLosses();
    Show();
}

void KillFeed::NoteLosses() {
    std::erase_if(noted_, [](const Ref<SceneObject>& car) { return !car; });
    const PlayerVehicle* player = GetScene().Services().Find<PlayerVehicle>();
    const SceneObject* playersCar = player ? player->Current() : nullptr;
    for (const char* tag : {tags::kEnemyCars, tags::kMyCars, tags::kPlayer}) {
        for (SceneObject* car : GetScene().FindAllWithTag(tag)) {
            const HealthPlayer* health = car->Get<HealthPlayer>();
            if (!health || !health->IsToDestroy()) continue;
            if (std::find(noted_.begin(), noted_.end(), car) != noted_.end()) continue;
            noted_.emplace_back(car);
            const bool mine = car == playersCar || health->IsPlayerCar();
            const bool byPlayer = health->AttackerName() == kPlayerAttackerName;
            entries_.push_front({Line(car->name, byPlayer, mine),
                                 mine ? kPlayersLoss : (byPlayer ? kPlayersKill : kOthers)});
        }
    }
    if (entries_.size() > lines.size()) entries_.resize(lines.size());
}

void KillFeed::Show() {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextWidget* line = lines[i].Get();
        if (!line) continue;
        const bool used = i < entries_.size();
        line->Owner().SetActive(used);
        if (!used) continue;
        const Entry& e = entries_[i];
        line->text = e.text;
        line->color = e.color;
        if (UiRect* rect = line->Owner().Get<UiRect>())
            rect->opacity = OpacityAt(e.age, seconds, fadeSeconds);
    }
}

void KillFeed::Describe(ComponentInfoBuilder<KillFeed>& d) {
    d.Name("KillFeed");
    d.Field("lines", &KillFeed::lines);
    d.Field("seconds", &KillFeed::seconds);
    d.Field("fadeSeconds", &KillFeed::fadeSeconds);
}

}  // namespace wf
