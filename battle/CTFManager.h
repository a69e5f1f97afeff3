#pragma once

#include "battle/TeamMatchManager.h"

namespace wf {

class PlayerDirectionArrow;

/// Capture The Flag: two teams race for the capture point (5 a touch); destructions score 3.
class CTFManager : public TeamMatchManager {
  public:
    static Ref<CTFManager> Instance;

    Ref<SceneObject> flag;          ///< the capture point every computer driver chases
    Ref<PlayerDirectionArrow> pDA;  ///< handed the player's vehicle when it starts

    void SpawnPlayerAgain() override;

    static void Describe(ComponentInfoBuilder<CTFManager>& d);

  protected:
    void OnCreated() override;
    void OnShown() override;
    const char* ModeText() const override;
    const char* Title() const override;
};

}  // namespace wf
