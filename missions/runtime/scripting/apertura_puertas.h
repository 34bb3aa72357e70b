#pragma once
// Sliding double doors: RetardoApertura seconds of unpaused play after the component is enabled,
// they play their clip, or slide both leaves by their target offsets with an overshooting ease
// over TiempoAperturaPuerta seconds. A level may leave the component disabled and let a door
// smart object enable it.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Animation;
class Transform;
}  // namespace engine
class CombineChildren;

class AperturaPuertas : public engine::Behaviour {
 public:
  float RetardoApertura = 1.5f;
  float TiempoAperturaPuerta = 1.5f;
  engine::Ref<engine::Transform> puertaL;
  engine::Vector3 TargetPosL{6, 0, 0};
  engine::Ref<engine::Transform> puertaR;
  engine::Vector3 TargetPosR{-6, 0, 0};
  engine::Ref<engine::Animation> AperturaAnimation;
  float TiempoRecombineChildren = 2;
  engine::Ref<CombineChildren> mycombineChildren;
  bool IsLocal = false;  // the leaves move in their parents' space

  bool IsActivo() const { return isActivo_; }
  bool IsOpened() const { return isOpened_; }

  void Start() override;
  void Update() override;
  void Recombine();

  static void describe(engine::TypeBuilder<AperturaPuertas>& t);

 private:
  void Activate();
  engine::Vector3 PositionOf(const engine::Transform& t) const;
  void Place(engine::Transform& t, const engine::Vector3& p) const;
  bool isActivo_ = false;
  bool isOpened_ = false;
  engine::Vector3 initialPosL_;
  engine::Vector3 initialPosR_;
  float timeCounter_ = 0;
  float timeActiveCounter_ = 0;
};
