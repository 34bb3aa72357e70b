#pragma once
// cofreopenEvent: the events of a crate model on the reward screen. The model waits shaking with
// its idle particles; the reward screen sets the trigger "cofre_open" on its animator, whose
// opening clip calls, in time: startAnimation (the shake and the idle particles stop),
// CofreOpen (the screen's cards area shows again), EffectParticles (the flash), openparts(i)
// (each opening part's particles) and EndAnimation (the closing effect; 0.5 s later the model
// hides).

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasUIRecompensa;

class cofreopenEvent : public engine::Behaviour {
 public:
  static constexpr float kShakeRadius = 7;
  static constexpr float kShakeRate = 3;
  static constexpr float kHideDelay = 0.5f;

  engine::Ref<CanvasUIRecompensa> uirecompensa;  // set when the model is created
  engine::Ref<engine::GameObject> effectflashobj;
  std::vector<engine::Ref<engine::ParticleSystem>> iniitalparticles;
  std::vector<engine::Ref<engine::GameObject>> particles_openparts;
  engine::Ref<engine::GameObject> animationStart, animationOut;
  bool tembleque = false;  // the model shakes
  engine::Vector3 initialpos{0, 0, 0};

  void Start() override;
  void Update() override;

  void startAnimation();
  void CofreOpen();
  void EffectParticles();
  void openparts(int partid);
  void EndAnimation();
  // Hides the crate model.
  void HideCofre();

  static void describe(engine::TypeBuilder<cofreopenEvent>& t);
};
