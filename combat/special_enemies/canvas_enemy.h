#pragma once
// The world-space health panel that floats by a special enemy or one of its parts (a mech and
// each of its parts, spiders and their pieces, drones, destructibles). The owner reports the
// share of health lost (or, in value mode, the value to show); the panel stays hidden until the
// target is hurt, eases in, hides itself 5 s after it appeared, and once the target is destroyed
// it hides and stays fully transparent for good.

#include <string>

#include "combat/effects/slide_in_panel.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class CanvasEnemy : public SlideInPanel {
 public:
  // The panel's own easing curves (stored by number in templates).
  enum class tipoEase {
    easeInBack = 0,
    easOutBack = 1,
    spring = 2,
    easeOutCubic = 3,
    easeOutBounce = 4,
    easeOutElastic = 5,
  };

  static constexpr float kDestroyedShare = 0.99f;  // percentage mode: this share lost = destroyed
  static constexpr float kBackOvershoot = 1.70158f;

  tipoEase EaseModeIn = tipoEase::easeInBack;    // curve of the show animation
  tipoEase EaseModeOut = tipoEase::easeInBack;   // curve of the hide animation
  engine::Ref<engine::CanvasGroup> canvasgroup;  // its alpha fades the whole panel
  // Slides from its parent's origin to its rest local position while showing.
  engine::Ref<engine::RectTransform> CanvasRect;
  engine::Ref<engine::Transform> bgbox;           // background box that grows sideways
  engine::Ref<engine::GameObject> showhidebgbox;  // detail shown at the end of the show
  engine::Ref<engine::Text> damage_text;          // the label ("Lv" and the level)
  engine::Ref<engine::Text> damage_value_text;    // the health text
  float delayTimeBet = 0.2f;  // overshoot of the animations; the slide lags the fade by this
  bool isPorcentaje = true;   // health as a percentage (true) or as a value (false)

  // Sets the label (when there is one), then updateDamage(damage).
  void updateText(float damage, const std::string& rango);
  // Percentage mode: damage is the share of health lost, 0 intact .. 1 destroyed (destroyed from
  // 0.99 on). Value mode: damage is the value to show; 0 or less means destroyed. The texts are
  // written on every call; a live target opens the panel unless it is shown or animating; a
  // destroyed one hides it for good.
  void updateDamage(float damage);

  // The curve mytipo from 0 to 1 + delayTimeBet at t; a value outside the enumeration gives t.
  float EaseValue(tipoEase mytipo, float t) const;
  // The easing equations from start to end at value (not clamped unless said).
  static float easeInBack(float start, float end, float value);
  static float easeOutBack(float start, float end, float value);
  static float spring(float start, float end, float value);  // value clamped to 0 .. 1
  static float easeOutCubic(float start, float end, float value);
  static float easeOutSine(float start, float end, float value);
  static float easeOutBounce(float start, float end, float value);
  static float easeOutElastic(float start, float end, float value);

  // The label callers give their panels: "Lv" followed by the enemy level of that health.
  static std::string LevelLabel(float initialHealth);

  bool isDamaged() const { return isDamaged_; }                 // the target is destroyed
  float countertimeTotal() const { return countertimeTotal_; }  // seconds per animation unit

  void Start() override;

  static void describe(engine::TypeBuilder<CanvasEnemy>& t);

 protected:
  // The fade, the slide from the parent's origin and the growing box on their curves.
  bool Animate(float seconds, bool showing) override;

 private:
  engine::Vector3 localpos_;
  engine::Transform* tr_ = nullptr;
  engine::Vector3 bgbox_initialScale_;
  bool isDamaged_ = false;
  float countertimeTotal_ = 0.5f;
};
