#pragma once
// The heat display of a turret station, on the turret's HUD canvas: a bar whose fill is the heat
// and whose colour runs from color1 (cold) to color2 (full), and an overheat text that blinks
// while the gun is blocked and stays shown until the heat drops back to 10 % or less.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
}  // namespace engine

class TurretHUD : public engine::Behaviour {
 public:
  // Blink step of the overheat text.
  static constexpr float kBlinkStep = 0.3f;
  // At or below this heat the bar shows empty and the overheat text hides.
  static constexpr float kEmptyBelow = 0.1f;

  engine::Ref<engine::Image> overheatbar;         // level
  engine::Ref<engine::GameObject> overheatLabel;  // level
  engine::Color color1 = engine::Color::white();  // level
  engine::Color color2 = engine::Color::red();    // level
  engine::Ref<engine::CanvasGroup> canvas;        // level, optional

  void Show();
  void Hide();
  void UpdateBar(float percentage);
  // Blinks the overheat text for `time` seconds, then leaves it shown.
  void PlayOverheatAnimText(float time);

  static void describe(engine::TypeBuilder<TurretHUD>& t);

 private:
  engine::Routine<> BlinkText(float time);
  void ShowLabel(bool visible);
  engine::RoutineHandle blink_;
};
