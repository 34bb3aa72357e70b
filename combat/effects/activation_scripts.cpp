/*
 * Switches renderers, scripts and objects on or off and adjusts how things are drawn, through
 * small components that run from their start, creation and per-frame callbacks and share no state
 * with one another. References are tested before use, so an absent component turns that step into
 * a no-op. Order matters most in the element moved to another canvas: it records its old place and
 * look before it changes parent, and its late update works from that record. The describe
 * functions register fields and methods under string names.
 */
#include "combat/effects/activation_scripts.h"

#include <string>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

// --- ShowOnHideOn ---

void ShowOnHideOn::Start() {
  myrenderer = GetComponent<engine::Renderer>();
  hide();
  // Both delays count from this point, not one after the other. A `timeonHide` shorter than
  // `timeonShow` would therefore leave the renderer shown. The strings match the method names
  // registered in describe.
  Invoke("show", timeonShow);
  Invoke("hide", timeonHide);
}

void ShowOnHideOn::show() {
  if (engine::Renderer* r = myrenderer.get()) r->setEnabled(true);
}

void ShowOnHideOn::hide() {
  if (engine::Renderer* r = myrenderer.get()) r->setEnabled(false);
}

void ShowOnHideOn::describe(engine::TypeBuilder<ShowOnHideOn>& t) {
  t.field("timeonShow", &ShowOnHideOn::timeonShow)
      .field("timeonHide", &ShowOnHideOn::timeonHide)
      .method("show", &ShowOnHideOn::show)
      .method("hide", &ShowOnHideOn::hide);
}
ENGINE_TYPE(ShowOnHideOn);

// --- showrendererOnPlay ---

void showrendererOnPlay::Start() {
  if (engine::MeshRenderer* r = myrenderer.get()) r->setEnabled(true);
}

void showrendererOnPlay::describe(engine::TypeBuilder<showrendererOnPlay>& t) {
  t.field("myrenderer", &showrendererOnPlay::myrenderer);
}
ENGINE_TYPE(showrendererOnPlay);

// --- HideOnParticlesEnd ---

void HideOnParticlesEnd::Awake() {
  myparticles = GetComponent<engine::ParticleSystem>();
}

void HideOnParticlesEnd::Update() {
  engine::ParticleSystem* particles = myparticles.get();
  if (!particles) return;
  if (particles->isPlaying()) {
    // Remembers that playing was seen, so a system that has not begun yet does not hide the
    // object.
    isActive = true;
  } else if (isActive) {
    // Cleared before the object is deactivated, so after a later activation the particles must be
    // seen playing again before it hides once more.
    isActive = false;
    gameObject()->SetActive(false);
  }
}

void HideOnParticlesEnd::describe(engine::TypeBuilder<HideOnParticlesEnd>& t) {
  (void)t;
}
ENGINE_TYPE(HideOnParticlesEnd);

// --- HideOnLowDEvices ---

void HideOnLowDEvices::Awake() {
  // With nothing saved the level counts as 0, so the default `levelmin` of 1 leaves everything on;
  // a `levelmin` of 0 lets every level from 0 up through.
  if (SavedData::LoadInt("LevelGraphics", 0) < levelmin) return;
  if (engine::Behaviour* script = scriptToHide.get()) script->setEnabled(false);
  if (HideThis && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void HideOnLowDEvices::describe(engine::TypeBuilder<HideOnLowDEvices>& t) {
  t.field("scriptToHide", &HideOnLowDEvices::scriptToHide)
      .field("HideThis", &HideOnLowDEvices::HideThis)
      .field("levelmin", &HideOnLowDEvices::levelmin);
}
ENGINE_TYPE(HideOnLowDEvices);

// --- PreActiveOnAwake ---

void PreActiveOnAwake::Awake() {
  if (engine::GameObject* o = obj.get()) o->SetActive(true);
}

void PreActiveOnAwake::describe(engine::TypeBuilder<PreActiveOnAwake>& t) {
  t.field("obj", &PreActiveOnAwake::obj);
}
ENGINE_TYPE(PreActiveOnAwake);

// --- ActivarFXPro ---

void ActivarFXPro::describe(engine::TypeBuilder<ActivarFXPro>& t) {
  (void)t;
}
ENGINE_TYPE(ActivarFXPro);

// --- InvisibleMask ---

void InvisibleMask::Start() {
  // The queue is set on what material() returns, the renderer's own copy, so other users of the
  // shared material keep theirs.
  if (auto* r = GetComponent<engine::Renderer>())
    if (engine::Material* m = r->material()) m->renderQueue = kRenderQueue;
}

void InvisibleMask::describe(engine::TypeBuilder<InvisibleMask>& t) {
  (void)t;
}
ENGINE_TYPE(InvisibleMask);

// --- sortingOrderLayer ---

void sortingOrderLayer::Awake() {
  sprite = GetComponent<engine::SpriteRenderer>();
}

void sortingOrderLayer::Update() {
  // Written every frame, so a change to the field shows at the next update and a value set on the
  // renderer elsewhere is overwritten.
  if (engine::SpriteRenderer* s = sprite.get()) s->sortingOrder = sortingOrder;
}

void sortingOrderLayer::describe(engine::TypeBuilder<sortingOrderLayer>& t) {
  t.field("sortingOrder", &sortingOrderLayer::sortingOrder);
}
ENGINE_TYPE(sortingOrderLayer);

// --- fxaddCanvas ---

void fxaddCanvas::Awake() {
  engine::Transform* self = transform();
  engine::Transform* parent = self->parent();
  myimage = GetComponent<engine::Image>();
  // The colour is taken once, before any fading, as the base for each later fade.
  if (engine::Image* img = myimage.get()) myinitialcolor = img->color;
  if (parent) {
    engine::CanvasGroup* group = parent->GetComponent<engine::CanvasGroup>();
    // The search stops at the grandparent; a canvas group higher up does not fade this element.
    if (!group && parent->parent()) group = parent->parent()->GetComponent<engine::CanvasGroup>();
    mycanvasgroup = group;
    obj_ref_parent = parent->gameObject();
  }
  initialScale = self->localScale();
  initialRotation = self->localRotation();
  // The placeholder keeps the element's place in its former parent.
  engine::GameObject* ref = engine::GameObject::Create(gameObject()->name() + "_ref");
  engine::Transform* rt = ref->transform();
  rt->SetParent(parent, true);
  // Local position, scale and rotation are copied explicitly, so the placeholder matches the
  // element whatever SetParent did to them. This must happen before the element itself moves,
  // while its local values still refer to the former parent.
  rt->setLocalPosition(self->localPosition());
  rt->SetSiblingIndex(self->GetSiblingIndex());
  rt->setLocalScale(initialScale);
  rt->setLocalRotation(initialRotation);
  obj_ref = ref;
  // Scale and rotation are put back after the move as it may alter them. Position is not, since
  // LateUpdate takes it from the placeholder.
  self->SetParent(newParent.get(), true);
  self->setLocalScale(initialScale);
  self->setLocalRotation(initialRotation);
}

void fxaddCanvas::LateUpdate() {
  engine::GameObject* ref = obj_ref.get();
  if (ref) transform()->setPosition(ref->transform()->position());
  engine::Image* img = myimage.get();
  if (!img) return;
  if (engine::CanvasGroup* group = mycanvasgroup.get()) {
    engine::Color c = myinitialcolor;
    // Multiplies the stored alpha rather than the current one, so fading does not build up: 0.8
    // under a group at 0.5 gives 0.4 on every frame.
    c.a *= group->alpha;
    img->color = c;
  }
  engine::GameObject* former = obj_ref_parent.get();
  // Decides the image's enabled state anew each frame, so setting it elsewhere does not last. An
  // element that had no parent when created stays undrawn.
  img->setEnabled(former && former->activeInHierarchy() && ref && ref->activeInHierarchy());
}

void fxaddCanvas::describe(engine::TypeBuilder<fxaddCanvas>& t) {
  t.field("newParent", &fxaddCanvas::newParent);
}
ENGINE_TYPE(fxaddCanvas);
