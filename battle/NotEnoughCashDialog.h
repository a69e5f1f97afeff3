#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

/// The showroom's offer when the cash does not cover a price: 1000 more cash, as often as asked.
class NotEnoughCashDialog : public Component {
  public:
    Ref<TextWidget> earningText;  ///< the cash total after the offer

    /// The offer button: goes straight on to OnWatchVideoAd; no advertisement plays.
    void WatchVideoAd();
    /// Adds 1000 to the saved cash, shows the total and closes the dialog.
    void OnWatchVideoAd();

    static void Describe(ComponentInfoBuilder<NotEnoughCashDialog>& d);
};

}  // namespace wf
