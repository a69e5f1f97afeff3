#include "app/catalog/Catalogs.h"

namespace wf {

void RegisterCombatComponents() {}

}  // namespace wf
