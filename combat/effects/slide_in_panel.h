#pragma once
// The show-and-hide cycle of a world-space panel that slides in over what it reports on and out
// again: shown on request unless it is already shown or showing, hidden by itself 5 s after it
// appeared, each animation timed on game time from its own start. A kind draws the animation and
// decides when to ask for the panel: the cover badge (CanvasCobertura) and the health panel of
// special enemies, their parts and destructibles (CanvasEnemy).

#include <string>

#include "engine/core/behaviour.h"

class SlideInPanel : public engine::Behaviour {
 public:
  static constexpr float kShownSeconds = 5;  // a shown panel hides after this

  // Starts the show animation unless the panel is shown or showing; hides it again 5 s later.
  void ShowPanel();
  // Starts the hide animation unless the panel is hidden or hiding.
  void hidePanel();

  bool isAction() const { return isAction_; }      // an animation runs
  bool actionShow() const { return actionShow_; }  // shown or showing
  bool actionHide() const { return actionHide_; }  // hidden by a hide, or hiding

  // "N%": the whole percentage left when `lost` (0..1) is lost, the loss rounded up, never below
  // 0 %.
  static std::string PercentLeft(float lost);

  void Update() override;

  static void describe(engine::TypeBuilder<SlideInPanel>& t);

 protected:
  // What a live target asks for: the panel shown, unless it is shown or an animation runs.
  void ShowUnlessBusy();
  // One frame of the running animation, `seconds` after it began: the show when `showing`, else
  // the hide. False once it has ended.
  virtual bool Animate(float seconds, bool showing) = 0;

 private:
  bool isAction_ = false;
  bool actionShow_ = false;
  bool actionHide_ = false;
  float countertime_ = 0;
};
