/*
 * Signs the player in to the game services from two places and draws the state the achievements
 * manager reports. Both classes ask SignedIn afresh whenever they redraw, so neither keeps a copy
 * of the state that could go stale. The options switch waits inside its own routine and redraws at
 * its end, while the panel hands over a callback and redraws from there.
 */
#include "app/options_social.h"

#include "app/app_exit_manager.h"
#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/selectable.h"
#include "platform/game_services/game_services.h"
#include "services/platform/achievements_manager.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

// With no achievements manager the answer is false, so both screens draw the signed-out state.
bool SignedIn() {
  AchievementsManager* achievements = Singleton<AchievementsManager>::Instance();
  return achievements && achievements->IsUserAuthed();
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

}  // namespace

// --- the options screen's switch ---

void OptionsSocialGooglePlay::Start() {
  Refresh();
}

void OptionsSocialGooglePlay::Refresh() {
  const bool signedIn = SignedIn();
  SetShown(GPGImgRefreshing, false);
  SetShown(GPGImgChecked, signedIn);
  SetShown(GPGImgUnchecked, !signedIn);
}

void OptionsSocialGooglePlay::GPG_ToggleChange() {
  // A press during a running sign-in is dropped; SignIn raises the flag first and clears it last.
  if (signingIn_) return;
  StartRoutine(SignIn());
}

engine::Routine<> OptionsSocialGooglePlay::SignIn() {
  signingIn_ = true;
  SetShown(GPGImgRefreshing, true);
  SetShown(GPGImgChecked, false);
  SetShown(GPGImgUnchecked, false);
  AchievementsManager* achievements = Singleton<AchievementsManager>::Instance();
  // A player who is already signed in skips the wait and goes straight to storing and drawing the
  // result.
  if (achievements && !achievements->IsUserAuthed()) {
    CoroutineWrapper<bool> signIn(achievements->AuthCoroutine(kSignInSeconds), this);
    co_await signIn;
  }
  // The outcome is asked of the manager, not taken from the awaited bool, so a missing manager
  // counts as signed out. Unlike the panel's callback, this also stores false after a failure.
  const bool signedIn = SignedIn();
  SavedData::SaveBool("use_gpg", signedIn);
  SetShown(GPGImgRefreshing, false);
  SetShown(GPGImgChecked, signedIn);
  SetShown(GPGImgUnchecked, !signedIn);
  signingIn_ = false;
}

void OptionsSocialGooglePlay::describe(engine::TypeBuilder<OptionsSocialGooglePlay>& t) {
  t.field("GPGImgRefreshing", &OptionsSocialGooglePlay::GPGImgRefreshing)
      .field("GPGImgChecked", &OptionsSocialGooglePlay::GPGImgChecked)
      .field("GPGImgUnchecked", &OptionsSocialGooglePlay::GPGImgUnchecked)
      .method("GPG_ToggleChange", &OptionsSocialGooglePlay::GPG_ToggleChange);
}
ENGINE_TYPE(OptionsSocialGooglePlay);

// --- the social panel ---

void SocialPanel::Show() {
  gameObject()->SetActive(true);
  Refresh();
  if (!upper) upper = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = upper.get()) bar->show_backButton(this);
}

void SocialPanel::Hide() {
  gameObject()->SetActive(false);
}

void SocialPanel::OnBack() {
  --counter;
  Hide();
}

void SocialPanel::Refresh() {
  const bool signedIn = SignedIn();
  // Set silently, so that drawing the state does not run the toggle's change listeners as a press
  // would.
  if (engine::Toggle* toggle = GPGToogle.get()) toggle->SetIsOnWithoutNotify(signedIn);
  SetShown(GPGImgUnchecked, !signedIn);
}

void SocialPanel::GPG_ToggleChange(bool value) {
  if (!value) return;
  if (!Singleton<AchievementsManager>::Instance() || SignedIn()) return;
  AppExitManager* manager = AppExitManager::Instance();
  if (manager) manager->ShowConnectingPanel();
  // The answer may come after the panel is gone, so the callback holds a reference it can test.
  // Hiding the connecting panel and storing a success do not depend on the panel; only the redraw
  // does.
  engine::Ref<SocialPanel> self(this);
  GameServices::Get().Authenticate([self](bool success) {
    SocialPanel* panel = self.get();
    if (AppExitManager* m = AppExitManager::Instance()) m->HideConnectingPanel();
    if (success) {
      SavedData::SaveBool("use_gpg", true);
      SavedData::saveAllDataLocal();
    }
    // After a failure this turns the toggle back off, and the stored "use_gpg" keeps its earlier
    // value.
    if (panel) panel->Refresh();
  });
}

void SocialPanel::describe(engine::TypeBuilder<SocialPanel>& t) {
  t.field("GPGToogle", &SocialPanel::GPGToogle)
      .field("GPGImgUnchecked", &SocialPanel::GPGImgUnchecked)
      .method("Show", &SocialPanel::Show)
      .method("Hide", &SocialPanel::Hide)
      .method("GPG_ToggleChange", &SocialPanel::GPG_ToggleChange);
}
ENGINE_TYPE(SocialPanel);
