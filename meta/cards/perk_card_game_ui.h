#pragma once
// The in-mission perk button: shows the perk's charges, starts the perk on a press, fills its
// consumption bar over the perk's consumption time (real time, while the mission is played and
// not paused) and, with charge left, is usable again 15 s (unpaused) after the consumption.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine
class DataPerk;

class PerkCardGameUI : public engine::Behaviour {
 public:
  static constexpr float kCooldown = 15;
  static constexpr float kDimmedAlpha = 0.25f;

  MissionRef myscenecontroller;
  const DataPerk* mydataperkcardinfo = nullptr;
  int valorPerk = 0;                     // charges
  float porcentagePerkConsumedTime = 0;  // 0 to 1
  bool isPerkConsumedTime = false;       // the consumption has finished
  int indexPerk = 0;
  bool isPressed = false;  // consuming or cooling down
  bool isDimmed = false;
  float cooldownLeft = 0;

  // Level pieces of the button; absent ones are skipped.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> txt_valor;     // the charges
  engine::Ref<engine::Image> consumedBar;  // the consumption bar's fill
  engine::Ref<engine::GameObject> activateObj;
  engine::Ref<engine::GameObject> launchGrenadeObj;

  void Update() override;

  // The press: with charge, neither pressed nor dimmed, starts the perk.
  void ActivateCard();
  void ActivateLaunchGrenade();
  void DeactivateLaunchGrenade();
  // After a reward or offer screen closed during the mission.
  void OnCloseRecompensa();
  // The charge from the saved store ("perkvalue" + id).
  void RefreshInfo();
  void Temporal_deactivate();
  void Temporal_activate();
  void UpdateInfo(const DataPerk* perkcard, int valor, int indexperk);

  static void describe(engine::TypeBuilder<PerkCardGameUI>& t);

 private:
  bool consuming_ = false;
  void RefreshLabel();
};
