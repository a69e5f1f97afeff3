/*
 * Connects the shared end dialog to the registered Death Match manager and describes its fields to
 * the scene.
 */
#include "battle/DMMEndDialog.h"

#include "battle/DMManager.h"

namespace wf {

TeamMatchManager* DMMEndDialog::Manager() const {
    return DMManager::Instance.Get();
}

void DMMEndDialog::Describe(ComponentInfoBuilder<DMMEndDialog>& d) {
    d.Name("DMMEndDialog");
    DescribeShared(d);
}

}  // namespace wf
