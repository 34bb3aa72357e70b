/*
 * Measures the distance from the barrier to the player each frame and acts on two thresholds, each
 * at most once. The warning and the blow are independent: a player who is first seen firing at
 * distance 4 gets both in the same frame with the default distances. After the blow Update does
 * nothing more.
 */
#include "missions/runtime/scripting/barrera_golpe.h"

#include "combat/player/player_control.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"

void barreraGolpe::Update() {
  if (activationOnce_) return;
  SceneController* scene = myscenecontroller.get();
  PlayerControl* player = scene ? scene->myplayercontrol.get() : nullptr;
  // Tried again each frame, so the barrier starts working as soon as the scene has a player.
  if (!player) return;
  const engine::Transform* hips = player->Hips.get();
  // The hips follow the body's pose, and the player's own position stands in when they aren't set.
  const engine::Vector3 target = hips ? hips->position() : player->transform()->position();
  const engine::Vector3 here = transform()->position();
  const float d = (target - here).magnitude();
  using C = Centinelas::enumcolores;
  if (d < DistanceAviso && !avisoOnce_) {
    avisoOnce_ = true;
    scene->UpdateMensajeCentral(LoadLanguage::gettext("DUCK AND COVER!"), 1,
                                Centinelas::palette(C::negro), Centinelas::palette(C::naranja),
                                false);
  }
  // Both limits are strict: at exactly 5 units there is no blow. A player who is close but not
  // firing can still be struck later, once firing starts.
  if (d < DistanceMinGolpe && player->isfiring) {
    activationOnce_ = true;
    // Points from the barrier towards the player, so the damage pushes away from it.
    const engine::Vector3 dir = (target - here).normalized();
    // The blow lands at the player: its cover pieces and debris are chosen around there.
    player->ApplyDamage(DamageToApply, dir, player->transform()->position(), dir, gameObject(),
                        PlayerControl::origenDamage::destruible, gameObject());
    scene->UpdateMensajeCentral(LoadLanguage::gettext("PLAYER DAMAGED!"), 3,
                                Centinelas::palette(C::blanco), Centinelas::palette(C::rojo), true);
  }
}

void barreraGolpe::describe(engine::TypeBuilder<barreraGolpe>& t) {
  using B = barreraGolpe;
  t.field("myscenecontroller", &B::myscenecontroller)
      .field("DistanceAviso", &B::DistanceAviso)
      .field("DistanceMinGolpe", &B::DistanceMinGolpe)
      .field("DamageToApply", &B::DamageToApply);
}
ENGINE_TYPE(barreraGolpe);
