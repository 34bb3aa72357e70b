#pragma once
// Screen parts that follow the premium subscription: ShowHideOnSubscription shows or hides its
// object by the premium subscription at start and whenever it is enabled, and can show beside the
// real time to the next energy point the shorter time a subscriber would wait (refreshed every
// second); ShowHideOnVersion156 hides its object on installs that have subscriptions, so older
// screen parts give way to the subscription ones.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class ShowHideOnSubscription : public engine::Behaviour {
 public:
  bool HideOnActive = false;
  bool ShowOnActive = false;
  bool activeSimulated = false;
  engine::Ref<engine::Text> RealTimeText, simulateTimeText;
  float multiplierSimulated = 1;

  void Start() override;
  void OnEnable() override;
  void Check();
  void SimulateTime();

  static void describe(engine::TypeBuilder<ShowHideOnSubscription>& t);
};

class ShowHideOnVersion156 : public engine::Behaviour {
 public:
  void Start() override;
  static void describe(engine::TypeBuilder<ShowHideOnVersion156>& t);
};
