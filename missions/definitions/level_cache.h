#pragma once
// The level's name registries, built when the mission scene wakes: player cover points under
// "SpawnsPlayer", enemy covers and path points under "CoberturasEnemies", and the follow-parent
// objects among them. Covers, cover points and follow-parents are components of the combat
// subsystems; they are kept here as components and read typed with As<T>().

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class LevelCache : public engine::Behaviour {
 public:
  static constexpr const char* kSpawnsRoot = "SpawnsPlayer";
  static constexpr const char* kCoversRoot = "CoberturasEnemies";

  // The registered type names of the components the cache collects.
  struct Types {
    std::string cover = "CoberturaEnemy";
    std::string spawn = "SpawnPlayerValues";
    std::string followParent = "FollowPArent";
  };

  using ComponentRef = engine::Ref<engine::Component>;

  std::unordered_map<std::string, ComponentRef> SpawnsCache;  // cover point name -> point
  std::unordered_map<std::string, engine::Ref<engine::Transform>> PathsPointsCache;
  std::unordered_map<std::string, ComponentRef> CoversCache;  // cover name -> enemy cover
  std::vector<ComponentRef> LevelCovers;
  std::vector<ComponentRef> LevelFollowParent;
  std::vector<ComponentRef> LevelSpawns;

  void Awake() override { Build(); }

  // Clears the registries and fills them from the scene. A name met twice keeps its first
  // object (in hierarchy order).
  void Build(const Types& types);
  void Build() { Build(Types{}); }
  void Clear();

  // Registers one object by hand (objects made after the build).
  void AddPathPoint(engine::Transform* point);
  void AddCover(engine::Component* cover);
  void AddSpawn(engine::Component* spawn);

  engine::Transform* PathPoint(std::string_view name) const;
  engine::Component* CoverComponent(std::string_view name) const;
  engine::Component* SpawnComponent(std::string_view name) const;

  template <class T>
  static T* As(const ComponentRef& ref) {
    return dynamic_cast<T*>(ref.get());
  }
  template <class T>
  T* Cover(std::string_view name) const {
    return dynamic_cast<T*>(CoverComponent(name));
  }
  template <class T>
  T* Spawn(std::string_view name) const {
    return dynamic_cast<T*>(SpawnComponent(name));
  }
};
