/*
 * Registers a showroom vehicle's display stats and price with the scene system and checks the
 * price, where 0 passes because it marks a vehicle owned from the start.
 */
#include "battle/MonsterSpecification.h"

namespace wf {

std::string MonsterSpecification::CheckPrice() const {
    // A negative price would pay the player for buying.
    return price >= 0 ? "" : "price must not be negative, has " + std::to_string(price);
}

void MonsterSpecification::Describe(ComponentInfoBuilder<MonsterSpecification>& d) {
    d.Name("MonsterSpecification");
    d.Field("health", &MonsterSpecification::health);
    d.Field("damagePower", &MonsterSpecification::damagePower);
    d.Field("speed", &MonsterSpecification::speed);
    d.Field("price", &MonsterSpecification::price);
    d.Validate(&MonsterSpecification::CheckPrice);
}

}  // namespace wf
