/*
 * Waits out the delay in Update, then opens the doors in one of two ways. Activate hands the work
 * to the clip if there is one; otherwise the later Updates slide the leaves from the positions
 * Start recorded. isActivo_ ends the waiting and isOpened_ ends the sliding, so a door opens once
 * and has no way back.
 */
#include "missions/runtime/scripting/apertura_puertas.h"

#include "combat/effects/combine_children.h"
#include "core/ease_function.h"
#include "engine/animation/animation.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/scripting/legacy_clip.h"

// Reads the same space that Place writes. Both must follow IsLocal alike, or the recorded start
// and the written position would not match.
engine::Vector3 AperturaPuertas::PositionOf(const engine::Transform& t) const {
  return IsLocal ? t.localPosition() : t.position();
}

void AperturaPuertas::Place(engine::Transform& t, const engine::Vector3& p) const {
  if (IsLocal)
    t.setLocalPosition(p);
  else
    t.setPosition(p);
}

void AperturaPuertas::Start() {
  engine::Transform* l = puertaL.get();
  engine::Transform* r = puertaR.get();
  // The slide needs both leaves; a door with a clip can do without them.
  if (!l || !r) return;
  initialPosL_ = PositionOf(*l);
  initialPosR_ = PositionOf(*r);
}

void AperturaPuertas::Update() {
  if (const SceneController* scene = SceneController::_instance; scene && scene->isPaused) return;
  const float dt = engine::Time::deltaTime();
  if (!isActivo_) {
    timeActiveCounter_ += dt;
    if (timeActiveCounter_ >= RetardoApertura) Activate();
    // The slide starts on the next frame, so its timer takes nothing from the delay.
    return;
  }
  engine::Transform* l = puertaL.get();
  engine::Transform* r = puertaR.get();
  if (isOpened_ || !l || !r) return;
  timeCounter_ += dt;
  const float v = EaseFunction::EaseValue(EaseFunction::tipoEase::easeOutBack,
                                          timeCounter_ / TiempoAperturaPuerta);
  // TargetPosL and TargetPosR are offsets from the start, not end points: with an x of 6 and a v
  // of 0.5, the left leaf stands 3 units from where it began.
  Place(*l, initialPosL_ + TargetPosL * v);
  Place(*r, initialPosR_ + TargetPosR * v);
  if (v >= 1) isOpened_ = true;
}

void AperturaPuertas::Activate() {
  isActivo_ = true;
  if (engine::Animation* a = AperturaAnimation.get()) {
    scripting::PlayForward(*a, scripting::ClipFrom::Start);
    // Set as the clip starts, not when it ends, which keeps Update from sliding the leaves as
    // well.
    isOpened_ = true;
  }
  if (CombineChildren* c = mycombineChildren.get()) {
    c->UncombineChildrens();
    // Counted from activation, so keep it longer than the opening: by default 2 seconds against a
    // slide of 1.5. Zero or less leaves the children uncombined.
    if (TiempoRecombineChildren > 0) Invoke("Recombine", TiempoRecombineChildren);
  }
}

void AperturaPuertas::Recombine() {
  if (CombineChildren* c = mycombineChildren.get()) c->ReCombineChildrenNow();
}

void AperturaPuertas::describe(engine::TypeBuilder<AperturaPuertas>& t) {
  using A = AperturaPuertas;
  t.field("RetardoApertura", &A::RetardoApertura)
      .field("TiempoAperturaPuerta", &A::TiempoAperturaPuerta)
      .field("puertaL", &A::puertaL)
      .field("TargetPosL", &A::TargetPosL)
      .field("puertaR", &A::puertaR)
      .field("TargetPosR", &A::TargetPosR)
      .field("AperturaAnimation", &A::AperturaAnimation)
      .field("TiempoRecombineChildren", &A::TiempoRecombineChildren)
      .field("mycombineChildren", &A::mycombineChildren)
      .field("IsLocal", &A::IsLocal)
      .method("Recombine", &A::Recombine);
}
ENGINE_TYPE(AperturaPuertas);
