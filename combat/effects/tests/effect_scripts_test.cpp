// The small animation and activation scripts of levels and effects: timed showing, blinking,
// hiding and removal over a timeline; the quality-dependent hiding; the scale routine with its
// one-run-per-enable rule; the shader value animation and what a disable puts back; the fade of
// the timed removal; scrolling holograms; the canvas move; breath vapour on soldiers; and the
// character turned by target matching.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/activation_scripts.h"
#include "combat/effects/animation_scripts.h"
#include "combat/effects/auto_destruction.h"
#include "combat/effects/breath_vapour.h"
#include "combat/effects/match_targeting.h"
#include "combat/enemies/enemy_controller.h"
#include "core/saved_data.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Base of the tests below. It fixes the frame length, so counts of frames and seconds can be
// exchanged freely: Step(5) is 0.1 s and Step(50) is one second.
class EffectScriptsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // At 50 frames a second a frame lasts 0.02 s. The tolerances and frame counts below are worked
    // out from that, so another rate would break them.
    SetFrameRate(50);
  }
  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // A renderer with its own material whose colour is opaque white.
  static engine::MeshRenderer* Painted(GameObject* go) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    // A new material per call, so a test can compare a renderer's material() with its
    // sharedMaterial() without another renderer's changes showing up in either.
    auto m = std::make_shared<engine::Material>();
    m->setColor(engine::Color(1, 1, 1, 1));
    r->setSharedMaterial(m);
    return r;
  }
};

// --- what timed scripts show over time ---

struct TimelineCase {
  // Also becomes the test's name in the instantiation below, so it must be unique within the table
  // and hold only letters, digits and underscores.
  const char* name;
  // Builds the object; the probe answers whether it shows (is there) now.
  std::function<std::function<bool()>()> build;
  // Must be in ascending order, because the test runs the difference between neighbouring times.
  // The times keep clear of the switching moment, such as 0.4 and 0.6 around a switch at 0.5, so a
  // frame more or less does not matter.
  std::vector<std::pair<float, bool>> samples;  // seconds after the start, expected answer
};
// GoogleTest finds this by the argument's type and prints the case by name in its messages instead
// of dumping its bytes.
void PrintTo(const TimelineCase& c, std::ostream* os) {
  *os << c.name;
}

class TimelineTest : public EffectScriptsTest,
                     public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(TimelineTest, ShowsAndHidesOnTime) {
  const TimelineCase& c = GetParam();
  // The objects are built here and not in the table, since the table is made before any fixture
  // has set up the engine.
  std::function<bool()> probe = c.build();
  Step();  // started
  float now = 0;
  for (const auto& [at, expected] : c.samples) {
    // Runs just the time since the previous sample: samples at 0.1, 0.6 and 1.4 run 0.1, 0.5 and
    // 0.8 s. A failed sample does not stop the later ones from being checked.
    RunFor(at - now);
    now = at;
    EXPECT_EQ(probe(), expected) << "at " << at << " s";
  }
}

// The probe holds a Ref, which turns false once the object is destroyed; a plain pointer would be
// left dangling by the very removal the case waits for.
std::function<bool()> Exists(GameObject* go) {
  return [ref = engine::Ref<GameObject>(go)] { return static_cast<bool>(ref); };
}
// Answers false for a destroyed object as well as for an inactive one, so a case using it does not
// tell hiding from removal.
std::function<bool()> ActiveSelf(GameObject* go) {
  return [ref = engine::Ref<GameObject>(go)] { return ref && ref->activeSelf(); };
}

const TimelineCase kTimelineCases[] = {
    {"ShowOnHideOnShowsItsRendererBetweenItsTimes",
     [] {
       GameObject* go = GameObject::Create("sign");
       auto* r = go->AddComponent<engine::MeshRenderer>();
       auto* s = go->AddComponent<ShowOnHideOn>();
       // Shown from 0.5 to 1.5 s. The last sample, at 3 s, checks that the renderer does not come
       // back after its hide time.
       s->timeonShow = 0.5f;
       s->timeonHide = 1.5f;
       return std::function<bool()>(
           [ref = engine::Ref<engine::MeshRenderer>(r)] { return ref->enabled(); });
     },
     {{0.1f, false}, {0.6f, true}, {1.4f, true}, {1.6f, false}, {3, false}}},
    {"EnableDisableAnimationBlinksItsTarget",
     [] {
       GameObject* go = GameObject::Create("beacon");
       // Kept inactive until Interval and Target are set, so the script is first enabled with both
       // in place.
       go->SetActive(false);
       GameObject* light = GameObject::Create("light");
       light->SetActive(false);
       auto* blink = go->AddComponent<EnableDisableAnimation>();
       // The light starts off and is expected on in the first half second, then off, on and off
       // again. The samples fall 0.2 s into each of the four intervals.
       blink->Interval = 0.5f;
       blink->Target = light;
       go->SetActive(true);
       return ActiveSelf(light);
     },
     {{0.2f, true}, {0.7f, false}, {1.2f, true}, {1.7f, false}}},
    {"AutoDestructionRemovesItsObjectOnTime",
     [] {
       GameObject* go = GameObject::Create("debris");
       go->AddComponent<AutoDestruction>()->timetodestroy = 1;
       return Exists(go);
     },
     {{0.9f, true}, {1.1f, false}}},
    {"AutoDestructionTakesTheAlternativeTimeWhenItsChanceComesUp",
     [] {
       GameObject* go = GameObject::Create("debris");
       auto* a = go->AddComponent<AutoDestruction>();
       a->timetodestroy = 3;
       a->timetodestroy_Alternative = 0.5f;
       // A chance of 1 leaves nothing to the draw: the object must go at 0.5 s, long before the
       // ordinary 3 s.
       a->porcentage_alternative = 1;
       return Exists(go);
     },
     {{0.4f, true}, {0.6f, false}}},
    {"HideOnParticlesEndHidesOnceTheSystemHasPlayedAndStopped",
     [] {
       GameObject* go = GameObject::Create("smoke");
       auto* p = go->AddComponent<engine::ParticleSystem>();
       p->duration = 0.5f;
       // A looping system would not come to an end, and its end is what the script waits for.
       p->loop = false;
       go->AddComponent<HideOnParticlesEnd>();
       return ActiveSelf(go);
     },
     {{0.3f, true}, {0.7f, false}}},
    {"HideOnParticlesEndLeavesASystemThatNeverPlayed",
     [] {
       GameObject* go = GameObject::Create("smoke");
       auto* p = go->AddComponent<engine::ParticleSystem>();
       // This system is not playing from the first frame on. A script that hid its object whenever
       // the system was not playing would fail here, so it has to have seen it play first.
       p->playOnAwake = false;
       go->AddComponent<HideOnParticlesEnd>();
       return ActiveSelf(go);
     },
     {{2, true}}},
    {"PlayAnimationOnEnablePlaysItsClipAfterTheDelay",
     [] {
       GameObject* go = GameObject::Create("door");
       auto* anim = go->AddComponent<engine::Animation>();
       anim->clips = engine::AssetRef<engine::ClipSet>(
           engine::Resources::Load<engine::ClipSet>("animation/door"));
       // With automatic play off, the script is the only thing in this case that can start the
       // clip, so the probe measures its delay.
       anim->playAutomatically = false;
       auto* p = go->AddComponent<PlayAnimationOnEnable>();
       p->Anim = anim;
       p->Clip = "Spin";
       p->Delay = 0.5f;
       return std::function<bool()>(
           [ref = engine::Ref<engine::Animation>(anim)] { return ref->IsPlaying("Spin"); });
     },
     {{0.4f, false}, {0.6f, true}}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, TimelineTest, ::testing::ValuesIn(kTimelineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- quality-dependent hiding ---

struct QualityCase {
  const char* name;
  int level;     // the saved "LevelGraphics": 0 high, 1 medium, 2 low
  // The effect is hidden when the saved level is equal to or above this number, as a higher level
  // means lower quality. With a threshold of 1, level 0 keeps it and levels 1 and 2 hide it.
  int levelmin;  // the component's threshold
  bool hidden;
};
void PrintTo(const QualityCase& c, std::ostream* os) {
  *os << c.name;
}

class HideOnLowDevicesTest : public EffectScriptsTest,
                             public ::testing::WithParamInterface<QualityCase> {};

TEST_P(HideOnLowDevicesTest, HidesFromItsQualityLevelDown) {
  const QualityCase& c = GetParam();
  // Saved before the object becomes active, because the expectations follow right after the
  // activation with no frame in between.
  SavedData::SaveInt("LevelGraphics", c.level);
  GameObject* go = GameObject::Create("fx");
  // Inactive while the fields are filled in, so the script meets its threshold and target complete
  // when it is switched on.
  go->SetActive(false);
  auto* glow = go->AddComponent<engine::ParticleSystem>();
  auto* hide = go->AddComponent<HideOnLowDEvices>();
  hide->levelmin = c.levelmin;
  hide->HideThis = true;
  hide->scriptToHide = glow;
  go->SetActive(true);  // created in the level
  // Hiding covers two things at once: the object itself, through HideThis, and the component named
  // in scriptToHide.
  EXPECT_EQ(go->activeSelf(), !c.hidden);
  EXPECT_EQ(glow->enabled(), !c.hidden);
}

// The cases lie on both sides of each threshold: level 0 against 1 and level 1 against 2 keep the
// effect, while an equal or higher level hides it.
const QualityCase kQualityCases[] = {
    {"HighKeepsLevelMin1", 0, 1, false}, {"MediumHidesLevelMin1", 1, 1, true},
    {"LowHidesLevelMin1", 2, 1, true},   {"MediumKeepsLevelMin2", 1, 2, false},
    {"LowHidesLevelMin2", 2, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Scripts, HideOnLowDevicesTest, ::testing::ValuesIn(kQualityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- set-ups when created or started ---

TEST_F(EffectScriptsTest, SetUpsWhenCreatedAndStarted) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* go = GameObject::Create("fx");
  // Holds back the scripts' creation step until obj has been assigned; the activation further down
  // sets it off.
  go->SetActive(false);
  go->AddComponent<PreActiveOnAwake>()->obj = hidden;
  engine::MeshRenderer* mask = Painted(go);
  go->AddComponent<InvisibleMask>();
  GameObject* pickup = GameObject::Create("pickup");
  auto* body = pickup->AddComponent<engine::MeshRenderer>();
  // Starts disabled so that the later check can only pass if the script enabled it.
  body->setEnabled(false);
  pickup->AddComponent<showrendererOnPlay>()->myrenderer = body;
  GameObject* icon = GameObject::Create("icon");
  auto* sprite = icon->AddComponent<engine::SpriteRenderer>();
  icon->AddComponent<sortingOrderLayer>()->sortingOrder = 7;
  auto* anim = icon->AddComponent<engine::Animation>();
  anim->clips =
      engine::AssetRef<engine::ClipSet>(engine::Resources::Load<engine::ClipSet>("animation/door"));
  auto* start = icon->AddComponent<animationTime>();
  start->animationstring = "Spin";
  start->pointToStart = 1.25f;

  // The hidden object must be active as soon as this call returns, so its check comes before the
  // first Step. The other set-ups are allowed a frame.
  go->SetActive(true);
  EXPECT_TRUE(hidden->activeSelf()) << "activated when created";
  Step();
  EXPECT_EQ(mask->material()->renderQueue, InvisibleMask::kRenderQueue);
  EXPECT_EQ(mask->sharedMaterial()->renderQueue, -1) << "its own copy only";
  EXPECT_TRUE(body->enabled());
  EXPECT_EQ(sprite->sortingOrder, 7);
  // Overwrites the script's value on purpose. An order set once at the start would stay 0 here;
  // the script has to write 7 again in the next frame.
  sprite->sortingOrder = 0;
  Step();
  EXPECT_EQ(sprite->sortingOrder, 7) << "held every frame";
  // The tolerance of 0.05 s leaves room for the two frames of 0.02 s that have run since the clip
  // was set to its starting point.
  EXPECT_NEAR((*anim)["Spin"]->time, 1.25f, 0.05f);
}

// --- the scale routine ---

TEST_F(EffectScriptsTest, ScaleAnimRunsOncePerEnableAndEases) {
  GameObject* go = GameObject::Create("badge");
  auto* s = go->AddComponent<ScaleAnim>();
  s->target = go->transform();
  s->initial_scale = Vector3(0, 0, 0);
  s->target_scale = Vector3(2, 2, 2);
  s->AnimTime = 1;
  Step();
  EXPECT_FALSE(s->IsPlaying()) << "not played on enable without PlayOnEnable";
  s->Play();
  s->Play();  // ignored: one run per enabled period
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->runningRoutineCount(), 1u);
  // Half of the one-second run from 0 to 2 gives 1. One frame moves the scale by 0.04, so the
  // tolerance of 0.05 allows for a single frame of difference.
  RunFor(0.5);
  EXPECT_NEAR(go->transform()->localScale().x, 1, 0.05f) << "half-way on the linear ease";
  // 1.1 s in all, past AnimTime, so the scale must equal the target exactly and not merely come
  // close to it.
  RunFor(0.6);
  EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2)) << "snapped to the end";
  EXPECT_EQ(s->runningRoutineCount(), 0u);
  // The finished run still counts for this enabled period, so the call starts no routine. Only a
  // disable clears the way for another.
  s->Play();
  EXPECT_EQ(s->runningRoutineCount(), 0u) << "still the same enabled period";

  s->setEnabled(false);
  EXPECT_FALSE(s->IsPlaying());
  // Set while the component is disabled, so that the enable itself starts the run. No frame passes
  // before the checks: the initial scale is already written inside setEnabled.
  s->PlayOnEnable = true;
  s->setEnabled(true);
  EXPECT_TRUE(s->IsPlaying()) << "played again after a disable and enable";
  EXPECT_EQ(go->transform()->localScale(), Vector3(0, 0, 0));
}

// The timeline is 0.5 s of delay, 0.5 s up from 1 to 3, 0.5 s down, then the loop. One frame moves
// the scale by 0.08, just inside the tolerance of 0.1.
TEST_F(EffectScriptsTest, ScaleAnimPingPongLoopsAfterItsDelayAndNeverHangs) {
  GameObject* go = GameObject::Create("pulse");
  auto* s = go->AddComponent<ScaleAnim>();
  s->target = go->transform();
  s->initial_scale = Vector3(1, 1, 1);
  s->target_scale = Vector3(3, 3, 3);
  s->AnimTime = 0.5f;
  s->Delay = 0.5f;
  s->PingPong = true;
  s->Loop = true;
  s->Play();
  RunFor(0.4);
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1)) << "waiting for the delay";
  RunFor(0.6);  // 1.0: at the top
  EXPECT_NEAR(go->transform()->localScale().x, 3, 0.1f);
  RunFor(0.5);  // 1.5: back down
  EXPECT_NEAR(go->transform()->localScale().x, 1, 0.1f);
  // If the loop repeated the delay, the second cycle would wait from 1.5 to 2.0 s and the scale
  // would still be 1 here instead of 3.
  RunFor(0.5);  // 2.0: up again, without a second delay
  EXPECT_NEAR(go->transform()->localScale().x, 3, 0.1f);

  // A looping run of no length snaps every frame instead of spinning inside one.
  GameObject* flat = GameObject::Create("flat");
  auto* f = flat->AddComponent<ScaleAnim>();
  f->target = flat->transform();
  f->target_scale = Vector3(2, 2, 2);
  // With no length a pass ends at once, so a looping routine that did not wait for the next frame
  // between passes would keep Step from returning.
  f->AnimTime = 0;
  f->Loop = true;
  f->Play();
  Step(3);
  EXPECT_EQ(flat->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(f->IsPlaying());
}

// --- shader value animation ---

TEST_F(EffectScriptsTest, AnimationShaderWritesItsCurveEndsAndPutsTheValueBack) {
  auto m = std::make_shared<engine::Material>();
  // The value to be put back at the end. It differs from the curve's ends, 0 and 4, so the
  // restored value cannot be mistaken for an animated one.
  m->SetFloat("_Glow", 0.25f);
  GameObject* go = GameObject::Create("screen");
  go->SetActive(false);
  auto* a = go->AddComponent<AnimationShader>();
  a->materialToAnimator = engine::AssetRef<engine::Material>(m);
  a->Property = "_Glow";
  a->TargetTime = 0.2f;  // 10 frames
  // The curve is read over normalised time, 0 to 1, and not over seconds; TargetTime stretches it
  // to 0.2 s.
  a->animationCurveFloat = engine::Curve::Linear(0, 0, 1, 4);
  a->isActiveOnEnable = true;
  a->isActive = true;
  go->SetActive(true);
  EXPECT_TRUE(a->firstime);
  EXPECT_FLOAT_EQ(a->initialFloat, 0.25f);
  // Five of ten frames give t = 0.5 and so a value of 2. A frame is worth 0.4, far more than the
  // tolerance, so the count must be exact.
  Step(5);
  EXPECT_NEAR(m->GetFloat("_Glow"), 2, 0.05f);
  int frames = 5;
  // The limit of 20 ends the loop even if isActive stays true. The check after it accepts 11
  // frames, since ten steps of 0.02 added in floating point may fall just short of 0.2.
  while (a->isActive && frames < 20) {
    Step();
    ++frames;
  }
  EXPECT_LE(frames, 11);
  EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 4) << "the end value on the frame t reaches 1";
  // A value the curve does not reach, so if the script still wrote to the material the next five
  // frames would replace it.
  m->SetFloat("_Glow", 9);
  Step(5);
  EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 9) << "stopped for good";
  // The disable restores the remembered 0.25, not the 9 written from outside or the curve's end.
  go->SetActive(false);
  EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.25f) << "the value before the first start";

  // A looping colour keeps cycling; its remembered colour comes back on disable.
  auto c = std::make_shared<engine::Material>();
  c->SetColor("_Tint", engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
  GameObject* lamp = GameObject::Create("lamp");
  auto* l = lamp->AddComponent<AnimationShader>();
  l->materialToAnimator = engine::AssetRef<engine::Material>(c);
  l->Property = "_Tint";
  l->tipoValorShader = AnimationShader::TipoValorShader::vcolor;
  l->isLoop = true;
  l->TargetTime = 0.2f;
  l->animationCurveColorR = engine::Curve::Linear(0, 0, 1, 1);
  l->animationCurveColorG = engine::Curve::Constant(0, 1, 0.5f);
  l->animationCurveColorB = engine::Curve::Constant(0, 1, 0);
  // The component was added to an active object before its fields were set, so the start is called
  // by hand now that the material and property are known. It remembers the tint that the disable
  // puts back.
  l->Starting();
  l->isActive = true;
  // 15 frames are 0.3 s, or one and a half cycles, so red is at 0.5. A frame changes it by 0.1,
  // which the tolerance of 0.11 covers.
  Step(15);
  EXPECT_TRUE(l->isActive);
  EXPECT_NEAR(c->GetColor("_Tint").r, 0.5f, 0.11f) << "half-way through the second cycle";
  EXPECT_FLOAT_EQ(c->GetColor("_Tint").g, 0.5f);
  // No alpha curve is set in this test, and the animated colour still has an alpha of 1, not the
  // 0.5 it started with.
  EXPECT_FLOAT_EQ(c->GetColor("_Tint").a, 1);
  l->setEnabled(false);
  EXPECT_FLOAT_EQ(c->GetColor("_Tint").a, 0.5f);
  EXPECT_FLOAT_EQ(c->GetColor("_Tint").b, 0.3f);
}

// --- the removal's fade ---

struct FadeCase {
  const char* name;
  float lifetime;
  bool additive;
  // Compared with a tolerance of 0.11, as the sample is taken about 0.05 s before the removal,
  // when the fade is nearly but not fully done.
  float alphaAtEnd;  // just before removal
};
void PrintTo(const FadeCase& c, std::ostream* os) {
  *os << c.name;
}

class AutoDestructionFadeTest : public EffectScriptsTest,
                                public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AutoDestructionFadeTest, FadesOverTheLastSecondOnly) {
  const FadeCase& c = GetParam();
  GameObject* go = GameObject::Create("decal");
  engine::MeshRenderer* r = Painted(go);
  auto* a = go->AddComponent<AutoDestruction>();
  a->timetodestroy = c.lifetime;
  a->hidingsoftly = true;
  a->Additive = c.additive;
  // Tells later whether the object still exists; the renderer pointer must not be used once it is
  // gone.
  engine::Ref<GameObject> ref(go);
  Step();
  // For a lifetime of 3 s this runs to 1.95 s, just before the fade begins, and then on to 2.95 s.
  // A lifetime of one second has no time before its last second, so it goes straight to 0.95 s.
  if (c.lifetime > 1.05f) {
    RunFor(c.lifetime - 1.05f);
    EXPECT_FLOAT_EQ(r->material()->color().a, 1) << "untouched before the last second";
    RunFor(1);
  } else {
    RunFor(c.lifetime - 0.05f);
  }
  // An assertion, because the next line reads the renderer, which goes away with its object.
  ASSERT_TRUE(ref);
  EXPECT_NEAR(r->material()->color().a, c.alphaAtEnd, 0.11f);
  RunFor(0.2);
  EXPECT_FALSE(ref);
}

// A plain fade takes alpha from 1 to 0, an additive one from 1 up to 2. A lifetime of exactly one
// second gets no fade and keeps 1 until the removal.
const FadeCase kFadeCases[] = {
    {"ThreeSecondsFadesOut", 3, false, 0},
    {"AdditiveBrightens", 2, true, 2},
    {"OneSecondNeverFades", 1, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Scripts, AutoDestructionFadeTest, ::testing::ValuesIn(kFadeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- holograms ---

TEST_F(EffectScriptsTest, HologramScrollsItsTexturesAndMeasuresTheCamera) {
  GameObject* cam = GameObject::Create("cam");
  cam->AddComponent<engine::Camera>();
  // Five units from the hologram, which stays at the origin; this is the distance expected in
  // _CamDistance.
  cam->transform()->setPosition(Vector3(0, 0, -5));
  GameObject* go = GameObject::Create("hologram");
  engine::MeshRenderer* r = Painted(go);
  auto* h = go->AddComponent<Hologram>();
  h->renderers = {r};
  // Offsets per second: the first two numbers scroll _MainTex in x and y, the last two _NormalMap.
  // After one second the offsets equal the speeds.
  h->speedOffset = engine::Vector4(1, 2, -1, 0.5f);
  Step(50);  // one second
  const engine::Material* m = r->material();
  EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, 1, 1e-3f);
  EXPECT_NEAR(m->GetTextureOffset("_MainTex").y, 2, 1e-3f);
  EXPECT_NEAR(m->GetTextureOffset("_NormalMap").x, -1, 1e-3f);
  EXPECT_NEAR(m->GetTextureOffset("_NormalMap").y, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(m->GetFloat("_CamDistance"), 5);
  EXPECT_FALSE(r->sharedMaterial()->HasProperty("_CamDistance")) << "its own copy only";
}

// Each renderer's material scrolls, and a renderer given another material midway carries the
// scroll on in it.
TEST_F(EffectScriptsTest, HologramScrollsEachRenderersMaterialAndOneGivenLater) {
  GameObject* cam = GameObject::Create("cam");
  cam->AddComponent<engine::Camera>();
  cam->transform()->setPosition(Vector3(0, 0, -5));
  GameObject* go = GameObject::Create("hologram");
  engine::MeshRenderer* first = Painted(go);
  engine::MeshRenderer* second = Painted(GameObject::Create("second"));
  auto* h = go->AddComponent<Hologram>();
  h->renderers = {first, second};
  h->speedOffset = engine::Vector4(1, 2, -1, 0.5f);
  Step(25);  // half a second
  // A fresh material without any scroll. It must still end at the full second's offset, so the
  // script has to write its running total; adding each frame's share to the material's own offset
  // would reach only half.
  auto later = std::make_shared<engine::Material>();
  second->setMaterial(later);
  Step(25);
  // Looks at the later material through its own pointer, which also shows that the renderer uses
  // the very material it was given and not a copy.
  for (const engine::Material* m : {first->material(), later.get()}) {
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, 1, 1e-3f);
    EXPECT_NEAR(m->GetTextureOffset("_MainTex").y, 2, 1e-3f);
    EXPECT_NEAR(m->GetTextureOffset("_NormalMap").x, -1, 1e-3f);
    EXPECT_NEAR(m->GetTextureOffset("_NormalMap").y, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(m->GetFloat("_CamDistance"), 5);
  }
}

// --- the canvas move ---

TEST_F(EffectScriptsTest, FxAddCanvasFollowsItsPlaceholderAndItsFormerPanel) {
  GameObject* hud = GameObject::Create("hud");
  GameObject* panel = Child(hud, "panel");
  // Two levels above the icon, so the script has to look for the group further up than the direct
  // parent.
  auto* group = hud->AddComponent<engine::CanvasGroup>();  // on the grandparent
  panel->transform()->setPosition(Vector3(10, 0, 0));
  GameObject* fx = GameObject::Create("fxcanvas");
  GameObject* icon = GameObject::Create("icon");
  auto* image = icon->AddComponent<engine::Image>();
  image->color = engine::Color(1, 0.5f, 0, 0.8f);
  // Inactive while it is placed under the panel and given its target, because the move takes place
  // on activation, before any frame runs.
  icon->SetActive(false);
  icon->transform()->SetParent(panel->transform(), false);
  icon->transform()->setLocalPosition(Vector3(1, 2, 0));
  icon->transform()->setLocalScale(Vector3(2, 2, 2));
  icon->AddComponent<fxaddCanvas>()->newParent = fx->transform();
  icon->SetActive(true);
  EXPECT_EQ(icon->transform()->parent(), fx->transform());
  EXPECT_EQ(icon->transform()->localScale(), Vector3(2, 2, 2));
  engine::Transform* placeholder = panel->transform()->Find("icon_ref");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->localPosition(), Vector3(1, 2, 0));

  // The icon is no longer the panel's child, so it has to be carried along through the
  // placeholder: 20 + 1 gives x = 21. The group's alpha of 0.5 times the image's own 0.8 gives
  // 0.4, with the colour left alone.
  panel->transform()->setPosition(Vector3(20, 0, 0));
  group->alpha = 0.5f;
  Step();
  EXPECT_EQ(icon->transform()->position(), Vector3(21, 2, 0));
  EXPECT_FLOAT_EQ(image->color.a, 0.4f);
  EXPECT_FLOAT_EQ(image->color.g, 0.5f);
  EXPECT_TRUE(image->enabled());
  // The panel no longer hides the icon through the hierarchy, so the script has to switch the
  // image itself off.
  panel->SetActive(false);
  Step();
  EXPECT_FALSE(image->enabled()) << "hidden with its former panel";
  panel->SetActive(true);
  // The panel is active again, which leaves the placeholder's own switch as the one reason for the
  // image to be hidden.
  placeholder->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(image->enabled());
}

// --- breath vapour ---

TEST_F(EffectScriptsTest, VapourGoesOnTheHeadsOfTheMissionsSoldiersAndEndsWithThem) {
  auto* mission = GameObject::Create("mission")->AddComponent<SceneController>();
  Step();  // the mission has started
  // Makes a soldier with a head at a height of 1.7, so vapour left at the soldier's feet would
  // fail the position check.
  auto soldier = [&](const char* name) {
    auto* e = GameObject::Create(name)->AddComponent<EnemyController>();
    e->Head = Child(e->gameObject(), "Head")->transform();
    e->Head->setLocalPosition(Vector3(0, 1.7f, 0));
    return e;
  };
  EnemyController* a = soldier("a");
  EnemyController* b = soldier("b");
  mission->map_enemies = {a, b};
  GameObject* tmpl = GameObject::Create("vaho");
  GameObject* fx = Child(tmpl, "breath");
  auto* particles = fx->AddComponent<engine::ParticleSystem>();
  // Keeps the system silent by itself, so any playing seen later comes from the control.
  particles->playOnAwake = false;
  particles->loop = true;
  auto* control = tmpl->AddComponent<vaho_control>();
  control->particles = particles;
  auto* maker = GameObject::Create("vaho_maker")->AddComponent<vaho_maker>();
  maker->myscenecontrol = mission;
  maker->vaho_template = tmpl;
  Step();
  EXPECT_FALSE(tmpl->activeSelf());
  // Joins the list after the maker's first frame but before the copies are checked, which shows
  // that the maker works from the soldiers present at its start.
  EnemyController* late = soldier("late");
  mission->map_enemies.push_back(late);
  Step();
  ASSERT_EQ(a->Head->childCount(), 1);
  EXPECT_EQ(b->Head->childCount(), 1);
  EXPECT_EQ(late->Head->childCount(), 0) << "came after the maker started";
  engine::Transform* breath = a->Head->GetChild(0);
  EXPECT_EQ(breath->position(), a->Head->position());
  auto* ac = breath->GetComponent<vaho_control>();
  ASSERT_NE(ac, nullptr);
  EXPECT_EQ(ac->myenemy.get(), a);
  // Accepts durations from 4 to 6 seconds; the extra 0.0001 is for rounding at the ends.
  EXPECT_NEAR(ac->particles->duration, 5, 1.0001f);

  EXPECT_FALSE(ac->particles->isPlaying()) << "the soldier is not active yet";
  // The control follows the soldier's flags from frame to frame: isActivo starts the vapour, and
  // isDead stops it and puts its object away.
  a->isActivo = true;
  Step();
  EXPECT_TRUE(ac->particles->isPlaying());
  a->isDead = true;
  Step();
  EXPECT_FALSE(ac->particles->isPlaying());
  EXPECT_FALSE(breath->gameObject()->activeSelf());
}

// --- target matching ---

TEST_F(EffectScriptsTest, MatchTargetingTurnsTheCharacterEarlyInTheStateAndKeepsItsPlace) {
  GameObject* go = GameObject::Create("character");
  // Away from the target, which stays at the origin, so a match that also moved the character
  // would show in the last check.
  go->transform()->setPosition(Vector3(3, 0, 1));
  auto* animator = go->AddComponent<engine::Animator>();
  // A single state one second long, so normalised state time equals seconds: 5 frames reach 0.1,
  // and 6 more reach 0.22. The turn has to be complete by then, having not begun at 0.1.
  animator->setRuntimeAnimatorController(engine::AnimatorController::FromText(
      "inline.anim.json", R"({"format": "animator/1", "parameters": [],
        "layers": [{"name": "Base Layer", "states": [{"name": "Turn", "length": 1}]}]})"));
  GameObject* target = GameObject::Create("target");
  target->transform()->setRotation(engine::Quaternion::Euler(0, 120, 0));
  go->AddComponent<MatchTargeting>()->Target = target->transform();
  Step(5);  // 0.1 of the state
  EXPECT_NEAR(go->transform()->eulerAngles().y, 0, 1e-3f);
  Step(6);  // past 0.2
  EXPECT_NEAR(go->transform()->eulerAngles().y, 120, 0.01f);
  EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 1));
}

}  // namespace
