/*
 * Fades an object's outline in and out as a hint, depending on how near the object appears to a
 * chosen point of the screen. StartHints waits until the mission is being played and then hands
 * over to showHintOnce or showHintLoop, which poll ViewDistanceSqr and await the fade routines.
 * The loops and fades share two flags: `hinting` is true from the start of a fade-in to the end of
 * the fade-out, and `showhint` says that a hint is due. forceDie ends all of it for good.
 */
#include "combat/enemies/draw_contour.h"

#include "combat/player/player_control.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "missions/runtime/mission.h"

namespace {
constexpr float kFadeTime = 0.5f;
constexpr float kTestStep = 0.1f;
constexpr float kFlashTime = 2;
const char* const kOutlineColor = "_OutlineColor";
}  // namespace

void DrawContour::SetAlpha(float alpha) {
  if (engine::Renderer* r = _renderer.get())
    if (engine::Material* m = r->material())
      m->SetColor(kOutlineColor,
                  engine::Color(ContourColor.r, ContourColor.g, ContourColor.b, alpha));
}

float DrawContour::OutlineAlpha() const {
  const engine::Renderer* r = _renderer.get();
  const engine::Material* m = r ? r->activeMaterial() : nullptr;
  return m ? m->GetColor(kOutlineColor).a : 0;
}

// The result is a squared distance in viewport units, to be compared with squared thresholds. With
// a centre of (0.5, 0.5), a point seen at (0.8, 0.9) gives 0.09 + 0.16 = 0.25. On false, d2 is
// left untouched.
bool DrawContour::ViewDistanceSqr(float& d2) const {
  const engine::Camera* cam = engine::Camera::main();
  const engine::Transform* point = t.get();
  if (!cam || !point) return false;
  const engine::Vector3 v = cam->WorldToViewportPoint(point->position());
  d2 = engine::Vector2::SqrDistance(engine::Vector2(v.x, v.y), center);
  return true;
}

void DrawContour::Start() {
  // forceDie may come before Start, and the hints must not begin after it.
  if (dead_) return;
  StartRoutine(StartHints());
}

engine::Routine<> DrawContour::StartHints() {
  t = transform();
  owner = gameObject();
  scenecontroller = IMission::Current();
  if (_renderer) SetAlpha(0);
  for (;;) {
    const IMission* m = scenecontroller.get();
    if (m && m->isplayingmision()) break;
    co_await engine::WaitSeconds(1);
    // The mission may not have existed at the first lookup, so it is looked up again after each
    // wait until found.
    if (!scenecontroller) scenecontroller = IMission::Current();
  }
  player = scenecontroller->myplayercontrol();
  const PlayerControl* p = player.get();
  // The weapons are read once, when play begins; a later change neither starts nor stops the
  // hints.
  if (!p || p->hasdrone || p->hasbazooka) co_return;
  if (showOnce)
    StartRoutine(showHintOnce(p->hasfrancotirador));
  else
    StartRoutine(showHintLoop());
}

engine::Routine<> DrawContour::ShowhintAnim() {
  showhint = false;
  hinting = true;
  for (float s = kFadeTime; s > 0; s -= engine::Time::deltaTime()) {
    // The factor 2 is 1 / kFadeTime, so both must change together. As s falls from 0.5 to 0 the
    // blend goes from 1 to 0: at s = 0.25 the outline has half of finalAlpha.
    SetAlpha(engine::Mathf::Lerp(finalAlpha, 0, 2 * s));
    co_await engine::NextFrame();
  }
  // The loop ends without a step at exactly s = 0, so the final value is set here.
  SetAlpha(finalAlpha);
}

engine::Routine<> DrawContour::HidehintAnim() {
  for (float s = kFadeTime; s > 0; s -= engine::Time::deltaTime()) {
    SetAlpha(engine::Mathf::Lerp(0, finalAlpha, 2 * s));
    co_await engine::NextFrame();
  }
  SetAlpha(0);
  hinting = false;
}

engine::Routine<> DrawContour::hintAnim(float hintTime) {
  co_await ShowhintAnim();
  co_await engine::WaitSeconds(hintTime);
  co_await HidehintAnim();
}

engine::Routine<> DrawContour::showHintOnceAssault() {
  return showHintOnce(false);
}

engine::Routine<> DrawContour::showHintOnceSniper() {
  return showHintOnce(true);
}

// The assault and sniper hints differ only in when the countdown runs and what hides the hint.
engine::Routine<> DrawContour::showHintOnce(bool sniper) {
  while (owner && !owner->activeInHierarchy()) co_await engine::WaitSeconds(kTestStep);
  float c = nearTime;
  for (;;) {
    float d2 = 0;
    PlayerControl* p = player.get();
    if (p && ViewDistanceSqr(d2)) {
      const bool near = d2 < FarThresholdSqr;
      const bool counting = sniper ? near && p->CanShoot() : near && !p->isMovingBetweenSpawns;
      if (!counting) {
        // Any break in the conditions restarts the countdown, so nearTime has to pass in one
        // stretch. It is counted in polling steps: a nearTime of 1 takes about ten tests.
        c = nearTime;
      } else if (!showhint) {
        c -= kTestStep;
        if (c <= 0) showhint = true;
      }
      const bool away = d2 > FarThresholdSqr;
      if (near && showhint && !hinting)
        co_await ShowhintAnim();
      else if ((sniper ? away : away || !p->istercerapersona) && hinting)
        co_await HidehintAnim();
    }
    co_await engine::WaitSeconds(kTestStep);
  }
}

engine::Routine<> DrawContour::showHintLoop() {
  while (owner && !owner->activeInHierarchy()) co_await engine::WaitSeconds(kTestStep);
  for (;;) {
    if (!owner || !owner->activeInHierarchy()) co_return;
    float d2 = 0;
    if (!ViewDistanceSqr(d2)) {
      co_await engine::WaitSeconds(kTestStep);
      continue;
    }
    // The gap between the two limits stops an object hovering at the edge from flashing
    // repeatedly. With 0.04 far and 0.02 near, a hint is armed above 0.06 and shown below 0.04; in
    // between nothing changes.
    if (d2 > FarThresholdSqr + NearThresholdSqr && !showhint) {
      showhint = true;
      co_await engine::NextFrame();
    } else if (d2 < FarThresholdSqr && showhint) {
      // The whole flash is awaited, about 0.5 + 2 + 0.5 seconds, and the distance is not tested
      // meanwhile.
      co_await hintAnim(kFlashTime);
    } else {
      co_await engine::WaitSeconds(kTestStep);
    }
  }
}

void DrawContour::forceDie() {
  dead_ = true;
  // Routines stop before the alpha is cleared; a fade still running could otherwise light the
  // outline again.
  StopAllRoutines();
  SetAlpha(0);
  hinting = false;
  showhint = false;
  setEnabled(false);
}

void DrawContour::describe(engine::TypeBuilder<DrawContour>& t) {
  using D = DrawContour;
  t.field("_renderer", &D::_renderer)
      .field("ContourColor", &D::ContourColor)
      .field("NearThresholdSqr", &D::NearThresholdSqr)
      .field("FarThresholdSqr", &D::FarThresholdSqr)
      .field("center", &D::center)
      .field("finalAlpha", &D::finalAlpha)
      .field("showOnce", &D::showOnce)
      .field("nearTime", &D::nearTime)
      .method("forceDie", &D::forceDie);
}
ENGINE_TYPE(DrawContour);
