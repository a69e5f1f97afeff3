#pragma once

#include "battle/TeamMatchManager.h"

namespace wf {

/// Free For All: the player against a field of opponents; only the player's kills score.
class FFAManager : public TeamMatchManager {
  public:
    static Ref<FFAManager> Instance;

    void UpdateScoreBoard(bool isEnemyScore, int score) override;

    static void Describe(ComponentInfoBuilder<FFAManager>& d);

  protected:
    void OnCreated() override;
    void OnShown() override;
    const char* ModeText() const override;
    const char* Title() const override;
    /// Every asked-for opponent that has a spawn point.
    void SpawnOpponents();
    /// Every opponent is a fresh draw from all models, the player's included.
    int EnemyTemplateIndex() override;
};

}  // namespace wf
