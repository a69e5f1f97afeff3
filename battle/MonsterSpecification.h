#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

/// A showroom vehicle's display stats and price. The stats only fill the showroom's bars; how
/// the vehicle drives in a match comes from the match's own vehicles.
class MonsterSpecification : public Component {
  public:
    float health = 0.0f;       ///< shown against the showroom's maxHealth
    float damagePower = 0.0f;  ///< shown against maxDamagePower
    float speed = 0.0f;        ///< shown against maxSpeed
    int price = 0;             ///< cash; 0 means owned from the start

    static void Describe(ComponentInfoBuilder<MonsterSpecification>& d);

  private:
    std::string CheckPrice() const;
};

}  // namespace wf
