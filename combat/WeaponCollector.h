#pragma once

#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"

namespace wf {

class SceneObject;
struct TriggerContact;

/// The weapon pick-up, a trigger volume: a car still tagged "Player" (the career's own car) takes
/// it, which plays its sound and sends it to another of its places; other cars pass through.
class WeaponCollector : public Component {
  public:
    std::vector<Ref<SceneObject>> SpawnPointWeapon;  ///< places it can jump to
    Ref<SceneObject> FireButton;                     ///< no rule reads it
    Ref<SoundSource> source;                         ///< the pick-up sound
    int spawncounter = 0;                            ///< index of the place drawn last

    static void Describe(ComponentInfoBuilder<WeaponCollector>& d);

  protected:
    void OnTriggerEntered(const TriggerContact& entry) override;

  private:
    void Jump();
};

}  // namespace wf
