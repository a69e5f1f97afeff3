/*
 * Turns lost cars into fading HUD lines. Each late frame ages the entries, drops the expired ones,
 * looks for new losses among the watched cars and then copies the entries to the text widgets. New
 * entries go in at the front and all age by the same amount, so the oldest is at the back and
 * expiry needs to look only there.
 */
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

std::string KillFeed::Line(const std::string& car, bool byPlayer, bool playersCar) {
    if (playersCar) return "You were destroyed";
    if (byPlayer) return "You destroyed " + car;
    return car + " was destroyed";
}

// With seconds 4 and fadeSeconds 1, a line is solid up to age 3, at 0.5 at age 3.5 and gone at 4.
// A fade longer than the line's life starts it partly faded: with fadeSeconds 8 it opens at 4 / 8
// = 0.5.
float KillFeed::OpacityAt(float age, float seconds, float fadeSeconds) {
    if (age >= seconds) return 0.0f;
    const float fadeFrom = seconds - std::max(fadeSeconds, 0.0f);
    // With no fade, fadeFrom equals seconds and this returns for every age left, so the division
    // below never sees zero.
    if (age <= fadeFrom) return 1.0f;
    return (seconds - age) / (seconds - fadeFrom);
}

void KillFeed::OnLateFrame() {
    const float dt = GetScene().Clock().FrameTime();
    // Ageing comes before NoteLosses(), so a new line is first shown at age 0.
    for (Entry& e : entries_) e.age += dt;
    while (!entries_.empty() && entries_.back().age >= seconds) entries_.pop_back();
    NoteLosses();
    Show();
}

void KillFeed::NoteLosses() {
    // A car on its way out is no longer found by its tag, so the feed watches every car it has
    // seen and notes those whose health ran out since the last frame.
    const PlayerVehicle* player = GetScene().Services().Find<PlayerVehicle>();
    const SceneObject* playersCar = player ? player->Current() : nullptr;
    // The predicate also writes the feed: a car whose loss is noted leaves the watch list in the
    // same pass, which keeps it from being reported twice.
    std::erase_if(watched_, [&](const Ref<SceneObject>& ref) {
        const SceneObject* car = ref.Get();
        const HealthPlayer* health = car ? car->Get<HealthPlayer>() : nullptr;
        // A car that vanished or has no health component is forgotten without a line.
        if (!health) return true;
        if (!health->IsToDestroy()) return false;
        const bool mine = car == playersCar || health->IsPlayerCar();
        const bool byPlayer = health->AttackerName() == kPlayerAttackerName;
        entries_.push_front({Line(car->name, byPlayer, mine),
                             mine ? lossColor : (byPlayer ? killColor : otherColor)});
        return true;
    });
    // Runs after the loss check, so a car found here is first checked in the next frame.
    for (const char* tag : {tags::kEnemyCars, tags::kMyCars, tags::kPlayer}) {
        for (SceneObject* car : GetScene().FindAllWithTag(tag)) {
            if (car->Get<HealthPlayer>() &&
                std::find(watched_.begin(), watched_.end(), car) == watched_.end())
                watched_.emplace_back(car);
        }
    }
    // When losses outnumber the widgets, the oldest entries go, even if their time isn't up.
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
    d.Field("killColor", &KillFeed::killColor);
    d.Field("lossColor", &KillFeed::lossColor);
    d.Field("otherColor", &KillFeed::otherColor);
}

}  // namespace wf
