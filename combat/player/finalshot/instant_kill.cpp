/*
 * Holds a laser on one soldier's head for a set time, then kills him and removes its own object.
 * Start marks the head on the targeting screen and schedules Action by name; until then Update
 * keeps the object beside the camera and re-aims the laser. Action takes the mark off, deals the
 * damage, leaves the blood effect and destroys the object.
 */
#include "combat/player/finalshot/instant_kill.h"

#include "combat/effects/bullet_holes.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "ui/targetting_screen.h"

namespace {

// A soldier without a head is aimed at by his own transform; a null soldier gives null, which the
// callers test before use.
engine::Transform* HeadOf(EnemyController* e) {
  if (!e) return nullptr;
  if (engine::Transform* head = e->Head.get()) return head;
  return e->transform();
}

}  // namespace

void InstantKill::Start() {
  myaudiosource = GetComponent<engine::AudioSource>();
  tr = transform();
  // The name has to match the method registered in describe, since the call is made by name.
  Invoke("Action", timetoAction);
  if (TargettingScreen* marks = TargettingScreen::_instance)
    if (engine::Transform* head = HeadOf(target.get())) marks->CreateTargetting(head->gameObject());
}

void InstantKill::Update() {
  engine::Transform* cam = playercam.get();
  if (!cam) return;
  const PlayerControl* player = myplayer.get();
  const SpawnPlayerValues* cover = player ? player->myspawnplayer.get() : nullptr;
  // Without a player or a cover point the laser sits on the left, as for a left cover.
  const engine::Vector3 side = cover && cover->isCoverRight ? cam->right() : -cam->right();
  transform()->setPosition(cam->position() + side + cam->up() * 0.5f);
  engine::Transform* head = HeadOf(target.get());
  if (head && laser_line_obj)
    laser_line_obj->transform()->LookAt(head->position() +
                                        engine::Random::insideUnitSphere() * kTremble);
}

void InstantKill::Action() {
  EnemyController* enemy = target.get();
  engine::Transform* head = HeadOf(enemy);
  // The mark was made for the head's object, so the same lookup finds it again for removal.
  if (TargettingScreen* marks = TargettingScreen::_instance)
    if (head) marks->DestroyTargetting(head->gameObject());
  if (enemy && head) {
    engine::Transform* laser = laser_line_obj ? laser_line_obj->transform() : transform();
    const engine::Vector3 push = -laser->eulerAngles().normalized();
    enemy->ApplyDamage(enemy->damage_objetive, 1, push, head, head->position(),
                       EnemyBodyParameter::estomago, false);
    if (auto splat = engine::Resources::Load<engine::Template>("Prefabs/splatters/bloodsplatter"))
      if (splat->root())
        engine::Instantiate(splat->root(), head->position(),
                            engine::Quaternion::Inverse(laser->rotation()));
  }
  if (engine::AudioSource* s = myaudiosource.get()) s->Play();
  // Reached also when the target is gone, so the laser does not linger without a soldier.
  engine::Destroy(gameObject());
}

void InstantKill::describe(engine::TypeBuilder<InstantKill>& t) {
  t.field("target", &InstantKill::target)
      .field("playercam", &InstantKill::playercam)
      .field("laser_line_obj", &InstantKill::laser_line_obj)
      .field("timetoAction", &InstantKill::timetoAction)
      .field("myplayer", &InstantKill::myplayer)
      .method("Action", &InstantKill::Action);
}
ENGINE_TYPE(InstantKill);
