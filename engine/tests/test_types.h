/*
 * Declares behaviours and plain records whose members span numbers, strings, vectors, an enum, a
 * nested struct, an owned pointer, and object and asset references. Each class or struct has a
 * static describe that takes a builder for that same type and names the members to register;
 * members left out of it are plain run-time state.
 */
#pragma once
// Components and records shared by the registry and scene tests.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine::testtypes {

class TestPoint : public Behaviour {
 public:
  float radius = 1;
  int marks = 0;  // run-time only
  void Mark(int n) { marks += n; }
  static void describe(TypeBuilder<TestPoint>& t);
};

class TestHealth : public Behaviour {
 public:
  int max = 100;
  static std::vector<std::string> log;  // "<object>.Awake" ... for order checks
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  static void describe(TypeBuilder<TestHealth>& t);
};

class TestSpawner : public Behaviour {
 public:
  float interval = 2.5f;
  std::vector<Ref<TestPoint>> points;
  Ref<GameObject> leader;
  Ref<Transform> anchor;
  AssetRef<GameObject> prefab;
  Event<> onFire;
  int spawned = 0;  // run-time only: not registered, not copied
  // Only counts the call and leaves prefab, points and onFire alone: two calls take spawned from 0
  // to 2.
  void SpawnNext() { ++spawned; }
  static void describe(TypeBuilder<TestSpawner>& t);
};

enum class Rarity { Common = 0, Rare = 1, Epic = 2 };

struct TestStats {
  int attack = 1;
  float speed = 1.5f;
  // Compares member by member, with speed matched exactly and not within a tolerance.
  bool operator==(const TestStats&) const = default;
  static void describe(TypeBuilder<TestStats>& t);
};

struct TestBaseRecord {
  // Virtual because TestCard::extra deletes its object through a pointer to this base, which may
  // really be a derived record.
  virtual ~TestBaseRecord() = default;
  int id = 0;
  static void describe(TypeBuilder<TestBaseRecord>& t);
};

struct TestCard : TestBaseRecord {
  std::string name = "card";
  Rarity rarity = Rarity::Common;
  float weight = 0.1f;
  std::vector<int> levels;
  TestStats stats;
  Color tint = Color::white();
  Curve falloff;
  LayerMask mask;
  // Null by default. It is the sole owner of its record, which may be another TestCard, and it
  // makes TestCard movable but not copyable.
  std::unique_ptr<TestBaseRecord> extra;
  static void describe(TypeBuilder<TestCard>& t);
};

struct TestReward {
  int id = 0;
  int gold = 0;
  static void describe(TypeBuilder<TestReward>& t);
};

struct TestRewardList {
  std::string title;
  std::vector<AssetRef<TestReward>> rewards;
  static void describe(TypeBuilder<TestRewardList>& t);
};

}  // namespace engine::testtypes
