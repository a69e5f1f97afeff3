/*
 * Drives the battle mode page from a table with one row per mode; the public pick, back and
 * delayed calls just choose a row for Pick, Back or ShowOthers. A pick writes the mode into the
 * match setup, centres its button, hides the other buttons and opens the setup panel. A back
 * reverses the display, with the other buttons returning after a short delay, but leaves
 * battleMode at the last pick. No member records the open mode, so the back that is called must
 * belong to the mode that was picked.
 */
#include "battle/MyModeSelection.h"

#include <array>

#include "platform/scene/RequiredRef.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Analytics.h"
#include "platform/store/SavedStore.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTweens.h"
#include "state/CustomGameManager.h"
#include "state/SavedKeys.h"

namespace wf {

/// One battle mode's entries in the page: what a pick writes and shows, and what a back undoes.
struct MyModeSelection::ModeRow {
    const char* mode;     ///< battleMode text, also the analytics event's second text
    const char* heading;  ///< heading while the mode is open
    // A pointer to member, because the table is static and shared: it names a field, and this->*
    // finds the object on the page at hand.
    Ref<SceneObject> MyModeSelection::*button;
    const char* buttonField;  ///< the button's field name, for the log
    // Where Back slides the button to, used for both its local and its anchored x.
    float restingX;
    Ref<SceneObject> MyModeSelection::*modePanel;
    // Must match a name registered in Describe, since the delayed call is made by this text.
    const char* showOthersCall;  ///< the delayed call that shows `others` after a back
    std::array<Ref<SceneObject> MyModeSelection::*, 3> others;
};

// The wrappers below pick rows by number, 0 for death match, 1 for capture the flag and 2 for free
// for all, so the order here must stay in step with them.
const MyModeSelection::ModeRow MyModeSelection::kRows[3] = {
    {modes::kDeathMatch,
     "DEATH MATCH",
     &MyModeSelection::deathMatchButton,
     "deathMatchButton",
     -564.0f,
     &MyModeSelection::deathMatchPanel,
     "FromDPanel",
     {&MyModeSelection::captureTheFlagButton, &MyModeSelection::freeForAllButton,
      &MyModeSelection::careerButton}},
    {modes::kCaptureTheFlag,
     "CAPTURE THE FLAG",
     &MyModeSelection::captureTheFlagButton,
     "captureTheFlagButton",
     -187.0f,
     &MyModeSelection::captureTheFlagPanel,
     "FromCPanel",
     {&MyModeSelection::deathMatchButton, &MyModeSelection::freeForAllButton,
      &MyModeSelection::careerButton}},
    {modes::kFreeForAll,
     "Free For All",
     &MyModeSelection::freeForAllButton,
     "freeForAllButton",
     188.0f,
     &MyModeSelection::freeForAllPanel,
     "FromFPanel",
     {&MyModeSelection::captureTheFlagButton, &MyModeSelection::deathMatchButton,
      &MyModeSelection::careerButton}},
};

namespace {

constexpr float kMoveSeconds = 0.25f;
// One direction of the blink; fading out and back takes two of these, 0.5 s.
constexpr float kBlinkLegSeconds = 0.25f;
// Falls inside the blink's first 0.25 s, so the text changes while the heading is fading out.
constexpr float kHeadingDelay = 0.15f;
// Slightly shorter than kMoveSeconds, so the other buttons reappear 0.05 s before the returning
// one has settled.
constexpr float kShowOthersDelay = 0.2f;
constexpr float kFoldSeconds = 0.15f;
constexpr float kFadeSeconds = 0.1f;
// Just longer than kFoldSeconds: the object goes inactive 0.02 s after the fold is due to end, and
// a shorter delay would cut the fold off.
constexpr float kDeActivateDelay = 0.17f;
constexpr float kPickedScale = 1.2f;
constexpr const char* kListHeading = "MODE SELECTION";

// Skips an unset reference silently, where Required is used for references whose absence should be
// reported.
void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Read once, before a blink can have changed the opacity. Without a heading the value stays at 1.
void MyModeSelection::OnCreated() {
    if (const TextWidget* heading = headingText.Get()) headingAlpha_ = heading->color.a;
}

void MyModeSelection::OnShown() {
    FadeInBackground();
    // Brings back the height that DisableMe folded to 0, so the page can be shown again after it
    // was closed.
    FoldPanel(1.0f);
    UpdateEarning();
}

void MyModeSelection::UpdateEarning() {
    if (TextWidget* text = Required(earningText, *this, "earningText"))
        text->text =
            std::to_string(GetScene().Services().Get<SavedStore>().GetInt(keys::kTotalEarning, 0));
}

void MyModeSelection::PlayDeathMatch() {
    Pick(kRows[0]);
}
void MyModeSelection::PlayCaptureTheFlag() {
    Pick(kRows[1]);
}
void MyModeSelection::PlayFreeForAll() {
    Pick(kRows[2]);
}
void MyModeSelection::BackFromDeathMatch() {
    Back(kRows[0]);
}
void MyModeSelection::BackFromCaptureTheFlag() {
    Back(kRows[1]);
}
void MyModeSelection::BackFromFreeForAll() {
    Back(kRows[2]);
}
void MyModeSelection::FromDPanel() {
    ShowOthers(kRows[0], true);
}
void MyModeSelection::FromCPanel() {
    ShowOthers(kRows[1], true);
}
void MyModeSelection::FromFPanel() {
    ShowOthers(kRows[2], true);
}

void MyModeSelection::Pick(const ModeRow& row) {
    Analytics::Record(AnalyticsEvent::LevelStarted, "Mod_Selection", row.mode);
    BlinkHeading();
    CustomGameManager::Instance().battleMode = row.mode;
    StartRoutine(ChangeText(row.heading));
    if (SceneObject* button = Required(this->*row.button, *this, row.buttonField))
        MoveButton(*button, 0.0f, kPickedScale);
    ShowOthers(row, false);
    // The page's back button gives way while a mode is open; Back shows it again.
    Show(panelBackButton, false);
    Show(this->*row.modePanel, true);
}

void MyModeSelection::Back(const ModeRow& row) {
    BlinkHeading();
    StartRoutine(ChangeText(kListHeading));
    if (SceneObject* button = Required(this->*row.button, *this, row.buttonField))
        MoveButton(*button, row.restingX, 1.0f);
    // The mode's panel closes at once, but the other buttons wait until the picked one has mostly
    // slid out of the centre.
    After(kShowOthersDelay, row.showOthersCall);
    Show(this->*row.modePanel, false);
    Show(panelBackButton, true);
}

void MyModeSelection::ShowOthers(const ModeRow& row, bool shown) const {
    for (auto member : row.others) Show(this->*member, shown);
}

void MyModeSelection::BlinkHeading() {
    TextWidget* heading = Required(headingText, *this, "headingText");
    if (!heading) return;
    // A blink started while the last one still runs would take its half-faded opacity as the
    // one to return to, and the heading would stay dim.
    Tweener& tweens = GetScene().Tweens();
    tweens.Kill(blink_);
    // The stopped blink may have left the heading partly faded, so the opacity is set back before
    // the new blink starts from it.
    heading->color.a = headingAlpha_;
    TweenSpec spec;
    spec.target = &heading->Owner();
    spec.property = UiTweens::TextColor();
    // Repeats the current red, green and blue so that the fade changes the opacity alone.
    spec.to = TweenValue(heading->color.r, heading->color.g, heading->color.b, 0.0f);
    spec.duration = kBlinkLegSeconds;
    // Two loops with pingPong run once to opacity 0 and once back to headingAlpha_.
    spec.loops = 2;
    spec.pingPong = true;
    blink_ = tweens.Start(std::move(spec));
}

// Takes the text by value because the routine goes on after its caller has returned; a reference
// to the temporary string made in Pick or Back would dangle by then. The heading is looked up
// after the wait, so one that disappears meanwhile is not used.
Routine MyModeSelection::ChangeText(std::string text) {
    co_await Seconds{kHeadingDelay};
    if (TextWidget* heading = Required(headingText, *this, "headingText")) heading->text = text;
}

void MyModeSelection::MoveButton(SceneObject& button, float x, float scale) {
    Tweener& tweens = GetScene().Tweens();
    // A back pressed while the pick still slides must not race the pick's animations.
    tweens.KillTarget(button);
    // Read after the running animations are stopped; y and z are passed through so that the button
    // moves sideways only.
    const Vec3 at = button.placement.localPosition;
    TweenSpec move;
    move.target = &button;
    move.property = Tweener::LocalPosition();
    move.to = TweenValue(x, at.y, at.z, 0.0f);
    move.duration = kMoveSeconds;
    tweens.Start(std::move(move));
    // The interface lays a button out by its anchored position, not its placement: slide that
    // too, or the pick would grow the button where it rests instead of bringing it to the centre.
    if (const auto* rect = button.Get<UiRect>()) {
        TweenSpec slide;
        slide.target = &button;
        slide.property = UiTweens::AnchoredPosition();
        slide.to = TweenValue(x, rect->anchoredPosition.y, 0.0f, 0.0f);
        slide.duration = kMoveSeconds;
        tweens.Start(std::move(slide));
    }
    TweenSpec grow;
    grow.target = &button;
    grow.property = Tweener::LocalScale();
    grow.to = TweenValue(scale, scale, 0.0f, 0.0f);
    grow.duration = kMoveSeconds;
    tweens.Start(std::move(grow));
}

// A height of 1 is open and 0 is folded; the width and depth scales are kept as they are.
void MyModeSelection::FoldPanel(float height) {
    SceneObject* o = Required(panel, *this, "panel");
    if (!o) return;
    const Vec3 scale = o->placement.localScale;
    TweenSpec spec;
    spec.target = o;
    spec.property = Tweener::LocalScale();
    spec.to = TweenValue(scale.x, height, scale.z, 0.0f);
    spec.duration = kFoldSeconds;
    GetScene().Tweens().Start(std::move(spec));
}

void MyModeSelection::FadeInBackground() {
    if (UiRect* rect = Required(bg, *this, "bg")) UiTweens::FadeTo(*rect, 1.0f, kFadeSeconds);
}

// The object has to stay active while the fold plays, so hiding it is left to the delayed
// OnDeActivate.
void MyModeSelection::DisableMe() {
    FoldPanel(0.0f);
    FadeInBackground();
    After(kDeActivateDelay, "OnDeActivate");
}

void MyModeSelection::OnDeActivate() {
    Owner().SetActive(false);
}

void MyModeSelection::Describe(ComponentInfoBuilder<MyModeSelection>& d) {
    d.Name("MyModeSelection");
    d.Field("panel", &MyModeSelection::panel);
    d.Field("bg", &MyModeSelection::bg);
    d.Field("deathMatchButton", &MyModeSelection::deathMatchButton);
    d.Field("captureTheFlagButton", &MyModeSelection::captureTheFlagButton);
    d.Field("freeForAllButton", &MyModeSelection::freeForAllButton);
    d.Field("careerButton", &MyModeSelection::careerButton);
    d.Field("panelBackButton", &MyModeSelection::panelBackButton);
    d.Field("deathMatchPanel", &MyModeSelection::deathMatchPanel);
    d.Field("captureTheFlagPanel", &MyModeSelection::captureTheFlagPanel);
    d.Field("freeForAllPanel", &MyModeSelection::freeForAllPanel);
    d.Field("headingText", &MyModeSelection::headingText);
    d.Field("earningText", &MyModeSelection::earningText);
    d.Operation("UpdateEarning", &MyModeSelection::UpdateEarning);
    d.Operation("PlayDeathMatch", &MyModeSelection::PlayDeathMatch);
    d.Operation("PlayCaptureTheFlag", &MyModeSelection::PlayCaptureTheFlag);
    d.Operation("PlayFreeForAll", &MyModeSelection::PlayFreeForAll);
    d.Operation("BackFromDeathMatch", &MyModeSelection::BackFromDeathMatch);
    d.Operation("BackFromCaptureTheFlag", &MyModeSelection::BackFromCaptureTheFlag);
    d.Operation("BackFromFreeForAll", &MyModeSelection::BackFromFreeForAll);
    // This name and the two after it are the texts held in kRows; renaming one here means changing
    // its row too.
    d.Operation("FromDPanel", &MyModeSelection::FromDPanel);
    d.Operation("FromCPanel", &MyModeSelection::FromCPanel);
    d.Operation("FromFPanel", &MyModeSelection::FromFPanel);
    d.Operation("DisableMe", &MyModeSelection::DisableMe);
    d.Operation("OnDeActivate", &MyModeSelection::OnDeActivate);
}

}  // namespace wf
