#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextWidget.h"

namespace wf {

/// A plain health record with a damage read-out: the slider counts the damage taken upwards
/// and the text shows the last hit. Nothing is destroyed at 0.
class EnemyHealth : public Component {
  public:
    /// The component created last; nothing reads it.
    static Ref<EnemyHealth> Instance;

    int StartingHealth = 0;
    int CurrentHealth = 0;  ///< never below 0
    Ref<Slider> EnemyHealthBar;
    Ref<TextWidget> Speed;  ///< shows "Damage :" and the last damage

    /// Takes `damage` (its fraction dropped) off the health and adds it to the read-out.
    /// Bound by scenes only.
    void ApplyDamageEnemy(float damage);

    static void Describe(ComponentInfoBuilder<EnemyHealth>& d);

  protected:
    void OnCreated() override;
    void OnFirstRun() override;
};

}  // namespace wf
