/*
 * Lets the player choose the car count and match time and writes each choice straight into
 * CustomGameManager. Opening the panel writes both values too, so a player who changes nothing
 * still starts with this panel's settings and not those left by another. The buttons step a value
 * only while it is inside its bound, and CheckBounds() reports whether the configured values fit
 * together.
 */
#include "battle/ModeSetupPanel.h"

#include <cmath>

#include "menus/GameSettingsManager.h"
#include "platform/core/Log.h"
#include "platform/scene/RequiredRef.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/NumberFormat.h"
#include "state/CustomGameManager.h"

namespace wf {

namespace {
constexpr float kRowsDelay = 0.125f;
constexpr float kTimeStep = 10.0f;
// Twice this still fits the match setup's car count, whatever the scene asks for.
constexpr int kMostPlayers = 1000;
}  // namespace

void ModeSetupPanel::OnShown() {
    // The rows appear a moment after the panel, through a call by name.
    After(kRowsDelay, "EnableSides");
    CustomGameManager::Instance().matchTime = matchTime;
    WriteCarCount();
    UpdateTime();
}

void ModeSetupPanel::OnHidden() {
    // Hidden again here, so the next opening also starts without the rows until the delay has
    // passed.
    ShowRows(false);
}

void ModeSetupPanel::EnableSides() {
    ShowRows(true);
}

void ModeSetupPanel::ShowRows(bool shown) const {
    // Loops over pointers to the two members, so neither Ref is copied; an unset row is skipped.
    for (const Ref<SceneObject>* row : {&playerHandler, &timeHandler})
        if (SceneObject* o = row->Get()) o->SetActive(shown);
}

void ModeSetupPanel::IncreasePlayer() {
    if (player < maxPlayer) StepPlayers(1);
}

void ModeSetupPanel::DecreasePlayer() {
    if (player > minPlayers) StepPlayers(-1);
}

// Stepping from 3 to 4 with two teams stores 8 cars and shows "4 VS 4"; without teams it stores 4
// and shows "4".
void ModeSetupPanel::StepPlayers(int delta) {
    player += delta;
    WriteCarCount();
    const std::string count = std::to_string(player);
    if (TextWidget* text = Required(playersText, *this, "playersText"))
        text->text = TwoTeams() ? count + " VS " + count : count;
}

void ModeSetupPanel::WriteCarCount() const {
    CustomGameManager::Instance().totalPlayers = TwoTeams() ? 2 * player : player;
}

void ModeSetupPanel::IncreaseTime() {
    if (matchTime < maxMatchTime) StepTime(kTimeStep);
}

void ModeSetupPanel::DecreaseTime() {
    if (matchTime > minMatchTime) StepTime(-kTimeStep);
}

void ModeSetupPanel::StepTime(float delta) {
    matchTime += delta;
    // The setup holds its own copy of the time, so it must be written again after each step.
    CustomGameManager::Instance().matchTime = matchTime;
    UpdateTime();
}

void ModeSetupPanel::UpdateTime() {
    // A matchTime of 150 gives 2 minutes and 30 seconds.
    minutes = std::floor(matchTime / 60.0f);
    seconds = std::fmod(matchTime, 60.0f);
    if (TextWidget* text = Required(timeText, *this, "timeText"))
        text->text = FormatMinutesSeconds(minutes, seconds);
}

// Passes no settings along: the setup already holds them from the last step or from the opening.
void ModeSetupPanel::Next() {
    if (GameSettingsManager* settings = GameSettingsManager::instance.Get()) {
        settings->EnableLoadingScreen("DeActivateLoadingScreen");
    } else {
        Log::Line(Owner().Path() + ": no settings manager is open; Next does nothing");
    }
}

// Returns the first problem found, or an empty string when the values fit.
std::string ModeSetupPanel::CheckBounds() const {
    if (!(minPlayers <= player && player <= maxPlayer))
        return "needs minPlayers <= player <= maxPlayer, has " + std::to_string(minPlayers) + ", " +
               std::to_string(player) + ", " + std::to_string(maxPlayer);
    // The check above has put player between the two bounds, so testing the outer ends covers all
    // three. At the limit of 1000, two teams make 2000 cars.
    if (minPlayers < 1 || maxPlayer > kMostPlayers)
        return "minPlayers and maxPlayer must lie within 1.." + std::to_string(kMostPlayers);
    // Written this way round so that a NaN bound or time fails too.
    if (!(minMatchTime <= matchTime && matchTime <= maxMatchTime) || !std::isfinite(maxMatchTime))
        return "needs minMatchTime <= matchTime <= maxMatchTime (finite), has " +
               std::to_string(minMatchTime) + ", " + std::to_string(matchTime) + ", " +
               std::to_string(maxMatchTime);
    return "";
}

}  // namespace wf
