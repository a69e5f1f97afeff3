/*
 * Adds the offered cash to the saved total, shows the result and closes the dialog. The showroom's
 * own copy of the cash is not updated from here; BuyCar rereads the store before it compares
 * prices.
 */
#include "battle/NotEnoughCashDialog.h"

#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/SavedStore.h"
#include "state/Cash.h"

namespace wf {

namespace {
constexpr long long kOffer = 1000;
}  // namespace

void NotEnoughCashDialog::WatchVideoAd() {
    OnWatchVideoAd();
}

void NotEnoughCashDialog::OnWatchVideoAd() {
    const SavedSum cash = AddCash(GetScene().Services().Get<SavedStore>(), kOffer);
    // Shows the total that AddCash returned, so no second read of the store is needed.
    if (TextWidget* text = Required(earningText, *this, "earningText"))
        text->text = std::to_string(cash.after);
    Owner().SetActive(false);
}

void NotEnoughCashDialog::Describe(ComponentInfoBuilder<NotEnoughCashDialog>& d) {
    d.Name("NotEnoughCashDialog");
    d.Field("earningText", &NotEnoughCashDialog::earningText);
    d.Operation("WatchVideoAd", &NotEnoughCashDialog::WatchVideoAd);
    d.Operation("OnWatchVideoAd", &NotEnoughCashDialog::OnWatchVideoAd);
}

}  // namespace wf
