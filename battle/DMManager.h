#pragma once

#include "battle/TeamMatchManager.h"

namespace wf {

/// Death Match: two teams of equal size; every destroyed car scores 5 for the other side.
class DMManager : public TeamMatchManager {
  public:
    /// The registered Death Match manager, empty when none is alive.
    static Ref<DMManager> Instance;

    static void Describe(ComponentInfoBuilder<DMManager>& d);

  protected:
    void OnCreated() override;
    void OnShown() override;
    const char* ModeText() const override;
    const char* Title() const override;
};

}  // namespace wf
