/*
 * Ties the shared end dialog to Capture The Flag by looking up CTFManager::Instance at each call.
 */
#include "battle/CTFEndDialog.h"

#include "battle/CTFManager.h"

namespace wf {

TeamMatchManager* CTFEndDialog::Manager() const {
    return CTFManager::Instance.Get();
}

void CTFEndDialog::Describe(ComponentInfoBuilder<CTFEndDialog>& d) {
    d.Name("CTFEndDialog");
    DescribeShared(d);
}

}  // namespace wf
