/*
 * Animates scales, visibility, sprites, clips and material properties over time. Some components
 * run as routines that wait for seconds or frames between steps; others advance a clock or an
 * offset in Update. They are independent of each other, and references are fetched again and
 * tested at the point of use, so a missing target skips its write while the timing goes on. The
 * material animator records the original value before changing it so that disabling can put it
 * back, and the hologram keeps one set of property handles per renderer.
 */
#include "combat/effects/animation_scripts.h"

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/texture.h"
#include "engine/ui/graphic.h"

using engine::Vector3;

// --- ScaleAnim ---

void ScaleAnim::Play() {
  // A second call while `playing_` is set is ignored, which keeps two routines from writing the
  // same scale. Animate does not clear the flag when it ends; OnDisable does.
  if (playing_) return;
  playing_ = true;
  routine_ = StartRoutine(&ScaleAnim::Animate);
}

void ScaleAnim::OnEnable() {
  if (PlayOnEnable) Play();
}

void ScaleAnim::OnDisable() {
  // Lets the next OnEnable or Play start afresh from `initial_scale`, after a new Delay.
  playing_ = false;
  routine_ = {};
}

engine::Routine<> ScaleAnim::Animate() {
  if (Delay > 0) co_await engine::WaitSeconds(Delay);
  do {
    // Noted before the runs to tell whether any of them waited. With an AnimTime of 0, Run sets
    // the final scale and returns within the same frame.
    const int frame = engine::Time::frameCount();
    co_await Run(initial_scale, target_scale);
    if (PingPong) co_await Run(target_scale, initial_scale);
    // Runs that snap at once would otherwise loop without ever giving the frame back.
    if (Loop && engine::Time::frameCount() == frame) co_await engine::NextFrame();
  } while (Loop);
}

engine::Routine<> ScaleAnim::Run(Vector3 from, Vector3 to) {
  // Counts down so that progress is 1 - remaining / AnimTime: with AnimTime 0.5 and 0.375 left,
  // progress is 0.25. An AnimTime of 0 or less skips the loop and with it the division.
  float remaining = AnimTime;
  while (remaining > 0) {
    const float k = EaseFunction::EaseValue(EaseType, 1 - remaining / AnimTime, &customCurveScale);
    // Unclamped, so an ease value outside 0 to 1 can carry the scale past either end.
    if (engine::Transform* t = target.get()) t->setLocalScale(Vector3::LerpUnclamped(from, to, k));
    co_await engine::NextFrame();
    remaining -= engine::Time::deltaTime();
  }
  // The last step inside the loop usually falls short of the end, so the exact final scale is set
  // here.
  if (engine::Transform* t = target.get()) t->setLocalScale(to);
}

void ScaleAnim::describe(engine::TypeBuilder<ScaleAnim>& t) {
  t.field("target", &ScaleAnim::target)
      .field("AnimTime", &ScaleAnim::AnimTime)
      .field("Delay", &ScaleAnim::Delay)
      .field("initial_scale", &ScaleAnim::initial_scale)
      .field("target_scale", &ScaleAnim::target_scale)
      .field("EaseType", &ScaleAnim::EaseType)
      .field("customCurveScale", &ScaleAnim::customCurveScale)
      .field("Loop", &ScaleAnim::Loop)
      .field("PingPong", &ScaleAnim::PingPong)
      .field("PlayOnEnable", &ScaleAnim::PlayOnEnable)
      .method("Play", &ScaleAnim::Play);
}
ENGINE_TYPE(ScaleAnim);

// --- EnableDisableAnimation ---

void EnableDisableAnimation::Play() {
  // Any earlier Blink is stopped first; otherwise each call to Play would add another endless loop
  // switching the same object.
  StopAllRoutines();
  StartRoutine(&EnableDisableAnimation::Blink);
}

void EnableDisableAnimation::OnEnable() {
  if (PlayOnEnable) Play();
}

engine::Routine<> EnableDisableAnimation::Blink() {
  for (;;) {
    if (engine::GameObject* target = Target.get()) target->SetActive(true);
    // Interval is half of a full cycle: 0.5 gives half a second on and half a second off.
    co_await engine::WaitSeconds(Interval);
    if (engine::GameObject* target = Target.get()) target->SetActive(false);
    co_await engine::WaitSeconds(Interval);
  }
}

void EnableDisableAnimation::describe(engine::TypeBuilder<EnableDisableAnimation>& t) {
  t.field("Target", &EnableDisableAnimation::Target)
      .field("PlayOnEnable", &EnableDisableAnimation::PlayOnEnable)
      .field("Interval", &EnableDisableAnimation::Interval)
      .method("Play", &EnableDisableAnimation::Play);
}
ENGINE_TYPE(EnableDisableAnimation);

// --- PlayAnimationOnEnable ---

void PlayAnimationOnEnable::Start() {
  StartRoutine(&PlayAnimationOnEnable::PlayLater);
}

engine::Routine<> PlayAnimationOnEnable::PlayLater() {
  co_await engine::WaitSeconds(Delay);
  // Looked up after the wait, so an Anim or Clip changed during the delay is the one used.
  if (engine::Animation* anim = Anim.get()) {
    anim->clip = Clip;
    anim->Play(Clip);
  }
}

void PlayAnimationOnEnable::describe(engine::TypeBuilder<PlayAnimationOnEnable>& t) {
  t.field("Anim", &PlayAnimationOnEnable::Anim)
      .field("Clip", &PlayAnimationOnEnable::Clip)
      .field("Delay", &PlayAnimationOnEnable::Delay);
}
ENGINE_TYPE(PlayAnimationOnEnable);

// --- spriteanimation ---

void spriteanimation::Start() {
  // Cycle indexes the list at once and takes a remainder by its size, so it must not run on an
  // empty list.
  if (!sprites.empty()) StartRoutine(&spriteanimation::Cycle);
}

engine::Routine<> spriteanimation::Cycle() {
  // Wraps round without end: three sprites give 0, 1, 2, 0. The size is read again at each step,
  // so the list must stay non-empty while this runs.
  for (size_t i = 0;; i = (i + 1) % sprites.size()) {
    if (engine::Image* img = image.get()) img->sprite = sprites[i];
    co_await engine::WaitSeconds(animationSpeed);
  }
}

void spriteanimation::describe(engine::TypeBuilder<spriteanimation>& t) {
  t.field("sprites", &spriteanimation::sprites)
      .field("image", &spriteanimation::image)
      .field("animationSpeed", &spriteanimation::animationSpeed);
}
ENGINE_TYPE(spriteanimation);

// --- AnimationShader ---

void AnimationShader::Starting() {
  // Marks the original value as recorded. OnEnable then does not record again, which could take an
  // animated value for the original, and OnDisable knows that it may restore.
  firstime = true;
  engine::Material* m = materialToAnimator.get();
  if (!m) return;
  // Only float and colour properties are recorded; the vint kind is neither recorded here,
  // animated in Update nor restored in OnDisable.
  if (tipoValorShader == TipoValorShader::vfloat) initialFloat = m->GetFloat(Property);
  if (tipoValorShader == TipoValorShader::vcolor) initialColor = m->GetColor(Property);
}

void AnimationShader::Update() {
  if (!isActive) return;
  currentTime += engine::Time::deltaTime();
  const float t = currentTime / TargetTime;
  bool ended = false;
  // `t` keeps its value when the clock is reset, so this frame still samples the end of the curve.
  // With TargetTime 2 and a clock at 2.1, the curves are read at 1.05, and a loop restarts from 0,
  // dropping the extra 0.1.
  if (t >= 1) {
    if (isLoop)
      currentTime = 0;
    else
      ended = true;
  }
  if (engine::Material* m = materialToAnimator.get()) {
    if (tipoValorShader == TipoValorShader::vcolor) {
      // The three curves give red, green and blue; alpha is always written as 1.
      m->SetColor(Property,
                  engine::Color(animationCurveColorR.Evaluate(t), animationCurveColorG.Evaluate(t),
                                animationCurveColorB.Evaluate(t), 1));
    } else if (tipoValorShader == TipoValorShader::vfloat) {
      float v = animationCurveFloat.Evaluate(t);
      if (isPerlinNoise)
        v += engine::Mathf::PerlinNoise(engine::Random::Range(-PerlinNoiseRange, PerlinNoiseRange),
                                        0);
      m->SetFloat(Property, v);
    }
  }
  // Held back until after the write, so the final value reaches the material before the animation
  // stops.
  if (ended) isActive = false;
}

void AnimationShader::OnEnable() {
  if (isActiveOnEnable && !firstime) Starting();
}

void AnimationShader::OnDisable() {
  // Without a recorded value there is nothing to restore, and writing the initial fields would
  // overwrite the material's own setting.
  if (!firstime) return;
  engine::Material* m = materialToAnimator.get();
  if (!m) return;
  if (tipoValorShader == TipoValorShader::vfloat) m->SetFloat(Property, initialFloat);
  if (tipoValorShader == TipoValorShader::vcolor) m->SetColor(Property, initialColor);
}

void AnimationShader::describe(engine::TypeBuilder<AnimationShader>& t) {
  // These numbers tie the registered names to the enum's values, so they must change together with
  // TipoValorShader.
  engine::enum_names<TipoValorShader>({{"vfloat", 0}, {"vint", 1}, {"vcolor", 2}});
  t.field("isActive", &AnimationShader::isActive)
      .field("isActiveOnEnable", &AnimationShader::isActiveOnEnable)
      .field("materialToAnimator", &AnimationShader::materialToAnimator)
      .field("Property", &AnimationShader::Property)
      .field("tipoValorShader", &AnimationShader::tipoValorShader)
      .field("isLoop", &AnimationShader::isLoop)
      .field("TargetTime", &AnimationShader::TargetTime)
      .field("animationCurveFloat", &AnimationShader::animationCurveFloat)
      .field("isPerlinNoise", &AnimationShader::isPerlinNoise)
      .field("PerlinNoiseRange", &AnimationShader::PerlinNoiseRange)
      .field("animationCurveColorR", &AnimationShader::animationCurveColorR)
      .field("animationCurveColorG", &AnimationShader::animationCurveColorG)
      .field("animationCurveColorB", &AnimationShader::animationCurveColorB)
      .method("Starting", &AnimationShader::Starting);
}
ENGINE_TYPE(AnimationShader);

// --- animationTime ---

void animationTime::updatePoint() {
  if (auto* anim = GetComponent<engine::Animation>())
    if (engine::AnimationState* state = (*anim)[animationstring]) state->time = pointToStart;
}

void animationTime::describe(engine::TypeBuilder<animationTime>& t) {
  t.field("animationstring", &animationTime::animationstring)
      .field("pointToStart", &animationTime::pointToStart)
      .method("updatePoint", &animationTime::updatePoint);
}
ENGINE_TYPE(animationTime);

// --- Hologram ---

struct Hologram::Properties {
  engine::Material::TextureProperty mainTex{"_MainTex"};
  engine::Material::TextureProperty normalMap{"_NormalMap"};
  engine::Material::FloatProperty camDistance{"_CamDistance"};
};

// Constructor and destructor are defaulted here, where Properties is complete, because
// `properties_` holds elements of that type.
Hologram::Hologram() = default;
Hologram::~Hologram() = default;

void Hologram::Start() {
  // Each renderer gets its own material copy now, as the offsets are this hologram's own.
  for (const auto& r : renderers)
    if (engine::MeshRenderer* mr = r.get()) mr->material();
}

void Hologram::Update() {
  // Without a main camera the last distance is kept and still written to the materials.
  if (engine::Camera* cam = engine::Camera::main())
    camDistance = Vector3::Distance(cam->transform()->position(), transform()->position());
  const float dt = engine::Time::deltaTime();
  // Adds speed times frame time, so scrolling does not depend on frame rate: a speed of 0.1 moves
  // the offset by 0.2 in two seconds. The x and y parts scroll the main texture, z and w the
  // normal map.
  offset = engine::Vector4(offset.x + speedOffset.x * dt, offset.y + speedOffset.y * dt,
                           offset.z + speedOffset.z * dt, offset.w + speedOffset.w * dt);
  // Each renderer's own handles: a handle finds its property again when used with another
  // material (another renderer's, or a renderer's new one).
  if (properties_.size() != renderers.size()) properties_.resize(renderers.size());
  for (size_t i = 0; i < renderers.size(); ++i) {
    engine::MeshRenderer* mr = renderers[i].get();
    // An empty slot is skipped but keeps its index, so the other renderers stay matched with their
    // own handles.
    if (!mr) continue;
    engine::Material* m = mr->material();
    if (!m) continue;
    Properties& p = properties_[i];
    m->SetTextureOffset(p.mainTex, engine::Vector2(offset.x, offset.y));
    m->SetTextureOffset(p.normalMap, engine::Vector2(offset.z, offset.w));
    m->SetFloat(p.camDistance, camDistance);
  }
}

void Hologram::describe(engine::TypeBuilder<Hologram>& t) {
  // The renderer list is registered as "gameObject", not under its member name, so data that sets
  // this field must use that string.
  t.field("gameObject", &Hologram::renderers).field("speedOffset", &Hologram::speedOffset);
}
ENGINE_TYPE(Hologram);
