#pragma once
// The integrity badge of a cover: a world-space canvas above it. Fed the damaged share of the
// cover (0 intact, 1 gone), it drops in with a bounce showing the percentage of cover left and
// hides itself 5 s later; from a share of 0.99 on it turns into a red "NO COVER" badge for good
// and hides 3 s after showing it.

#include "combat/effects/slide_in_panel.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace engine

class CanvasCobertura : public SlideInPanel {
 public:
  // Seconds of the drop-in and of the fade-out, and the height they travel.
  static constexpr float kAnimationSeconds = 0.5f;
  static constexpr float kTravel = 0.5f;
  static constexpr float kNoCoverSeconds = 3;   // the "NO COVER" badge hides after this
  static constexpr float kNoCoverFrom = 0.99f;  // the damaged share that means no cover

  engine::Ref<engine::CanvasGroup> canvasgroup;  // the badge's alpha
  engine::Ref<engine::Text> damage_value_text;
  engine::Ref<engine::Image> image_bg;
  engine::Ref<engine::Image> image_icon;
  engine::Ref<engine::Image> image_filldamage;  // a filled bar: the share left
  // The badge moves down into place and up out of it; false reverses both.
  bool DeArribaAbajo = true;
  bool isDamaged = false;  // "NO COVER" was shown; later updates change nothing
  float lostShare = 0;     // the damaged share last shown

  // The damaged share of the cover: shows the badge (unless it is already showing) with the
  // percentage left, or "NO COVER" from 0.99 on.
  void updateText(float damage);

  void Start() override;

  static void describe(engine::TypeBuilder<CanvasCobertura>& t);

 protected:
  // The drop-in with a bounce, or the fade-out rising away.
  bool Animate(float seconds, bool showing) override;

 private:
  void Place(float alpha, float offset);

  engine::Vector3 localpos_;
};
