// Limbs placed when read: a walking character's trigger limbs, which nothing hears, wait to be
// placed until a query or a step may read them. Every query and every trigger callback comes out
// as when each limb is placed at every sync.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/physics_scene.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;
constexpr int kLimbLayer = 8;
constexpr int kStand = 42;  // a whole number of steps for every stepEvery below

// Whether a run whose limbs waited wrote the same record, line for line, as one that placed every
// limb at every sync.
::testing::AssertionResult SameRecord(const std::vector<std::string>& lazy,
                                      const std::vector<std::string>& placed) {
  if (lazy.size() != placed.size())
    return ::testing::AssertionFailure() << lazy.size() << " lines against " << placed.size();
  for (size_t i = 0; i < lazy.size(); ++i)
    if (lazy[i] != placed[i])
      return ::testing::AssertionFailure() << "line " << i << ": " << lazy[i] << " against "
                                           << placed[i];
  return ::testing::AssertionSuccess();
}

// Writes the trigger callbacks its object hears into a shared record.
class TriggerRecord : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  const int* frame = nullptr;
  void OnTriggerEnter(Collider* other) override { Note("enters", other); }
  void OnTriggerStay(Collider* other) override { Note("stays in", other); }
  void OnTriggerExit(Collider* other) override { Note("leaves", other); }

 private:
  void Note(const char* what, Collider* other) {
    out->push_back(fmt::format("{}: {} {} {}", *frame, other->gameObject()->name(), what,
                               gameObject()->name()));
  }
};

// The same, hearing nothing while `listening` is false (HearsContactsNow).
class GatedRecord : public TriggerRecord {
 public:
  const bool* listening = nullptr;
  bool HearsContactsNow() const override { return *listening; }
};

std::string Describe(const std::optional<RaycastHit>& h) {
  if (!h) return "none";
  return fmt::format("{} {:a} ({:a} {:a} {:a}) ({:a} {:a} {:a})", h->collider->gameObject()->name(),
                     h->distance, h->point.x, h->point.y, h->point.z, h->normal.x, h->normal.y,
                     h->normal.z);
}

std::string Describe(const std::vector<RaycastHit>& hits) {
  std::string s;
  for (const RaycastHit& h : hits) s += Describe(std::optional<RaycastHit>(h)) + "; ";
  return s;
}

std::string Describe(const std::vector<Collider*>& found) {
  std::string s;
  for (const Collider* c : found) s += c->gameObject()->name() + " ";
  return s;
}

// A character of five trigger limbs on kinematic bodies (a scaled chest among them) stands
// swinging its bones while a mine that hears is put beside it and a lamp that hears is moved
// there, then walks along x through a wall nothing hears, a trigger zone and past a post that
// hear triggers, while queries of every kind cross its way. On the way a limb starts hearing, one
// moves to another layer, one turns solid and one is removed. `stepEvery`: the frames a step
// comes after (queries also fall between steps).
class Walk : public coverline::testing::PhysicsScene {
 public:
  void Hear(GameObject* go) {
    auto* r = go->AddComponent<TriggerRecord>();
    r->out = &record;
    r->frame = &frame;
  }

  // The record of the whole walk, and the most limbs seen waiting at once.
  std::vector<std::string> Run(int stepEvery, size_t& mostWaiting) {
    auto* m = Runtime::GetModule<PhysicsModule>();
    // The level: a ground and a mast, which hold the world's box (queries are cut to it, so what
    // lies at its very edge would change their lengths in the last bits).
    Object("ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->setSize({60, 1, 60});
    Object("mast", {-25, 10, -25})->AddComponent<BoxCollider>()->setSize({1, 20, 1});
    GameObject* wall = Object("wall", {2, 1, 0});
    wall->AddComponent<BoxCollider>()->setSize({0.2f, 2, 2});
    GameObject* zone = Object("zone", {5, 1.5f, 0});
    Trigger<BoxCollider>(zone)->setSize({1, 3, 1});
    Hear(zone);
    GameObject* post = Object("post", {9, 0.5f, 0.3f});
    post->AddComponent<BoxCollider>()->setSize({0.3f, 1, 0.3f});
    Hear(post);
    // A lamp that hears, far aside until it is moved just ahead of the walker.
    GameObject* lamp = Object("lamp", {7, 1, 6});
    lamp->AddComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
    Hear(lamp);

    GameObject* walker = Object("walker", {-3, 0, 0});
    GameObject* hips = Limb("hips", {0, 1, 0}, walker->transform(), kLimbLayer);
    Trigger<CapsuleCollider>(hips)->setHeight(0.5f);
    GameObject* chest = Limb("chest", {0, 0.4f, 0}, hips->transform(), kLimbLayer);
    chest->transform()->setLocalScale({1.3f, 1.3f, 1.3f});
    Trigger<BoxCollider>(chest)->setSize({0.4f, 0.3f, 0.2f});
    GameObject* head = Limb("head", {0, 0.35f, 0}, chest->transform(), kLimbLayer);
    auto* skull = Trigger<SphereCollider>(head);
    skull->setRadius(0.12f);
    skull->setCenter({0, 0.05f, 0});
    GameObject* arm = Limb("arm", {0.3f, 0.1f, 0}, chest->transform(), kLimbLayer);
    auto* sleeve = Trigger<CapsuleCollider>(arm);
    sleeve->setDirection(0);
    sleeve->setRadius(0.06f);
    sleeve->setHeight(0.5f);
    sleeve->setCenter({0.2f, 0, 0});
    GameObject* leg = Limb("leg", {0.1f, -0.5f, 0}, hips->transform(), kLimbLayer);
    auto* shin = Trigger<CapsuleCollider>(leg);
    shin->setRadius(0.08f);

    const LayerMask limbs(1u << kLimbLayer);
    mostWaiting = 0;
    for (frame = 0; frame < kStand + 200; ++frame) {
      const float f = static_cast<float>(frame);
      // It stands still for kStand frames, swinging its bones, then walks.
      const float w = static_cast<float>(std::max(0, frame - kStand));
      walker->transform()->setPosition({-3 + 0.08f * w, 0, 0.1f * std::sin(w / 11)});
      hips->transform()->setLocalEulerAngles({0, 10 * std::sin(f / 7), 0});
      chest->transform()->setLocalEulerAngles({20 * std::sin(f / 5), 0, 0});
      arm->transform()->setLocalEulerAngles({0, 0, 60 * std::sin(f / 3)});
      if (leg) leg->transform()->setLocalPosition({0.1f, -0.5f + 0.05f * std::sin(f / 4), 0});
      // While it waits where it stands, both come just beside it, within the room a step keeps
      // around it for the next steps' look-ups: what comes or moves there is seen at once.
      // (the swinging arm's end reaches the mine when down, the lamp when up).
      if (frame == kStand / 2) {
        GameObject* mine = Object("mine", {-2.2f, 1.1f, 0});
        Trigger<SphereCollider>(mine)->setRadius(0.15f);
        Hear(mine);
      }
      if (frame == kStand * 3 / 4) lamp->transform()->setPosition({-2.25f, 2, 0});
      if (frame == kStand + 70) Hear(head);
      if (frame == kStand + 100) arm->setLayer(0);
      if (frame == kStand + 150) sleeve->setIsTrigger(false);
      if (frame == kStand + 170) {
        DestroyImmediate(leg);
        leg = nullptr;
      }
      auto note = [&](const char* what, const std::string& answer) {
        record.push_back(fmt::format("{}: {} {}", frame, what, answer));
      };
      note("across",
           Describe(Physics::Raycast(Vector3(4, 1.3f, -5), Vector3(0, 0, 1), 10, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide)));
      note("aslant",
           Describe(Physics::Raycast(Vector3(6, 1.6f, -4), Vector3(0.5f, 0, 1).normalized(), 8,
                                     limbs, QueryTriggerInteraction::Collide)));
      note("down",
           Describe(Physics::RaycastAll(Vector3(6, 3, 0), Vector3(0, -1, 0), 5, Physics::AllLayers,
                                        QueryTriggerInteraction::Collide)));
      note("solid",
           Describe(Physics::Raycast(Vector3(-5, 1.4f, 0), Vector3(1, 0, 0), 30, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore)));
      note("swept",
           Describe(Physics::SphereCastAll(Vector3(1, 1.5f, -3), 0.3f, Vector3(0, 0, 1), 6,
                                           Physics::AllLayers, QueryTriggerInteraction::Collide)));
      note("overlap",
           Describe(Physics::OverlapSphere(Vector3(7, 1.2f, 0.2f), 0.5f, Physics::AllLayers,
                                           QueryTriggerInteraction::Collide)));
      note("check",
           Physics::CheckSphere(Vector3(3, 1.6f, 0), 0.2f, limbs, QueryTriggerInteraction::Collide)
               ? "yes"
               : "no");
      mostWaiting = std::max(mostWaiting, m->waitingLimbs());
      if (frame % stepEvery == 0) m->PhysicsStep(kDt);
    }
    DestroyAll();
    m->PhysicsStep(kDt);
    std::vector<std::string> out;
    out.swap(record);
    return out;
  }

 private:
  std::vector<std::string> record;
  int frame = 0;
};

class PhysicsWaitingLimbsTest : public coverline::testing::EngineTest,
                                public ::testing::WithParamInterface<int> {};
using PhysicsWaitingHearingTest = coverline::testing::EngineTest;

TEST_P(PhysicsWaitingLimbsTest, QueriesAndTriggersAnswerAsIfEveryLimbWerePlacedAtOnce) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  size_t waited = 0, none = 0;
  Walk walk;
  const std::vector<std::string> lazy = walk.Run(GetParam(), waited);
  m->setLimbsWait(false);
  const std::vector<std::string> placed = walk.Run(GetParam(), none);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(waited, 5u);  // the whole character waited where nothing could read it
  ASSERT_TRUE(SameRecord(lazy, placed));
  // The walk meets what it should: every query kind finds a limb on the way, the zone and the
  // post hear limbs come and go, and the limb that started hearing hears the zone.
  auto has = [&](const std::string& s, const std::string& also = "") {
    return std::any_of(lazy.begin(), lazy.end(), [&](const std::string& l) {
      return l.find(s) != std::string::npos && l.find(also) != std::string::npos;
    });
  };
  EXPECT_TRUE(has(": down ground", "; hips"));  // every hit of the ray down, the ground's first
  for (const char* met :
       {"across hips", "aslant chest", "swept hips", "overlap hips", "check yes", "arm enters zone",
        "hips leaves zone", "hips enters post", "leg leaves post", "zone enters head",
        "arm enters mine", "arm leaves mine", "arm enters lamp"})
    EXPECT_TRUE(has(met)) << met;
  EXPECT_FALSE(has("solid hips"));  // a query that leaves triggers out
}

// A watcher's hearing sensor (a wide trigger sphere on its head, in a layer that pairs only with
// the layer of a body's parts) waits with the watcher's other limbs while nothing of that layer is
// near. A walker of such parts (triggers nobody hears, waiting too) comes from afar, crosses the
// sensor and goes; a post of that layer stands in the watcher's way as it turns about. Both
// sides wait where they can, and every callback the sensor hears is the one of a world that
// places each limb at every sync.
std::vector<std::string> Watch(size_t& mostWaiting) {
  constexpr int kSensorLayer = 20, kPartLayer = 21;
  for (int l = 0; l < 32; ++l)
    if (l != kPartLayer) Physics::IgnoreLayerCollision(kSensorLayer, l);
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> record;
  int frame = 0;
  coverline::testing::PhysicsScene scene;
  scene.Object("ground", {0, -0.5f, 0}, nullptr, 0)
      ->AddComponent<BoxCollider>()
      ->setSize({60, 1, 60});
  GameObject* post = scene.Object("post", {3, 1, 4}, nullptr, kPartLayer);
  auto* postBox = post->AddComponent<BoxCollider>();
  postBox->setIsTrigger(true);
  postBox->setSize({0.3f, 2, 0.3f});
  // The watcher: hips and a head, the head holding the sensor.
  GameObject* watcher = scene.Object("watcher", {0, 0, 0}, nullptr, kLimbLayer);
  GameObject* hips = scene.Limb("hips", {0, 1, 0}, watcher->transform(), kLimbLayer);
  auto* pelvis = hips->AddComponent<CapsuleCollider>();
  pelvis->setIsTrigger(true);
  pelvis->setHeight(0.5f);
  GameObject* head = scene.Limb("head", {0, 0.7f, 0}, hips->transform(), kLimbLayer);
  head->AddComponent<SphereCollider>()->setIsTrigger(true);
  GameObject* sensor = scene.Object("sensor", {0, 0, 0}, head->transform(), kSensorLayer);
  auto* sphere = sensor->AddComponent<SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(1.5f);
  auto* hears = sensor->AddComponent<TriggerRecord>();
  hears->out = &record;
  hears->frame = &frame;
  // The walker of parts, far off at first.
  GameObject* walker = scene.Object("walker", {-20, 0, 0}, nullptr, kPartLayer);
  GameObject* chest = scene.Limb("chest", {0, 1.2f, 0}, walker->transform(), kPartLayer);
  auto* part = chest->AddComponent<BoxCollider>();
  part->setIsTrigger(true);
  part->setSize({0.4f, 0.5f, 0.3f});
  GameObject* arm = scene.Limb("arm", {0.3f, 0, 0}, chest->transform(), kPartLayer);
  auto* sleeve = arm->AddComponent<CapsuleCollider>();
  sleeve->setIsTrigger(true);
  sleeve->setDirection(0);
  sleeve->setHeight(0.6f);
  sleeve->setRadius(0.06f);

  mostWaiting = 0;
  for (frame = 0; frame < 300; ++frame) {
    const float f = static_cast<float>(frame);
    // The walker crosses from x = -20 to x = 16 past the watcher; the watcher sways and, late,
    // walks towards the post.
    walker->transform()->setPosition({-20 + 0.12f * f, 0, 0.4f * std::sin(f / 9)});
    arm->transform()->setLocalEulerAngles({0, 0, 50 * std::sin(f / 4)});
    hips->transform()->setLocalEulerAngles({0, 30 * std::sin(f / 13), 0});
    head->transform()->setLocalPosition({0.05f * std::sin(f / 3), 0.7f, 0});
    if (frame > 200) watcher->transform()->setPosition({0.03f * (f - 200), 0, 0.04f * (f - 200)});
    mostWaiting = std::max(mostWaiting, m->waitingLimbs());
    m->PhysicsStep(kDt);
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
  for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(kSensorLayer, l, false);
  return record;
}

TEST_F(PhysicsWaitingHearingTest, AHearingLimbWaitsUntilSomethingItMayMeetIsNear) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  size_t waited = 0, none = 0;
  const std::vector<std::string> lazy = Watch(waited);
  m->setLimbsWait(false);
  const std::vector<std::string> placed = Watch(none);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(waited, 5u);  // the watcher's three limbs, the sensor among them, and the walker's two
  ASSERT_TRUE(SameRecord(lazy, placed));
  for (const char* met : {"chest enters sensor", "arm enters sensor", "chest stays in sensor",
                          "chest leaves sensor", "arm leaves sensor", "post enters sensor"})
    EXPECT_TRUE(std::any_of(lazy.begin(), lazy.end(), [&](const std::string& l) {
      return l.find(met) != std::string::npos;
    })) << met;
}

// A world whose bodies all rest keeps its pairs as they were, those nobody hears now among them,
// where a step that places something drops them (they count as apart, and are met again as enters
// when heard again). A ball lies in a zone that hears nothing for frames [20, 30); far off, a
// walker's limbs (a trigger on its bone and one on a hand just below it, which nothing near
// hears) wait as they move. Whether the
// zone is told "enters" or "stays" at frame 30 tells which steps rested, and they are those of a
// world that places each limb at every sync: a step after a move of the limb, wherever it went,
// never rests, and one after a move that left it where it was, or after its placement where it
// went earlier, does.
// A ray down through where the walker below stands.
bool RayMeetsWalker() {
  return Physics::Raycast(Vector3(30, 3, 0), Vector3(0, -1, 0), 5, Physics::AllLayers,
                          QueryTriggerInteraction::Collide)
      .has_value();
}

struct FarOff {
  const char* name;
  void (*frame)(int f, GameObject* walker, GameObject* bone, GameObject* hand);
  const char* at30;  // what the zone hears then
};

std::vector<std::string> RestingZone(const FarOff& how, size_t& mostWaiting) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> record;
  int frame = 0;
  bool listening = true;
  coverline::testing::PhysicsScene scene;
  GameObject* zone = scene.Object("zone", {0, 1, 0});
  scene.Trigger<BoxCollider>(zone)->setSize({2, 2, 2});
  auto* gated = zone->AddComponent<GatedRecord>();
  gated->out = &record;
  gated->frame = &frame;
  gated->listening = &listening;
  GameObject* ball = scene.Object("ball", {0.2f, 1, 0});
  scene.Trigger<SphereCollider>(ball)->setRadius(0.3f);
  GameObject* walker = scene.Object("walker", {30, 0, 0});
  GameObject* bone = scene.Limb("bone", {0, 1, 0}, walker->transform(), kLimbLayer);
  scene.Trigger<CapsuleCollider>(bone)->setHeight(0.5f);
  GameObject* hand = scene.Object("hand", {0.5f, 0, 0}, bone->transform(), kLimbLayer);
  scene.Trigger<SphereCollider>(hand)->setRadius(0.1f);
  mostWaiting = 0;
  for (frame = 0; frame < 36; ++frame) {
    // It swings its bone for ten frames, then does what the case does.
    if (frame < 10)
      bone->transform()->setLocalEulerAngles({0, 10 * static_cast<float>(frame), 0});
    else
      how.frame(frame, walker, bone, hand);
    listening = frame < 20 || frame >= 30;
    mostWaiting = std::max(mostWaiting, m->waitingLimbs());
    m->PhysicsStep(kDt);
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
  return record;
}

TEST_F(PhysicsWaitingHearingTest, AWorldAtRestWithLimbsWaitingRestsAtTheStepsItWouldWithNone) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  const FarOff cases[] = {
      {"it stands still", [](int, GameObject*, GameObject*, GameObject*) {},
       "30: ball stays in zone"},
      {"it swings on",
       [](int f, GameObject*, GameObject* bone, GameObject*) {
         bone->transform()->setLocalEulerAngles({0, 10 * static_cast<float>(f), 0});
       },
       "30: ball enters zone"},
      {"its hand alone moves on",
       [](int f, GameObject*, GameObject*, GameObject* hand) {
         hand->transform()->setLocalPosition({0.5f, 0.01f * static_cast<float>(f), 0});
       },
       "30: ball enters zone"},
      {"a ray places it where it went, once still",
       [](int f, GameObject*, GameObject*, GameObject*) {
         if (f == 25) EXPECT_TRUE(RayMeetsWalker());
       },
       "30: ball stays in zone"},
      {"it steps off and back, a ray between",  // read twice in a frame, moved both times
       [](int f, GameObject* walker, GameObject*, GameObject*) {
         if (f != 25) return;
         walker->transform()->setPosition({32, 0, 0});
         EXPECT_FALSE(RayMeetsWalker());
         walker->transform()->setPosition({30, 0, 0});
       },
       "30: ball enters zone"},
      {"it steps off and back, nothing between",  // changed, but where it was when read
       [](int f, GameObject* walker, GameObject*, GameObject*) {
         if (f != 25) return;
         walker->transform()->setPosition({32, 0, 0});
         walker->transform()->setPosition({30, 0, 0});
       },
       "30: ball stays in zone"},
  };
  for (const FarOff& c : cases) {
    SCOPED_TRACE(c.name);
    size_t waited = 0, none = 0;
    m->setLimbsWait(true);
    const std::vector<std::string> lazy = RestingZone(c, waited);
    m->setLimbsWait(false);
    const std::vector<std::string> placed = RestingZone(c, none);
    EXPECT_EQ(waited, 2u);
    EXPECT_EQ(none, 0u);
    EXPECT_TRUE(std::find(placed.begin(), placed.end(), c.at30) != placed.end()) << c.at30;
    ASSERT_TRUE(SameRecord(lazy, placed));
  }
  m->setLimbsWait(true);
}

// A pair nobody hears met by a step that is not at rest leaves its colliders found unheard, and
// the first step one of them hears again is not at rest either, even in a world where nothing
// else moved: it meets their pairs anew. A gate that hears nothing for frames [20, 30) stands
// near a walker's limb, which steps into it or just short of it at frame 21 and back at frame 22
// (as it waits: the gate hears nothing); a pool with a buoy in it hears nothing for [25, 40). The
// step at frame 30 is at rest where the limb never met the gate, and then keeps the buoy's pair,
// told it stays at frame 40; where it met the gate, it drops it, met as an enter then.
TEST_F(PhysicsWaitingHearingTest, ALimbThatMetASilentGateMakesTheStepItHearsAgainMeetItsPairs) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  const struct {
    const char* name;
    float to;  // where the walker steps at frame 21
    const char* at40;
  } cases[] = {{"into the gate", 24, "40: buoy enters pool"},
               {"just short of it", 25.15f, "40: buoy stays in pool"}};
  auto walk = [](float to, size_t& mostWaiting) {
    auto* m = Runtime::GetModule<PhysicsModule>();
    std::vector<std::string> record;
    int frame = 0;
    bool gateHears = true, poolHears = true;
    coverline::testing::PhysicsScene scene;
    auto gated = [&](GameObject* go, const bool* listening) {
      auto* r = go->AddComponent<GatedRecord>();
      r->out = &record;
      r->frame = &frame;
      r->listening = listening;
    };
    GameObject* gate = scene.Object("gate", {24, 1, 0});
    scene.Trigger<BoxCollider>(gate)->setSize({1, 2, 1});
    gated(gate, &gateHears);
    GameObject* pool = scene.Object("pool", {-20, 1, 0});
    scene.Trigger<BoxCollider>(pool)->setSize({2, 2, 2});
    gated(pool, &poolHears);
    scene.Trigger<SphereCollider>(scene.Object("buoy", {-20, 1, 0}))->setRadius(0.3f);
    GameObject* walker = scene.Object("walker", {30, 0, 0});
    GameObject* bone = scene.Limb("bone", {0, 1, 0}, walker->transform(), kLimbLayer);
    scene.Trigger<SphereCollider>(bone)->setRadius(0.5f);
    mostWaiting = 0;
    for (frame = 0; frame < 45; ++frame) {
      if (frame < 10)
        bone->transform()->setLocalEulerAngles({0, 10 * static_cast<float>(frame), 0});
      if (frame == 21) walker->transform()->setPosition({to, 0, 0});
      if (frame == 22) walker->transform()->setPosition({30, 0, 0});
      gateHears = frame < 20 || frame >= 30;
      poolHears = frame < 25 || frame >= 40;
      mostWaiting = std::max(mostWaiting, m->waitingLimbs());
      m->PhysicsStep(kDt);
    }
    scene.DestroyAll();
    m->PhysicsStep(kDt);
    return record;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t waited = 0, none = 0;
    m->setLimbsWait(true);
    const std::vector<std::string> lazy = walk(c.to, waited);
    m->setLimbsWait(false);
    const std::vector<std::string> placed = walk(c.to, none);
    EXPECT_EQ(waited, 1u);
    EXPECT_EQ(none, 0u);
    EXPECT_TRUE(std::find(placed.begin(), placed.end(), c.at40) != placed.end()) << c.at40;
    ASSERT_TRUE(SameRecord(lazy, placed));
  }
  m->setLimbsWait(true);
}

// A ragdoll's solid parts (dynamic bodies nested in one another, jointed, each collider on its
// body's own object but one hand box below the arm's) are thrown across the ground: over a pit
// that hears (a trigger), past a sensor that hears on a kinematic watcher walking up to it, and
// under a kinematic lid that a script slides to and fro, while queries that take triggers and
// queries that leave them out cross its way. Every answer, every callback and every body's pose
// (to the bit) is that of a world that places each part at every sync.
std::vector<std::string> Tumble(size_t& mostWaiting) {
  // The sensor's layer meets the parts' alone: only the parts, waiting too, bring it in.
  constexpr int kSensorLayer = 20;
  for (int l = 0; l < 32; ++l)
    if (l != kLimbLayer) Physics::IgnoreLayerCollision(kSensorLayer, l);
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> record;
  int frame = 0;
  coverline::testing::PhysicsScene scene;
  scene.Object("ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->setSize({60, 1, 60});
  scene.Object("mast", {-25, 10, -25})->AddComponent<BoxCollider>()->setSize({1, 20, 1});
  auto hear = [&](GameObject* go) {
    auto* r = go->AddComponent<TriggerRecord>();
    r->out = &record;
    r->frame = &frame;
  };
  GameObject* pit = scene.Object("pit", {1, 0.3f, 0});
  scene.Trigger<BoxCollider>(pit)->setSize({0.8f, 0.6f, 3});
  hear(pit);
  GameObject* lid = scene.Limb("lid", {2, 0.7f, 0}, nullptr);
  lid->AddComponent<BoxCollider>()->setSize({0.8f, 0.1f, 0.8f});
  GameObject* watcher = scene.Limb("watcher", {4, 1, -2.5f}, nullptr);
  watcher->AddComponent<CapsuleCollider>()->setIsTrigger(true);
  GameObject* sensor = scene.Object("sensor", {0, -0.6f, 0}, watcher->transform(), kSensorLayer);
  scene.Trigger<SphereCollider>(sensor)->setRadius(1.2f);
  hear(sensor);

  GameObject* chest = scene.Object("chest", {0, 1.2f, 0}, nullptr, kLimbLayer);
  chest->transform()->setLocalEulerAngles({10, 0, 35});
  chest->AddComponent<BoxCollider>()->setSize({0.4f, 0.5f, 0.25f});
  auto* torso = chest->AddComponent<Rigidbody>();
  auto part = [&](const char* name, const Vector3& at, const Vector3& anchor) {
    GameObject* go = scene.Object(name, at, chest->transform(), kLimbLayer);
    auto* joint = go->AddComponent<CharacterJoint>();
    joint->connectedBody = torso;
    joint->anchor = anchor;
    return go;
  };
  GameObject* head = part("head", {0, 0.4f, 0}, {0, -0.14f, 0});
  head->AddComponent<SphereCollider>()->setRadius(0.12f);
  auto* skull = head->AddComponent<Rigidbody>();
  GameObject* arm = part("arm", {0.45f, 0.15f, 0}, {-0.25f, 0, 0});
  auto* sleeve = arm->AddComponent<CapsuleCollider>();
  sleeve->setDirection(0);
  sleeve->setRadius(0.06f);
  sleeve->setHeight(0.5f);
  auto* upper = arm->AddComponent<Rigidbody>();
  GameObject* hand = scene.Object("hand", {0.3f, 0, 0}, arm->transform(), kLimbLayer);
  hand->AddComponent<BoxCollider>()->setSize({0.16f, 0.2f, 0.16f});
  torso->setVelocity({7, 2, 0.3f});
  torso->setAngularVelocity({1, 2, 4});

  const LayerMask parts(1u << kLimbLayer);
  auto pose = [](const Transform* t) {
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    return fmt::format("{:a} {:a} {:a} {:a} {:a} {:a} {:a}", p.x, p.y, p.z, q.x, q.y, q.z, q.w);
  };
  mostWaiting = 0;
  for (frame = 0; frame < 240; ++frame) {
    const float f = static_cast<float>(frame);
    lid->transform()->setPosition({2 + 1.5f * std::sin(f / 17), 0.7f, 0});
    watcher->transform()->setPosition({4 - 0.01f * f, 1, -2.5f + 0.002f * f});
    hand->transform()->setLocalPosition({0.3f + 0.1f * std::sin(f / 5), 0.1f * std::cos(f / 7), 0});
    if (frame == 160) {  // kicked up again, away from the pit and the sensor
      for (Rigidbody* rb : {torso, skull, upper}) rb->setVelocity({0.5f, 5, -5});
      torso->setAngularVelocity({3, 0, 1});
    }
    auto note = [&](const char* what, const std::string& answer) {
      record.push_back(fmt::format("{}: {} {}", frame, what, answer));
    };
    mostWaiting = std::max(mostWaiting, m->waitingLimbs());
    if (frame % 2 == 0) {
      m->PhysicsStep(kDt);
      note("bodies", pose(chest->transform()) + " " + pose(head->transform()) + " " +
                         pose(arm->transform()));
    }
    // Queries at every frame for 40 frames, then none for 40: the steps between meet the parts
    // where the last step left them.
    if (frame / 40 % 2 == 1) continue;
    for (float z : {-1.5f, -0.2f, 0.0f, 0.25f})
      note("level",
           Describe(Physics::Raycast(Vector3(-2, 0.12f, z), Vector3(1, 0, 0), 20,
                                     Physics::AllLayers, QueryTriggerInteraction::Ignore)));
    for (float z : {-0.9f, -0.6f})
      note("high",
           Describe(Physics::Raycast(Vector3(-2, 0.42f, z), Vector3(1, 0, 0), 20,
                                     Physics::AllLayers, QueryTriggerInteraction::Ignore)));
    note("down",
         Describe(Physics::RaycastAll(Vector3(2, 4, -0.2f), Vector3(0, -1, 0), 5, parts,
                                      QueryTriggerInteraction::Ignore)));
    if (frame < 120)  // later, only queries that leave triggers out read the parts in flight
      note("across",
           Describe(Physics::Raycast(Vector3(1, 0.8f, -3), Vector3(0.2f, -0.15f, 1).normalized(),
                                     8, Physics::AllLayers, QueryTriggerInteraction::Collide)));
    note("swept",
         Describe(Physics::SphereCastAll(Vector3(0.5f, 0.6f, -2), 0.25f, Vector3(0.3f, -0.1f, 1), 5,
                                         Physics::AllLayers, QueryTriggerInteraction::Ignore)));
    note("overlap",
         Describe(Physics::OverlapSphere(Vector3(2.2f, 0.2f, -0.3f), 0.4f, parts,
                                         QueryTriggerInteraction::Ignore)));
    note("check", Physics::CheckSphere(Vector3(1, 0.5f, 0), 0.3f, parts,
                                       QueryTriggerInteraction::Ignore)
                      ? "yes"
                      : "no");
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
  for (int l = 0; l < 32; ++l) Physics::IgnoreLayerCollision(kSensorLayer, l, false);
  return record;
}

TEST_F(PhysicsWaitingHearingTest, ARagdollsSolidPartsWaitToBePlacedAndStepTheSame) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  size_t waited = 0, none = 0;
  const std::vector<std::string> lazy = Tumble(waited);
  m->setLimbsWait(false);
  const std::vector<std::string> placed = Tumble(none);
  EXPECT_EQ(none, 0u);
  EXPECT_GE(waited, 3u);  // the chest, the head and the arm (the hand box moves its body's shape)
  ASSERT_TRUE(SameRecord(lazy, placed));
  // Every query kind meets a part on the way, and the pit and the sensor hear the parts.
  auto has = [&](const std::string& s, const std::string& also) {
    return std::any_of(lazy.begin(), lazy.end(), [&](const std::string& l) {
      return l.find(s) != std::string::npos && l.find(also) != std::string::npos;
    });
  };
  for (const auto& [met, also] : std::vector<std::pair<std::string, std::string>>{
           {"level chest", ""}, {"level arm", ""}, {"level hand", ""}, {"high chest", ""},
           {"swept", " chest "}, {"check yes", ""}, {"chest enters pit", ""},
           {"hand enters pit", ""}, {"chest leaves pit", ""}, {"chest enters sensor", ""},
           {"hand enters sensor", ""}})
    EXPECT_TRUE(has(met, also)) << met << also;
}

// A ray places only the waiting limbs it may meet, each by its own box (where the trees hold it
// and wherever it went since): of a family of two limbs, one stays beside the ray's line while
// the other, just placed there by the ray, jumps away; the same ray then meets nothing where it
// was, and a ray where it went meets it.
TEST_F(PhysicsWaitingHearingTest, ARayPlacesTheLimbsItMayMeetEachWhereverItWent) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  coverline::testing::PhysicsScene scene;
  GameObject* walker = scene.Object("walker", {0, 0, 0});
  GameObject* near = scene.Limb("near", {0.6f, 1, 0}, walker->transform());
  scene.Trigger<SphereCollider>(near)->setRadius(0.1f);
  GameObject* far = scene.Limb("far", {0, 1, 0}, walker->transform());
  scene.Trigger<SphereCollider>(far)->setRadius(0.2f);
  m->PhysicsStep(kDt);
  auto down = [](float x) {
    const std::optional<RaycastHit> h =
        Physics::Raycast(Vector3(x, 3, 0), Vector3(0, -1, 0), 5, Physics::AllLayers,
                         QueryTriggerInteraction::Collide);
    return h ? h->collider->gameObject()->name() : std::string("none");
  };
  struct Move {
    Vector3 near, far;
    float rayAt;
    const char* meets;
  };
  for (const Move& step : std::vector<Move>{{{0.62f, 1, 0}, {0.02f, 1, 0}, 0, "far"},
                                            {{0.64f, 1, 0}, {3, 1, 0}, 0, "none"},
                                            {{0.66f, 1, 0}, {3.02f, 1, 0}, 3, "far"},
                                            {{0.68f, 1, 0}, {0, 1, 0}, 3, "none"},
                                            {{0.7f, 1, 0}, {0.02f, 1, 0}, 0, "far"}}) {
    near->transform()->setLocalPosition(step.near);
    far->transform()->setLocalPosition(step.far);
    EXPECT_EQ(down(step.rayAt), step.meets) << step.far.x;
    EXPECT_GE(m->waitingLimbs(), 1u);  // the limb beside the line was left waiting
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
}

// Families of limbs in layers of their own wait side by side: once a second family started
// waiting after the first (either first), a ray in the layer of each places that family's limb
// where it went, and a ray in a layer of neither places nothing. So does a ray in the layer of a
// third family alone, whose limb hears (its list apart from the others'), and a ray in the layer
// a waiting limb was moved to, which no family waits in.
TEST_F(PhysicsWaitingHearingTest, ARayInTheLayerOfOneOfSeveralWaitingFamiliesPlacesItsLimbs) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  constexpr int kLayerA = 8, kLayerB = 9, kLayerC = 11;
  for (const bool aFirst : {true, false}) {
    SCOPED_TRACE(aFirst ? "a waits first" : "b waits first");
    coverline::testing::PhysicsScene scene;
    GameObject* a = scene.Object("a", {0, 0, 0});
    GameObject* aLimb = scene.Limb("aLimb", {0, 1, 0}, a->transform(), kLayerA);
    scene.Trigger<SphereCollider>(aLimb)->setRadius(0.2f);
    GameObject* b = scene.Object("b", {5, 0, 0});
    GameObject* bLimb = scene.Limb("bLimb", {0, 1, 0}, b->transform(), kLayerB);
    scene.Trigger<SphereCollider>(bLimb)->setRadius(0.2f);
    GameObject* c = scene.Object("c", {10, 0, 0});
    GameObject* cLimb = scene.Limb("cLimb", {0, 1, 0}, c->transform(), kLayerC);
    scene.Trigger<SphereCollider>(cLimb)->setRadius(0.2f);
    std::vector<std::string> heard;
    int frame = 0;
    auto* ear = cLimb->AddComponent<TriggerRecord>();
    ear->out = &heard;
    ear->frame = &frame;
    m->PhysicsStep(kDt);
    auto down = [](float x, uint32_t layers) {
      const std::optional<RaycastHit> h =
          Physics::Raycast(Vector3(x, 3, 0), Vector3(0, -1, 0), 5, LayerMask(layers),
                           QueryTriggerInteraction::Collide);
      return h ? h->collider->gameObject()->name() : std::string("none");
    };
    // Each moves, and a ray far from both reads it (it starts waiting), one family after the
    // other.
    GameObject* first = aFirst ? aLimb : bLimb;
    GameObject* second = aFirst ? bLimb : aLimb;
    first->transform()->setLocalPosition({0.3f, 1, 0});
    EXPECT_EQ(down(-20, ~0u), "none");
    second->transform()->setLocalPosition({0.3f, 1, 0});
    EXPECT_EQ(down(-20, ~0u), "none");
    cLimb->transform()->setLocalPosition({0.3f, 1, 0});
    EXPECT_EQ(down(-20, ~0u), "none");
    EXPECT_EQ(m->waitingLimbs(), 3u);
    EXPECT_EQ(down(0.3f, 1u << 10), "none");
    EXPECT_EQ(m->waitingLimbs(), 3u);
    EXPECT_EQ(down(0.3f, 1u << kLayerA), "aLimb");
    EXPECT_EQ(down(5.3f, 1u << kLayerB), "bLimb");
    EXPECT_EQ(down(10.3f, 1u << kLayerC), "cLimb");
    // One that waits again and goes to a layer none of them waits in is met there where it went.
    aLimb->transform()->setLocalPosition({0.6f, 1, 0});
    EXPECT_EQ(down(-20, ~0u), "none");
    aLimb->setLayer(12);
    EXPECT_EQ(down(0.6f, 1u << 12), "aLimb");
    scene.DestroyAll();
    m->PhysicsStep(kDt);
  }
}

// The crate of 0.4 m that a case puts beside the waiting hand, made to hear by `hear`.
void PutCrateBeside(coverline::testing::PhysicsScene& scene,
                    const std::function<void(GameObject*)>& hear) {
  GameObject* crate = scene.Object("put", {1.1f, 1, 0});
  crate->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
  hear(crate);
}

// A hand waits where it drifts (nobody hears it; its bone's trigger is placed at the first step
// only) while the step's look around it is kept from step to step; then something that hears
// comes near it: a crate slides up to it, is put beside it, moves out of a layer the hand's
// layer ignores, or starts hearing where it stands, or the box of a crate beside it goes as
// another crate comes.
// The hand is met wherever it drifted, at the steps a world that places each limb at every sync
// meets it.
TEST_F(PhysicsWaitingHearingTest, WhatComesNearAWaitingLimbIsMetAsIfItWerePlacedEachStep) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  constexpr int kAside = 12;  // a layer the hand's does not collide with
  struct Crates {
    GameObject* slider;  // that hears, far off, still unless the case moves it
    GameObject* beside;  // that hears nothing, in the layer kAside
  };
  const struct {
    const char* name;
    void (*frame)(int f, coverline::testing::PhysicsScene& scene, const Crates& crates,
                  const std::function<void(GameObject*)>& hear);
    const char* met;  // a line of the record
  } cases[] = {
      {"a crate slides up to it",
       [](int f, coverline::testing::PhysicsScene&, const Crates& c,
          const std::function<void(GameObject*)>&) {
         c.slider->transform()->setPosition({2.5f - 0.04f * static_cast<float>(f), 1, 0});
       },
       "hand enters slider"},
      {"a crate is put beside it",
       [](int f, coverline::testing::PhysicsScene& scene, const Crates&,
          const std::function<void(GameObject*)>& hear) {
         if (f != 20) return;
         PutCrateBeside(scene, hear);
       },
       "hand enters put"},
      {"a crate beside it leaves a layer the hand ignores",
       [](int f, coverline::testing::PhysicsScene&, const Crates& c,
          const std::function<void(GameObject*)>& hear) {
         if (f == 5) hear(c.beside);
         if (f == 20) c.beside->setLayer(0);
       },
       "hand enters beside"},
      {"a crate beside it starts hearing",
       [](int f, coverline::testing::PhysicsScene&, const Crates& c,
          const std::function<void(GameObject*)>& hear) {
         if (f == 5) c.beside->setLayer(0);
         if (f == 20) hear(c.beside);
       },
       "hand enters beside"},
      {"a crate's box beside it goes as another crate comes",
       [](int f, coverline::testing::PhysicsScene& scene, const Crates& c,
          const std::function<void(GameObject*)>& hear) {
         if (f == 5) c.beside->setLayer(0);
         if (f != 20) return;
         DestroyImmediate(c.beside->GetComponent<BoxCollider>());
         PutCrateBeside(scene, hear);
       },
       "hand enters put"},
      // More changes in the step than the trees keep a log of: the crate's arrival, the first of
      // them, is no longer in it.
      {"a crate is put beside it with 70 boxes far off",
       [](int f, coverline::testing::PhysicsScene& scene, const Crates&,
          const std::function<void(GameObject*)>& hear) {
         if (f != 20) return;
         PutCrateBeside(scene, hear);
         for (int i = 0; i < 70; ++i)
           scene.Object("far", {40.0f + static_cast<float>(i), 1, 0})
               ->AddComponent<BoxCollider>()
               ->setSize({0.4f, 0.4f, 0.4f});
       },
       "hand enters put"},
  };
  Physics::IgnoreLayerCollision(kLimbLayer, kAside);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> heard[2];
    for (const bool wait : {true, false}) {
      m->setLimbsWait(wait);
      std::vector<std::string>& record = heard[wait ? 0 : 1];
      int frame = 0;
      auto hear = [&](GameObject* go) {
        auto* r = go->AddComponent<TriggerRecord>();
        r->out = &record;
        r->frame = &frame;
      };
      coverline::testing::PhysicsScene scene;
      GameObject* slider = scene.Object("slider", {2.5f, 1, 0});
      slider->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
      hear(slider);
      GameObject* beside = scene.Object("beside", {1.1f, 1, 0}, nullptr, kAside);
      beside->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
      GameObject* bone = scene.Limb("bone", {0, 1, 0}, nullptr, kLimbLayer);
      scene.Trigger<SphereCollider>(bone)->setRadius(0.1f);
      GameObject* hand = scene.Object("hand", {0.5f, 0, 0}, bone->transform(), kLimbLayer);
      scene.Trigger<SphereCollider>(hand)->setRadius(0.1f);
      size_t mostWaiting = 0;
      for (; frame < 50; ++frame) {
        bone->transform()->setPosition({0.008f * static_cast<float>(frame), 1, 0});
        c.frame(frame, scene, Crates{slider, beside}, hear);
        mostWaiting = std::max(mostWaiting, m->waitingLimbs());
        m->PhysicsStep(kDt);
      }
      if (wait) EXPECT_EQ(mostWaiting, 2u);
      scene.DestroyAll();
      m->PhysicsStep(kDt);
    }
    EXPECT_TRUE(SameRecord(heard[0], heard[1]));
    EXPECT_TRUE(std::any_of(heard[1].begin(), heard[1].end(), [&](const std::string& l) {
      return l.find(c.met) != std::string::npos;
    })) << c.met;
  }
  Physics::IgnoreLayerCollision(kLimbLayer, kAside, false);
  m->setLimbsWait(true);
}

// A limb left waiting that stops being one that may wait, without moving (it turns solid where it
// would move a part of its bone's shape, or its bone loses its body), is placed by the next step;
// one that changes nothing waits on.
TEST_F(PhysicsWaitingHearingTest, AWaitingLimbThatMayWaitNoMoreIsPlacedByTheNextStep) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  const struct {
    const char* name;
    void (*change)(GameObject* bone, SphereCollider* limb);
    size_t waiting;  // after the step that follows the change
  } cases[] = {
      {"nothing changes", [](GameObject*, SphereCollider*) {}, 1},
      {"it turns solid", [](GameObject*, SphereCollider* limb) { limb->setIsTrigger(false); }, 0},
      {"its bone loses its body",
       [](GameObject* bone, SphereCollider*) { DestroyImmediate(bone->GetComponent<Rigidbody>()); },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    coverline::testing::PhysicsScene scene;
    GameObject* bone = scene.Limb("bone", {0, 1, 0}, nullptr);
    GameObject* hand = scene.Object("hand", {0.5f, 0, 0}, bone->transform());
    auto* limb = scene.Trigger<SphereCollider>(hand);
    limb->setRadius(0.1f);
    m->PhysicsStep(kDt);
    bone->transform()->setPosition({0.1f, 1, 0});
    m->PhysicsStep(kDt);
    m->PhysicsStep(kDt);
    ASSERT_EQ(m->waitingLimbs(), 1u);
    c.change(bone, limb);
    m->PhysicsStep(kDt);
    EXPECT_EQ(m->waitingLimbs(), c.waiting);
    scene.DestroyAll();
    m->PhysicsStep(kDt);
  }
}

// The scene of the three tests below: what a test puts first (a crate nobody hears among it), a
// post far off below with a sensor in it, heard while `sensorHears`, and a bone whose hand, a
// trigger nobody hears, the bone walks 0.3 m a step for six steps. What the listeners hear goes to
// `out`, by `frame`.
struct HandThroughACrate {
  HandThroughACrate(std::vector<std::string>& heard, bool limbsWait)
      : out(&heard), wait(limbsWait) {}
  HandThroughACrate(const HandThroughACrate&) = delete;
  HandThroughACrate& operator=(const HandThroughACrate&) = delete;

  // The crate, at `at` (local to `parent`, if any).
  GameObject* Crate(const Vector3& at, Transform* parent = nullptr) {
    GameObject* crate = scene.Object("crate", at, parent);
    crate->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    return crate;
  }

  // The post and its sensor, the bone and its hand, after what the test put first.
  void Build() {
    scene.Object("post", {0, -20, 0})->AddComponent<BoxCollider>();
    GameObject* sensor = scene.Limb("sensor", {0, -20, 0}, nullptr);
    scene.Trigger<SphereCollider>(sensor)->setRadius(0.2f);
    bone = scene.Limb("bone", {0, 1, 0}, nullptr);
    hand = scene.Object("hand", {0.5f, 0, 0}, bone->transform());
    scene.Trigger<SphereCollider>(hand)->setRadius(0.1f);
    HearWhile(sensor, &sensorHears);
  }

  // A listener on `go` that hears all along, or while `*listening`.
  void Hear(GameObject* go) {
    auto* record = go->AddComponent<TriggerRecord>();
    record->out = out;
    record->frame = &frame;
  }
  void HearWhile(GameObject* go, const bool* listening) {
    auto* record = go->AddComponent<GatedRecord>();
    record->out = out;
    record->frame = &frame;
    record->listening = listening;
  }

  // The six steps of the walk, each made by `step` (a plain step if none), after which `waiting`
  // limbs wait where limbs may.
  void Walk(size_t waiting, const std::function<void()>& step = {}) {
    for (; frame < 6; ++frame) {
      bone->transform()->setPosition({0.3f * static_cast<float>(frame), 1, 0});
      if (step)
        step();
      else
        Runtime::GetModule<PhysicsModule>()->PhysicsStep(kDt);
    }
    if (wait) EXPECT_EQ(Runtime::GetModule<PhysicsModule>()->waitingLimbs(), waiting);
  }

  coverline::testing::PhysicsScene scene;
  std::vector<std::string>* out;
  const bool wait;
  int frame = 0;
  bool sensorHears = true;
  GameObject* bone = nullptr;
  GameObject* hand = nullptr;
};

// What `run` hears with limbs waiting, checked to be what it hears in a world that places each
// limb at every sync.
std::vector<std::string> HeardAsIfPlaced(const std::function<void(HandThroughACrate&)>& run) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> heard[2];
  for (const bool wait : {true, false}) {
    m->setLimbsWait(wait);
    HandThroughACrate s(heard[wait ? 0 : 1], wait);
    run(s);
    s.scene.DestroyAll();
    m->PhysicsStep(kDt);
  }
  m->setLimbsWait(true);
  EXPECT_TRUE(SameRecord(heard[0], heard[1]));
  return heard[0];
}

// `more`, and what the sensor hears of the post from the start: it enters at frame 0 and stays
// at each frame after it before frame `until`.
std::vector<std::string> PostInSensor(int until, std::vector<std::string> more) {
  more.push_back("0: post enters sensor");
  for (int f = 1; f < until; ++f) more.push_back(fmt::format("{}: post stays in sensor", f));
  return more;
}

// `heard` holds the lines of `expected`, in whichever order.
void ExpectHeard(std::vector<std::string> heard, std::vector<std::string> expected) {
  std::sort(expected.begin(), expected.end());
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, expected);
}

// A waiting limb that starts hearing where it stands (a listener added to its object or to its
// bone's), or beside which a collider starts hearing, nothing else changed in the world, is met
// as in a world that places each limb at every sync: inside the crate it went into while it
// waited, nobody hearing, it and the crate meet at the next step, which the listener's arrival
// keeps from resting; gone through the crate and out, it meets nothing. A sensor far off, in a
// post and heard but for that step, tells whether the step rested (it keeps its pair with the
// post then, and hears it stay) or not (its pair went untested, and enters again). A lift far off
// keeps every step from resting, or the steps rest once the hand stops.
TEST_F(PhysicsWaitingHearingTest, AWaitingLimbThatStartsHearingIsPlacedByTheNextStep) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  enum On { kHand, kBone, kCrate };  // where the listener goes
  const char* const names[] = {"hand", "bone", "crate"};
  for (const On on : {kHand, kBone, kCrate})
    for (const bool inside : {true, false})  // the hand ends in the crate, else beyond it
      for (const bool lift : {true, false}) {
        SCOPED_TRACE(fmt::format("a listener on the {}, the hand {} the crate, {}", names[on],
                                 inside ? "inside" : "through and beyond",
                                 lift ? "a lift moving" : "nothing else moving"));
        const std::vector<std::string> heard = HeardAsIfPlaced([&](HandThroughACrate& s) {
          GameObject* crate = s.Crate({inside ? 2.0f : 1.4f, 1, 0});
          GameObject* far = s.scene.Limb("lift", {-30, 0, 0}, nullptr);
          if (lift) far->AddComponent<BoxCollider>();
          s.Build();
          auto step = [&] {
            far->transform()->setPosition({-30, 0.1f * static_cast<float>(s.frame), 0});
            m->PhysicsStep(kDt);
          };
          s.Walk(lift ? 2u : 1u, step);  // the hand, the lift's box
          s.Hear(on == kHand ? s.hand : on == kBone ? s.bone : crate);
          s.sensorHears = false;
          step();
          ++s.frame;
          s.sensorHears = true;
          step();
        });
        std::vector<std::string> expected = PostInSensor(6, {"7: post enters sensor"});
        if (inside && on == kCrate) {
          expected.push_back("6: hand enters crate");
          expected.push_back("7: hand stays in crate");
        } else if (inside) {
          expected.push_back(fmt::format("6: crate enters {}", names[on]));
          expected.push_back(fmt::format("7: crate stays in {}", names[on]));
        }
        ExpectHeard(heard, expected);
      }
}

// A listener that comes to a waiting limb but hears nothing at first (HearsContactsNow) finds,
// once it hears, the world of a world that places each limb at every sync: inside the crate the
// hand went into while it waited, nobody hearing, the crate enters it then; gone through the
// crate and out, it meets nothing, and the step it starts to hear rests as that world's does
// (what the steps before the listener came found unheard no longer counts). The sensor far off,
// not heard at that step, hears its pair enter again after a step that was not at rest, and stay
// after one that was.
TEST_F(PhysicsWaitingHearingTest, AListenerThatHearsLaterMeetsWhatTheLimbMeetsThen) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  for (const bool inside : {true, false}) {  // the hand ends in the crate, else beyond it
    SCOPED_TRACE(inside ? "inside the crate" : "through the crate and beyond");
    bool handHears = false;
    const std::vector<std::string> heard = HeardAsIfPlaced([&](HandThroughACrate& s) {
      s.Crate({inside ? 2.0f : 1.4f, 1, 0});
      s.Build();
      s.Walk(1);
      handHears = false;
      s.HearWhile(s.hand, &handHears);
      for (; s.frame < 10; ++s.frame) {
        handHears = s.frame >= 8;
        s.sensorHears = s.frame != 8;
        m->PhysicsStep(kDt);
      }
    });
    ExpectHeard(heard, inside ? PostInSensor(8, {"8: crate enters hand", "9: crate stays in hand",
                                                 "9: post enters sensor"})
                              : PostInSensor(8, {"9: post stays in sensor"}));
  }
}

// A crate nobody heard, which a waiting hand went through and left, that starts hearing by coming
// under a body whose object hears (a body added above it, or the crate put under one where it
// stands) leaves the steps after at rest as in a world that places each limb at every sync, where
// the crate was found unheard while the hand went through: what the steps before found unheard no
// longer counts. The sensor far off, not heard at the first step that may rest, hears its pair
// stay at the next.
TEST_F(PhysicsWaitingHearingTest, ACrateThatStartsHearingUnderABodyLeavesTheWorldAtRest) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  for (const bool reparented : {false, true}) {
    SCOPED_TRACE(reparented ? "the crate put under a body" : "a body added above the crate");
    const std::vector<std::string> heard = HeardAsIfPlaced([&](HandThroughACrate& s) {
      GameObject* holder = reparented ? s.scene.Limb("holder", {1.4f, 1, 0}, nullptr)
                                      : s.scene.Object("holder", {1.4f, 1, 0});
      GameObject* shelf = reparented ? s.scene.Object("shelf", {1.4f, 1, 0}) : holder;
      GameObject* crate = s.Crate({0, 0, 0}, shelf->transform());
      s.Build();
      s.Hear(holder);
      s.Walk(1);
      if (reparented) {
        crate->transform()->SetParent(holder->transform(), true);
      } else {
        auto* rb = holder->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
      }
      // The new body is awake for a step; the world may rest from the step after.
      for (; s.frame < 10; ++s.frame) {
        s.sensorHears = s.frame != 8;
        m->PhysicsStep(kDt);
      }
    });
    ExpectHeard(heard, PostInSensor(8, {"9: post stays in sensor"}));
  }
}

// A limb that starts hearing is placed, and waits again with the limbs that hear, not with those
// it waited among before: walking on, it leaves the crate it stood in and goes through a second
// one, nobody hearing either, and hears each of them as a world that places each limb at every
// sync does. A lift far off keeps every step from resting.
TEST_F(PhysicsWaitingHearingTest, ALimbThatStartsHearingWaitsOnWithTheLimbsThatHear) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> heard[2];
  for (const bool wait : {true, false}) {
    m->setLimbsWait(wait);
    coverline::testing::PhysicsScene scene;
    scene.Object("crate", {2, 1, 0})->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    scene.Object("crate2", {6, 1, 0})->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    GameObject* lift = scene.Limb("lift", {-30, 0, 0}, nullptr);
    lift->AddComponent<BoxCollider>();
    GameObject* bone = scene.Limb("bone", {0, 1, 0}, nullptr);
    GameObject* hand = scene.Object("hand", {0.5f, 0, 0}, bone->transform());
    scene.Trigger<SphereCollider>(hand)->setRadius(0.1f);
    int frame = 0;
    for (; frame < 40; ++frame) {
      if (frame == 6) {  // standing in the first crate, waiting
        if (wait) EXPECT_EQ(m->waitingLimbs(), 2u);  // the hand, and the lift's box
        auto* record = hand->AddComponent<TriggerRecord>();
        record->out = &heard[wait ? 0 : 1];
        record->frame = &frame;
      }
      if (frame != 6) bone->transform()->setPosition({0.3f * static_cast<float>(frame), 1, 0});
      lift->transform()->setPosition({-30, 0.1f * static_cast<float>(frame), 0});
      m->PhysicsStep(kDt);
    }
    scene.DestroyAll();
    m->PhysicsStep(kDt);
  }
  EXPECT_EQ(heard[0], heard[1]);
  for (const char* line : {"6: crate enters hand", "crate leaves hand", "crate2 enters hand",
                           "crate2 leaves hand"})
    EXPECT_TRUE(std::any_of(heard[1].begin(), heard[1].end(), [&](const std::string& l) {
      return l.ends_with(line);
    })) << line;
  m->setLimbsWait(true);
}

// A limb on an object of its own below its bone (a corpse's part under a ragdoll's bone) waits
// where the bone's pose puts it, its own scale and the bone's taken in: as the bone of a scaled
// character moves and turns, a ray down through where the limb went, its centre or near its
// edge, meets it, and one through the bone meets nothing.
TEST_F(PhysicsWaitingHearingTest, ALimbBelowItsBoneWaitsWhereTheBonePutsIt) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  coverline::testing::PhysicsScene scene;
  GameObject* walker = scene.Object("walker", {0, 0, 0});
  walker->transform()->setLocalScale({2, 2, 2});
  GameObject* bone = scene.Limb("bone", {0, 0.5f, 0}, walker->transform());
  GameObject* hand = scene.Object("hand", {0.5f, 0, 0}, bone->transform());
  hand->transform()->setLocalScale({3, 3, 3});
  scene.Trigger<SphereCollider>(hand)->setRadius(0.1f);  // 0.6 in the world, 1 off the bone
  m->PhysicsStep(kDt);
  auto down = [](float x, float z) {
    const std::optional<RaycastHit> h =
        Physics::Raycast(Vector3(x, 5, z), Vector3(0, -1, 0), 10, Physics::AllLayers,
                         QueryTriggerInteraction::Collide);
    return h ? h->collider->gameObject()->name() : std::string("none");
  };
  struct Move {
    Vector3 bone;  // local, under the walker
    float yaw;
    float x, z;  // a ray down there
    const char* meets;
  };
  for (const Move& step : std::vector<Move>{{{1, 0.5f, 0}, 0, 3, 0, "hand"},
                                            {{1, 0.5f, 0}, 0, 2, 0, "none"},
                                            {{1, 0.5f, 0}, 180, 0.5f, 0, "hand"},
                                            {{1, 0.5f, 0}, 180, 3, 0, "none"},
                                            {{-1, 0.5f, 1}, 0, -0.5f, 2, "hand"},
                                            {{-1, 0.5f, 1}, 180, -3, 2.5f, "hand"},
                                            {{-1, 0.5f, 1}, 180, -2, 2, "none"}}) {
    bone->transform()->setLocalPosition(step.bone);
    bone->transform()->setLocalEulerAngles({0, step.yaw, 0});
    EXPECT_EQ(down(step.x, step.z), step.meets) << step.bone.x << " " << step.yaw << " " << step.x;
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
}

// A structural update puts a waiting limb back in the world as it reads it then, and the limb
// waits on: a trigger hand grown while it waits, and a lift's solid box (a kinematic body's own
// collider) grown after its body was built again. Each grows to reach a sensor that hears, then
// moves far off; the sensor hears it leave, and a ray and a sweep through where it grew meet
// nothing, as in a world that places every limb at every sync.
struct Regrowth {
  const char* name;
  bool solid;
};

std::vector<std::string> Regrow(const Regrowth& how, size_t& mostWaiting) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> record;
  int frame = 0;
  coverline::testing::PhysicsScene scene;
  scene.Object("ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->setSize({60, 1, 60});
  scene.Object("mast", {-25, 10, -25})->AddComponent<BoxCollider>()->setSize({1, 20, 1});
  GameObject* sensor = scene.Object("sensor", {2.5f, 1, 0});
  scene.Trigger<SphereCollider>(sensor)->setRadius(0.05f);
  auto* hears = sensor->AddComponent<TriggerRecord>();
  hears->out = &record;
  hears->frame = &frame;
  GameObject* limb = scene.Limb("limb", {0, 1, 0}, nullptr, kLimbLayer);
  SphereCollider* hand = nullptr;
  if (how.solid)
    limb->AddComponent<BoxCollider>()->setSize({1, 0.2f, 0.2f});
  else
    (hand = scene.Trigger<SphereCollider>(limb))->setRadius(0.1f);
  mostWaiting = 0;
  for (frame = 0; frame < 8; ++frame) {
    if (frame == 1) limb->transform()->setPosition({0.1f, 1, 0});  // it waits from here on
    if (frame == 2 && how.solid)  // a fin under the lift builds the lift's body again
      scene.Object("fin", {0, 0.5f, 0}, limb->transform())
          ->AddComponent<BoxCollider>()
          ->setSize({0.1f, 0.1f, 0.1f});
    if (frame == 3) {  // it grows where it stands, out to the sensor
      if (hand)
        hand->setRadius(2.5f);
      else
        limb->transform()->setLocalScale({5, 5, 5});
    }
    // Then away from the sensor, along x the other way.
    if (frame >= 4) limb->transform()->setPosition({-10.0f - static_cast<float>(frame), 1, 0});
    record.push_back(fmt::format(
        "{}: ray {}", frame,
        Describe(Physics::Raycast(Vector3(2.5f, 3, 0.15f), Vector3(0, -1, 0), 5,
                                  LayerMask(1u << kLimbLayer), QueryTriggerInteraction::Collide))));
    record.push_back(
        fmt::format("{}: swept {}", frame,
                    Describe(Physics::SphereCastAll(Vector3(2.5f, 3, 0), 0.05f, Vector3(0, -1, 0),
                                                    5, LayerMask(1u << kLimbLayer),
                                                    QueryTriggerInteraction::Collide))));
    mostWaiting = std::max(mostWaiting, m->waitingLimbs());
    m->PhysicsStep(kDt);
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
  return record;
}

TEST_F(PhysicsWaitingHearingTest, ALimbPutBackByAStructuralUpdateIsMetWhereItWent) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  for (const Regrowth& how : {Regrowth{"trigger hand", false}, Regrowth{"lift's box", true}}) {
    SCOPED_TRACE(how.name);
    size_t waited = 0, none = 0;
    m->setLimbsWait(true);
    const std::vector<std::string> lazy = Regrow(how, waited);
    m->setLimbsWait(false);
    const std::vector<std::string> placed = Regrow(how, none);
    EXPECT_EQ(none, 0u);
    EXPECT_GE(waited, 1u);
    // It reaches the sensor and the queries once grown (a line that starts so), and nothing of
    // it is left there once it went (the whole line).
    struct Line {
      std::string text;
      bool whole;
    };
    for (const Line& met : {Line{"3: limb enters sensor", true}, Line{"3: ray limb ", false},
                            Line{"3: swept limb ", false}, Line{"4: limb leaves sensor", true},
                            Line{"4: ray none", true}, Line{"4: swept ", true}})
      EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [&](const std::string& l) {
        return met.whole ? l == met.text : l.starts_with(met.text);
      })) << met.text;
    ASSERT_EQ(lazy.size(), placed.size());
    for (size_t i = 0; i < lazy.size(); ++i) EXPECT_EQ(lazy[i], placed[i]) << "line " << i;
  }
  m->setLimbsWait(true);
}

// A tumbling crate (a dynamic body whose box sits off its centre of mass, so its body's shape is
// a compound placing the box) waits with its pose read and its shape not yet made of it, while its
// body is built again, it is scaled or its box is resized: the body's steps (to the bit), the
// rays and the sweeps through its way are those of a world that reads and places it at every sync.
struct WhileItWaits {
  const char* name;
  int frame;  // when it comes
};

std::vector<std::string> Crate(const WhileItWaits& what, size_t& mostWaiting) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> record;
  coverline::testing::PhysicsScene scene;
  scene.Object("ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->setSize({60, 1, 60});
  scene.Object("mast", {-25, 10, -25})->AddComponent<BoxCollider>()->setSize({1, 20, 1});
  GameObject* crate = scene.Object("crate", {0, 1.5f, 0}, nullptr, kLimbLayer);
  crate->transform()->setLocalEulerAngles({20, 10, 30});
  auto* box = crate->AddComponent<BoxCollider>();
  box->setSize({0.6f, 0.4f, 0.5f});
  box->setCenter({0.1f, 0.05f, 0});
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->setVelocity({3, 1, 0.5f});
  rb->setAngularVelocity({2, 1, 3});
  mostWaiting = 0;
  for (int frame = 0; frame < 90; ++frame) {
    if (frame == what.frame) {
      if (std::string(what.name) == "a fin") {
        scene.Object("fin", {0, 0.3f, 0}, crate->transform())
            ->AddComponent<BoxCollider>()
            ->setSize({0.1f, 0.2f, 0.1f});
      } else if (std::string(what.name) == "a scale") {
        crate->transform()->setLocalScale({1.5f, 1.5f, 1.5f});
      } else if (std::string(what.name) == "a size") {
        box->setSize({0.8f, 0.3f, 0.5f});
      }
    }
    const Vector3 p = crate->transform()->position();
    const Quaternion q = crate->transform()->rotation();
    record.push_back(fmt::format("{}: {:a} {:a} {:a} {:a} {:a} {:a} {:a}", frame, p.x, p.y, p.z,
                                 q.x, q.y, q.z, q.w));
    for (float x : {0.5f, 1.5f, 2.5f})
      record.push_back(
          fmt::format("{}: down {}", frame,
                      Describe(Physics::Raycast(Vector3(x, 3, 0.05f), Vector3(0, -1, 0), 5,
                                                LayerMask(1u << kLimbLayer),
                                                QueryTriggerInteraction::Ignore))));
    if (frame % 3 == 0)
      record.push_back(
          fmt::format("{}: swept {}", frame,
                      Describe(Physics::SphereCastAll(Vector3(-1, 0.4f, 0), 0.1f, Vector3(1, 0, 0),
                                                      6, LayerMask(1u << kLimbLayer),
                                                      QueryTriggerInteraction::Ignore))));
    mostWaiting = std::max(mostWaiting, m->waitingLimbs());
    m->PhysicsStep(kDt);
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
  return record;
}

TEST_F(PhysicsWaitingHearingTest, ACratesShapeIsMadeOfItsLastPoseWhenRead) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  for (const WhileItWaits& what : {WhileItWaits{"nothing", -1}, WhileItWaits{"a fin", 20},
                                   WhileItWaits{"a scale", 25}, WhileItWaits{"a size", 30}}) {
    SCOPED_TRACE(what.name);
    size_t waited = 0, none = 0;
    m->setLimbsWait(true);
    const std::vector<std::string> lazy = Crate(what, waited);
    m->setLimbsWait(false);
    const std::vector<std::string> placed = Crate(what, none);
    EXPECT_EQ(waited, 1u);
    EXPECT_EQ(none, 0u);
    // The rays and the sweep meet it on its way.
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const std::string& l) {
      return l.find("down crate") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const std::string& l) {
      return l.find("swept crate") != std::string::npos;
    }));
    ASSERT_TRUE(SameRecord(lazy, placed));
  }
  m->setLimbsWait(true);
}

// Writes the contacts its body's object hears into a shared record.
class ContactRecord : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  const int* frame = nullptr;
  void OnCollisionEnter(const Collision& c) override { Note("touches", c); }
  void OnCollisionExit(const Collision& c) override { Note("leaves", c); }

 private:
  void Note(const char* what, const Collision& c) {
    out->push_back(fmt::format("{}: {} {} {}", *frame, gameObject()->name(), what,
                               c.gameObject->name()));
  }
};

// A scripted plough without a body (a blade box and a knob sphere under one object) sweeps fast
// along x away from a crate that fell asleep against it, through a sensor that hears triggers (on
// a kinematic body), through a crate asleep on the ground (which it does not wake) and into one
// that hops, is lifted far above everything for
// a while, and comes down onto a ball thrown up at it, while rays, a sweep and an overlap cross
// its way. Its colliders wait to be placed where nothing may read them; the bodies, the callbacks
// and the answers are those of a world that places them at every sync.
std::vector<std::string> Plough(size_t& mostWaiting) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> record;
  int frame = 0;
  coverline::testing::PhysicsScene scene;
  scene.Object("ground", {0, -0.5f, 0})->AddComponent<BoxCollider>()->setSize({60, 1, 60});
  GameObject* zone = scene.Limb("zone", {-4, 0.5f, 0}, nullptr);
  scene.Trigger<BoxCollider>(zone)->setSize({1, 1, 3});
  auto* zoneHears = zone->AddComponent<TriggerRecord>();
  zoneHears->out = &record;
  zoneHears->frame = &frame;
  auto body = [&](const char* name, const Vector3& at) {
    GameObject* go = scene.Object(name, at);
    go->AddComponent<Rigidbody>();
    auto* hears = go->AddComponent<ContactRecord>();
    hears->out = &record;
    hears->frame = &frame;
    return go;
  };
  GameObject* leaner = body("leaner", {-9.44f, 0.3f, 0});
  leaner->AddComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
  GameObject* sleeper = body("sleeper", {1, 0.3f, -0.4f});
  sleeper->AddComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
  GameObject* crate = body("crate", {5, 0.3f, 0.2f});
  crate->AddComponent<BoxCollider>()->setSize({0.6f, 0.6f, 0.6f});
  GameObject* ball = body("ball", {-8.8f, 0.25f, 6.3f});
  ball->AddComponent<SphereCollider>()->setRadius(0.25f);
  GameObject* plough = scene.Object("plough", {-9, 0, 0});
  GameObject* blade = scene.Object("blade", {0, 0.4f, 0}, plough->transform());
  blade->AddComponent<BoxCollider>()->setSize({0.3f, 0.8f, 2});
  GameObject* knob = scene.Object("knob", {0, 1.1f, 0.5f}, plough->transform());
  knob->AddComponent<SphereCollider>()->setRadius(0.3f);

  const auto pose = [](const Transform* t) {
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    return fmt::format("{:a} {:a} {:a} {:a} {:a} {:a} {:a}", p.x, p.y, p.z, q.x, q.y, q.z, q.w);
  };
  mostWaiting = 0;
  for (frame = 0; frame < 420; ++frame) {
    const float f = static_cast<float>(frame);
    // Idle while the crate falls asleep, then across the zone and into the crate at 0.3 m a
    // frame, up and away, and down again across the ball's path.
    Vector3 at(-9, 0, 0);
    if (frame >= 150 && frame < 220) at = Vector3(-9 + 0.3f * (f - 150), 0, 0);
    if (frame >= 220 && frame < 260) at = Vector3(12, 0.8f * (f - 220), 0);
    if (frame >= 260 && frame < 320) at = Vector3(12 - 0.35f * (f - 260), 32, 6);
    if (frame >= 320) at = Vector3(-9, std::max(0.0f, 32 - 0.8f * (f - 320)), 6);
    plough->transform()->setPosition(at);
    if (frame >= 150) plough->transform()->setLocalEulerAngles({0, 2 * (f - 150), 0});
    if (frame == 192) crate->GetComponent<Rigidbody>()->setVelocity({0, 1.5f, 0});
    if (frame == 354) ball->GetComponent<Rigidbody>()->setVelocity({0, 5, 0});
    mostWaiting = std::max(mostWaiting, m->waitingLimbs());
    auto note = [&](const char* what, const std::string& answer) {
      record.push_back(fmt::format("{}: {} {}", frame, what, answer));
    };
    if (frame % 10 == 0) {
      note("ray", Describe(Physics::Raycast(Vector3(3.5f, 0.6f, -5), Vector3(0, 0, 1), 10)));
      note("swept", Describe(Physics::SphereCastAll(Vector3(-12, 1.1f, 0.5f), 0.2f,
                                                    Vector3(1, 0, 0), 6)));
      note("overlap", Describe(Physics::OverlapSphere(Vector3(-9, 1, 6), 1.5f)));
    }
    m->PhysicsStep(kDt);
    note("bodies", pose(leaner->transform()) + " " + pose(sleeper->transform()) + " " +
                       pose(crate->transform()) + " " + pose(ball->transform()));
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
  return record;
}

TEST_F(PhysicsWaitingHearingTest, AMoverWithoutABodyWaitsToBePlacedAndEverythingStepsTheSame) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  size_t waited = 0, none = 0;
  const std::vector<std::string> lazy = Plough(waited);
  m->setLimbsWait(false);
  const std::vector<std::string> placed = Plough(none);
  m->setLimbsWait(true);
  EXPECT_EQ(none, 0u);
  EXPECT_GE(waited, 1u);
  ASSERT_TRUE(SameRecord(lazy, placed));
  // The plough meets every kind of reader on its way, and the sleeping crate never.
  auto has = [&](const std::string& s, const std::string& also) {
    return std::any_of(placed.begin(), placed.end(), [&](const std::string& l) {
      return l.find(s) != std::string::npos && l.find(also) != std::string::npos;
    });
  };
  for (const auto& [met, also] : std::vector<std::pair<std::string, std::string>>{
           {"leaner touches blade", ""}, {"leaner leaves blade", ""},
           {"blade enters zone", ""}, {"knob leaves zone", ""}, {"crate touches blade", ""},
           {"ball touches knob", ""}, {"ray blade", ""}, {"swept", "knob"},
           {"overlap", "blade knob"}})
    EXPECT_TRUE(has(met, also)) << met << also;
  EXPECT_FALSE(has("sleeper touches", "blade"));
}

// A ram without a body flies fast along x, far from every query and every trigger, and a ball
// without gravity (its collider below it, so not waiting itself) is thrown at it from afar, or
// from beside its way as it passes: the ram, waiting, is placed where the ball's box meets it,
// before a step or once the ball's new box is in. Run with the ram waiting and with it placed at
// every sync: the contacts and the ball's poses.
std::vector<std::string> RamAndBall(const Vector3& ballAt, int throwAt,
                                    const Vector3& ballVelocity, size_t& mostWaiting) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  std::vector<std::string> record;
  int frame = 0;
  coverline::testing::PhysicsScene scene;
  // Its collider on an object of its own below the body's: placed at every sync, as the body is.
  GameObject* ball = scene.Object("ball", ballAt);
  scene.Object("shell", {0, 0, 0}, ball->transform())
      ->AddComponent<SphereCollider>()
      ->setRadius(0.25f);
  auto* body = ball->AddComponent<Rigidbody>();
  body->useGravity = false;
  auto* hears = ball->AddComponent<ContactRecord>();
  hears->out = &record;
  hears->frame = &frame;
  GameObject* ram = scene.Object("ram", {0, 5, 0});
  ram->AddComponent<BoxCollider>()->setSize({1, 1, 1});
  mostWaiting = 0;
  for (frame = 0; frame < 60; ++frame) {
    ram->transform()->setPosition({0.6f * static_cast<float>(frame), 5, 0});
    if (frame == throwAt) body->setVelocity(ballVelocity);
    if (frame < throwAt) mostWaiting = std::max(mostWaiting, m->waitingLimbs());  // the ram
    m->PhysicsStep(kDt);
    const Vector3 p = ball->transform()->position();
    record.push_back(fmt::format("{}: ball {:a} {:a} {:a}", frame, p.x, p.y, p.z));
  }
  scene.DestroyAll();
  m->PhysicsStep(kDt);
  return record;
}

TEST_F(PhysicsWaitingHearingTest, AWaitingMoverIsPlacedWhereAMovingBodyMeetsIt) {
  auto* m = Runtime::GetModule<PhysicsModule>();
  struct Throw {
    const char* name;
    Vector3 at;
    int frame;  // when it is thrown
    Vector3 velocity;
  };
  for (const Throw& t : {Throw{"head-on", {36, 5, 0}, 30, {-15, 0, 0}},
                         Throw{"from the side", {30, 5, 6}, 30, {0, 0, -15}},
                         Throw{"from beside its way", {24.2f, 5, 1.5f}, 40, {0, 0, -40}},
                         // As soon as its placements have left their leaf twice in a row.
                         Throw{"just after it starts waiting", {6, 5, 0}, 6, {-15, 0, 0}}}) {
    SCOPED_TRACE(t.name);
    size_t waited = 0, none = 0;
    const std::vector<std::string> lazy = RamAndBall(t.at, t.frame, t.velocity, waited);
    m->setLimbsWait(false);
    const std::vector<std::string> placed = RamAndBall(t.at, t.frame, t.velocity, none);
    m->setLimbsWait(true);
    EXPECT_EQ(none, 0u);
    EXPECT_GE(waited, 1u);
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const std::string& l) {
      return l.find("ball touches ram") != std::string::npos;
    }));
    ASSERT_TRUE(SameRecord(lazy, placed));
  }
}

// A step after every frame, after every second frame and after every third: queries also fall
// between steps.
INSTANTIATE_TEST_SUITE_P(StepsBetweenQueries, PhysicsWaitingLimbsTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return fmt::format("StepEvery{}", info.param); });

}  // namespace
}  // namespace engine
