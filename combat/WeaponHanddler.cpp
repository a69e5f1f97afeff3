/*
 * Registers the component under its name alone, with no fields or operations.
 */
#include "combat/WeaponHanddler.h"

namespace wf {

void WeaponHanddler::Describe(ComponentInfoBuilder<WeaponHanddler>& d) {
    d.Name("WeaponHanddler");
}

}  // namespace wf
