#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// Marks a weapon's mount in the car templates; it has no fields and no behaviour.
class WeaponHanddler : public Component {
  public:
    static void Describe(ComponentInfoBuilder<WeaponHanddler>& d);
};

}  // namespace wf
