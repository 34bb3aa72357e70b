#pragma once
// Engine-internal: the world that owns every game object, runs the lifecycle, and keeps the
// per-frame lists. Game code uses GameObject, Behaviour and Runtime instead.

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/registry/load_context.h"
#include "engine/scene/scene.h"

namespace engine {

// The objects of one name in the world's name index (in no particular order).
struct NameEntry {
  std::vector<GameObject*> objects;
};

struct InvokeEntry {
  Behaviour* target = nullptr;
  const TypeInfo* type = nullptr;  // the target's type when the call was made
  const MethodInfo* method = nullptr;
  std::string name;
  double start = 0;
  double delay = 0;
  double interval = 0;  // <= 0: once
  uint64_t k = 0;       // repeats fired so far
  uint64_t seq = 0;
  float due = 0;
  bool cancelled = false;
};

class World {
 public:
  static World& Get() { return *current_; }
  static bool Exists() { return current_ != nullptr; }
  // Counts the worlds created: what was built in a world of another generation is gone.
  static uint64_t generation() { return generation_; }
  static void Create();
  static void Shutdown();  // frees every object without callbacks

  // --- objects ---
  GameObject* NewObject(std::string_view name, Scene* scene, Transform* customTransform = nullptr,
                        bool prototype = false);
  void AttachRoot(GameObject* go, Scene* scene, int index = -1);
  void DetachRoot(GameObject* go);
  void SetScene(GameObject* go, Scene* scene);  // the whole tree
  Scene* activeScene() const { return active_; }
  Scene* persistentScene() const { return persistent_.get(); }
  // A new scene that is not loaded yet (objects built into it stay inert until activated).
  std::unique_ptr<Scene> NewStagingScene(std::string name, std::string path, int buildIndex);
  // Replaces the active scene: destroys the old scene's objects (with callbacks), then
  // activates the staged one (Awake, OnEnable).
  void ActivateScene(std::unique_ptr<Scene> scene);
  // Frees a staged scene that failed to build, without callbacks.
  void DiscardStaging(std::unique_ptr<Scene> scene);
  // Copies a tree (pass one: objects and components with defaults, mapped in ctx; pass two:
  // registered fields, references remapped). The copy is inert: not attached, not active.
  GameObject* CloneTree(const GameObject* src, bool prototype, CloneContext& ctx);
  // Puts an inert tree under a parent (or at the root of a scene) without lifecycle calls.
  void Place(GameObject* go, Transform* parent, Scene* scene);
  // Room for `n` children in the list of `t` (a builder that knows how many it will place).
  void ReserveChildren(Transform* t, size_t n);
  // Inert building (scene and template loading): no lifecycle calls.
  void SetActiveSelfInert(GameObject* go, bool active) { go->activeSelf_ = active; }
  void SetComponentType(Component* c, const TypeInfo* t) { c->type_ = t; }
  void AttachInert(GameObject* go, Component* c, const TypeInfo* t) {
    go->Append(c, t);
    if (!go->prototype_) IndexComponent(c);
  }
  void FreeInert(GameObject* root) { FreeTree(root); }
  // Frees a prototype tree (template assets) without callbacks.
  void FreePrototype(GameObject* root);

  // --- lifecycle ---
  // After a change of activeSelf or parent: brings activeInHierarchy up to date for the tree
  // under `go` and runs Awake/OnEnable or OnDisable as needed.
  void RefreshActive(GameObject* go);
  void OnComponentAdded(Component* c);
  void OnBehaviourEnabledChanged(Behaviour* b);
  void QueueStart(Behaviour* b);

  void Destroy(Object* o, float delay);
  void DestroyImmediate(Object* o);
  void ProcessDestroys();
  void ProcessTimedDestroys();

  // --- frame phases ---
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastFocus(bool focus);
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // --- scheduled calls ---
  void AddInvoke(Behaviour* b, std::string_view method, float delay, float interval);
  void CancelInvokes(Behaviour* b, std::string_view method, bool all);
  bool IsInvoking(const Behaviour* b, std::string_view method, bool all) const;
  void RunInvokes();

  // Every root of loaded scenes, active scene first.
  std::vector<GameObject*> LoadedRoots() const;
  size_t objectCount() const { return objects_.size(); }

  // --- look-up indexes ---
  // Every component of an object that is not a template's is indexed by its exact type from
  // the moment it is attached until it is freed, and every such object by its tag. A look-up
  // reads only the indexes of the types it asks for and keeps the entries that are findable
  // now: in a loaded scene, not marked for destruction (components), and active in the
  // hierarchy unless inactive ones are asked for. Answers come in attach order (objects, for
  // tags, in creation order); a scene or a template copy attaches in hierarchy order.
  void IndexComponent(Component* c);
  void UnindexComponent(Component* c);
  void Retag(GameObject* go, std::string_view tag);
  // The findable components for which `test` holds (a dynamic cast to the asked type). The
  // view lasts until the next look-up; `limit` stops at the first ones.
  std::span<Component* const> FindComponents(bool (*test)(const Component*), bool includeInactive,
                                             size_t limit = SIZE_MAX);
  std::span<GameObject* const> FindTagged(std::string_view tag, size_t limit = SIZE_MAX);
  // The name index answers GameObject::Find: a name's objects are gathered the first time the
  // name is asked for and kept up to date by every creation, renaming and freeing of an object
  // that is not a template's. FindNamed answers the one findable object of the name (active in
  // the hierarchy, in the active or the persistent scene), or null when there is none; with two
  // or more it sets `several` and answers null, and the caller walks the scenes, whose order
  // decides which is found.
  GameObject* FindNamed(std::string_view name, bool& several);
  void Rename(GameObject* go, std::string_view name);

 private:
  // Scratch lists of RefreshActive, one pair per nesting level (OnEnable and OnDisable may
  // switch other objects again), kept so that switching objects allocates nothing once warm.
  struct ActiveScratch {
    std::vector<GameObject*> activated, deactivated;
  };
  std::vector<std::unique_ptr<ActiveScratch>> refreshScratch_;
  size_t refreshDepth_ = 0;

  void CollectTree(GameObject* go, std::vector<GameObject*>& out);
  void AwakeAndEnable(const std::vector<GameObject*>& activated);
  GameObject* CloneObjects(const GameObject* src, GameObject* parentCopy, bool prototype,
                           CloneContext& ctx,
                           std::vector<std::pair<const Component*, Component*>>& pairs);
  void FreeTree(GameObject* root);
  void FreeObject(GameObject* go);
  void DestroyTreeNow(GameObject* root);
  void DestroyComponentNow(Component* c);
  void StopBehaviour(Behaviour* b);
  // An entry of a per-frame list: the behaviour and whether it runs now (enabled, its object
  // active in the hierarchy, not marked for destruction), kept up to date by SyncListed so
  // that a frame reads the list alone until it calls a behaviour.
  struct ListEntry {
    Behaviour* b;
    bool runs;
  };
  template <class F>
  void RunList(std::vector<ListEntry>& list, F&& hook);
  void ListBehaviour(Behaviour* b);
  void SyncListed(Behaviour* b);
  void SyncListedOf(GameObject* go);
  void Unlist(Behaviour* b);
  void CompactLists();
  bool Findable(const GameObject* go, bool includeInactive) const;
  void JoinName(GameObject* go, NameEntry& e);
  void TrackName(GameObject* go);
  void UntrackName(GameObject* go);

  static inline World* current_ = nullptr;
  static inline uint64_t generation_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> activeOwned_;
  Scene* active_ = nullptr;
  std::unique_ptr<Scene> persistent_;

  std::vector<ListEntry> frameLists_[3];  // FixedUpdate, Update, LateUpdate, in start order
  std::vector<Behaviour*> startQueue_;    // in order of enabling; null: freed before its Start
  int runningLists_ = 0;                  // lists being walked: compaction waits
  // By handle: an object queued from the OnDestroy of a tree being freed goes with the tree.
  std::vector<ObjectHandle> destroyQueue_;
  struct TimedDestroy {
    ObjectHandle handle;
    float at;
  };
  std::vector<TimedDestroy> timedDestroys_;

  std::vector<InvokeEntry> invokes_;
  std::vector<size_t> dueScratch_;
  std::vector<std::pair<float, uint64_t>> dueOrder_;  // due time and sequence, of RunInvokes
  uint64_t invokeSeq_ = 0;
  // No scheduled call falls due before this: the earliest due time of the entries when
  // RunInvokes last went over them, lowered by each call scheduled since (cancelled entries may
  // hold it lower than it need be). Frames before it have nothing to look at.
  static constexpr float kNeverDue = std::numeric_limits<float>::infinity();
  float invokesNextDue_ = kNeverDue;

  // Look-up indexes. Entries are sorted by attach (or creation) number; a removed entry keeps
  // its number and loses its pointer until the bucket is compacted.
  template <class P>
  struct Bucket {
    std::vector<std::pair<uint64_t, P*>> items;
    size_t dead = 0;
    void Insert(uint64_t seq, P* p);
    void Remove(uint64_t seq);
  };
  struct TypeQuery {
    size_t seen = 0;                          // component buckets already sorted into the two lists
    std::vector<uint32_t> matching, pending;  // pending: no live component to test yet
  };
  std::vector<Bucket<Component>> componentBuckets_;
  std::unordered_map<std::type_index, uint32_t> bucketOfType_;
  // The buckets of the component types indexed lately, by the address of their type_info, found
  // without hashing the type's name; bucketOfType_ answers a miss.
  struct RecentType {
    const std::type_info* type = nullptr;
    uint32_t bucket = 0;
  };
  static constexpr int kRecentTypeBits = 6;
  std::array<RecentType, size_t{1} << kRecentTypeBits> recentTypes_{};
  std::unordered_map<bool (*)(const Component*), TypeQuery> typeQueries_;
  std::map<std::string, Bucket<GameObject>, std::less<>> tagBuckets_;
  // The entry of the tag every object is made with, found at the first (the map's entries do
  // not move).
  Bucket<GameObject>* newTagBucket_ = nullptr;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Entries stay once made (an entry of no objects still says the name is kept); their
  // addresses are stable, so objects point at theirs.
  std::unordered_map<std::string, NameEntry, NameHash, std::equal_to<>> names_;
  uint64_t nameLengths_ = 0;  // bit min(length, 63) for each kept name: most objects skip the hash
  std::vector<std::pair<uint64_t, Component*>> foundScratch_;
  std::vector<Component*> foundComponents_;
  std::vector<GameObject*> foundObjects_;
  uint64_t indexSeq_ = 0;

  bool listsDirty_ = false;    // per-frame lists hold entries of freed behaviours
  bool invokesDirty_ = false;  // cancelled scheduled calls to drop
};

}  // namespace engine
