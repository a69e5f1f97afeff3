#pragma once

#include <string>

#include "platform/audio/SoundSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"
#include "platform/scene/Ref.h"
#include "platform/ui/TextWidget.h"

namespace wf {

class SceneObject;
class TeamMatchManager;

/// The end-of-match dialog that a match manager shows: announces the outcome, shows the
/// scores, pays the reward into the saved cash and offers a restart or the way home.
/// DMMEndDialog, CTFEndDialog and FFAEndDialog differ only where they override.
class MatchEndDialog : public Component {
  public:
    Ref<TextWidget> teamAScoreText;  ///< the player's (team's) score
    Ref<TextWidget> teamBScoreText;  ///< the enemy team's score
    Ref<TextWidget> infoText;        ///< "Victory", "Loss" or "Draw"
    Ref<TextWidget> earningText;     ///< the saved cash total
    std::string victoryAudio;        ///< clip names, played as one-shots on audioSource
    std::string lossAudio;
    std::string drawAudio;
    std::string rewardClip;  ///< played when the reward pops up
    Ref<SoundSource> audioSource;
    Ref<SoundSource>
        backGroundAudioSource;    ///< turned down to 0.1 while the dialog is open, 0.5 after
    Ref<SceneObject> rewardText;  ///< carries the reward TextWidget; hidden until GiveReward
    Ref<SceneObject> panel;       ///< grows to full width when the dialog opens

    /// Shows the saved cash total in earningText.
    void UpdateEarning();
    /// Pops the reward amount up with its sound; a delayed named call 0.85 s after opening.
    void GiveReward();
    /// Plays the same match again behind the loading cover (button).
    void ReStart();
    /// Goes back to the main menu behind the loading cover (button).
    void Home();

    /// Cash actually added at the last opening: the amount the reward text shows.
    long long PaidReward() const { return paid_; }
    /// True once GiveReward has run since the last opening.
    bool RewardGiven() const { return rewardGiven_; }

  protected:
    enum class Outcome { Victory, Loss, Draw };
    struct Verdict {
        Outcome outcome = Outcome::Draw;
        long long amount = 0;  ///< cash to pay, before the saved total saturates it
    };

    template <typename T>
    static void DescribeShared(ComponentInfoBuilder<T>& d);

    void OnShown() override;
    void OnHidden() override;

    /// The class-wide Instance of this mode's manager, or nullptr.
    virtual TeamMatchManager* Manager() const = 0;
    /// Fills the score texts from the manager; both by default.
    virtual void ShowScores(const TeamMatchManager& manager);
    /// Decides the outcome and its pay; by default the higher score wins.
    virtual Verdict Decide(const TeamMatchManager& manager) const;

    /// Writes one score into one of the score texts (logged when the scene left it unset).
    void ShowScore(const Ref<TextWidget>& widget, const char* field, int score);
    /// The victory pay: reward x totalPlayers x score, in 64 bits without overflow.
    static long long VictoryAmount(const TeamMatchManager& manager, int score);
    static constexpr long long kLossPay = 500;
    static constexpr long long kDrawPay = 1000;
    static constexpr long long kCoinLossPay = 1000;  ///< Free For All's lost coin toss

  private:
    void Announce(Outcome outcome);
    void Pay(long long amount);
    void OpenPanel();
    const std::string& ClipOf(Outcome outcome) const;

    long long paid_ = 0;
    bool rewardGiven_ = false;
};

template <typename T>
void MatchEndDialog::DescribeShared(ComponentInfoBuilder<T>& d) {
    d.Field("teamAScoreText", &MatchEndDialog::teamAScoreText);
    d.Field("teamBScoreText", &MatchEndDialog::teamBScoreText);
    d.Field("infoText", &MatchEndDialog::infoText);
    d.Field("earningText", &MatchEndDialog::earningText);
    d.Field("victoryAudio", &MatchEndDialog::victoryAudio);
    d.Field("lossAudio", &MatchEndDialog::lossAudio);
    d.Field("drawAudio", &MatchEndDialog::drawAudio);
    d.Field("rewardClip", &MatchEndDialog::rewardClip);
    d.Field("audioSource", &MatchEndDialog::audioSource);
    d.Field("backGroundAudioSource", &MatchEndDialog::backGroundAudioSource);
    d.Field("rewardText", &MatchEndDialog::rewardText);
    d.Field("panel", &MatchEndDialog::panel);
    d.Operation("UpdateEarning", &MatchEndDialog::UpdateEarning);
    d.Operation("GiveReward", &MatchEndDialog::GiveReward);
    d.Operation("ReStart", &MatchEndDialog::ReStart);
    d.Operation("Home", &MatchEndDialog::Home);
}

}  // namespace wf
