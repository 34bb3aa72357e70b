/*
 * Moves scenery and plays particle effects from per-frame updates and delayed calls. Segments and
 * the screen image are placed from a position stored at start plus an offset that depends on the
 * camera. The sand works in stages: Start finds the ground and schedules StartArena, which shows
 * it, and two flags let the updates move it only during the rise. The wind is a chain of delayed
 * calls in which each gust schedules the next.
 */
#include "combat/effects/scenery_scripts.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using engine::Vector3;

// --- arenasube ---

void arenasube::Start() {
  engine::Transform* sand = tr.get();
  if (!sand) return;
  sand->SetParent(nullptr, true);
  sand->setRotation(engine::Quaternion::identity());
  const engine::Transform* self = transform();
  // Half a unit ahead and one unit up, so ground slightly above the component's own height is
  // found too; 20 units down then reach 19 below it.
  const Vector3 from = self->position() + self->forward() * 0.5f + Vector3(0, 1, 0);
  const auto hit = engine::Physics::Raycast(from, Vector3(0, -1, 0), 20, layerground);
  if (!hit) return;
  // With ground at y = 3 and subidaY 0.5 the sand starts at 2 and rises towards 2.5, so its pivot
  // stays below the ground point.
  posInitial = hit->point - Vector3(0, 2 * subidaY, 0);
  sand->setPosition(posInitial);
  Invoke("StartArena", 1);
}

void arenasube::StartArena() {
  tiempoActual = 0;
  if (engine::Transform* sand = tr.get()) sand->gameObject()->SetActive(true);
  isStarted = true;
}

void arenasube::Update() {
  if (!isStarted || isFinished) return;
  engine::Transform* sand = tr.get();
  if (!sand) return;
  tiempoActual += engine::Time::deltaTime();
  if (tiempoActual <= tiempoSubida)
    sand->setPosition(posInitial + Vector3(0, tiempoActual / tiempoSubida * subidaY, 0));
  else
    isFinished = true;
}

void arenasube::describe(engine::TypeBuilder<arenasube>& t) {
  t.field("tr", &arenasube::tr)
      .field("subidaY", &arenasube::subidaY)
      .field("tiempoSubida", &arenasube::tiempoSubida)
      .field("layerground", &arenasube::layerground)
      .method("StartArena", &arenasube::StartArena);
}
ENGINE_TYPE(arenasube);

// --- paperswind ---

void paperswind::Start() {
  // The first gust comes within the first quarter of a minute, whatever the settings.
  Invoke("activeWind", static_cast<float>(engine::Random::Range(2, 15)));
}

void paperswind::OnDisable() {
  // This breaks the chain: only Start and activeWind itself schedule a gust, so enabling the
  // component again brings none.
  CancelInvoke("activeWind");
}

void paperswind::activeWind() {
  // The upper bound is left out, so n is 0, 1 or 2; with 0 the papers are not played, but the
  // smoke still is.
  const int n = engine::Random::Range(0, 3);
  // Speed and lifetime are drawn once for both systems, so papers and smoke of one gust travel
  // alike.
  const float speed = engine::Random::Range(2.0f, 5.0f);
  const float lifetime = engine::Random::Range(1.5f, 3.0f);
  if (engine::ParticleSystem* p = papers.get()) {
    p->maxParticles = n;
    if (n > 0) {
      p->startSpeed = speed;
      p->startLifetime = lifetime;
      p->Play();
    }
  }
  if (engine::ParticleSystem* s = smoke.get()) {
    s->startLifetime = lifetime;
    s->startSpeed = speed;
    s->Play();
  }
  Invoke("activeWind", engine::Random::Range(minTime, maxTime));
}

void paperswind::describe(engine::TypeBuilder<paperswind>& t) {
  t.field("smoke", &paperswind::smoke)
      .field("papers", &paperswind::papers)
      .field("minTime", &paperswind::minTime)
      .field("maxTime", &paperswind::maxTime)
      .method("activeWind", &paperswind::activeWind);
}
ENGINE_TYPE(paperswind);

// --- cremallera ---

void cremallera::Start() {
  storedPositions.clear();
  signs.clear();
  float sign = 1;
  for (const auto& ref : segmentos) {
    const engine::Transform* s = ref.get();
    // An empty entry still gets a position and a sign, so the three lists keep the same indexes.
    storedPositions.push_back(s ? s->localPosition() : Vector3(0, 0, 0));
    signs.push_back(sign);
    sign = -sign;
  }
}

void cremallera::Update() {
  const engine::Transform* cam = objCamM.get();
  if (!cam) return;
  const Vector3 eye = cam->position();
  const float span = distMax - distMin;
  const size_t n = std::min(segmentos.size(), storedPositions.size());
  for (size_t i = 0; i < n; ++i) {
    engine::Transform* s = segmentos[i].get();
    if (!s) continue;
    const float d = Vector3::Distance(eye, s->position());
    if (i == 0 && engine::Debug::IsDebugLogging())
      engine::Debug::LogDebug("Distance to first:" + std::to_string(d));
    const float over = std::max(0.0f, d - distMin);
    // With limits 10 and 50, a distance of 30 gives 20 / 40 = 0.5. Without a positive span nothing
    // is divided: the share is 0 up to distMin and 1 beyond.
    const float f = span > 0 ? std::min(1.0f, over / span) : (over > 0 ? 1.0f : 0.0f);
    s->setLocalPosition(storedPositions[i] + offset * (f * signs[i]));
  }
}

void cremallera::describe(engine::TypeBuilder<cremallera>& t) {
  t.field("segmentos", &cremallera::segmentos)
      .field("objCamM", &cremallera::objCamM)
      .field("offset", &cremallera::offset)
      .field("distMin", &cremallera::distMin)
      .field("distMax", &cremallera::distMax);
}
ENGINE_TYPE(cremallera);

// --- parallaximage ---

void parallaximage::Start() {
  basePosition = transform()->localPosition();
  if (const engine::Image* image = GetComponent<engine::Image>())
    imageRect = image->rectTransform();
}

void parallaximage::Update() {
  engine::Transform* self = transform();
  Vector3 shift(refpos.x * multiplier, 0, 0);
  if (const engine::Camera* cam = cameraref.get()) {
    // The z of the viewport point is the depth in front of the camera. The edges below are taken
    // at that same depth, since a perspective view widens with distance.
    refpos = cam->WorldToViewportPoint(self->position());
    shift = Vector3(refpos.x * multiplier, 0, 0);
    engine::RectTransform* rect = imageRect.get();
    if (ClampToCameraViewport && rect) {
      // The corners are world positions, so the local shift is turned into a world direction
      // before the two are added. When an edge would show, shift becomes the offset the image
      // already has, and the assignment at the end changes nothing.
      const Vector3 move = self->TransformDirection(shift);
      std::array<Vector3, 4> corners;
      rect->GetWorldCorners(corners);
      const float left = cam->ViewportToWorldPoint(Vector3(0, 0, refpos.z)).x;
      const float right = cam->ViewportToWorldPoint(Vector3(1, 0, refpos.z)).x;
      // Corners: bottom-left, top-left, top-right, bottom-right.
      if (corners[0].x + move.x > left || corners[3].x + move.x < right)
        shift = self->localPosition() - basePosition;
    }
  }
  self->setLocalPosition(basePosition + shift);
}

void parallaximage::describe(engine::TypeBuilder<parallaximage>& t) {
  t.field("cameraref", &parallaximage::cameraref)
      .field("refpos", &parallaximage::refpos)
      .field("multiplier", &parallaximage::multiplier)
      .field("ClampToCameraViewport", &parallaximage::ClampToCameraViewport);
}
ENGINE_TYPE(parallaximage);
