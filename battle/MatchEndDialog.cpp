/*
 * Settles a finished match. OnShown() reads the mode's manager, shows the scores, takes one
 * verdict and uses it for the announcement, the pay and the sound. The cash is added at once; the
 * reward text pops up later, when the delayed GiveReward() runs. Modes override where the scores
 * come from and how they are judged, while the order of the steps stays here.
 */
#include "battle/MatchEndDialog.h"

#include "battle/TeamMatchManager.h"
#include "menus/MenuMusic.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/Engine.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/NumberFormat.h"
#include "state/Cash.h"
#include "state/SavedKeys.h"

namespace wf {

void MatchEndDialog::OnShown() {
    rewardGiven_ = false;
    paid_ = 0;
    // The scene names its own music, which stands in for the one that plays on from earlier.
    if (SoundSource* background =
            MenuMusic::ThatPlays(Required(backGroundAudioSource, *this, "backGroundAudioSource")))
        background->SetVolume(0.1f);
    const TeamMatchManager* manager = Manager();
    // Without a manager there is no score to judge, so the dialog stops before any pay, sound or
    // panel; the music has already been turned down.
    if (!manager) {
        Log::Line(Owner().Path() + ": " + TypeName() +
                  " opened but its match manager is not registered; nothing paid");
        return;
    }
    ShowScores(*manager);
    // Decided once and passed on: a mode may toss a coin, and a second call could announce one
    // outcome and pay for another.
    const Verdict verdict = Decide(*manager);
    Announce(verdict.outcome);
    Pay(verdict.amount);
    if (SoundSource* source = Required(audioSource, *this, "audioSource"))
        source->PlayOneShot(ClipOf(verdict.outcome));
    // Comes after Pay(), so the total shown includes this match's reward.
    UpdateEarning();
    OpenPanel();
    // Called by name, so the text must match the operation registered in DescribeShared().
    After(0.85f, "GiveReward");
}

void MatchEndDialog::OnHidden() {
    if (SoundSource* background = MenuMusic::ThatPlays(backGroundAudioSource.Get()))
        background->SetVolume(0.5f);
}

void MatchEndDialog::ShowScores(const TeamMatchManager& manager) {
    ShowScore(teamAScoreText, "teamAScoreText", manager.myTeamScore);
    ShowScore(teamBScoreText, "teamBScoreText", manager.enemyTeamScore);
}

// The field name serves the log message for an unset widget.
void MatchEndDialog::ShowScore(const Ref<TextWidget>& widget, const char* field, int score) {
    if (TextWidget* w = Required(widget, *this, field)) w->text = std::to_string(score);
}

MatchEndDialog::Verdict MatchEndDialog::Decide(const TeamMatchManager& manager) const {
    if (manager.myTeamScore > manager.enemyTeamScore)
        return {Outcome::Victory, VictoryAmount(manager, manager.myTeamScore)};
    if (manager.myTeamScore < manager.enemyTeamScore) return {Outcome::Loss, kLossPay};
    return {Outcome::Draw, kDrawPay};
}

// With reward 10, 6 cars and a score of 25 the pay is 10 x 6 = 60, then 60 x 25 = 1500. A score of
// 0 pays nothing.
long long MatchEndDialog::VictoryAmount(const TeamMatchManager& manager, int score) {
    return SaturatingProduct(SaturatingProduct(manager.reward, manager.totalPlayers), score);
}

void MatchEndDialog::Announce(Outcome outcome) {
    // Both tables are indexed by Outcome, so their order must follow the enum: Victory, Loss,
    // Draw.
    static constexpr const char* kWords[] = {"Victory", "Loss", "Draw"};
    static constexpr Color kColours[] = {Color::Green(), Color::Red(), Color::White()};
    const auto index = static_cast<std::size_t>(outcome);
    if (TextWidget* info = Required(infoText, *this, "infoText")) {
        info->color = kColours[index];
        info->text = kWords[index];
    }
    // Read without Required(), since a mode may show one score only; an unset text is skipped
    // without a log line.
    if (TextWidget* a = teamAScoreText.Get(); a && outcome == Outcome::Victory)
        a->color = Color::Green();
    if (TextWidget* b = teamBScoreText.Get(); b && outcome == Outcome::Loss)
        b->color = Color::Red();
}

void MatchEndDialog::Pay(long long amount) {
    if (amount < 0) {
        // Only a negative reward unit or player count in the scene gets here; a win never costs
        // cash.
        Log::Line(Owner().Path() + ": " + TypeName() + " reward works out at " +
                  std::to_string(amount) + "; nothing paid");
        amount = 0;
    }
    const SavedSum cash = AddCash(GetScene().Services().Get<SavedStore>(), amount);
    // The saved total can hit its limit, so the amount shown is the real difference: with room for
    // 100 left, a pay of 500 counts as 100. Widening first keeps the subtraction in 64 bits.
    paid_ = static_cast<long long>(cash.after) - cash.before;
    SceneObject* holder = Required(rewardText, *this, "rewardText");
    TextWidget* widget = holder ? holder->Get<TextWidget>() : nullptr;
    if (widget) {
        widget->text = FormatMoney(paid_);
    } else if (holder) {
        Log::Line(holder->Path() + ": the reward text object carries no TextWidget");
    }
}

const std::string& MatchEndDialog::ClipOf(Outcome outcome) const {
    switch (outcome) {
        case Outcome::Victory:
            return victoryAudio;
        case Outcome::Loss:
            return lossAudio;
        case Outcome::Draw:
            // Leaves the switch for the return below, so the function has a result on every path;
            // without a default label, compilers can warn about an outcome added later.
            break;
    }
    return drawAudio;
}

void MatchEndDialog::OpenPanel() {
    SceneObject* o = Required(panel, *this, "panel");
    if (!o) return;
    TweenSpec spec;
    spec.target = o;
    spec.property = Tweener::LocalScaleX();
    spec.to = TweenValue(1.0f, 0.0f, 0.0f, 0.0f);
    spec.duration = 0.15f;
    GetScene().Tweens().Start(std::move(spec));
}

void MatchEndDialog::UpdateEarning() {
    // A store with no saved total yet shows 0.
    if (TextWidget* earning = Required(earningText, *this, "earningText"))
        earning->text =
            std::to_string(GetScene().Services().Get<SavedStore>().GetInt(keys::kTotalEarning, 0));
}

// Reveals what Pay() has already added, so running it again repeats the effect and the sound but
// adds no cash.
void MatchEndDialog::GiveReward() {
    rewardGiven_ = true;
    if (SceneObject* reward = Required(rewardText, *this, "rewardText")) {
        reward->SetActive(true);
        GetScene().Tweens().ScaleTo(*reward, Vec3(1.0f), 0.25f);
    }
    if (SoundSource* source = Required(audioSource, *this, "audioSource"))
        source->PlayOneShot(rewardClip);
}

void MatchEndDialog::ReStart() {
    // With no engine registered the button does nothing.
    if (Engine* engine = GetScene().Services().Find<Engine>()) engine->LoadBehindCover("GamePlay");
}

void MatchEndDialog::Home() {
    if (Engine* engine = GetScene().Services().Find<Engine>()) engine->LoadBehindCover("MainMenu");
}

}  // namespace wf
