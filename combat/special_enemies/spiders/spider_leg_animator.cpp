/*
 * Moves one spider leg by sliding a goal point over time and solving hip, pelvis and knee toward
 * it with analytic IK. The play calls go through startMove, which stores start and end in Root's
 * space; the move routine turns the current point back into world space for SolveIK. SolveIK works
 * on a pose copy, writes the bones and their model twins, and skips a call when nothing it depends
 * on has changed. CaptureLimits has to record the rest pose before the first solve. Transition
 * events let the footstep component play its landing effects, while a separate small component
 * just points two bones at a target.
 */
#include "combat/special_enemies/spiders/spider_leg_animator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "combat/player/player_control.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Transition = SpiderLegAnimator::AnimationStatesTransitions;
using State = SpiderLegAnimator::AnimationStates;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Turns a limit given in the bone's axes into a world direction, using the bone's pose at the time
// of the call. Without a bone the local vector is returned unchanged.
Vector3 LimitDirection(const Transform* bone, const Vector3& local) {
  return bone ? bone->TransformDirection(local).normalized() : local;
}
}  // namespace

void SpiderLegAnimator::CaptureLimits() {
  // Limits are measured from each bone's local -X. A YRotHipMaxAngle of 30 gives (-0.87, 0, 0.5)
  // and (-0.87, 0, -0.5). In Z the min angles swing toward +Y and the max angles toward -Y, so
  // both are entered as positive amounts.
  const float a = YRotHipMaxAngle * kDegToRad, b = ZRotHipMinAngle * kDegToRad,
              g = ZRotHipMaxAngle * kDegToRad, d = ZRotKneeMinAngle * kDegToRad,
              e = ZRotKneeMaxAngle * kDegToRad;
  ik.HipMinRotY = LimitDirection(hip.get(), Vector3(-std::cos(a), 0, std::sin(a)));
  ik.HipMaxRotY = LimitDirection(hip.get(), Vector3(-std::cos(a), 0, -std::sin(a)));
  // The ZRotHip angles limit the pelvis bone; the hip bone takes the Y limits.
  ik.PelvisMinRotZ = LimitDirection(pelvis.get(), Vector3(-std::cos(b), std::sin(b), 0));
  ik.PelvisMaxRotZ = LimitDirection(pelvis.get(), Vector3(-std::cos(g), -std::sin(g), 0));
  ik.KneeMinRotZ = LimitDirection(knee.get(), Vector3(-std::cos(d), std::sin(d), 0));
  ik.KneeMaxRotZ = LimitDirection(knee.get(), Vector3(-std::cos(e), -std::sin(e), 0));
  // The pose at this moment becomes the rest pose that later solves start from, so the call must
  // come before any solve has turned the bones.
  if (Transform* t = hip.get()) defaultRotHip = t->localRotation();
  if (Transform* t = pelvis.get()) defaultRotPelvis = t->localRotation();
  if (Transform* t = knee.get()) defaultRotKnee = t->localRotation();
  ik.ApplyConstraints = ApplyConstraints;
}

void SpiderLegAnimator::Awake() {
  // Runs in Awake because Start already solves the leg through Initialize.
  CaptureLimits();
}

void SpiderLegAnimator::Start() {
  // Puts the solver joints on the model's joints before the first solve. The hip goes first, since
  // moving it would carry along a knee that hangs below it.
  if (hip && modelHip && hip.get() != modelHip.get()) hip->setPosition(modelHip->position());
  if (knee && modelKnee && knee.get() != modelKnee.get()) knee->setPosition(modelKnee->position());
  Initialize();
}

void SpiderLegAnimator::Initialize() {
  if (Transform* n = NeutralPosition.get()) SolveIK(n->position());
  currentState = State::NEUTRAL;
  currentTransition = Transition::NONE;
  // World direction of the leg, which isBackLeg compares with the movement. It is taken after the
  // solve above and is not refreshed until the next Initialize.
  if (Transform* m = modelHip.get()) legOrientation = -m->right();
}

void SpiderLegAnimator::SolveStamps::Add(const Transform* t) {
  // Beyond kSize a transform is dropped silently, and its movement would then go unnoticed by
  // Unchanged. kSize has to cover what SolveIK adds.
  if (!t || count == kSize) return;
  at[count] = t;
  stamp[count] = t->changeStamp();
  ++count;
}

// A re-parenting anywhere may have taken a read transform out of the leg's hierarchy (and freed
// it since): then nothing is read and the leg is solved again.
bool SpiderLegAnimator::SolveStamps::Unchanged() const {
  if (engine::Transform::ParentChangeCount() != parents) return false;
  for (int i = 0; i < count; ++i)
    if (at[i]->changeStamp() != stamp[i]) return false;
  return true;
}

SpiderLegAnimator::SolveInputs SpiderLegAnimator::solveInputs(const Vector3& target) const {
  // Gathers what a solve depends on besides the transforms' own changes. A new setting that
  // affects the result belongs here too, or SolveIK would skip a solve that is needed.
  SolveInputs in;
  in.target = target;
  in.rest[0] = defaultRotHip;
  in.rest[1] = defaultRotPelvis;
  in.rest[2] = defaultRotKnee;
  in.limits[0] = ik.HipMaxRotY;
  in.limits[1] = ik.HipMinRotY;
  in.limits[2] = ik.PelvisMaxRotZ;
  in.limits[3] = ik.PelvisMinRotZ;
  in.limits[4] = ik.KneeMaxRotZ;
  in.limits[5] = ik.KneeMinRotZ;
  in.mirrored = isMirrored;
  // Both flags are compared because the solver received its copy in CaptureLimits, while turnKnee
  // reads the component's own.
  in.constraints = ApplyConstraints;
  in.solverConstraints = ik.ApplyConstraints;
  // SolveIK unpacks this array by index, so the order must match there.
  Transform* bones[9] = {Root.get(),        hip.get(),       pelvis.get(),
                         knee.get(),        ankle.get(),     modelHip.get(),
                         modelPelvis.get(), modelKnee.get(), transform()};
  std::copy(std::begin(bones), std::end(bones), std::begin(in.bones));
  return in;
}

// A model bone of its own that the chain or the root hangs below: the solve starts from its rest
// rotation, so it must be set before anything is read.
bool SpiderLegAnimator::modelBoneAbove(const Transform* model, const Transform* solverBone,
                                       const Transform* root) const {
  if (!model || model == solverBone) return false;
  // The knee is used without a test; SolveIK has already returned if it is missing.
  return knee->IsChildOf(model) || (root && root->IsChildOf(model));
}

// The knee turned toward the solved ankle, in the knee's frame of the pose.
void SpiderLegAnimator::turnKnee(LegPose& pose) {
  const int K = pose.kneeLevel();
  // Needs ik.Solve to have run on the pose first: it supplies the ankle solution and the hip and
  // pelvis turns that place the knee's frame.
  const Vector3 v = pose.FromWorld(K, ik.finalEffectorSol);
  // Dropping z keeps the turn in the knee's XY plane. If nothing is left, the ankle solution lies
  // on the knee or on its Z axis and there is no direction to turn to.
  const Vector3 to(v.x, v.y, 0);
  const Vector3 from = pose.ankle().normalized();
  if (to.sqrMagnitude() <= 1e-12f || from.sqrMagnitude() <= 0) return;
  float cap = -1;
  if (ApplyConstraints) {
    const Quaternion toKnee = Quaternion::Inverse(pose.WorldRotation(K));
    // The cap is the angle between -X and the limit on the side the ankle lies: the min limit was
    // built toward +Y, so it serves v.y > 0. The limits are world directions and are first brought
    // into the knee's frame.
    cap = Vector3::Angle(Vector3(-1, 0, 0), toKnee * (v.y > 0 ? ik.KneeMinRotZ : ik.KneeMaxRotZ));
  }
  LegPose::Frame& knee = pose.frame(K);
  knee.rotation = (knee.rotation * IK1SpiderAnalytic::ShortestTurn(from, to, cap)).normalized();
}

void SpiderLegAnimator::SolveIK(const Vector3& targetIn) {
  // Every reference resolved once.
  const SolveInputs inputs = solveInputs(targetIn);
  Transform* const* bones = inputs.bones;
  Transform *root = bones[0], *h = bones[1], *p = bones[2], *k = bones[3], *a = bones[4];
  Transform *mh = bones[5], *mp = bones[6], *mk = bones[7], *self = bones[8];
  // Root and the model bones are optional, the four chain bones are not.
  if (!h || !p || !k || !a) return;
  // A call with the same target on an unmoved leg ends here, as when holdOn repeats its planted
  // point under a still body.
  if (lastValid_ && inputs == lastInputs_ && lastStamps_.Unchanged()) return;
  // Cleared before the early returns, so a leg that was not solved, or was solved on the bones, is
  // not skipped next time.
  lastValid_ = false;
  ++solves_;

  Transform* mirror = isMirrored ? self : nullptr;
  LegPose pose;
  const LegPose::Read read = pose.ReadChain(root, h, p, k, a, mirror);
  if (read == LegPose::Read::Unsupported) return;
  // Writing these model bones would move joints the pose has already read, so the work is done on
  // the live transforms instead.
  if (read == LegPose::Read::MovesTheRoot || modelBoneAbove(mh, h, root) ||
      modelBoneAbove(mp, p, root) || modelBoneAbove(mk, k, root)) {
    solveOnTheBones(targetIn);
    return;
  }

  // The solve starts from the rest rotations; a mirrored leg is solved in the space of its
  // object with the X axis flipped, which the pose holds without touching the object's scale.
  pose.frame(pose.hipLevel()).rotation = defaultRotHip;
  pose.frame(pose.pelvisLevel()).rotation = defaultRotPelvis;
  pose.frame(pose.kneeLevel()).rotation = defaultRotKnee;
  Vector3 target = targetIn;
  // Mirrors the target in the object's space, for instance local (2, 1, 0) to (-2, 1, 0). When the
  // pose's first frame is this object, that frame already carries the flip; otherwise X is negated
  // by hand.
  if (mirror) {
    const Vector3 local = self->worldToLocalMatrix().MultiplyPoint3x4(targetIn);
    target = pose.frame(0).transform == self
                 ? pose.ToWorld(0, local)
                 : self->localToWorldMatrix().MultiplyPoint3x4(Vector3(-local.x, local.y, local.z));
  }
  ik.Solve(pose, target);
  turnKnee(pose);

  // Each bone written once, and only when it turns.
  auto write = [](Transform* t, const Quaternion& q) {
    if (t && t->localRotation() != q) t->setLocalRotation(q);
  };
  const Quaternion& hr = pose.frame(pose.hipLevel()).rotation;
  const Quaternion& pr = pose.frame(pose.pelvisLevel()).rotation;
  const Quaternion& kr = pose.frame(pose.kneeLevel()).rotation;
  write(h, hr);
  write(p, pr);
  write(k, kr);
  write(mh, hr);
  write(mp, pr);
  write(mk, kr);

  // Stamps are taken after the bones are written. Taken earlier, the solve's own writes would look
  // like outside changes and the next call would solve again.
  lastStamps_ = {};
  lastStamps_.parents = Transform::ParentChangeCount();
  lastStamps_.Add(pose.anchor());
  lastStamps_.Add(root);
  for (int i = 0; i < pose.count(); ++i) lastStamps_.Add(pose.frame(i).transform);
  lastStamps_.Add(a);
  if (mirror && pose.frame(0).transform != self) lastStamps_.Add(self);
  // Separate model bones are watched too, so that a change made to them elsewhere brings a new
  // solve.
  for (const Transform* m : {mh, mp, mk})
    if (m && m != h && m != p && m != k) lastStamps_.Add(m);
  lastInputs_ = inputs;
  lastValid_ = true;
}

void SpiderLegAnimator::solveOnTheBones(const Vector3& targetIn) {
  // Fallback for SolveIK, which has already checked the four chain bones. Chain and model bones go
  // back to rest first, because a model bone may carry the root or part of the chain.
  Transform* h = hip.get();
  Transform* p = pelvis.get();
  Transform* k = knee.get();
  Transform* a = ankle.get();
  h->setLocalRotation(defaultRotHip);
  p->setLocalRotation(defaultRotPelvis);
  k->setLocalRotation(defaultRotKnee);
  if (Transform* m = modelHip.get(); m && m != h) m->setLocalRotation(defaultRotHip);
  if (Transform* m = modelPelvis.get(); m && m != p) m->setLocalRotation(defaultRotPelvis);
  if (Transform* m = modelKnee.get(); m && m != k) m->setLocalRotation(defaultRotKnee);

  Vector3 target = targetIn;
  Transform* self = transform();
  if (isMirrored) {  // solve in mirrored space: the X axis of this object flipped
    // The local point is taken before the flip and turned back into world space after it, which
    // mirrors the target. The flip is undone at the end, so no return may be added in between.
    Vector3 local = self->InverseTransformPoint(target);
    Vector3 s = self->localScale();
    s.x = -s.x;
    self->setLocalScale(s);
    target = self->TransformPoint(local);
  }

  LegPose pose;
  // If the chain cannot be read, the bones stay at rest and the scale is still restored below.
  if (pose.ReadChain(Root.get(), h, p, k, a, nullptr, true) == LegPose::Read::Done) {
    ik.Solve(pose, target);
    h->setLocalRotation(pose.frame(pose.hipLevel()).rotation);
    p->setLocalRotation(pose.frame(pose.pelvisLevel()).rotation);
    if (Transform* m = modelHip.get(); m && m != h) m->setLocalRotation(h->localRotation());
    if (Transform* m = modelPelvis.get(); m && m != p) m->setLocalRotation(p->localRotation());
    // The model bones may carry the knee: it is read again.
    if (pose.ReadChain(Root.get(), h, p, k, a, nullptr, true) == LegPose::Read::Done) {
      // Uses the ankle solution from the Solve above together with the freshly read frames.
      turnKnee(pose);
      k->setLocalRotation(pose.frame(pose.kneeLevel()).rotation);
    }
    if (Transform* m = modelKnee.get(); m && m != k) m->setLocalRotation(k->localRotation());
  }

  if (isMirrored) {
    Vector3 s = self->localScale();
    s.x = -s.x;
    self->setLocalScale(s);
  }
}

void SpiderLegAnimator::SetNeutral() {
  // Snaps the leg in one call, without events or a change of state. A running move is not stopped
  // and poses the leg again on its next frame.
  if (Transform* n = NeutralPosition.get()) SolveIK(n->position());
}

bool SpiderLegAnimator::isBackLeg(const Vector3& movementDirection) const {
  // A leg at right angles to the movement gives 0 and does not count as a back leg.
  return Vector3::Dot(movementDirection, legOrientation) < 0;
}

void SpiderLegAnimator::begin(Transition t) {
  // Set before the event, so listeners already see the new transition.
  currentTransition = t;
  OnTransitionBegin.Invoke(this, t);
}

void SpiderLegAnimator::complete(State s, Transition t) {
  // State and transition are settled before the event, so a transition begun by a listener is not
  // overwritten afterwards.
  currentState = s;
  currentTransition = Transition::NONE;
  OnTransitionEnd.Invoke(this, t);
}

void SpiderLegAnimator::startMove(Kind kind, const Vector3& dest, float duration, bool stopOthers) {
  Transform* root = Root.get();
  Transform* a = ankle.get();
  if (!root || !a) return;
  // Moves stopped here raise no end event, unlike those stopped by StopCurrentAnim.
  if (stopOthers) StopAllRoutines();
  // Start and end are kept in Root's space, so the movement travels with the body. Starting from
  // the ankle's current place avoids a jump when another move is interrupted.
  StartRoutine(move(kind, root->InverseTransformPoint(a->position()),
                    root->InverseTransformPoint(dest), duration));
}

void SpiderLegAnimator::PlayScoopAnimation(const Vector3& movementDirection) {
  backLeg_ = isBackLeg(movementDirection);
  Transform* s = ScoopPosition.get();
  if (!s) return;
  startMove(Kind::Scoop, s->position(), ScoopTime, true);
}

void SpiderLegAnimator::PlayNeutralAnimation() {
  Transform* n = NeutralPosition.get();
  if (!n) return;
  startMove(Kind::Neutral, n->position(), NeutralTime, true);
}

void SpiderLegAnimator::PlayStepAnimation(const Vector3&) {
  Transform* n = NeutralPosition.get();
  Transform* a = ankle.get();
  if (!n || !a) return;
  Vector3 dest = n->position();
  if (UseRaycast) {
    Vector3 from = a->position();
    Vector3 to = dest - from;
    float dist = to.magnitude();
    // The ray runs from the ankle through the neutral point for twice the distance, so a surface
    // behind that point is found as well: 0.5 away means a ray of 1. Without a hit the neutral
    // point stays the goal.
    if (dist > 0)
      if (auto hit = engine::Physics::Raycast(from, to / dist, dist * 2, mask)) dest = hit->point;
  }
  startMove(Kind::Step, dest, StepTime, true);
}

void SpiderLegAnimator::PlayStepAnimationToDestination(const Vector3& dest) {
  // Takes a world point as given, with no raycast for the destination, and leaves running routines
  // alone.
  startMove(Kind::Step, dest, StepTime, false);
}

void SpiderLegAnimator::PlayStep1Animation(const Vector3& movementDirection) {
  backLeg_ = isBackLeg(movementDirection);
  Transform* n = NeutralPosition.get();
  if (!n) return;
  startMove(Kind::HalfStep, n->position(), HalfStepTime, true);
}

void SpiderLegAnimator::HoldOn(float time, float threshold) {
  StopAllRoutines();
  StartRoutine(holdOn(time, threshold));
}

void SpiderLegAnimator::StopCurrentAnim() {
  StopAllRoutines();
  Transition t = currentTransition;
  // Listeners get the interrupted transition, so cutting a step short also triggers the footstep
  // effects. currentState keeps its old value.
  OnTransitionEnd.Invoke(this, t);
  currentTransition = Transition::NONE;
}

engine::Routine<> SpiderLegAnimator::move(Kind kind, Vector3 a, Vector3 b, float duration) {
  Transition t = Transition::SCOOPING;
  State done = State::SCOOP;
  switch (kind) {
    case Kind::Scoop:
      break;
    case Kind::Neutral:
      t = Transition::NEUTRAL;
      done = State::NEUTRAL;
      break;
    case Kind::Step:
      t = Transition::STEPPING;
      done = State::STEP;
      break;
    case Kind::HalfStep: {
      t = Transition::HALFSTEPPING;
      done = State::HALFSTEP;
      // A half step ends midway and raised along Root's Y by the full distance, or half of it for
      // a back leg. With 0.4 between the points it ends 0.2 along and 0.4 up, or 0.2 up for a back
      // leg.
      float m = (b - a).magnitude();
      if (backLeg_) m *= 0.5f;
      b = a + (b - a) * 0.5f + Vector3(0, m, 0);
      break;
    }
  }
  begin(t);
  float l = duration;
  while (l > 0) {
    Transform* root = Root.get();
    if (!root) co_return;
    float s = 1 - std::clamp(duration > 0 ? l / duration : 0.0f, 0.0f, 1.0f);
    // Slerp swings the point around Root's origin instead of cutting straight across: halfway from
    // (1, 0, 0) to (0, 0, 1) it gives (0.71, 0, 0.71), still at distance 1.
    Vector3 g = root->TransformPoint(Vector3::Slerp(a, b, s));
    bool landed = false;
    if (kind == Kind::Step && UseRaycast) {
      if (Transform* an = ankle.get()) {
        // A step checks the way from the ankle to this frame's goal. A hit puts the goal on the
        // surface and makes this the loop's last pass.
        Vector3 from = an->position();
        Vector3 to = g - from;
        float dist = to.magnitude();
        if (dist > 0)
          if (auto hit = engine::Physics::Raycast(from, to / dist, dist, mask)) {
            g = hit->point;
            landed = true;
          }
      }
    }
    SolveIK(g);
    l -= engine::Time::deltaTime();
    co_await engine::NextFrame();
    if (landed) break;
  }
  // The loop stops short of the end: with a duration of 0.2 s and frames of 0.1 s, s is 0 and 0.5.
  // A duration of 0 comes straight here.
  if (Transform* root = Root.get()) SolveIK(root->TransformPoint(b));
  complete(done, t);
}

engine::Routine<> SpiderLegAnimator::holdOn(float time, float threshold) {
  Transform* a = ankle.get();
  Transform* root = Root.get();
  if (!a || !root) co_return;
  // A world position, unlike the goals in move, so the foot stays put while the body shifts above
  // it.
  const Vector3 planted = a->position();
  const Vector3 u0 = root->up();
  begin(Transition::HOLDINGON);
  float l = time;
  while (l > 0) {
    root = Root.get();
    // The dot product is the cosine of Root's tilt since the start. A threshold of 0.1 releases
    // the hold at about 84 degrees, before the time is up.
    if (!root || Vector3::Dot(u0, root->up()) <= threshold) break;
    l -= engine::Time::deltaTime();
    SolveIK(planted);
    co_await engine::NextFrame();
  }
  complete(State::HOLDON, Transition::HOLDINGON);
}

void SpiderLegAnimator::describe(engine::TypeBuilder<SpiderLegAnimator>& t) {
  using L = SpiderLegAnimator;
  engine::enum_names<MirrorAxis>({{"X", 0}, {"Y", 1}, {"Z", 2}});
  t.field("UseRaycast", &L::UseRaycast)
      .field("isMirrored", &L::isMirrored)
      .field("MirroredAxis", &L::MirroredAxis)
      .field("IsDamaged", &L::IsDamaged)
      .field("Root", &L::Root)
      .field("hip", &L::hip)
      .field("pelvis", &L::pelvis)
      .field("knee", &L::knee)
      .field("ankle", &L::ankle)
      .field("modelHip", &L::modelHip)
      .field("modelPelvis", &L::modelPelvis)
      .field("modelKnee", &L::modelKnee)
      .field("NeutralPosition", &L::NeutralPosition)
      .field("ScoopPosition", &L::ScoopPosition)
      .field("ScoopTime", &L::ScoopTime)
      .field("NeutralTime", &L::NeutralTime)
      .field("StepTime", &L::StepTime)
      .field("HalfStepTime", &L::HalfStepTime)
      .field("mask", &L::mask)
      .field("YRotHipMaxAngle", &L::YRotHipMaxAngle)
      .field("ZRotHipMaxAngle", &L::ZRotHipMaxAngle)
      .field("ZRotHipMinAngle", &L::ZRotHipMinAngle)
      .field("ZRotKneeMaxAngle", &L::ZRotKneeMaxAngle)
      .field("ZRotKneeMinAngle", &L::ZRotKneeMinAngle)
      .field("ApplyConstraints", &L::ApplyConstraints);
}
ENGINE_TYPE(SpiderLegAnimator);

// --- the landing effect ---

void FootStepParticles::Start() {
  if (!player) player = engine::FindObjectOfType<PlayerControl>();
  if (SpiderLegAnimator* l = leg.get()) {
    // Remembered apart from leg, so OnDestroy unsubscribes from the same animator even if leg is
    // reassigned. The callback captures this component directly and must be removed before it goes
    // away.
    subscribed_ = l;
    listener_ = l->OnTransitionEnd.AddListener(
        [this](SpiderLegAnimator*, SpiderLegAnimator::AnimationStatesTransitions t) {
          OnLegEnd(t);
        });
  }
  // An assigned particle system takes precedence. Otherwise a copy of the prefab is hung on the
  // ankle, where it follows the foot.
  if (!particles && particlesPrefab && leg && leg->ankle) {
    engine::GameObject* copy = engine::Instantiate(particlesPrefab.get(), leg->ankle.get());
    if (copy) particles = copy->GetComponent<engine::ParticleSystem>();
  }
}

void FootStepParticles::OnDestroy() {
  if (SpiderLegAnimator* l = subscribed_.get()) l->OnTransitionEnd.RemoveListener(listener_);
  subscribed_ = nullptr;
}

void FootStepParticles::OnLegEnd(SpiderLegAnimator::AnimationStatesTransitions t) {
  if (!enabled()) return;
  // A finished hold gives particles alone; a step adds the shake and the sound.
  if (t != Transition::HOLDINGON && t != Transition::STEPPING) return;
  if (engine::ParticleSystem* ps = particles.get()) {
    // Stopping first restarts the effect when steps follow each other faster than it plays out.
    if (ps->isPlaying()) ps->Stop();
    ps->Play();
  }
  if (t != Transition::STEPPING) return;
  // Assigned, not added, so several legs landing together do not pile up the shake.
  if (PlayerControl* p = player.get()) p->externalShakeEffectValue = ShakeEffectForce;
  if (engine::AudioSource* src = myaudiosource.get())
    if (engine::AudioClip* clip = audio_steps.get()) src->PlayOneShot(clip, 0.4f);
}

void FootStepParticles::describe(engine::TypeBuilder<FootStepParticles>& t) {
  using F = FootStepParticles;
  t.field("particlesPrefab", &F::particlesPrefab)
      .field("leg", &F::leg)
      .field("particles", &F::particles)
      .field("player", &F::player)
      .field("ShakeEffectForce", &F::ShakeEffectForce)
      .field("myaudiosource", &F::myaudiosource)
      .field("audio_steps", &F::audio_steps);
}
ENGINE_TYPE(FootStepParticles);

// --- the look-at leg ---

void spiderleg::Update() {
  Transform* h = spider_hip.get();
  Transform* k = spider_knee.get();
  Transform* t = target.get();
  if (!h || !k || !t) return;
  Vector3 tp = t->position();
  // The target is taken at the hip's own height, so the hip turns about the vertical only. A
  // target straight above or below gives a zero vector and leaves the rotation as it is.
  Vector3 toHip = h->position() - Vector3(tp.x, h->position().y, tp.z);
  if (toHip.sqrMagnitude() > 0)
    h->setRotation(Quaternion::LookRotation(toHip) * Quaternion::Euler(0, 90, 0));
  // Read after the hip has turned, since that may have moved the knee. The real height counts
  // here, so the knee also pitches toward the target, with 30 degrees more in Z.
  Vector3 toKnee = k->position() - tp;
  if (toKnee.sqrMagnitude() > 0)
    k->setRotation(Quaternion::LookRotation(toKnee) * Quaternion::Euler(0, 90, 30));
}

void spiderleg::describe(engine::TypeBuilder<spiderleg>& t) {
  t.field("spider_hip", &spiderleg::spider_hip)
      .field("spider_knee", &spiderleg::spider_knee)
      .field("spider_pie", &spiderleg::spider_pie)
      .field("target", &spiderleg::target)
      .field("multiplierZ", &spiderleg::multiplierZ);
}
ENGINE_TYPE(spiderleg);
