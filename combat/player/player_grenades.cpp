// The player's grenade: taken into the left hand, aimed along the camera with a preview of its
// arc, and thrown at the last aimed point. The preview and the throw wait on game time (they
// follow the time scale); the grenade perk card takes the grenade and throws it.

#include <optional>

#include "combat/effects/grenade_controller.h"
#include "combat/effects/grenade_explosion.h"
#include "combat/player/player_control.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "platform/ik/ik_solver.h"

namespace {

constexpr const char* kGrenadeTemplate = "Prefabs/Grenade";
// Goes to the grenade's controller; the explosion component gets its own damage and radius from
// the next two constants.
constexpr float kGrenadeDamage = 80;
constexpr float kGrenadeBlastDamage = 90;
constexpr float kGrenadeBlastRadius = 5;
constexpr float kPreviewInterval = 0.15f;
constexpr float kApexHeight = 2;
constexpr float kPreviewFuse = 9999;  // the preview's arc never counts down
// Replaces the preview's fuse when the grenade is really thrown.
constexpr float kThrowFuse = 3;

// A controller without a "Grenade" layer gives a negative index, and the call then does nothing.
void SetGrenadeLayer(engine::Animator* a, float weight) {
  if (!a) return;
  if (const int layer = a->GetLayerIndex("Grenade"); layer >= 0) a->SetLayerWeight(layer, weight);
}

// The first child of `t`, or null.
engine::Transform* FirstChild(engine::Transform* t) {
  return t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

}  // namespace

// Where the camera aims: the hit of a ray from one unit ahead of the camera, none on a miss.
static std::optional<engine::Vector3> AimRayHit(const PlayerControl& p) {
  const engine::Camera* cam = p.CamaraPlayerCam.get();
  if (!cam) return std::nullopt;
  const engine::Transform* t = cam->transform();
  const engine::Vector3 forward = t->forward();
  // Starting one unit ahead keeps the ray from hitting something at the camera itself. HitLayers
  // limits what can be aimed at.
  if (auto hit = engine::Physics::Raycast(t->position() + forward, forward, 10000, p.HitLayers))
    return hit->point;
  return std::nullopt;
}

// Three units ahead of the player along the camera.
static engine::Vector3 AheadOfPlayer(const PlayerControl& p) {
  // Uses the cached transform if it is set, otherwise the component's own; without a camera, the
  // body's own forward stands in for the view.
  const engine::Transform* body = p.tr ? p.tr.get() : p.transform();
  const engine::Camera* cam = p.CamaraPlayerCam.get();
  const engine::Vector3 forward = cam ? cam->transform()->forward() : body->forward();
  return body->position() + forward * 3;
}

// Refused while a grenade is in hand or a throw is still running, since mygrenadecontroller is
// cleared at the end of LanzarGrenade. FinishLaunchGrenade takes the layer weight back to 0.
void PlayerControl::Action_Grenade() {
  if (grenade_isready || mygrenadecontroller) return;
  SetGrenade();
  SetGrenadeLayer(anim.get(), 1);
}

// Creates the grenade, sets its damage, hangs it on the left hand and starts the preview. If the
// template is missing it returns before any grenade state changes.
void PlayerControl::SetGrenade() {
  engine::Debug::Log("[GetGrenade] Start");
  auto tmpl = engine::Resources::Load<engine::Template>(kGrenadeTemplate);
  if (!tmpl || !tmpl->root()) {
    engine::Debug::LogError(std::string("no grenade template ") + kGrenadeTemplate);
    return;
  }
  engine::GameObject* go = engine::Instantiate(tmpl->root());
  engine::Transform* gt = go->transform();
  if (engine::Transform* rightHand = FirstChild(RightArm.get()))
    gt->setPosition(rightHand->position());
  gt->setRotation(engine::Quaternion::identity());
  GrenadeController* grenade = go->GetComponent<GrenadeController>();
  mygrenadecontroller = grenade;
  if (grenade) {
    grenade->Activation();
    grenade->DamageExplosion = kGrenadeDamage;
    if (auto* blast = go->GetComponent<GrenadeExplosion>()) {
      blast->DamageExplosion = kGrenadeBlastDamage;
      blast->radioExpansion = kGrenadeBlastRadius;
    }
    if (engine::Transform* carrier = ObjetoPadre.get()) grenade->AssignObjectPadre(carrier);
  }
  if (engine::Transform* leftHand = FirstChild(FirstChild(LeftArm.get())))
    gt->SetParent(leftHand, true);
  // Set after the parenting, because SetParent with true keeps the world pose and would otherwise
  // override this place in the hand.
  gt->setLocalPosition({0.01f, 0.15f, 0.05f});
  gt->setLocalScale({0.5f, 0.5f, 0.5f});
  // Has to be true before the preview starts, as its loop runs for as long as this flag holds.
  grenade_isready = true;
  StartRoutine(&PlayerControl::UpdateGrenadeTrayectory);
  engine::Debug::Log("[GetGrenade] finish");
}

// Re-aims every 0.15 s of game time until LanzarGrenade clears grenade_isready. Without a
// controller it ends at once.
engine::Routine<> PlayerControl::UpdateGrenadeTrayectory() {
  if (!mygrenadecontroller) co_return;
  co_await engine::WaitSeconds(0.01f);
  engine::Debug::Log("[UpdateGrenadeTrayectory] Start ");
  while (grenade_isready) {
    std::optional<Vector3> target = AimRayHit(*this);
    // The point ahead of the player serves until there is a first target. After that a missed ray
    // keeps the last point, so the arc does not jump when the view passes over the sky.
    if (!target && !grenade_istargetok) target = AheadOfPlayer(*this);
    if (target) {
      grenadetargetpoint = *target;
      if (GrenadeController* g = mygrenadecontroller.get())
        g->UpdateTargetandShow(*target, kApexHeight, kPreviewFuse);
      grenade_istargetok = true;
    }
    co_await engine::WaitSeconds(kPreviewInterval);
  }
  engine::Debug::Log("[UpdateGrenadeTrayectory] Finish ");
}

// Needs a point set by the preview, so a press before its first pass does nothing.
void PlayerControl::StartGrenade() {
  const GrenadeController* g = mygrenadecontroller.get();
  if (g && grenade_istargetok && !g->IsExploded()) StartRoutine(&PlayerControl::LanzarGrenade);
}

engine::Routine<> PlayerControl::LanzarGrenade() {
  engine::Debug::Log("[LanzarGrenade] Start ");
  // Ends the preview loop, which would otherwise keep writing the target and the long fuse during
  // the throw.
  grenade_isready = false;
  if (engine::Animator* a = anim.get()) a->SetTrigger("LaunchGrenade");
  co_await engine::WaitSeconds(0.25f);
  // Checked again because the grenade may have gone during the wait.
  if (!mygrenadecontroller) {
    engine::Debug::Log("[LanzarGrenade] Finish ");
    co_return;
  }
  engine::Transform* carrier = ObjetoPadre.get();
  // With a carrier the grenade leaves the hand and is aimed anew. A miss here falls back to the
  // point ahead of the player, not to the last previewed one; without a carrier the previewed
  // point stands.
  if (carrier) {
    GrenadeController* g = mygrenadecontroller.get();
    g->transform()->SetParent(carrier, true);
    g->AssignObjectPadre(carrier);
    grenadetargetpoint = AimRayHit(*this).value_or(AheadOfPlayer(*this));
  }
  mygrenadecontroller->UpdateTargetandShow(grenadetargetpoint, kApexHeight, kThrowFuse);
  co_await engine::WaitSeconds(0.1f);
  if (GrenadeController* g = mygrenadecontroller.get()) {
    g->HideTrayectoria();
    engine::Transform* gt = g->transform();
    // Without a carrier it is still a child of the hand and has to be detached, or it would follow
    // the arm.
    if (!carrier) gt->SetParent(nullptr, true);
    gt->setLocalScale({1, 1, 1});
    // If the player died during the waits, the grenade is let go but not launched.
    if (!isDead) g->LaunchingFromPlayer(nullptr, grenadetargetpoint);
  }
  // Clearing both lets Action_Grenade take a new grenade and makes StartGrenade wait for a new
  // target.
  mygrenadecontroller = nullptr;
  grenade_istargetok = false;
  engine::Debug::Log("[LanzarGrenade] Finish ");
}

// Switches the hand solver off so that it does not pull against the grenade animation;
// FinishLaunchGrenade switches it on again.
void PlayerControl::GetGrenade() {
  if (HandIK* hand = handIKSolver.get()) hand->SetSolverEnabled(false);
}

void PlayerControl::FinishLaunchGrenade() {
  if (HandIK* hand = handIKSolver.get()) hand->SetSolverEnabled(true);
  SetGrenadeLayer(anim.get(), 0);
}

// Empty, but registered by name below, so it has to stay for calls made through that name.
void PlayerControl::SoltarGrenade() {}

// Makes these methods reachable by string. A renamed method must keep its string here, or callers
// by name no longer find it.
void PlayerControl::describeGrenadesAndDuel(engine::TypeBuilder<PlayerControl>& t) {
  using P = PlayerControl;
  t.method("Action_Grenade", &P::Action_Grenade)
      .method("StartGrenade", &P::StartGrenade)
      .method("GetGrenade", &P::GetGrenade)
      .method("FinishLaunchGrenade", &P::FinishLaunchGrenade)
      .method("SoltarGrenade", &P::SoltarGrenade)
      .method("Press_QuickAction", &P::Press_QuickAction)
      .method("hide_CanvasUIPlayer", &P::hide_CanvasUIPlayer);
}
