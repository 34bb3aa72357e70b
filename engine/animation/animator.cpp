/*
 * Steps each animator's state machine once per frame and keeps the parameters that drive it.
 * AnimationModule::Animate calls Advance on every listed animator, which moves each layer's state
 * time, fires the events crossed, tests transitions, writes curves into parameters and calls the
 * state behaviours. Bind builds all run-time state from the controller and must run before
 * anything indexes layers or parameters. Callbacks may bind another controller in mid-step, so
 * each bind raises generation_, and the stepping code compares it after callbacks before touching
 * that state again. Parameter writes report changes to the layers, which lets an idle layer skip
 * its transition check.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/animation/animation.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/registry/codec.h"
#include "engine/registry/type_builder.h"

namespace engine {

// ------------------------------------------------------------------ module

AnimationModule* AnimationModule::Get() { return Runtime::GetModule<AnimationModule>(); }

// The list order is the step order. Adding a listed animator again changes nothing, so it is not
// advanced twice and keeps its place.
void AnimationModule::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationModule::Remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  // During the step an erase would shift later entries under the loop's index. With A, B, C listed
  // and A removing itself at index 0, B would move to 0 and the loop would go on to C, skipping B.
  // The entry is nulled instead, and Animate drops the holes at the end.
  if (iterating_) {
    *it = nullptr;
    dirty_ = true;
  } else {
    animators_.erase(it);
  }
}
void AnimationModule::Add(Animation* a) {
  if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationModule::Remove(Animation* a) {
  auto it = std::find(animations_.begin(), animations_.end(), a);
  if (it == animations_.end()) return;
  // The flag covers both lists, so a clip animation removed by an animator's callback also leaves
  // a hole, even though its own loop has not started.
  if (iterating_) {
    *it = nullptr;
    dirty_ = true;
  } else {
    animations_.erase(it);
  }
}

// The size is read again on each turn, so an animator enabled by a callback, which goes to the end
// of the list, is advanced in this same step. Clip animations run after all animators.
void AnimationModule::Animate(float dt) {
  iterating_ = true;
  // Indices, not iterators: callbacks may enable more animators.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    // The clock is chosen per animator: one set to UnscaledTime ignores the dt passed in, the
    // others use it.
    float step = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : dt;
    a->Advance(step);
  }
  for (size_t i = 0; i < animations_.size(); ++i)
    if (Animation* a = animations_[i]) a->Advance(dt);
  iterating_ = false;
  // The holes are dropped only once both loops are over, when no index into the lists is in use.
  if (dirty_) {
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
    dirty_ = false;
  }
}

namespace {
// The constant exists for its initialiser, which registers the module's factory during static
// initialisation.
const bool kAnimationModule = Runtime::RegisterModule(
    typeid(AnimationModule), 200, [] { return std::make_unique<AnimationModule>(); });
}  // namespace

// ------------------------------------------------------------------ state info

bool AnimatorStateInfo::IsName(std::string_view name) const {
  uint32_t h = Mathf::Hash32(name);
  // Either form of the name matches, so states that share a short name in different places all
  // answer to it; the full path tells them apart.
  return h == fullPathHash || h == shortNameHash;
}
bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Mathf::Hash32(tag) == tagHash; }

StateMachineBehaviour::~StateMachineBehaviour() = default;
void StateMachineBehaviour::describe(TypeBuilder<StateMachineBehaviour>&) {}
ENGINE_TYPE(StateMachineBehaviour);

// ------------------------------------------------------------------ animator

Animator::Animator() = default;
Animator::~Animator() {
  // Get gives nullptr outside a running engine, so an animator may outlive the module. Remove
  // ignores one that OnDisable has already taken off the list.
  if (AnimationModule* m = AnimationModule::Get()) m->Remove(this);
}


void Animator::Awake() { Bind(); }

void Animator::OnEnable() {
  // Coming back from a disable restarts the state machine and puts the parameters back to their
  // defaults, unless the state is to be kept. Even then, a controller assigned in the meantime is
  // bound here.
  if (wasDisabled_ && !keepAnimatorStateOnDisable) Rebind();
  else if (bound_ != controller.get()) Bind();
  wasDisabled_ = false;
  if (AnimationModule* m = AnimationModule::Get()) m->Add(this);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  if (AnimationModule* m = AnimationModule::Get()) m->Remove(this);
}

void Animator::setRuntimeAnimatorController(std::shared_ptr<AnimatorController> c) {
  // The path is read before c is moved from, since the move leaves c empty. A null controller gets
  // an empty path, and Bind then clears the run-time state.
  std::string path = c ? c->path() : std::string();
  controller = AssetRef<AnimatorController>(std::move(c), path);
  Bind();
}
void Animator::setRuntimeAnimatorController(const AssetRef<AnimatorController>& c) {
  controller = c;
  Bind();
}

// Restarts on the same controller: default states, default parameters and fresh copies of the
// state behaviours.
void Animator::Rebind() {
  bound_ = nullptr;
  Bind();
}

// Discards everything that belonged to the previous controller and rebuilds it from the current
// one. With no controller the layers and parameters stay empty, so range checks against their
// counts also cover the unbound case.
void Animator::Bind() {
  const AnimatorController* c = controller.get();
  // ParamFor stores enum values as plain ints in met_, so these constants have to agree with the
  // enum.
  static_assert(kFloatParam == static_cast<int>(AnimatorControllerParameterType::Float) &&
                kBoolParam == static_cast<int>(AnimatorControllerParameterType::Bool));
  // Raised on every bind, even to the same controller, because references into layers_ and params_
  // are invalid afterwards. Code that calls out compares its saved copy to notice this.
  ++generation_;
  // These entries hold indices into the bound controller's parameters. Kept across a bind, they
  // could point at a different parameter or past the end of params_.
  for (MetParam& m : met_) m = MetParam{};
  bound_ = c;
  boundHolder_ = controller.holder();
  params_.clear();
  layers_.clear();
  behaviours_.clear();
  stateBehaviours_.clear();
  match_.active = false;
  anyIKLayer_ = false;
  if (!c) return;
  params_.resize(c->parameters.size());
  for (size_t i = 0; i < c->parameters.size(); ++i) {
    params_[i].f = c->parameters[i].defaultFloat;
    params_[i].i = c->parameters[i].defaultInt;
    params_[i].b = c->parameters[i].defaultBool;
  }
  layers_.resize(c->layers.size());
  stateBehaviours_.resize(c->layers.size());
  for (size_t l = 0; l < c->layers.size(); ++l) {
    const AnimatorLayerDef& def = c->layers[l];
    LayerRun& run = layers_[l];
    run.current = def.defaultState;
    // The base layer starts at full weight whatever its definition says.
    run.weight = l == 0 ? 1.0f : def.weight;
    anyIKLayer_ = anyIKLayer_ || def.ikPass;
    stateBehaviours_[l].resize(def.states.size());
    for (size_t s = 0; s < def.states.size(); ++s) {
      for (const StateBehaviourDef& b : def.states[s].behaviours) {
        // Each animator gets its own copy of the prototype, so fields a behaviour changes while
        // running are not shared with other animators on the same controller.
        void* obj = b.type->create();
        CloneContext ctx;
        detail::CopyRecord(b.type, b.prototype.get(), obj, ctx);
        // The object is created as its concrete type behind a void pointer. It has to go through
        // the registry's upcast, since the base part need not lie at the same address.
        auto* smb = static_cast<StateMachineBehaviour*>(
            detail::UpcastTo(b.type, obj, Registry::instance().Of<StateMachineBehaviour>()));
        // The index is taken before the append, so it names the entry added on the next line.
        stateBehaviours_[l][s].push_back(static_cast<int>(behaviours_.size()));
        behaviours_.emplace_back(smb);
      }
    }
  }
}

// --- parameters ---

inline int Animator::ParamIndexByHash(int hash) const {
  // Without a controller every lookup gives -1, so setters warn and do nothing, and getters warn
  // and return zero or false.
  return bound_ ? bound_->FindParameter(static_cast<uint32_t>(hash)) : -1;
}
int Animator::ParamIndex(std::string_view name) const { return ParamIndexByHash(StringToHash(name)); }

namespace {
const char* TypeName(AnimatorControllerParameterType t) {
  switch (t) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "int";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

// Finds a parameter by hash and requires the exact type: a trigger cannot be set as a bool, though
// both are stored in the same field.
inline const Animator::Param* Animator::ParamFor(int hash, int type, const char* what) const {
  // Inline where the setters and getters call it; the warnings are made out of the way.
  const int idx = ParamIndexByHash(hash);
  if (idx >= 0 && static_cast<int>(bound_->parameters[static_cast<size_t>(idx)].type) == type) {
    // The low bits of the hash choose the place, so kMetPlaces has to be a power of two. Hashes
    // that share a place overwrite each other, so an entry counts only if its stored hash matches.
    // Only successful lookups are stored.
    met_[static_cast<unsigned>(hash) & (kMetPlaces - 1)] = {hash, idx, type};
    return &params_[static_cast<size_t>(idx)];
  }
  WarnParam(hash, type, what, idx);
  return nullptr;
}

void Animator::WarnParam(int hash, int type, const char* what, int idx) const {
  if (idx < 0) {
    Debug::LogWarning(std::string("Animator on '") + (gameObject() ? gameObject()->name() : "") +
                      "': no parameter with hash " + std::to_string(hash) + " (" + what + ").");
    return;
  }
  const auto& def = bound_->parameters[static_cast<size_t>(idx)];
  Debug::LogWarning("Animator on '" + gameObject()->name() + "': parameter '" + def.name +
                    "' is a " + TypeName(def.type) + ", not a " +
                    TypeName(static_cast<AnimatorControllerParameterType>(type)) + ".");
}
inline Animator::Param* Animator::ParamFor(int hash, int type, const char* what) {
  return const_cast<Param*>(static_cast<const Animator*>(this)->ParamFor(hash, type, what));
}

constexpr int kFloat = static_cast<int>(AnimatorControllerParameterType::Float);
constexpr int kInt = static_cast<int>(AnimatorControllerParameterType::Int);
constexpr int kBool = static_cast<int>(AnimatorControllerParameterType::Bool);
constexpr int kTrigger = static_cast<int>(AnimatorControllerParameterType::Trigger);

// Tells every layer that a parameter changed, so that a kept "nothing to take" result is not
// reused wrongly. p must be an element of params_, as its index comes from its address: index 3
// sets bit value 8.
void Animator::ParamChanged(const Param& p) {
  const size_t index = static_cast<size_t>(&p - params_.data());
  if (index < 64) {
    const uint64_t bit = uint64_t{1} << index;
    for (LayerRun& r : layers_) r.changedSince |= bit;
  } else {
    // Past 64 parameters there is no bit to set, so each layer's kept check is dropped outright.
    for (LayerRun& r : layers_) r.idleKnown = false;
  }
}
void Animator::WriteParam(Param& p, float f) {
  // By bits: a value written again as it was changes nothing a condition reads.
  if (std::memcmp(&p.f, &f, sizeof f) == 0) return;
  WriteMet(p, f);
}
void Animator::WriteParam(Param& p, int i) {
  if (p.i == i) return;
  p.i = i;
  ParamChanged(p);
}
void Animator::WriteParam(Param& p, bool b) {
  if (p.b == b) return;
  WriteMet(p, b);
}

// Does not compare with the old value. Calling it with an unchanged one is harmless but costs the
// layers their kept checks.
void Animator::WriteMet(Param& p, float f) {
  p.f = f;
  ParamChanged(p);
}
void Animator::WriteMet(Param& p, bool b) {
  p.b = b;
  ParamChanged(p);
}
void Animator::SetBoolLooked(int hash, bool value) {
  if (Param* p = ParamFor(hash, kBool, "SetBool")) WriteParam(*p, value);
}
void Animator::SetFloatLooked(int hash, float value) {
  if (Param* p = ParamFor(hash, kFloat, "SetFloat")) WriteParam(*p, value);
}
void Animator::SetInteger(int hash, int value) {
  if (Param* p = ParamFor(hash, kInt, "SetInteger")) WriteParam(*p, value);
}
// The trigger stays set until a transition with a trigger condition on it is taken, ResetTrigger
// clears it, or a bind restores its default.
void Animator::SetTrigger(int hash) {
  if (Param* p = ParamFor(hash, kTrigger, "SetTrigger")) WriteParam(*p, true);
}
void Animator::ResetTrigger(int hash) {
  if (Param* p = ParamFor(hash, kTrigger, "ResetTrigger")) WriteParam(*p, false);
}
bool Animator::GetBoolLooked(int hash) const {
  const Param* p = ParamFor(hash, kBool, "GetBool");
  return p && p->b;
}
float Animator::GetFloatLooked(int hash) const {
  const Param* p = ParamFor(hash, kFloat, "GetFloat");
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(int hash) const {
  const Param* p = ParamFor(hash, kInt, "GetInteger");
  return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  Param* p = ParamFor(StringToHash(name), kFloat, "SetFloat");
  if (!p) return;
  // Moves a share of the remaining distance per call, capped at 1 so it cannot overshoot. Going
  // from 0 to 10 with dampTime 0.1 and deltaTime 0.02 gives k = 0.2, so the value becomes 2, then
  // 3.6 on the next call. It approaches the target only while the caller keeps calling.
  float k = dampTime <= 0 ? 1.0f : Mathf::Min(1.0f, deltaTime / dampTime);
  WriteParam(*p, p->f + (value - p->f) * k);
}
bool Animator::GetTrigger(std::string_view name) const {
  const Param* p = ParamFor(StringToHash(name), kTrigger, "GetTrigger");
  return p && p->b;
}
bool Animator::HasParameter(std::string_view name) const { return ParamIndex(name) >= 0; }
int Animator::parameterCount() const { return static_cast<int>(params_.size()); }

// --- layers and states ---

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }
int Animator::GetLayerIndex(std::string_view name) const { return bound_ ? bound_->FindLayer(name) : -1; }
std::string Animator::GetLayerName(int layer) const {
  if (!bound_ || layer < 0 || layer >= layerCount()) return {};
  return bound_->layers[static_cast<size_t>(layer)].name;
}
float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layers_[static_cast<size_t>(layer)].weight;
}
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    Debug::LogWarning("Animator: no layer " + std::to_string(layer) + ".");
    return;
  }
  layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// Does no checking: a controller must be bound and both indices must be in range.
const AnimatorStateDef* Animator::StateDef(int layer, int state) const {
  return &bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

float Animator::StateRate(int layer, int state) const { return StateRate(StateDef(layer, state)); }
// Gives normalized time per second, where 1 is one full pass of the state. A length of 2 at speed
// 1 gives 0.5, so a step of 0.02 s adds 0.01. The floor on the length avoids dividing by zero for
// empty states.
float Animator::StateRate(const AnimatorStateDef* s) const {
  float mult = s->speedParameter >= 0 ? params_[static_cast<size_t>(s->speedParameter)].f : 1.0f;
  float length = s->length > 1e-5f ? s->length : 1e-5f;
  return s->speed * mult / length;
}

AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
  AnimatorStateInfo info;
  const AnimatorStateDef* s = StateDef(layer, state);
  info.fullPathHash = s->fullPathHash;
  info.shortNameHash = s->nameHash;
  info.tagHash = s->tagHash;
  info.normalizedTime = time;
  info.speed = s->speed;
  info.speedMultiplier = s->speedParameter >= 0 ? params_[static_cast<size_t>(s->speedParameter)].f : 1.0f;
  float rate = std::fabs(s->speed * info.speedMultiplier);
  // The reported length is the playing time at the current speed: length 3 at speed 2 gives 1.5. A
  // stopped state has no finite playing time and reports its plain length.
  info.length = rate > 0 ? s->length / rate : s->length;
  info.loop = s->loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return InfoOf(layer, r.current, r.time);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  if (r.next < 0) return {};
  return InfoOf(layer, r.next, r.nextTime);
}
bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return layers_[static_cast<size_t>(layer)].next >= 0;
}
bool Animator::HasState(int layer, int stateHash) const {
  return bound_ && bound_->FindState(layer, static_cast<uint32_t>(stateHash)) >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Play(StringToHash(state), layer, normalizedTime);
  (void)state;
}

// A negative layer means the first layer, in order, that has the state. An unknown state only
// warns and leaves the animator as it was.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (!bound_) return;
  int foundLayer = -1, found = -1;
  for (int l = 0; l < layerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    int s = bound_->FindState(l, static_cast<uint32_t>(stateHash));
    if (s >= 0) {
      foundLayer = l;
      found = s;
      break;
    }
  }
  if (found < 0) {
    Debug::LogWarning("Animator on '" + gameObject()->name() + "': no state with hash " +
                      std::to_string(stateHash) + " to play.");
    return;
  }
  LayerRun& r = layers_[static_cast<size_t>(foundLayer)];
  // A running transition is completed first, so the state it was leaving gets its exit call. Its
  // target, already entered when the transition began, then gets its own exit below.
  if (r.next >= 0) {
    int from = r.current;
    float t = r.time;
    r.current = r.next;
    r.time = r.nextTime;
    r.next = -1;
    Exit(foundLayer, from, t);
  }
  // When Play is called twice before a step, the first state was never entered and so gets no exit
  // call.
  if (r.entered) Exit(foundLayer, r.current, r.time);
  r.current = found;
  r.time = normalizedTime < 0 ? 0.0f : normalizedTime;
  r.prevTime = r.time;
  // Makes the first step's event range include its start, so an event exactly at normalizedTime
  // still fires.
  r.freshCurrent = true;
  r.entered = false;  // enter runs in the next animation step
}

// --- the step ---

void Animator::Enter(int layer, int state) {
  // The controller's shared state list tells first, without touching this animator's tables.
  if (StateDef(layer, state)->behaviours.empty()) return;
  const auto& ids = stateBehaviours_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
  if (ids.empty()) return;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  // When the entered state is the target of a transition, its time is still kept in nextTime. This
  // also holds for a transition from a state to itself.
  AnimatorStateInfo info = InfoOf(layer, state, state == r.next ? r.nextTime : r.time);
  for (int id : ids) behaviours_[static_cast<size_t>(id)]->OnStateEnter(this, info, layer);
}

// The time is passed in because the layer has usually moved on to another state by now, and its
// own time no longer belongs to the one left.
void Animator::Exit(int layer, int state, float time) {
  if (StateDef(layer, state)->behaviours.empty()) return;
  const auto& ids = stateBehaviours_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
  if (ids.empty()) return;
  AnimatorStateInfo info = InfoOf(layer, state, time);
  for (int id : ids) behaviours_[static_cast<size_t>(id)]->OnStateExit(this, info, layer);
}

void Animator::UpdateBehaviours(int layer, int state, float time) {
  if (StateDef(layer, state)->behaviours.empty()) return;
  const auto& ids = stateBehaviours_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
  if (ids.empty()) return;
  AnimatorStateInfo info = InfoOf(layer, state, time);
  for (int id : ids) behaviours_[static_cast<size_t>(id)]->OnStateUpdate(this, info, layer);
}

// Fires the events in the range after from up to and including to. The start belongs to the
// previous step, so it counts only in a state's first step. Returns false when a receiver rebound
// the animator; the caller must then stop.
bool Animator::FireEvents(int layer, int state, float from, float to, bool inclusiveFrom) {
  const AnimatorStateDef* s = StateDef(layer, state);
  // Time running backwards fires nothing. A step of zero length fires only in the first step, for
  // events exactly at the start.
  if (s->events.empty() || to < from || (to == from && !inclusiveFrom)) return true;
  const uint64_t gen = generation_;
  GameObject* go = gameObject();
  // Each crossing of an event's time fires it: once per pass of a looping state.
  for (const AnimatorEventDef& e : s->events) {
    int firstK, lastK;
    if (s->loop) {
      // k counts the passes whose event time lies in the range. For an event at 0.2 and a step
      // from 0.9 to 1.3, ceil(0.7) and floor(1.1) are both 1, so it fires once, at 1.2. A step
      // from 0.9 to 3.3 gives k = 1 to 3 and fires three times.
      firstK = static_cast<int>(std::ceil(from - e.time));
      // An event exactly at the start already fired in the step before, so its pass is skipped.
      if (!inclusiveFrom && static_cast<float>(firstK) + e.time <= from) ++firstK;
      lastK = static_cast<int>(std::floor(to - e.time));
      // There are no passes before the first. An event at 1.0 would otherwise also count as
      // crossed at time 0, with k = -1.
      if (firstK < 0) firstK = 0;
    } else {
      bool hit = inclusiveFrom ? (from <= e.time && e.time <= to) : (from < e.time && e.time <= to);
      firstK = 0;
      lastK = hit ? 0 : -1;
    }
    for (int k = firstK; k <= lastK; ++k) {
      bool received = false;
      // By index over the components there were: a receiver may add components to the object,
      // which moves the list (those added are not called).
      const auto& components = go->components();
      const size_t there = components.size();
      for (size_t i = 0; i < there && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->isDestroying()) continue;
        const TypeInfo* t = c->typeInfo();
        if (!t || !t->FindMethod(e.function)) continue;
        // Every component with the method is called, not just the first; the warning comes only
        // when none has it.
        received = true;
        Registry::Call(t, t->fromComponent(c), e.function, e.arg);
      }
      if (!received)
        Debug::LogWarning("Animation event '" + e.function + "' of state '" + s->name +
                          "' on '" + go->name() + "' has no receiver.");
      // A receiver may have swapped the controller.
      if (gen != generation_) return false;
    }
  }
  return true;
}

// Writes curve values into parameters. This follows the layer's transition check, so its own
// conditions see the new values in the next step, while later layers see them in this one.
void Animator::ApplyCurves(int layer) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  auto sample = [&](int state, float time, int param, float& out) {
    const AnimatorStateDef* s = StateDef(layer, state);
    for (const auto& [idx, curve] : s->curves) {
      if (idx != param) continue;
      // A looping state samples the fraction of its current pass, others hold their end value: at
      // time 2.25 the curve is read at 0.25 or at 1.
      float t = s->loop ? time - std::floor(time) : Mathf::Clamp01(time);
      out = curve.Evaluate(t);
      return true;
    }
    return false;
  };
  const AnimatorStateDef* cur = StateDef(layer, r.current);
  const AnimatorStateDef* nxt = r.next >= 0 ? StateDef(layer, r.next) : nullptr;
  auto apply = [&](int param) {
    float a = 0, b = 0;
    bool hasA = sample(r.current, r.time, param, a);
    bool hasB = r.next >= 0 && sample(r.next, r.nextTime, param, b);
    float w = r.transitionDuration > 0 ? Mathf::Clamp01(r.transitionElapsed / r.transitionDuration) : 1.0f;
    Param& v = params_[static_cast<size_t>(param)];
    // Blends only when both states drive the parameter: values 2 and 6 at 0.1 s of a 0.4 s
    // transition give 3. A curve in just one of them is written at full strength. A parameter in
    // both lists is applied twice with the same result, and the second write is dropped as
    // unchanged.
    if (hasA && hasB) WriteParam(v, a + (b - a) * w);
    else if (hasA) WriteParam(v, a);
    else if (hasB) WriteParam(v, b);
  };
  for (const auto& c : cur->curves) apply(c.first);
  if (nxt)
    for (const auto& c : nxt->curves) apply(c.first);
}

namespace {
bool ConditionHolds(const AnimatorConditionDef& c, float f, int i, bool b, bool isInt) {
  float v = isInt ? static_cast<float>(i) : f;
  switch (c.mode) {
    case AnimatorConditionMode::Trigger: return b;
    case AnimatorConditionMode::If: return b;
    case AnimatorConditionMode::IfNot: return !b;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    // Ints are compared as ints, with the threshold truncated, so a threshold of 2.9 matches 2.
    case AnimatorConditionMode::Equals: return isInt ? i == static_cast<int>(c.threshold) : v == c.threshold;
    case AnimatorConditionMode::NotEqual: return isInt ? i != static_cast<int>(c.threshold) : v != c.threshold;
  }
  return false;
}
}  // namespace

// Takes at most one transition: the first that passes, any-state ones before the state's own. When
// none passes, it records what it read so later steps can skip the check.
bool Animator::CheckTransitions(int layer) {
  const AnimatorLayerDef& def = bound_->layers[static_cast<size_t>(layer)];
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  bool inTransition = r.next >= 0;
  if (inTransition && !r.transitionInterruptible) return false;
  // During a transition the target counts as the state to leave, so exit times are measured on its
  // clock.
  int from = inTransition ? r.next : r.current;
  // Nothing to test: no any-state transitions, and none from this state (or a transition runs,
  // which only those cut).
  if (def.anyStateTransitions.empty() &&
      (inTransition || def.stateTransitions[static_cast<size_t>(from)].empty()))
    return false;
  // The last check found nothing in these states, and what it read has not changed since.
  if (KeptCheckHolds(r)) return false;
  float fromTime = inTransition ? r.nextTime : r.time;
  float fromPrev = inTransition ? r.prevNextTime : r.prevTime;
  const AnimatorStateDef* fromDef = StateDef(layer, from);

  // What this check reads: the parameters of the conditions it tests, in order up to the first
  // that fails, and whether it read the time (an exit time, or a parameter past the 64 kept).
  uint64_t reads = 0;
  bool timed = false;
  auto passes = [&](const AnimatorTransitionDef& t) {
    if (t.hasExitTime) {
      timed = true;
      float e = t.exitTime;
      bool reached;
      if (fromDef->loop && e < 1.0f) {
        // Every pass of a looping state: past the exit point of this pass, or crossed it in
        // the last step.
        reached = fromTime - std::floor(fromTime) >= e ||
                  std::floor(fromTime - e) > std::floor(fromPrev - e);
      } else {
        // An exit time of 1 or more on a looping state counts whole passes: 2.5 is reached halfway
        // through the third.
        reached = fromTime >= e;
      }
      if (!reached) return false;
    }
    for (const AnimatorConditionDef& c : t.conditions) {
      if (static_cast<unsigned>(c.parameter) < 64u)
        reads |= uint64_t{1} << c.parameter;
      else
        timed = true;
      const Param& p = params_[static_cast<size_t>(c.parameter)];
      bool isInt = bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorControllerParameterType::Int;
      if (!ConditionHolds(c, p.f, p.i, p.b, isInt)) return false;
    }
    return true;
  };
  auto take = [&](const AnimatorTransitionDef& t) {
    // The states are about to change, so the kept result no longer applies.
    r.idleKnown = false;
    for (const AnimatorConditionDef& c : t.conditions)
      if (c.mode == AnimatorConditionMode::Trigger)
        WriteParam(params_[static_cast<size_t>(c.parameter)], false);
    // Completing the cut transition first makes its target the current state and gives the old one
    // its exit call; the new transition then starts from there.
    if (inTransition) FinishTransition(layer);
    StartTransition(layer, t.to, t.duration, t.offset, t.interruptible);
    return true;
  };
  const auto idle = [&] {
    // A check that read the time can change its answer without any parameter write, so it is not
    // kept.
    r.idleKnown = !timed;
    r.idleCurrent = r.current;
    r.idleNext = r.next;
    r.idleReads = reads;
    // Starts a new record: changes made before this check are already reflected in it.
    r.changedSince = 0;
    return false;
  };
  for (const AnimatorTransitionDef& t : def.anyStateTransitions) {
    // Without this, an any-state transition whose condition stays true would restart its own
    // target at every step.
    if (!t.canTransitionToSelf && (t.to == r.current || t.to == r.next)) continue;
    if (passes(t)) return take(t);
  }
  // An interrupted transition is only cut by any-state transitions.
  if (inTransition) return idle();
  for (const AnimatorTransitionDef& t : def.stateTransitions[static_cast<size_t>(from)])
    if (passes(t)) return take(t);
  return idle();
}

// Enter runs at the start of the transition, so both states are active until it finishes.
void Animator::StartTransition(int layer, int to, float duration, float offset, bool interruptible) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  r.next = to;
  r.nextTime = offset;
  r.prevNextTime = offset;
  r.freshNext = true;
  r.transitionElapsed = 0;
  r.transitionDuration = duration;
  r.transitionInterruptible = interruptible;
  Enter(layer, to);
  // An instant transition finishes at once. bound_ is tested because an enter callback may have
  // removed the controller, leaving no layers.
  if (duration <= 0 && bound_) FinishTransition(layer);
}

void Animator::FinishTransition(int layer) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  if (r.next < 0) return;
  int from = r.current;
  float fromTime = r.time;
  r.current = r.next;
  r.time = r.nextTime;
  r.prevTime = r.prevNextTime;
  // After an instant transition the target has not been stepped yet, so its first-step mark must
  // carry over or an event at its offset would be lost.
  r.freshCurrent = r.freshNext;
  r.entered = true;
  r.next = -1;
  r.transitionElapsed = r.transitionDuration = 0;
  // Called last, so that a callback asking for the current state gets the new one.
  Exit(layer, from, fromTime);
}

// One layer's step beyond the short one: the enter of a state not yet entered, events, a running
// transition, the transition check, curves and state behaviours. False when a callback swapped
// the controller (or an event receiver did), which ends the animator's step.
bool Animator::StepLayer(int l, float scaled, uint64_t gen) {
  LayerRun& r = layers_[static_cast<size_t>(l)];
  if (!r.entered) {
    // Set before the call: a Play made from the enter callback clears the flag again, and setting
    // it afterwards would lose the enter of the newly played state.
    r.entered = true;
    Enter(l, r.current);
    if (gen != generation_) return false;
  }
  // Advance the current (and next) state and fire the events crossed. The calls below are made
  // only for states with events, curves or behaviours (each would find nothing to do), read from
  // the controller's shared states.
  const AnimatorStateDef* playing = StateDef(l, r.current);
  r.prevTime = r.time;
  r.time += scaled * StateRate(playing);
  bool fresh = r.freshCurrent;
  r.freshCurrent = false;
  if (r.next < 0 && playing->plain && (playing->timeOnly || KeptCheckHolds(r))) return true;
  if (!playing->events.empty() && !FireEvents(l, r.current, r.prevTime, r.time, fresh))
    return false;
  if (r.next >= 0) {
    r.prevNextTime = r.nextTime;
    r.nextTime += scaled * StateRate(l, r.next);
    bool freshN = r.freshNext;
    r.freshNext = false;
    if (!StateDef(l, r.next)->events.empty() &&
        !FireEvents(l, r.next, r.prevNextTime, r.nextTime, freshN))
      return false;
    // Durations run on scaled time: at speed 2 a transition of 0.5 s ends after 0.25 s.
    r.transitionElapsed += scaled;
    if (r.transitionElapsed >= r.transitionDuration) FinishTransition(l);
    if (gen != generation_) return false;
  }
  // The layer's kept check holds (the same test opens CheckTransitions): nothing to take.
  if (!KeptCheckHolds(r)) {
    CheckTransitions(l);
    if (gen != generation_) return false;
  }
  // The states are read again, as a transition finished or taken above may have changed them.
  const AnimatorStateDef* cur = StateDef(l, r.current);
  const AnimatorStateDef* nxt = r.next >= 0 ? StateDef(l, r.next) : nullptr;
  if (!cur->curves.empty() || (nxt && !nxt->curves.empty())) ApplyCurves(l);
  if (!cur->behaviours.empty()) UpdateBehaviours(l, r.current, r.time);
  if (gen != generation_) return false;
  if (r.next >= 0 && !StateDef(l, r.next)->behaviours.empty())
    UpdateBehaviours(l, r.next, r.nextTime);
  return gen == generation_;
}

void Animator::Advance(float dt) {
  // The controller field can be assigned directly, without the setter, so a change is picked up
  // here at the start of the step.
  if (bound_ != controller.get()) Bind();
  if (!bound_) return;
  // Callbacks may swap the controller, which remakes the run-time state: stop then.
  const uint64_t gen = generation_;
  const float scaled = dt * speed;
  // Only Bind remakes the layers, and it moves the generation: their count and the controller's
  // layers hold while the generation does.
  const int layers = layerCount();
  const AnimatorLayerDef* defs = bound_->layers.data();
  for (int l = 0; l < layers; ++l) {
    LayerRun& r = layers_[static_cast<size_t>(l)];
    // Most layers of a character hold one pose: an entered plain state with no transition
    // running, whose transitions are none or the kept check's (the same test opens
    // CheckTransitions), only moves its time; the rest of the step would find nothing to do.
    if (r.entered && r.next < 0) {
      const AnimatorStateDef* playing = &defs[l].states[static_cast<size_t>(r.current)];
      if (playing->plain && (playing->timeOnly || KeptCheckHolds(r))) {
        r.prevTime = r.time;
        r.time += scaled * StateRate(playing);
        r.freshCurrent = false;
        continue;
      }
    }
    // Leaving here also skips target matching and the IK passes, which then wait for the next step
    // with the new controller.
    if (!StepLayer(l, scaled, gen)) return;
  }
  if (match_.active) StepTargetMatching();
  // IK hook of the layers that ask for it.
  ResetIKWeights();
  if (!anyIKLayer_) return;
  // The generation is tested before each layer, since an IK callback may swap the controller as
  // well.
  for (int l = 0; l < layerCount() && gen == generation_; ++l) {
    if (!bound_->layers[static_cast<size_t>(l)].ikPass) continue;
    RunIKPass(l);
  }
}

void Animator::describe(TypeBuilder<Animator>& t) {
  // The numbers are paired with the names by hand and have to follow the enum's values.
  enum_names<AnimatorUpdateMode>({{"Normal", 0}, {"AnimatePhysics", 1}, {"UnscaledTime", 2}});
  enum_names<AnimatorCullingMode>({{"AlwaysAnimate", 0}, {"CullUpdateTransforms", 1}, {"CullCompletely", 2}});
  t.field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .field("applyRootMotion", &Animator::applyRootMotion)
      .field("updateMode", &Animator::updateMode)
      .field("cullingMode", &Animator::cullingMode)
      .field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .method("Rebind", &Animator::Rebind);
}
ENGINE_TYPE(Animator);

}  // namespace engine
