#pragma once
// A door that opens for people walking into its trigger volume and stays open while they stand
// in it; with OpenCloseRandom it also opens and closes on its own at random intervals, until the
// mission reaches its end states.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"

namespace engine {
class Animation;
}
class CombineChildren;
class SceneController;

class AperturaPuertasTrigger : public engine::Behaviour {
 public:
  bool OpenCloseRandom = true;
  bool isOpened = false;
  engine::LayerMask TriggerLayers;
  engine::Ref<engine::Animation> AperturaAnimation;  // level
  engine::Ref<CombineChildren> mycombineChildren;
  bool PeopleInside = false;

  bool IsActivo() const { return isActivo_; }

  void Start() override;
  void Activar();
  void OpenRandomAction();
  void CloseRandomAction();
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  static void describe(engine::TypeBuilder<AperturaPuertasTrigger>& t);

 private:
  bool Ended() const;
  void OpenNow();
  void CloseNow();
  bool isActivo_ = false;
  engine::Ref<SceneController> myscenecontroller_;
};
