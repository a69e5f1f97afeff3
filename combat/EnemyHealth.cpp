/*
 * Keeps a health count and mirrors each hit on screen. OnFirstRun has to come before the first
 * hit, because it fills the health and sets the bar's range.
 */
#include "combat/EnemyHealth.h"

#include <string>

#include "combat/Damage.h"
#include "platform/core/Log.h"

namespace wf {

Ref<EnemyHealth> EnemyHealth::Instance;

void EnemyHealth::OnCreated() {
    Instance = this;
}

void EnemyHealth::OnFirstRun() {
    CurrentHealth = StartingHealth;
    if (Slider* bar = EnemyHealthBar.Get()) bar->SetMaximum(static_cast<float>(StartingHealth));
}

void EnemyHealth::ApplyDamageEnemy(float damage) {
    const int d = WholeDamage(damage);
    // Comparing before subtracting keeps the result from going negative: with 30 left, a hit of
    // 12.9 takes 12 and leaves 18, and one of 45.7 leaves 0.
    CurrentHealth = d >= CurrentHealth ? 0 : CurrentHealth - d;
    const std::string amount = std::to_string(d);
    Log::Line("EnemyDamage :" + amount);
    if (Slider* bar = EnemyHealthBar.Get()) bar->SetValue(bar->value + static_cast<float>(d));
    if (TextWidget* text = Speed.Get()) text->text = "Damage :" + amount;
}

void EnemyHealth::Describe(ComponentInfoBuilder<EnemyHealth>& d) {
    d.Name("EnemyHealth");
    d.Field("StartingHealth", &EnemyHealth::StartingHealth);
    d.Field("CurrentHealth", &EnemyHealth::CurrentHealth);
    d.Field("EnemyHealthBar", &EnemyHealth::EnemyHealthBar);
    d.Field("Speed", &EnemyHealth::Speed);
    d.Operation("ApplyDamageEnemy", &EnemyHealth::ApplyDamageEnemy);
}

}  // namespace wf
