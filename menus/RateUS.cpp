/*
 * Gives its object's button a press action that opens the rating prompt; without a button,
 * RateUSButton ends up empty.
 */
#include "menus/RateUS.h"

#include "menus/OwnButton.h"
#include "platform/scene/Scene.h"
#include "platform/services/Advertising.h"

namespace wf {

void RateUS::OnFirstRun() {
    RateUSButton =
        AddToOwnButton(*this, [this] { Advertising::ShowRateUs(GetScene().Services()); });
}

void RateUS::Describe(ComponentInfoBuilder<RateUS>& d) {
    d.Name("RateUS");
    d.Field("RateUSButton", &RateUS::RateUSButton);
}

}  // namespace wf
