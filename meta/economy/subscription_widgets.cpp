/*
 * Switches screen objects on and off by subscription state, and runs a one-second countdown of the
 * energy wait. Start and OnEnable both lead to Check, which sets the visibility and starts the
 * countdown if the object is still active; SimulateTime then keeps itself going by scheduling its
 * own next call.
 */
#include "meta/economy/subscription_widgets.h"

#include <cmath>

#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"

// On installs without subscriptions the object is hidden whatever its flags say.
void ShowHideOnSubscription::Start() {
  if (Centinelas::isUserWithbuild156_Subscriptions())
    Check();
  else if (gameObject()->activeSelf())
    gameObject()->SetActive(false);
}

void ShowHideOnSubscription::OnEnable() {
  if (gameObject()->activeSelf()) Check();
}

// With a premium subscription ShowOnActive is applied last, so it wins if both flags are set.
// Without one, an object with only HideOnActive is left as it is, not switched on.
void ShowHideOnSubscription::Check() {
  if (Centinelas::IsPremiumSubscriptionActive()) {
    if (HideOnActive) gameObject()->SetActive(false);
    if (ShowOnActive) gameObject()->SetActive(true);
  } else if (ShowOnActive) {
    gameObject()->SetActive(false);
  }
  if (activeSimulated && gameObject()->activeSelf() && simulateTimeText) SimulateTime();
}

void ShowHideOnSubscription::SimulateTime() {
  // Start and OnEnable can each get here; dropping the waiting call first keeps a single chain of
  // refreshes.
  CancelInvoke("SimulateTime");
  const int64_t elapsed =
      ConvertTime::diference_inseconds_to_timenow(SavedData::LoadLong("energylastup", 0));
  const int64_t remaining = Centinelas::seconds_newenergy() - elapsed;
  if (engine::Text* real = RealTimeText.get())
    real->SetText(ConvertTime::convertLongToTimeStringShort(remaining));
  // With 95 seconds remaining and a multiplier of 0.5, the text shows floor(47.5) = 47 seconds.
  if (engine::Text* simulated = simulateTimeText.get())
    simulated->SetText(ConvertTime::convertLongToTimeStringShort(
        static_cast<int64_t>(std::floor(static_cast<float>(remaining) * multiplierSimulated))));
  // The call is made by name, the one registered in describe, so the two strings must stay equal.
  Invoke("SimulateTime", 1.0f);
}

void ShowHideOnSubscription::describe(engine::TypeBuilder<ShowHideOnSubscription>& t) {
  t.field("HideOnActive", &ShowHideOnSubscription::HideOnActive)
      .field("ShowOnActive", &ShowHideOnSubscription::ShowOnActive)
      .field("activeSimulated", &ShowHideOnSubscription::activeSimulated)
      .field("RealTimeText", &ShowHideOnSubscription::RealTimeText)
      .field("simulateTimeText", &ShowHideOnSubscription::simulateTimeText)
      .field("multiplierSimulated", &ShowHideOnSubscription::multiplierSimulated)
      .method("SimulateTime", &ShowHideOnSubscription::SimulateTime);
}
ENGINE_TYPE(ShowHideOnSubscription);

void ShowHideOnVersion156::Start() {
  if (gameObject()->activeSelf() && Centinelas::isUserWithbuild156_Subscriptions())
    gameObject()->SetActive(false);
}

void ShowHideOnVersion156::describe(engine::TypeBuilder<ShowHideOnVersion156>& t) {
  (void)t;
}
ENGINE_TYPE(ShowHideOnVersion156);
