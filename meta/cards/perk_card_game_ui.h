#pragma once
// The in-mission perk button that the mission controller makes from the HUD's template, one per
// perk: it shows the perk's charge ("x" count, bar and percentage with the perk's suffix, the
// minimum charge's marker), starts a use on a press, measures the use's consumption time in real
// seconds that pass while the mission is played and not paused, then, with charge left, cools
// down for 60 unpaused steps of 0.25 s before it is usable again. The grenade perk swaps its use
// button for a launch button while its use runs. It slides out of its place by (200, 0, 0) while
// `isOffsetPos` is set and fades over one second between full and dimmed.
//
// The controller polls porcentagePerkConsumedTime and isPerkConsumedTime to apply the perk and to
// end it. The three close handlers end the pause of a reward screen or an in-mission offer.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class DataPerk;

// A perk's charge as a whole percentage ("{0:0%;#%}"): 0.4 is "40%", a negative charge shows no
// sign.
std::string PerkChargePercent(float v);

class PerkCardGameUI : public engine::Behaviour {
 public:
  static constexpr float kCooldown = 15;
  static constexpr float kCooldownStep = 0.25f;
  static constexpr float kDimmedAlpha = 0.25f;

  MissionRef myscenecontroller;
  const DataPerk* mydataperkcardinfo = nullptr;
  float valorPerk = 0;  // the charge shown
  int indexactive_perkcardUIlist = 0;
  bool isDisabled = false;  // greyed out by a running perk or after use
  bool isPressed = false;   // a use runs or cools down

  // --- screen data ---
  std::vector<engine::AssetRef<engine::Sprite>> icon_sprite;  // by perk id - 1
  engine::Ref<engine::Transform> posMin, posMax, lineMin;
  engine::Ref<engine::CanvasGroup> mycanvasgroup;
  engine::Ref<engine::RectTransform> myrect;
  engine::Ref<engine::Text> name_card_text, NumPerkCards, time_left_text;
  engine::Ref<engine::GameObject> timeleftobj;
  engine::Ref<engine::Image> image_card, image_valuefill;
  engine::Ref<engine::GameObject> fxloop;
  engine::Ref<engine::Image> cooldown_image;
  engine::Ref<engine::GameObject> buttonActivate, buttonGrenade, cardoutobj;
  bool isOffsetPos = false;

  // --- the use ---
  float tiempoConsumoTotal = 0;
  bool isAnimationBarraConsume = false;
  bool isPerkConsumedTime = false;
  float porcentagePerkConsumedTime = 0;
  float countertimeConsume = 0;
  float last_realtimeSinceStartup = 0;

  // --- slide and fade ---
  engine::Vector3 offset{200, 0, 0};
  float timeSlideOut = 1, timeSlideIn = 1;
  float counter_temporal_alpha = 0, target_temporal_alpha = 1, actual_temporal_alpha = 1;

  // Sets the button up for `perkcard` with the charge `valor`.
  void UpdateInfo(const DataPerk* perkcard, float valor, int indexperk);
  // The charge read again from the saved store ("perkvalue" + id).
  void RefreshInfo();
  void Temporal_deactivate();
  void Temporal_activate();
  void ActivateLaunchGrenade();
  void DeactivateLaunchGrenade();

  // Buttons.
  void ActivateCard();
  void PressLaunchGrenade();
  void cardout();

  // Close handlers of a reward screen and of an in-mission offer with its purchase.
  void OnCloseRecompensa();
  void OnCloseOfferPack();
  void OnPurchaseCallBack(bool issuccess);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<PerkCardGameUI>& t);

 private:
  engine::Routine<> Cooldown();
  void FadeTo(float alpha);
  void ShowCount(bool afterUse);
  void EndPause();
  IMission* Mission() const;

  engine::Vector3 restPosition_;
  bool slidingIn_ = false, slidingOut_ = false;
  float slideTime_ = 0;
  bool purchaseAnswered_ = false;
};
