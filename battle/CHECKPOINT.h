#pragma once

#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;
struct TriggerContact;

/// The capture point of Capture The Flag: a trigger volume that a car entering it captures (5 for
/// the team of the entering collider's object), after which it jumps to one of its places.
/// Anything but a car is ignored.
class CHECKPOINT : public Component {
  public:
    std::vector<Ref<SceneObject>> spawnpoint;  ///< places it can jump to (position and rotation)
    int spawncounter = 0;                      ///< index in spawnpoint of the current place
    Ref<SoundSource> audioSource;              ///< plays the capture sound
    Ref<SceneObject> countDown;                ///< the match clock's object; not used by any rule
    Ref<TextWidget> checkpoint;                ///< not used by any rule

    static void Describe(ComponentInfoBuilder<CHECKPOINT>& d);

  protected:
    void OnCreated() override;
    void OnTriggerEntered(const TriggerContact& entry) override;

  private:
    void Score(const SceneObject& body) const;
    void Jump();
};

}  // namespace wf
