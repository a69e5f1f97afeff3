#include "menus/RateUS.h"

#include "menus/OwnButton.h"
#include "platform/services/Advertising.h"

namespace wf {

void RateUS::OnFirstRun() {
    RateUSButton = AddToOwnButton(*this, [] { Advertising::ShowRateUs(); });
}

void RateUS::Describe(ComponentInfoBuilder<RateUS>& d) {
    d.Name("RateUS");
    d.Field("RateUSButton", &RateUS::RateUSButton);
}

}  // namespace wf
