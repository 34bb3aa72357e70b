/*
 * Schedules an object's own removal and, if asked, a stepwise fade of its renderer's material
 * before it. Start makes both decisions once; after that the scheduled calls run by method name,
 * matching the names registered in describe.
 */
#include "combat/effects/auto_destruction.h"

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

void AutoDestruction::Start() {
  myrenderer = GetComponent<engine::Renderer>();
  // The first test matters when the chance is 0: a draw of exactly 0 would otherwise pass the
  // comparison.
  if (porcentage_alternative > 0 && engine::Random::value() <= porcentage_alternative)
    timetodestroy = timetodestroy_Alternative;
  Invoke("destruction", timetodestroy);
  // A lifetime of 3 s starts fading at 2 s; ten steps of the default 0.1 alpha take off a full
  // alpha of 1.
  if (hidingsoftly && timetodestroy > 1) InvokeRepeating("hiding", timetodestroy - 1, kFadeStep);
}

void AutoDestruction::hiding() {
  engine::Renderer* r = myrenderer.get();
  if (!r) return;
  engine::Material* m = r->material();
  if (!m) return;
  m->setColor(Additive ? m->color() + fadeColor : m->color() - fadeColor);
}

void AutoDestruction::destruction() {
  CancelInvoke("hiding");
  engine::Destroy(gameObject());
}

void AutoDestruction::describe(engine::TypeBuilder<AutoDestruction>& t) {
  t.field("timetodestroy", &AutoDestruction::timetodestroy)
      .field("timetodestroy_Alternative", &AutoDestruction::timetodestroy_Alternative)
      .field("porcentage_alternative", &AutoDestruction::porcentage_alternative)
      .field("hidingsoftly", &AutoDestruction::hidingsoftly)
      .field("fadeColor", &AutoDestruction::fadeColor)
      .field("Additive", &AutoDestruction::Additive)
      .method("hiding", &AutoDestruction::hiding)
      .method("destruction", &AutoDestruction::destruction);
}
ENGINE_TYPE(AutoDestruction);
