/*
 * Drives one door from two sides that share isOpened and PeopleInside: the trigger callbacks, and
 * a timed cycle in which OpenRandomAction and CloseRandomAction schedule each other. Both go
 * through OpenNow and CloseNow, which ignore a request for the state the door is already in.
 * Nothing moves until Activar has run, half a second after Start.
 */
#include "missions/runtime/scripting/apertura_puertas_trigger.h"

#include "combat/effects/combine_children.h"
#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/legacy_clip.h"

void AperturaPuertasTrigger::Start() {
  Invoke("Activar", 0.5f);
}

void AperturaPuertasTrigger::Activar() {
  isActivo_ = true;
  myscenecontroller_ = SceneController::_instance;
  if (CombineChildren* c = mycombineChildren.get()) c->UncombineChildrens();
  // Read just once, here: clearing OpenCloseRandom later doesn't stop a running cycle. The first
  // random opening comes about one second after Start.
  if (OpenCloseRandom) Invoke("OpenRandomAction", 0.5f);
}

// The end states of the mission stop the cycle where it stands.
bool AperturaPuertasTrigger::Ended() const {
  const SceneController* scene = myscenecontroller_.get();
  // Without a scene controller the mission counts as still running, so the cycle goes on.
  if (!scene) return false;
  const auto state = scene->estadoescena;
  return state == SceneController::EstadosEscena::prefinal ||
         state == SceneController::EstadosEscena::finalmision;
}

void AperturaPuertasTrigger::OpenRandomAction() {
  // Scheduled whether or not the door is open already, so a door opened by the trigger doesn't
  // break the cycle.
  Invoke("CloseRandomAction", engine::Random::Range(2.0f, 4.5f));
  OpenNow();
}

void AperturaPuertasTrigger::CloseRandomAction() {
  // Returning before the Invoke is what ends the cycle. An opening already scheduled still runs,
  // and the door then stays open.
  if (Ended()) return;
  // The next round is set up even when people hold the door open; only the closing is skipped.
  Invoke("OpenRandomAction", engine::Random::Range(1.0f, 2.5f));
  if (!PeopleInside) CloseNow();
}

// Without a clip the state still changes, so the cycle and the trigger keep working on isOpened
// alone.
void AperturaPuertasTrigger::OpenNow() {
  if (!isActivo_ || isOpened) return;
  if (engine::Animation* a = AperturaAnimation.get())
    scripting::PlayForward(*a, scripting::ClipFrom::Current);
  isOpened = true;
}

void AperturaPuertasTrigger::CloseNow() {
  if (!isActivo_ || !isOpened) return;
  if (engine::Animation* a = AperturaAnimation.get())
    scripting::PlayBackward(*a, scripting::ClipFrom::Current);
  isOpened = false;
}

void AperturaPuertasTrigger::OnTriggerEnter(engine::Collider* other) {
  // Someone entering an open door is left to OnTriggerStay, which sets PeopleInside and so keeps
  // the random cycle from closing it.
  if (isOpened || !isActivo_ || !other) return;
  if (!TriggerLayers.Contains(other->gameObject()->layer())) return;
  PeopleInside = true;
  OpenNow();
}

void AperturaPuertasTrigger::OnTriggerStay(engine::Collider* other) {
  if (other && TriggerLayers.Contains(other->gameObject()->layer())) PeopleInside = true;
}

void AperturaPuertasTrigger::OnTriggerExit(engine::Collider* other) {
  // In the end states a door left by the player stays as it is.
  if (Ended()) return;
  PeopleInside = false;
  if (other && TriggerLayers.Contains(other->gameObject()->layer())) CloseNow();
}

void AperturaPuertasTrigger::describe(engine::TypeBuilder<AperturaPuertasTrigger>& t) {
  using A = AperturaPuertasTrigger;
  t.field("OpenCloseRandom", &A::OpenCloseRandom)
      .field("isOpened", &A::isOpened)
      .field("TriggerLayers", &A::TriggerLayers)
      .field("AperturaAnimation", &A::AperturaAnimation)
      .field("mycombineChildren", &A::mycombineChildren)
      .field("PeopleInside", &A::PeopleInside)
      .method("Activar", &A::Activar)
      .method("OpenRandomAction", &A::OpenRandomAction)
      .method("CloseRandomAction", &A::CloseRandomAction);
}
ENGINE_TYPE(AperturaPuertasTrigger);
