#include "app/catalog/Catalogs.h"

namespace wf {

void RegisterMatchFlowComponents() {}

}  // namespace wf
