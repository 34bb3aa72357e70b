#pragma once
// The game-services switches of the options: OptionsSocialGooglePlay, the options screen's own
// (it signs the player in and remembers whether that worked under "use_gpg"; it never signs the
// player out), and SocialPanel, the social panel's (turned on, it asks the game services to sign
// the player in behind the connecting panel and remembers a success under "use_gpg", written at
// once; turned off, nothing happens). Exactly one of the options switch's three images shows:
// refreshing, signed in or not.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine
class CanvasUIUpper;

class OptionsSocialGooglePlay : public engine::Behaviour {
 public:
  static constexpr float kSignInSeconds = 15;

  engine::Ref<engine::GameObject> GPGImgRefreshing, GPGImgChecked, GPGImgUnchecked;

  void Start() override;
  // The switch's control: the sign-in routine.
  void GPG_ToggleChange();
  void Refresh();

  static void describe(engine::TypeBuilder<OptionsSocialGooglePlay>& t);

 private:
  engine::Routine<> SignIn();
  bool signingIn_ = false;
};

class SocialPanel : public engine::Behaviour, public IBackButtonHandler {
 public:
  engine::Ref<engine::Toggle> GPGToogle;
  engine::Ref<engine::GameObject> GPGImgUnchecked;
  engine::Ref<CanvasUIUpper> upper;
  int counter = 0;

  void Show();
  void Hide();
  void Refresh();
  // The switch's control.
  void GPG_ToggleChange(bool value);

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  static void describe(engine::TypeBuilder<SocialPanel>& t);
};
