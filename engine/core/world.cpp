/*
 * Owns the current world's game objects and drives their behaviours from Awake, OnEnable and Start
 * through the frame hooks to OnDisable and OnDestroy. An activation leads to AwakeAndEnable, which
 * queues starts; RunStarts then enters each started behaviour in the frame lists that the Run
 * functions read. Destroy only marks and queues, and ProcessDestroys later runs the callbacks and
 * frees. Callbacks can change the lists being walked, so entries there are blanked or flagged
 * first and dropped later. Growing sequence numbers keep the component and tag buckets in the
 * order look-ups return. Cloning builds an inert tree, which is then placed and activated.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_changes.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/registry/codec.h"

namespace engine {

namespace {
// Counts behaviours passed to Destroy or DestroyImmediate themselves. Behaviours that go because
// their game object is destroyed add nothing, so an unchanged count does not mean that none has
// gone.
uint64_t g_behaviourDestroyMarks = 0;
}  // namespace

uint64_t Behaviour::DestroyMarkCount() { return g_behaviourDestroyMarks; }

namespace {
// How many of the newest scheduled calls a new one looks over for a cancelled one to take after.
constexpr size_t kRescheduleLook = 8;

// Gives null both for a null component and for one of another kind, so callers can test and bind
// in one condition.
Behaviour* AsBehaviour(Component* c) {
  return c && detail::IsKindOf<Behaviour>(c) ? static_cast<Behaviour*>(c) : nullptr;
}

// Looks only above `go`: its own mark is not read. ProcessDestroys relies on this to tell an
// object that goes with a marked ancestor from one it must destroy itself, which is marked too.
bool AncestorDestroying(const GameObject* go) {
  for (Transform* t = go->transform()->parent(); t; t = t->parent())
    if (t->gameObject()->isDestroying()) return true;
  return false;
}
}  // namespace

// Replaces any world there is with one that has an empty loaded active scene and a persistent
// scene; ActivateScene swaps the first and leaves the second alone.
void World::Create() {
  Shutdown();
  current_ = new World();
  ++generation_;
  auto scene = std::make_unique<Scene>();
  scene->name_ = "Untitled";
  scene->loaded_ = true;
  // Read before the move below empties `scene`. active_ only points; activeOwned_ is the owner.
  current_->active_ = scene.get();
  current_->activeOwned_ = std::move(scene);
  current_->persistent_ = std::make_unique<Scene>();
  current_->persistent_->name_ = "DontDestroyOnLoad";
  current_->persistent_->loaded_ = true;
}

// Frees everything without OnDisable or OnDestroy. The lists and indexes hold raw pointers, so
// they are emptied before the objects go, and current_ stays set until the end so that code run by
// a destructor still finds the world. With no world this does nothing.
void World::Shutdown() {
  if (!current_) return;
  World* w = current_;
  // Free roots first so that no destructor sees a half-freed parent.
  for (auto& list : w->frameLists_) list.clear();
  w->startQueue_.clear();
  w->invokes_.clear();
  w->componentBuckets_.clear();
  w->tagBuckets_.clear();
  // Points into tagBuckets_, so it must not outlive the clearing of that map.
  w->newTagBucket_ = nullptr;
  w->names_.clear();
  while (!w->objects_.empty()) w->objects_.pop_back();
  delete w;
  current_ = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string_view name, Scene* scene, Transform* customTransform,
                             bool prototype) {
  // The world owns the object through objects_. A prototype gets no sequence number and enters no
  // tag, name or component index, nor a scene, so look-ups cannot meet it. Nothing is activated
  // here: the caller does that with RefreshActive once the object is in place.
  auto* go = new GameObject(name, customTransform);
  go->prototype_ = prototype;
  // The object's position in objects_, which lets FreeObject take it out without a search. Whoever
  // moves an object within objects_ must update it.
  go->worldIndex_ = objects_.size();
  objects_.emplace_back(go);
  if (!prototype) {
    go->seq_ = ++indexSeq_;
    // The bucket of the tag a new object starts with is looked up once and its address kept, which
    // needs a map whose values stay put while it grows.
    if (!newTagBucket_) newTagBucket_ = &tagBuckets_[go->tag_];
    newTagBucket_->Insert(go->seq_, go);
    TrackName(go);
    IndexComponent(go->transform_);
  }
  if (!prototype && scene) AttachRoot(go, scene);
  return go;
}

// An index outside the list appends: with three roots, both -1 and 3 put the object last, while 0
// puts it first.
void World::AttachRoot(GameObject* go, Scene* scene, int index) {
  SetScene(go, scene);
  auto& roots = scene->roots_;
  if (index < 0 || index >= static_cast<int>(roots.size()))
    roots.push_back(go);
  else
    roots.insert(roots.begin() + index, go);
}

// Each object carries its own scene pointer, which Findable reads, so a move has to reach the
// whole subtree.
void World::SetScene(GameObject* go, Scene* scene) {
  go->scene_ = scene;
  for (Transform* child : go->transform_->children_) SetScene(child->gameObject(), scene);
}

// Takes the object out of its scene's root list only: scene_ stays set, for the object and for
// those below it. An object that is not a root is left as it is.
void World::DetachRoot(GameObject* go) {
  if (!go->scene_) return;
  // Looked for from the back: the roots that most often leave are the ones just made (a new
  // object given a parent), and an object is at most once in the list.
  auto& roots = go->scene_->roots_;
  auto it = std::find(roots.rbegin(), roots.rend(), go);
  // A reverse iterator's base() is the element after the one it refers to, so one step further
  // gives the forward iterator of `go` itself. For the last root, base() alone would be end().
  if (it != roots.rend()) roots.erase(std::next(it).base());
}

// The caller owns the scene until ActivateScene takes it. loaded_ is left alone here because
// RefreshActive reads it to decide whether a root may be active.
std::unique_ptr<Scene> World::NewStagingScene(std::string name, std::string path, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->path_ = std::move(path);
  s->buildIndex_ = buildIndex;
  return s;
}

// Needs a scene that is not null. Objects of the persistent scene are not touched.
void World::ActivateScene(std::unique_ptr<Scene> scene) {
  // Destroy everything of the old active scene, with callbacks.
  if (active_) {
    for (GameObject* root : std::vector<GameObject*>(active_->roots_)) Destroy(root, 0);
    // Has to run before the assignment below frees the old scene: its objects still point to it,
    // and DetachRoot reads its root list. Other destroys waiting in the queue are carried out here
    // too.
    ProcessDestroys();
  }
  activeOwned_ = std::move(scene);
  active_ = activeOwned_.get();
  active_->loaded_ = true;
  detail::g_clock.levelLoadTime = detail::g_clock.time;
  // Activation runs Awake for the whole scene first, then OnEnable, in file order.
  std::vector<GameObject*> roots = active_->roots_;
  for (GameObject* root : roots) {
    root->activeInHierarchy_ = false;
  }
  // Refresh as one batch so that all Awakes precede all OnEnables.
  std::vector<GameObject*> changed;
  for (GameObject* root : roots) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // CollectTree lists a parent before its children, so the parent's state is already settled
    // when a child reads it. An active child under an inactive parent gets false, stays out of
    // `changed`, and has no Awake until RefreshActive switches it on.
    for (GameObject* go : tree) {
      Transform* p = go->transform_->parent_;
      bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
      bool now = parentActive && go->activeSelf_;
      if (now) {
        go->activeInHierarchy_ = true;
        changed.push_back(go);
      }
    }
  }
  AwakeAndEnable(changed);
}

void World::DiscardStaging(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // Walks a copy because FreeTree takes each root out of the scene's own list. No callbacks run
  // for these objects.
  for (GameObject* root : std::vector<GameObject*>(scene->roots_)) FreeTree(root);
}

void World::FreePrototype(GameObject* root) {
  if (root) FreeTree(root);
}

// Appends parents before children, without clearing `out`. FreeTree depends on this order.
void World::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform_->children_) CollectTree(child->gameObject(), out);
}

// Runs no callbacks: DestroyTreeNow does that before it calls here. The root is unhooked from its
// parent or scene first, so that neither keeps a pointer to it.
void World::FreeTree(GameObject* root) {
  if (Transform* p = root->transform_->parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform_),
                   siblings.end());
    root->transform_->parent_ = nullptr;
  } else {
    DetachRoot(root);
  }
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // Backwards through a parent-first list, so children are freed before their parent.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) FreeObject(*it);
}

// The frame lists, scheduled calls and indexes refer to the object and its components by raw
// pointer, so each is told before the memory goes.
void World::FreeObject(GameObject* go) {
  for (auto& c : go->components_) {
    if (Behaviour* b = AsBehaviour(c.get())) {
      StopBehaviour(b);
      Unlist(b);
    }
    UnindexComponent(c.get());
  }
  if (go->seq_ != 0) {
    if (auto it = tagBuckets_.find(go->tag_); it != tagBuckets_.end()) it->second.Remove(go->seq_);
    go->seq_ = 0;
  }
  UntrackName(go);
  size_t i = go->worldIndex_;
  if (i >= objects_.size() || objects_[i].get() != go) return;
  // Held here until objects_ is in order again, so that a destructor meets a consistent list. The
  // gap is filled by the last object: freeing slot 2 of 5 moves the object of slot 4 to slot 2 and
  // corrects its worldIndex_.
  std::unique_ptr<GameObject> owned = std::move(objects_[i]);
  if (i + 1 != objects_.size()) {
    objects_[i] = std::move(objects_.back());
    objects_[i]->worldIndex_ = i;
  }
  objects_.pop_back();
  owned.reset();
}

// Returned by value, active scene first, so that callbacks may change the root lists while a
// caller walks the result.
std::vector<GameObject*> World::LoadedRoots() const {
  std::vector<GameObject*> out;
  if (active_) out = active_->roots_;
  out.insert(out.end(), persistent_->roots_.begin(), persistent_->roots_.end());
  return out;
}

// ---------------------------------------------------------------- lifecycle

void World::RefreshActive(GameObject* go) {
  // Callbacks run below can lead to another RefreshActive, so each nesting depth has its own pair
  // of lists. They are held by pointer so that growing refreshScratch_ does not move the pair an
  // outer call still refers to.
  if (refreshDepth_ == refreshScratch_.size())
    refreshScratch_.push_back(std::make_unique<ActiveScratch>());
  ActiveScratch& scratch = *refreshScratch_[refreshDepth_];
  // Lowers the depth again on every way out, an exception included.
  struct Level {
    size_t& depth;
    explicit Level(size_t& d) : depth(d) { ++depth; }
    ~Level() { --depth; }
  } level(refreshDepth_);
  std::vector<GameObject*>& activated = scratch.activated;
  std::vector<GameObject*>& deactivated = scratch.deactivated;
  activated.clear();
  deactivated.clear();
  // Depth-first over the part of the tree whose state changes.
  auto visit = [&](auto&& self, GameObject* node, bool parentActive) -> void {
    bool now = parentActive && node->activeSelf_;
    // A node whose state stays the same cannot change those below it, so its subtree is skipped.
    // Switching off a parent thus stops at a child that was already off.
    if (now == node->activeInHierarchy_) return;
    node->activeInHierarchy_ = now;
    // Must follow the write above: SyncListed reads activeInHierarchy_ to set the entry's flag.
    SyncListedOf(node);
    (now ? activated : deactivated).push_back(node);
    for (Transform* child : node->transform_->children_) self(self, child->gameObject(), now);
  };
  // A root has no parent to ask, so its scene must be loaded for it to be active. A prototype
  // stays inactive even under an active parent.
  bool parentActive;
  if (Transform* p = go->transform_->parent_)
    parentActive = p->gameObject()->activeInHierarchy_;
  else
    parentActive = go->scene_ && go->scene_->loaded_ && !go->prototype_;
  if (go->prototype_) parentActive = false;
  visit(visit, go, parentActive);

  // State changes for the whole tree come before any callback, so each callback sees the final
  // state. Components are walked by index because a callback may add some.
  for (GameObject* node : deactivated)
    for (size_t i = 0; i < node->components_.size(); ++i)
      if (Behaviour* b = AsBehaviour(node->components_[i].get())) {
        if (b->enableCalled_) {
          // Cleared before the call, so that a nested change made inside OnDisable does not call
          // it a second time.
          b->enableCalled_ = false;
          b->OnDisable();
        }
        // Routines stop for disabled behaviours as well. Switching off only the behaviour, in
        // OnBehaviourEnabledChanged, leaves its routines running, and scheduled calls go on in
        // both cases.
        b->StopAllRoutines();
      }
  AwakeAndEnable(activated);
}

// Both passes test the state afresh for each behaviour, since an earlier callback may have
// switched the object off or marked something for destruction. A disabled behaviour still gets its
// Awake, but no OnEnable until it is enabled.
void World::AwakeAndEnable(const std::vector<GameObject*>& activated) {
  // Awake for the whole tree first, then OnEnable, each in depth-first order.
  for (GameObject* node : activated)
    for (size_t i = 0; i < node->components_.size(); ++i)
      if (Behaviour* b = AsBehaviour(node->components_[i].get());
          b && !b->awoken_ && node->activeInHierarchy_ && !b->isDestroying()) {
        b->awoken_ = true;
        b->Awake();
      }
  for (GameObject* node : activated)
    for (size_t i = 0; i < node->components_.size(); ++i)
      if (Behaviour* b = AsBehaviour(node->components_[i].get());
          b && b->awoken_ && b->enabled_ && !b->enableCalled_ && node->activeInHierarchy_ &&
          !b->isDestroying()) {
        b->enableCalled_ = true;
        b->OnEnable();
        QueueStart(b);
      }
}

// On an inactive object nothing happens yet: Awake comes when RefreshActive switches the object
// on.
void World::OnComponentAdded(Component* c) {
  GameObject* go = c->gameObject();
  Behaviour* b = AsBehaviour(c);
  if (!b || !go->activeInHierarchy_) return;
  b->awoken_ = true;
  b->Awake();
  // Awake may have changed all of this. If it switched the behaviour off and on again,
  // OnBehaviourEnabledChanged has already called OnEnable, because awoken_ was set first, and
  // enableCalled_ keeps it from being called twice.
  if (b->enabled_ && go->activeInHierarchy_ && !b->enableCalled_ && !b->isDestroying()) {
    b->enableCalled_ = true;
    b->OnEnable();
    QueueStart(b);
  }
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
  // Comes before the early return, because the flag in the frame lists has to follow enabled_
  // whatever the object's state.
  SyncListed(b);
  GameObject* go = b->gameObject();
  if (!go->activeInHierarchy_ || !b->awoken_) return;
  // enableCalled_ pairs the two callbacks: setting enabled_ to the value it had calls neither.
  if (b->enabled_ && !b->enableCalled_) {
    b->enableCalled_ = true;
    b->OnEnable();
    QueueStart(b);
  } else if (!b->enabled_ && b->enableCalled_) {
    b->enableCalled_ = false;
    b->OnDisable();
  }
}

// started_ lets a behaviour start once in its life, and startQueued_ keeps it from standing in the
// queue twice. The slot lets Unlist blank the entry without a search.
void World::QueueStart(Behaviour* b) {
  if (b->started_ || b->startQueued_) return;
  b->startQueued_ = true;
  b->startSlot_ = static_cast<uint32_t>(startQueue_.size());
  startQueue_.push_back(b);
}

namespace {
// The position k here is also the index into frameLists_ and a behaviour's listSlot_: 0 fixed
// update, 1 update, 2 late update. The three have to stay in step.
constexpr uint32_t kListHooks[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
}  // namespace

// RunStarts calls this just before Start, so a behaviour gets no frame hook until its start is
// due.
void World::ListBehaviour(Behaviour* b) {
  if (b->listed_) return;
  b->listed_ = true;
  // A behaviour without type information is entered for all three hooks. The mask is kept so that
  // SyncListed and Unlist visit exactly the lists chosen here.
  b->hooks_ = b->typeInfo() ? b->typeInfo()->hooks : (kHookFixedUpdate | kHookUpdate | kHookLateUpdate);
  const bool runs = b->enabled_ && b->gameObject()->activeInHierarchy_ && !b->isDestroying();
  for (int k = 0; k < 3; ++k)
    if (b->hooks_ & kListHooks[k]) {
      b->listSlot_[k] = static_cast<uint32_t>(frameLists_[k].size());
      frameLists_[k].push_back({b, runs});
    }
}

// `runs` is a copy of these three conditions, kept in the list so that RunList can skip an entry
// without reading the behaviour. Code that changes one of the conditions has to call this, or the
// hook goes on being called, or stays silent.
void World::SyncListed(Behaviour* b) {
  if (!b->listed_) return;
  const bool runs = b->enabled_ && b->gameObject()->activeInHierarchy_ && !b->isDestroying();
  for (int k = 0; k < 3; ++k)
    if (b->hooks_ & kListHooks[k]) frameLists_[k][b->listSlot_[k]].runs = runs;
}

void World::SyncListedOf(GameObject* go) {
  for (const auto& c : go->components_)
    if (Behaviour* b = AsBehaviour(c.get()); b && b->listed_) SyncListed(b);
}

// Blanks the entries instead of erasing them, since RunStarts or RunList may be walking these
// lists; both pass over blanks. CompactLists closes the gaps later.
void World::Unlist(Behaviour* b) {
  if (b->startQueued_) {
    startQueue_[b->startSlot_] = nullptr;
    b->startQueued_ = false;
  }
  if (!b->listed_) return;
  for (int k = 0; k < 3; ++k)
    if (b->hooks_ & kListHooks[k]) frameLists_[k][b->listSlot_[k]] = {nullptr, false};
  b->listed_ = false;
  listsDirty_ = true;
}

// Does nothing while a list is being walked; listsDirty_ stays set, so a later call does the work.
// The order of the entries is kept, and each slot follows its entry: A, blank, C becomes A, C, and
// C's slot goes from 2 to 1.
void World::CompactLists() {
  if (!listsDirty_ || runningLists_ > 0) return;
  for (int k = 0; k < 3; ++k) {
    auto& list = frameLists_[k];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].b) {
        list[i].b->listSlot_[k] = static_cast<uint32_t>(out);
        list[out++] = list[i];
      }
    list.resize(out);
  }
  listsDirty_ = false;
}

void World::RunStarts() {
  // Only the behaviours queued before this pass start in it; Start may queue more.
  const size_t count = startQueue_.size();
  if (count == 0) return;
  ++runningLists_;
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = startQueue_[i];
    if (!b) continue;
    // Blanked and unmarked before Start runs, so that Unlist, should Start lead to it, does not
    // touch this slot.
    startQueue_[i] = nullptr;
    b->startQueued_ = false;
    // A behaviour switched off since it was queued is dropped here with started_ still false, so
    // its next OnEnable queues it again.
    if (b->started_ || b->isDestroying() || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    // Listed before Start is called, so that if Start disables or destroys the behaviour,
    // SyncListed finds the entries and no frame hook follows.
    ListBehaviour(b);
    b->Start();
  }
  --runningLists_;
  // What Start queued moves down by `count`, and its slots are renumbered: after a pass of 3, the
  // entry at slot 4 is at slot 1. Unlist would otherwise blank the wrong entry.
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(count));
  for (size_t i = 0; i < startQueue_.size(); ++i)
    if (startQueue_[i]) startQueue_[i]->startSlot_ = static_cast<uint32_t>(i);
}

template <class F>
void World::RunList(std::vector<ListEntry>& list, F&& hook) {
  // The list is read in order and the behaviours a few entries ahead are fetched early: the
  // only scattered reads left are those of the behaviours that run.
  constexpr size_t kAhead = 64;
  ++runningLists_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + kAhead < list.size())
      if (const auto* ahead = reinterpret_cast<const char*>(list[i + kAhead].b)) {
        __builtin_prefetch(ahead);                      // the vtable pointer and flags
        __builtin_prefetch(ahead + sizeof(Behaviour));  // the first fields of the derived type
      }
    // Read right before the call, so a behaviour that an earlier hook of this pass disabled or
    // marked for destruction is skipped.
    if (list[i].runs) hook(list[i].b);
  }
  --runningLists_;
}

void World::RunFixedUpdate() {
  RunList(frameLists_[0], [](Behaviour* b) { b->FixedUpdate(); });
}
void World::RunUpdate() {
  RunList(frameLists_[1], [](Behaviour* b) { b->Update(); });
}
void World::RunLateUpdate() {
  RunList(frameLists_[2], [](Behaviour* b) { b->LateUpdate(); });
}

namespace {
template <class F>
void ForEveryBehaviour(World& w, F&& fn) {
  // The roots come from a copy made at the start, so a root created by a callback is not visited
  // in this pass. Each behaviour's state is tested just before its call.
  for (GameObject* root : w.LoadedRoots())
    root->VisitTree(false, [&](GameObject* go) {
      for (size_t i = 0; i < go->components().size(); ++i)
        if (Behaviour* b = AsBehaviour(go->components()[i].get());
            b && b->isActiveAndEnabled() && !b->isDestroying())
          fn(b);
      return true;
    });
}
}  // namespace

void World::BroadcastFocus(bool focus) {
  ForEveryBehaviour(*this, [&](Behaviour* b) { b->OnApplicationFocus(focus); });
}
void World::BroadcastPause(bool paused) {
  ForEveryBehaviour(*this, [&](Behaviour* b) { b->OnApplicationPause(paused); });
}
void World::BroadcastQuit() {
  ForEveryBehaviour(*this, [&](Behaviour* b) { b->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* o, float delay) {
  // An object already marked is ignored, so it enters the queue at most once.
  if (!o || o->isDestroying()) return;
  // A delayed destroy does not mark the object: it works on as usual until the time comes, and an
  // earlier Destroy is still accepted.
  if (delay > 0) {
    timedDestroys_.push_back({o->handle(), Time::time() + delay});
    return;
  }
  if (auto* t = dynamic_cast<Transform*>(o)) {
    Debug::LogError("Destroying the transform of '" + t->gameObject()->name() +
                    "' is not allowed: destroy the game object instead.");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(o); go && go->isPrototype()) {
    Debug::LogError("Destroying template object '" + go->name() +
                    "' is not allowed: unload the template instead.");
    return;
  }
  // Set before SyncListed, which reads the mark and stops the behaviour's frame hooks at once,
  // although the behaviour itself lives on until ProcessDestroys.
  o->destroying_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(o)) {
    ++g_behaviourDestroyMarks;
    SyncListed(b);
  }
  // Kept as a handle, not a pointer: the object may be freed with its parent, or by
  // DestroyImmediate, before its turn.
  destroyQueue_.push_back(o->handle());
}

void World::ProcessTimedDestroys() {
  if (timedDestroys_.empty()) return;
  float now = Time::time();
  // Compacted in place: a destroy without delay only queues the object, so the list does not
  // change while the due entries are handed over.
  size_t kept = 0;
  // With due times 1, 5 and 2 at time 3, the first and third are handed over, 5 moves to the
  // front, and the list shrinks to one. An entry due exactly now counts as due.
  for (size_t i = 0; i < timedDestroys_.size(); ++i) {
    const TimedDestroy t = timedDestroys_[i];
    if (now < t.at)
      timedDestroys_[kept++] = t;
    else if (Object* o = ObjectTable::Resolve(t.handle))
      Destroy(o, 0);
  }
  timedDestroys_.resize(kept);
}

void World::StopBehaviour(Behaviour* b) {
  b->StopAllRoutines();
  // The count spares a behaviour with nothing scheduled the walk through invokes_.
  if (b->pendingInvokes_) CancelInvokes(b, {}, true);
}

// Works in three passes, OnDisable for the whole tree, then OnDestroy, then the freeing, so that
// each callback still finds the whole tree in memory. A behaviour that never had Awake gets no
// OnDestroy.
void World::DestroyTreeNow(GameObject* root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* go : tree)
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (Behaviour* b = AsBehaviour(go->components_[i].get()); b && b->enableCalled_) {
        b->enableCalled_ = false;
        b->OnDisable();
      }
  for (GameObject* go : tree)
    for (size_t i = 0; i < go->components_.size(); ++i)
      if (Behaviour* b = AsBehaviour(go->components_[i].get())) {
        StopBehaviour(b);
        if (b->awoken_) {
          b->awoken_ = false;
          b->OnDestroy();
        }
      }
  FreeTree(root);
}

// The same order as DestroyTreeNow, for one component: callbacks first, then the lists and
// indexes, and the memory last.
void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject();
  if (Behaviour* b = AsBehaviour(c)) {
    if (b->enableCalled_) {
      b->enableCalled_ = false;
      b->OnDisable();
    }
    StopBehaviour(b);
    if (b->awoken_) {
      b->awoken_ = false;
      b->OnDestroy();
    }
  }
  if (Behaviour* b = AsBehaviour(c)) Unlist(b);
  UnindexComponent(c);
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      // Taken out of the list first, so that the destructor, at the end of this block, runs when
      // the object no longer lists the component and both change counters have moved.
      Owned<Component> owned = std::move(*it);
      comps.erase(it);
      ++go->componentsVersion_;
      ++detail::g_componentChanges;
      break;
    }
}

void World::ProcessDestroys() {
  ProcessTimedDestroys();
  int rounds = 0;
  while (!destroyQueue_.empty()) {
    // What an OnDestroy queues is handled in the next round of the same call. After 64 rounds the
    // rest stays queued for the next call.
    if (++rounds > 64) {
      Debug::LogError("Objects keep destroying each other in OnDestroy; giving up this frame.");
      break;
    }
    std::vector<ObjectHandle> batch;
    batch.swap(destroyQueue_);
    for (ObjectHandle h : batch) {
      Object* o = ObjectTable::Resolve(h);
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        // With a parent and its child both queued, the child is destroyed once in either order: if
        // it comes first it is skipped here, and if it comes second its handle no longer resolves.
        if (AncestorDestroying(go)) continue;  // goes with its ancestor
        DestroyTreeNow(go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->gameObject()->isDestroying() || AncestorDestroying(c->gameObject())) continue;
        DestroyComponentNow(c);
      }
    }
  }
  CompactLists();
  if (invokesDirty_) {
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
    invokesDirty_ = false;
  }
}

// Runs the callbacks and frees at once, so the pointer is dead on return. A prototype is freed
// without callbacks, and a transform is left alone because it goes with its object.
void World::DestroyImmediate(Object* o) {
  if (!o) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (go->isPrototype()) {
      FreeTree(go);
      return;
    }
    go->destroying_ = true;
    DestroyTreeNow(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) return;
    c->destroying_ = true;
    if (AsBehaviour(c)) ++g_behaviourDestroyMarks;
    DestroyComponentNow(c);
  }
}

// ---------------------------------------------------------------- scheduled calls

void World::AddInvoke(Behaviour* b, std::string_view method, float delay, float interval) {
  // A call scheduled again just after it was cancelled (a fade put off at every frame) takes the
  // method its cancelled entry found and the name it held, among the last few entries: the same
  // type's method of that name, without the look-up and the copy of the name. The type is
  // compared as well as the address, since a behaviour made where a destroyed one was (before the
  // cancelled entries are dropped) may be of another type; the entry taken from is left matching
  // nothing, its name moved out.
  const TypeInfo* type = b->typeInfo();
  const MethodInfo* m = nullptr;
  std::string name;
  for (size_t i = invokes_.size(), seen = 0; i-- > 0 && seen < kRescheduleLook; ++seen) {
    InvokeEntry& old = invokes_[i];
    if (old.cancelled && old.target == b && old.type == type && old.name == method) {
      m = old.method;
      name = std::move(old.name);
      old.target = nullptr;
      break;
    }
  }
  if (!m) {
    m = type ? type->FindMethod(method) : nullptr;
    name = std::string(method);
  }
  // RunInvokes passes an empty argument, so only methods that take none can be scheduled.
  if (!m || m->arity != 0) {
    const std::string typeName = b->typeInfo() ? b->typeInfo()->name : "Behaviour";
    if (!m) {
      Debug::LogError("Trying to Invoke method: " + typeName + "." + std::string(method) +
                      " couldn't be called.");
    } else {
      Debug::LogError("Trying to Invoke method: " + typeName + "." + std::string(method) +
                      " couldn't be called: it takes an argument.");
    }
    return;
  }
  InvokeEntry e;
  e.target = b;
  e.type = type;
  e.method = m;
  e.name = std::move(name);
  e.start = Time::time();
  e.delay = delay < 0 ? 0 : delay;
  e.interval = interval;
  // Numbers grow and entries are only appended, which keeps invokes_ sorted by seq. RunInvokes
  // searches by halves on that order, so whatever removes entries must keep it.
  e.seq = invokeSeq_++;
  e.due = static_cast<float>(e.start + e.delay);
  // invokesNextDue_ is a lower bound for the due times, so it has to drop when an earlier call
  // arrives, or RunInvokes would return before looking at it.
  if (e.due < invokesNextDue_) invokesNextDue_ = e.due;
  invokes_.push_back(std::move(e));
  ++b->pendingInvokes_;
}

void World::CancelInvokes(Behaviour* b, std::string_view method, bool all) {
  // The behaviour counts its live entries: once each has been looked at, from the newest, the
  // rest are other behaviours'.
  uint32_t left = b->pendingInvokes_;
  for (size_t i = invokes_.size(); left > 0 && i-- > 0;) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled || e.target != b) continue;
    --left;
    if (all || e.name == method) {
      // Flagged, not erased, because RunInvokes may be in the middle of its pass. The bound
      // invokesNextDue_ can now be too early, which costs one scan that finds nothing due and sets
      // it anew.
      e.cancelled = true;
      --b->pendingInvokes_;
      invokesDirty_ = true;
    }
  }
}

bool World::IsInvoking(const Behaviour* b, std::string_view method, bool all) const {
  if (!b->pendingInvokes_) return false;
  for (const InvokeEntry& e : invokes_)
    if (!e.cancelled && e.target == b && (all || e.name == method)) return true;
  return false;
}

void World::RunInvokes() {
  if (invokes_.empty()) return;
  float now = Time::time();
  // Every entry falls due at or after the bound: none before it is due (a NaN due time never is).
  if (now < invokesNextDue_) return;
  dueScratch_.clear();
  float later = kNeverDue;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    const InvokeEntry& e = invokes_[i];
    if (e.cancelled) continue;
    if (now >= e.due)
      dueScratch_.push_back(i);
    else if (e.due < later)
      later = e.due;
  }
  if (dueScratch_.empty()) {
    invokesNextDue_ = later;
    return;
  }
  // Entries are referred to by sequence number: invokes_ may grow while calls run.
  using Due = std::pair<float, uint64_t>;  // due time, sequence
  std::vector<Due>& order = dueOrder_;
  order.clear();
  for (size_t i : dueScratch_) order.emplace_back(invokes_[i].due, invokes_[i].seq);
  // Earlier due times come first, and calls due at the same time run in the order they were
  // scheduled.
  std::sort(order.begin(), order.end());
  auto find = [&](uint64_t seq) -> InvokeEntry* {
    auto it = std::lower_bound(invokes_.begin(), invokes_.end(), seq,
                               [](const InvokeEntry& e, uint64_t s) { return e.seq < s; });
    return it != invokes_.end() && it->seq == seq ? &*it : nullptr;
  };
  // Ends a pass whose repeats keep falling due, as with a tiny interval after a long frame. Calls
  // not reached stay in invokes_ for the next pass.
  int guard = 0;
  for (size_t next = 0; next < order.size() && ++guard < 100000;) {
    const Due d = order[next++];
    InvokeEntry* e = find(d.second);
    if (!e || e->cancelled) continue;
    // Target and method are copied out because the call below may schedule more, and a growing
    // invokes_ would leave `e` dangling.
    Behaviour* target = e->target;
    const MethodInfo* m = e->method;
    if (e->interval > 0) {
      ++e->k;
      // Counted from the start, not from the last due time, so rounding errors do not add up.
      // Start 10, delay 1 and interval 0.5 give 11, 11.5 and 12.
      e->due = static_cast<float>(e->start + e->delay + static_cast<double>(e->k) * e->interval);
      // A repeat that is due again runs in this same pass, sorted in among the calls still to
      // come. In the example above, at time 11.7 the calls of 11 and 11.5 both run, and 12 waits.
      if (now >= e->due) {
        const Due again{e->due, e->seq};
        order.insert(std::upper_bound(order.begin() + static_cast<std::ptrdiff_t>(next),
                                      order.end(), again),
                     again);
      }
    } else {
      // Closed before it runs, so that inside the method IsInvoking no longer counts this call and
      // a new one can be scheduled.
      e->cancelled = true;
      --target->pendingInvokes_;
    }
    m->call(m->owner->fromComponent(target), MethodArg{});
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  // What is left: repeats moved on, calls not reached, calls scheduled by the calls.
  float next = kNeverDue;
  for (const InvokeEntry& e : invokes_)
    if (e.due < next) next = e.due;
  invokesNextDue_ = next;
}

// ---------------------------------------------------------------- look-up indexes

template <class P>
void World::Bucket<P>::Insert(uint64_t seq, P* p) {
  // Numbers only grow, so this is an append but for re-tagged objects.
  auto at = items.end();
  // A re-tagged object keeps its old number, so it may belong further in: number 5 goes between 3
  // and 7. Both searches here need the order.
  if (!items.empty() && items.back().first > seq)
    at = std::upper_bound(items.begin(), items.end(), seq,
                          [](uint64_t s, const std::pair<uint64_t, P*>& e) { return s < e.first; });
  items.insert(at, {seq, p});
}

template <class P>
void World::Bucket<P>::Remove(uint64_t seq) {
  auto it =
      std::lower_bound(items.begin(), items.end(), seq,
                       [](const std::pair<uint64_t, P*>& e, uint64_t s) { return e.first < s; });
  if (it == items.end() || it->first != seq || !it->second) return;
  // The number stays in place with a null pointer, so the list remains sorted and scans just pass
  // over it.
  it->second = nullptr;
  // Compact once the removed outnumber the live, so that a scan stays within twice the answer.
  if (++dead > 16 && dead * 2 > items.size()) {
    std::erase_if(items, [](const std::pair<uint64_t, P*>& e) { return e.second == nullptr; });
    dead = 0;
  }
}

void World::IndexComponent(Component* c) {
  if (c->indexSeq_ != 0) return;
  const std::type_info& type = typeid(*c);
  // The entries in pairs, the one used last first: Fibonacci hashing of the address (its high
  // bits) picks the pair, so that two types often indexed by turns whose addresses meet in one
  // place both stay (where the program's layout puts them is no matter).
  RecentType* recent =
      &recentTypes_[2 * ((reinterpret_cast<uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >>
                         (64 - (kRecentTypeBits - 1)))];
  // A hit in the second place swaps the two, and a miss moves the first to the second and drops
  // what was there. Either way recent[0] is the wanted type below.
  if (recent[0].type != &type) {
    if (recent[1].type == &type) {
      std::swap(recent[0], recent[1]);
    } else {
      // A new type takes the next bucket number and keeps it. Buckets are only added while the
      // world lives, which lets FindComponents remember how many it has seen.
      auto [it, added] = bucketOfType_.try_emplace(
          std::type_index(type), static_cast<uint32_t>(componentBuckets_.size()));
      if (added) componentBuckets_.emplace_back();
      recent[1] = recent[0];
      recent[0] = {&type, it->second};
    }
  }
  // Kept in the component so that UnindexComponent finds the bucket without asking for the type. A
  // nonzero indexSeq_ means the component is indexed.
  c->indexBucket_ = recent[0].bucket;
  c->indexSeq_ = ++indexSeq_;
  componentBuckets_[c->indexBucket_].Insert(c->indexSeq_, c);
}

void World::UnindexComponent(Component* c) {
  if (c->indexSeq_ == 0) return;
  componentBuckets_[c->indexBucket_].Remove(c->indexSeq_);
  c->indexSeq_ = 0;
}

void World::Retag(GameObject* go, std::string_view tag) {
  // Has to come before tag_ changes, since the old tag is what finds the old bucket. The object
  // keeps its seq_, so it takes its place by age in the new one.
  if (auto it = tagBuckets_.find(go->tag_); it != tagBuckets_.end()) it->second.Remove(go->seq_);
  go->tag_ = tag;
  auto it = tagBuckets_.find(tag);
  if (it == tagBuckets_.end())
    it = tagBuckets_.emplace(std::string(tag), Bucket<GameObject>{}).first;
  it->second.Insert(go->seq_, go);
}

namespace {
// One bit for each length, with 63 and above sharing the last: length 4 gives 16. TrackName uses
// the bits to skip the look-up when no name of that length has ever been asked for.
uint64_t LengthBit(size_t length) {
  return uint64_t{1} << std::min<size_t>(length, 63);
}
}  // namespace

// The object keeps the entry's address and its own slot, so UntrackName needs no search; the map
// must keep its values in place as it grows.
void World::JoinName(GameObject* go, NameEntry& e) {
  go->nameEntry_ = &e;
  go->nameSlot_ = e.objects.size();
  e.objects.push_back(go);
}

void World::TrackName(GameObject* go) {
  if (!(nameLengths_ & LengthBit(go->name_.size()))) return;
  auto it = names_.find(std::string_view(go->name_));
  if (it != names_.end()) JoinName(go, it->second);
}

void World::UntrackName(GameObject* go) {
  NameEntry* e = go->nameEntry_;
  if (!e) return;
  // The last object fills the gap, so the list is in no particular order; FindNamed does not
  // depend on one. If `go` is itself the last, it is written over itself and popped.
  GameObject* last = e->objects.back();
  e->objects[go->nameSlot_] = last;
  last->nameSlot_ = go->nameSlot_;
  e->objects.pop_back();
  go->nameEntry_ = nullptr;
}

void World::Rename(GameObject* go, std::string_view name) {
  UntrackName(go);
  go->name_ = name;
  TrackName(go);
}

// Returns an object only when exactly one active object has the name. Null with `several` false
// means there is none; null with `several` true means there are at least two and the caller has to
// choose.
GameObject* World::FindNamed(std::string_view name, bool& several) {
  several = false;
  auto it = names_.find(name);
  if (it == names_.end()) {
    // First asked for: every object of the name, then kept up to date.
    it = names_.emplace(std::string(name), NameEntry{}).first;
    nameLengths_ |= LengthBit(name.size());
    NameEntry& e = it->second;
    for (const auto& owned : objects_)
      if (owned->seq_ != 0 && owned->name_ == name) JoinName(owned.get(), e);
  }
  GameObject* only = nullptr;
  for (GameObject* go : it->second.objects) {
    if (!Findable(go, false)) continue;
    if (only) {
      several = true;
      return nullptr;
    }
    only = go;
  }
  return only;
}

// Objects of no scene, and those of a scene still being staged, are not found even when inactive
// ones are asked for.
bool World::Findable(const GameObject* go, bool includeInactive) const {
  if (!includeInactive && !go->activeInHierarchy_) return false;
  return go->scene_ && (go->scene_ == active_ || go->scene_ == persistent_.get());
}

// The result views a list that the next call overwrites, so a caller that searches again while it
// walks the result needs its own copy.
std::span<Component* const> World::FindComponents(bool (*test)(const Component*),
                                                  bool includeInactive, size_t limit) {
  // Which exact types answer for the asked one: a cast of one live component of each type
  // decides it (registered bases need not name every intermediate class). A type without a
  // live component yet waits in `pending`.
  TypeQuery& q = typeQueries_[test];
  for (; q.seen < componentBuckets_.size(); ++q.seen)
    q.pending.push_back(static_cast<uint32_t>(q.seen));
  for (size_t i = 0; i < q.pending.size();) {
    const auto& items = componentBuckets_[q.pending[i]].items;
    auto live = std::find_if(items.begin(), items.end(), [](const auto& e) { return e.second; });
    if (live == items.end()) {
      ++i;
      continue;
    }
    // The answer holds for the whole bucket, whose components are all of one exact type, so each
    // query tests a type once. The last pending number takes the freed place, which is why `i`
    // stays.
    if (test(live->second)) q.matching.push_back(q.pending[i]);
    q.pending[i] = q.pending.back();
    q.pending.pop_back();
  }
  foundScratch_.clear();
  for (uint32_t b : q.matching) {
    size_t taken = 0;
    for (const auto& [seq, c] : componentBuckets_[b].items) {
      if (!c || c->isDestroying() || !Findable(c->gameObject_, includeInactive)) continue;
      foundScratch_.emplace_back(seq, c);
      // Stopping at the limit in each bucket is enough: buckets are sorted, so the first ones
      // overall are among the first of each. With limit 1 and finds numbered 5 and 3, the sort
      // below puts 3 in front and the resize keeps it.
      if (++taken == limit) break;
    }
  }
  if (q.matching.size() > 1) std::sort(foundScratch_.begin(), foundScratch_.end());
  if (foundScratch_.size() > limit) foundScratch_.resize(limit);
  foundComponents_.clear();
  for (const auto& e : foundScratch_) foundComponents_.push_back(e.second);
  return foundComponents_;
}

// In order of creation, active objects only. The span is overwritten by the next call.
std::span<GameObject* const> World::FindTagged(std::string_view tag, size_t limit) {
  foundObjects_.clear();
  auto it = tagBuckets_.find(tag);
  if (it == tagBuckets_.end()) return foundObjects_;
  for (const auto& [seq, go] : it->second.items) {
    if (!go || !Findable(go, false)) continue;
    foundObjects_.push_back(go);
    if (foundObjects_.size() == limit) break;
  }
  return foundObjects_;
}

}  // namespace engine

// ---------------------------------------------------------------- cloning

namespace engine {

namespace {
// The objects and components of the tree under `t`, its own included (as deep as CloneObjects
// goes, by the same recursion).
size_t CountTree(const Transform* t) {
  size_t n = 1 + t->gameObject()->components().size();
  for (const Transform* child : t->children()) n += CountTree(child);
  return n;
}
}  // namespace

GameObject* World::CloneTree(const GameObject* src, bool prototype, CloneContext& ctx) {
  // Sized once for the whole tree: every object and component is mapped to its copy, and every
  // component's fields are copied after the tree exists.
  const size_t count = CountTree(src->transform());
  ctx.map.reserve(ctx.map.size() + count);
  std::vector<std::pair<const Component*, Component*>> pairs;
  pairs.reserve(count);
  GameObject* copy = CloneObjects(src, nullptr, prototype, ctx, pairs);
  // Starts only when ctx.map covers the whole tree, so the copying of one component's fields can
  // find the copy of any other, whichever was made first.
  for (auto& [s, d] : pairs) {
    const TypeInfo* t = s->typeInfo();
    if (!t || !t->fromComponent) continue;
    detail::CopyRecord(t, t->fromComponent(const_cast<Component*>(s)), t->fromComponent(d), ctx);
  }
  return copy;
}

// For an object that has no parent and is in no root list yet: nothing is taken out of an old
// place. A parent wins over a scene, and the object takes the parent's scene. Activation is left
// to the caller.
void World::Place(GameObject* go, Transform* parent, Scene* scene) {
  if (parent) {
    ++Transform::hierarchyChanges_;
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    SetScene(go, parent->gameObject()->scene_);
  } else if (scene) {
    AttachRoot(go, scene);
  }
  go->transform_->MarkDirty();
}

void World::ReserveChildren(Transform* t, size_t n) {
  t->children_.reserve(n);
}

GameObject* World::CloneObjects(const GameObject* src, GameObject* parentCopy, bool prototype,
                                CloneContext& ctx,
                                std::vector<std::pair<const Component*, Component*>>& pairs) {
  const Transform* st = src->transform();
  Transform* customTransform = nullptr;
  const TypeInfo* tt = st->typeInfo();
  // An object is built with its transform, so a transform of a derived type has to be made before
  // the object. If the type cannot be created, the null left here is passed on instead.
  if (tt && tt != detail::TypeOf<Transform>() && tt->createComponent)
    customTransform = static_cast<Transform*>(tt->createComponent());
  if (customTransform) customTransform->type_ = tt;
  GameObject* go = NewObject(src->name(), nullptr, customTransform, prototype);
  go->setTag(src->tag_);
  go->layer_ = src->layer_;
  // Written to the field directly, so nothing is activated and no callback runs while the tree is
  // half built.
  go->activeSelf_ = src->activeSelf_;
  go->transform_->CopyLocalValues(*st);
  ctx.map[src] = go;
  ctx.map[st] = go->transform_;
  pairs.emplace_back(st, go->transform_);
  for (const auto& c : src->components_) {
    // The transform's copy was made with the object and is already mapped.
    if (c.get() == st) continue;
    const TypeInfo* t = c->typeInfo();
    if (!t || !t->createComponent) {
      Debug::LogError("Cannot copy component " + (t ? t->name : std::string("?")) + " of '" +
                      src->name() + "': its type cannot be created by name.");
      // The component is left out of both the map and the pairs, so the later field copy does not
      // meet it.
      continue;
    }
    Component* copy = t->createComponent();
    go->Append(copy, t);
    if (!prototype) IndexComponent(copy);
    // The copy is made by the original's type, so both are behaviours when the type is one.
    if (t->isBehaviour)
      static_cast<Behaviour*>(copy)->enabled_ = static_cast<const Behaviour*>(c.get())->enabled_;
    ctx.map[c.get()] = copy;
    pairs.emplace_back(c.get(), copy);
  }
  // The tree has no scene at this point; when the caller places the top object, SetScene carries
  // the scene down to all of it.
  if (parentCopy) Place(go, parentCopy->transform_, nullptr);
  // The copy's list of children sized once for the original's, not grown by each child placed.
  go->transform_->children_.reserve(st->children_.size());
  for (Transform* child : st->children_) CloneObjects(child->gameObject(), go, prototype, ctx, pairs);
  return go;
}

}  // namespace engine

namespace engine {

namespace {
// An inert copy named "<name>(Clone)", not yet placed; null (logged) for a null original.
GameObject* CloneForInstantiate(const GameObject* original) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is null.");
    return nullptr;
  }
  CloneContext ctx;
  GameObject* copy = World::Get().CloneTree(original, false, ctx);
  copy->setName(original->name() + "(Clone)");
  return copy;
}
}  // namespace

// With worldPositionStays the copy keeps the original's world pose under the new parent. Without
// it the copied local values count from the parent: a local x of 2 under an unrotated, unscaled
// parent at 10 ends up at 12.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  GameObject* copy = CloneForInstantiate(original);
  if (!copy) return nullptr;
  World& w = World::Get();
  Vector3 pos = original->transform()->position();
  Quaternion rot = original->transform()->rotation();
  w.Place(copy, parent, parent ? nullptr : w.activeScene());
  if (parent && worldPositionStays) copy->transform()->SetPositionAndRotation(pos, rot);
  // Comes last, so that Awake and OnEnable already find the parent, scene and pose in place.
  w.RefreshActive(copy);
  return copy;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  GameObject* copy = CloneForInstantiate(original);
  if (!copy) return nullptr;
  World& w = World::Get();
  w.Place(copy, parent, parent ? nullptr : w.activeScene());
  // Replaces the copied pose with the given one, which is in world space even under a parent, and
  // does so before activation.
  copy->transform()->SetPositionAndRotation(position, rotation);
  w.RefreshActive(copy);
  return copy;
}

}  // namespace engine
