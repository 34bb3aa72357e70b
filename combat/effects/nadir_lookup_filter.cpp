/*
 * Keeps the timed effects of a camera image and draws that image through one material. Start picks
 * the quality mode and the depth texture. The flash, wave and ramp starters set state and a time
 * stamp, Update advances whichever effects are active, and OnRenderImage copies the results to the
 * material and draws with one chosen pass. The material is built on first request and dropped on
 * disable, so it has to be obtained through material(), which may return null.
 */
#include "combat/effects/nadir_lookup_filter.h"

#include <algorithm>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/resources/texture.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "platform/postfx/motion_blur.h"

namespace {

using engine::Vector3;

// The Step methods add up differences between two of these readings, so each starter has to stamp
// its own last time; otherwise the first step would count the idle time before the effect as part
// of it.
float Now() {
  return engine::Time::realtimeSinceStartup();
}

// Rises to 1.2 over the first 30 % of the flash, then falls from 0.7 to 0. Empty once the
// flash is over (p >= 1) and before it has begun (p <= 0).
enum class FlashPhase { NotYet, Running, Over };
FlashPhase FlashFactor(float p, float& factor) {
  if (p > 0 && p <= 0.3f) {
    factor = 4 * p;
    return FlashPhase::Running;
  }
  if (p >= 0.3f && p < 1) {
    factor = 1 - p;
    return FlashPhase::Running;
  }
  if (p >= 1) return FlashPhase::Over;
  return FlashPhase::NotYet;
}

// The depth of field reads farther for the long weapons.
float DepthScaleForMission() {
  const MissionConfigData* config = MLoadMission::missionconfigData.get();
  // With no mission configuration loaded the depth value passes through unscaled.
  if (!config) return 1;
  switch (config->mode_player) {
    case MissionConfigData::list_modes_player::sniper:
      return 2;
    case MissionConfigData::list_modes_player::bazooka:
      return 1.5f;
    default:
      return 1;
  }
}

// Keeps the centre factor between 0.25 and 1, so a sun far from the middle is dimmed but never
// reaches zero through this factor; hiding it is left to the visibility value.
float CentreBound(float t) {
  return std::max(0.25f, std::min(1.0f, t));
}

}  // namespace

// Defined here so that the header needs no complete Material type. The property members are bound
// to shader names once, and OnRenderImage passes them in place of strings every frame.
struct Nadir_LookupFilter::Shading {
  using Float = engine::Material::FloatProperty;
  using Vector = engine::Material::VectorProperty;
  using Texture = engine::Material::TextureProperty;

  explicit Shading(std::shared_ptr<engine::Shader> s) : material(std::move(s)) {}

  // The texture of an asset reference, shared with the reference.
  void Set(Texture& p, const engine::AssetRef<engine::Texture2D>& ref) {
    material.SetTexture(p, ref.holder(), ref.get());
  }

  engine::Material material;
  Texture lookupTex{"_LookupTex"}, overlayTex{"_OverlayTex"}, dirtinessTex{"_DirtinessTexture"},
      sunTex{"_SunTex"}, effectTex{"_EffectTex"};
  Float amount{"_Amount"}, overlayAmount{"_OverlayAmount"},
      overlayCoverAmount{"_OverlayCoverAmount"}, amountEffect{"_AmountEffect"},
      gradientCircle{"_GradientCircle"}, tiltFactor{"_TiltFactor"}, radialBlur{"_RadialBlur"},
      factorBlurNear{"_factorblurNear"}, bubbleMultiplier{"_bubblemultiplier"},
      depthLevel{"_DepthLevel"}, depthProfundidad{"_DepthProfundidad"},
      depthFogMultiplier{"_DepthFogMultiplier"}, blurProfundidad{"_blurProfundidad"},
      dirtinessMultiplier{"_DirtinessMultiplier"}, centerX{"_CenterX"}, centerY{"_CenterY"},
      radius{"_Radius"}, amplitude{"_Amplitude"};
  Vector greyScale{"_GreyScale"}, sunPos{"_SunPos"}, fogColor{"_fogColor"}, parameter{"_Parameter"};
};

// The constructor and destructor are defaulted here, after Shading is complete, because the
// unique_ptr to it cannot be destroyed where the type is only declared.
Nadir_LookupFilter::Nadir_LookupFilter() = default;
Nadir_LookupFilter::~Nadir_LookupFilter() = default;

engine::Material* Nadir_LookupFilter::material() {
  if (!shading_) {
    std::shared_ptr<engine::Shader> s = shader.empty() ? nullptr : engine::Shader::Find(shader);
    // A failed lookup is not remembered: nothing is stored, so the next call tries again.
    if (!s) return nullptr;
    shading_ = std::make_unique<Shading>(std::move(s));
  }
  return &shading_->material;
}

// Looks the camera up again while none is held, so it also works before Start has run. The result
// can be null and callers have to check it.
engine::Camera* Nadir_LookupFilter::OwnCamera() {
  if (!thiscamera) thiscamera = GetComponent<engine::Camera>();
  return thiscamera.get();
}

void Nadir_LookupFilter::Start() {
  if (!engine::SystemInfo::supportsImageEffects()) {
    setEnabled(false);
    return;
  }
  std::shared_ptr<engine::Shader> s = shader.empty() ? nullptr : engine::Shader::Find(shader);
  // This disables the component but does not return, so the quality settings and the camera's
  // depth mode below are still applied.
  if (!s || !s->isSupported()) setEnabled(false);
  if (engine::SystemInfo::usesReversedZBuffer())
    engine::Debug::LogWarning("EL SISTEMA USA REVERSED ZBUFFER!!!");
  else
    engine::Debug::Log("El sistema NO usa reversed zbuffer");

  thiscamera = GetComponent<engine::Camera>();
  // The casts matter: 1080 over 1920 gives 0.5625, where integer division would give 0.
  proporcionScreen =
      static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  if (engine::Material* m = material()) m->SetFloat("_Screenfactor", proporcionScreen);

  engine::Camera* cam = thiscamera.get();
  // The saved level runs downwards: 0, the default when nothing is saved, is the high quality, 1
  // is medium and 2 is the lowest. Any other value is treated as high.
  const int quality = SavedData::LoadInt("LevelGraphics", 0);
  if (quality == 2) {
    isLow = true;
    // At the lowest quality the effect stays enabled only for a camera marked UseForRenderTexture,
    // which then draws with the reduced pass.
    if (!UseForRenderTexture) setEnabled(false);
    if (cam) cam->depthTextureMode = engine::DepthTextureNone;
  } else if (quality == 1) {
    isLow = true;
    if (cam) cam->depthTextureMode = engine::DepthTextureNone;
  } else {
    isLow = false;
    if (cam)
      cam->depthTextureMode = ForceNoDepth ? engine::DepthTextureNone : engine::DepthTextureDepth;
  }
}

void Nadir_LookupFilter::OnDisable() {
  // Destroys the material together with its property handles, so a pointer obtained earlier from
  // material() must not be kept across a disable.
  shading_.reset();
}

// ------------------------------------------------------------------ flashes

void Nadir_LookupFilter::Fogonazo(float tiempofogonazo, float intensidad) {
  // Restarting in the middle of a flash is harmless to Fx_amount because nothing is saved for
  // later: the end of a flash sets it to 0.
  fogonazoActivo = true;
  counterfogonazo = 0;
  lastTimeFogonazo = Now();
  tiempofx = tiempofogonazo;
  intensidadmaxfx = intensidad;
}

void Nadir_LookupFilter::FogonazoBloom(float tiempofogonazo, float intensidad) {
  // A second start has to be refused while one runs, because Bloom_intensity then holds the
  // flash's own value and would be saved as the one to restore.
  if (fogonazoBloomActivo) return;
  previousValueBloom = Bloom_intensity;
  fogonazoBloomActivo = true;
  counterfogonazoBloom = 0;
  lastTimeFogonazoBloom = Now();
  tiempofxBloom = tiempofogonazo;
  intensidadmaxfxBloom = intensidad;
}

void Nadir_LookupFilter::StepFlash() {
  const float now = Now();
  counterfogonazo += now - lastTimeFogonazo;
  lastTimeFogonazo = now;
  float factor = 0;
  // With tiempofx at 2 and 0.3 seconds counted, p is 0.15, so Fx_amount becomes 0.6 times the
  // maximum intensity.
  switch (FlashFactor(counterfogonazo / tiempofx, factor)) {
    case FlashPhase::Running:
      Fx_amount = intensidadmaxfx * factor;
      break;
    case FlashPhase::Over:
      Fx_amount = 0;
      fogonazoActivo = false;
      break;
    case FlashPhase::NotYet:
      break;
  }
}

void Nadir_LookupFilter::StepBloomFlash() {
  const float now = Now();
  counterfogonazoBloom += now - lastTimeFogonazoBloom;
  lastTimeFogonazoBloom = now;
  float factor = 0;
  switch (FlashFactor(counterfogonazoBloom / tiempofxBloom, factor)) {
    case FlashPhase::Running:
      // While the flash runs this overwrites Bloom_intensity every frame, so a value written by
      // someone else in the meantime is lost and the end restores the one saved at the start.
      Bloom_intensity = intensidadmaxfxBloom * factor;
      break;
    case FlashPhase::Over:
      Bloom_intensity = previousValueBloom;
      fogonazoBloomActivo = false;
      break;
    case FlashPhase::NotYet:
      break;
  }
}

// ------------------------------------------------------------------ shock wave

void Nadir_LookupFilter::StartShockWave(const Vector3& WorldPosition, float MaxRadius,
                                        float toTimeWave, float Amplitude, bool isNearPlayer) {
  if (isShockWaving) return;
  AmplitudeWave = Amplitude;
  lastTimeShockWave = Now();
  counterShockWave = 0;
  TimeWave_target = toTimeWave;
  // The negative start delays the visible ring: StepShockWave treats a radius below zero as zero
  // when it weakens the amplitude.
  RadiusWave = -0.2f;
  engine::Camera* cam = OwnCamera();
  const Vector3 eye = cam ? cam->transform()->position() : transform()->position();
  const float d = Vector3::Distance(WorldPosition, eye);
  // With MaxRadius 1 and Amplitude 1, a blast 100 units away gets a reach of 0.7 and a strength of
  // 2. Nearer than 40 units the strength stops falling, so at 20 units it is 0.8 with a reach of
  // 0.94.
  maxRadiusWave = MaxRadius - 0.3f * d / 100;
  AmplitudeWave = AmplitudeWave * std::max(40.0f, d) / 50;
  // Without a camera to place it, the wave rises from the bottom as for a blast off screen.
  engine::Vector2 centre{0.5f, 0};
  if (cam) {
    const Vector3 v = cam->WorldToViewportPoint(WorldPosition);
    // Only a point inside the viewport moves the centre; otherwise the bottom centre set above
    // stays.
    if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) centre = {v.x, v.y};
  }
  VectorCenterWave = centre;
  isShockWaving = true;
  if (engine::Material* m = material())
    m->SetFloat("_AditiveNearPlayer", isNearPlayer ? 2.0f : 0.0f);
}

void Nadir_LookupFilter::StartShockWave(const Vector3& WorldPosition, float MaxRadius,
                                        float toTimeWave, float Amplitude) {
  StartShockWave(WorldPosition, MaxRadius, toTimeWave, Amplitude, true);
}

void Nadir_LookupFilter::StepShockWave() {
  const float now = Now();
  counterShockWave += now - lastTimeShockWave;
  lastTimeShockWave = now;
  const float q = counterShockWave / TimeWave_target;
  if (q < 1) {
    // Each step closes a tenth of the remaining gap, scaled by progress q, so the ring starts
    // slowly and speeds up. From -0.2 towards 0.7 at q = 0.1 it moves by 0.009.
    RadiusWave = RadiusWave + (maxRadiusWave - RadiusWave) * 0.1f * q;
    const float r = std::clamp(RadiusWave, 0.0f, 100.0f);
    // The loss compounds, since each step multiplies the amplitude left by the previous one. While
    // the radius is still negative r is 0 and the amplitude is unchanged.
    AmplitudeWave = AmplitudeWave * (1 - r / maxRadiusWave);
  } else {
    isShockWaving = false;
    TimeWave_target = defaultSWTime;
  }
}

// ------------------------------------------------------------------ front assault

void Nadir_LookupFilter::ActivateFrontAssault() {
  // The mode flag stays set until the fade-out has finished, so an activation during the fade is
  // ignored too.
  if (modeFrontAssault) return;
  countermodeFrontAssault = 0;
  lastTimeFrontAssault = Now();
  modeFrontAssault = true;
  isOn = true;
}

void Nadir_LookupFilter::DeActivateFrontAssault() {
  if (!modeFrontAssault) return;
  // The same counter now times the fade-out. The time stamp needs no reset, because
  // StepFrontAssault refreshes it on every update while the mode is set.
  countermodeFrontAssault = 0;
  isOn = false;
}

void Nadir_LookupFilter::StepFrontAssault() {
  const float now = Now();
  countermodeFrontAssault += now - lastTimeFrontAssault;
  lastTimeFrontAssault = now;
  if (isOn) {
    // The ramp holds at 1 for as long as isOn stays true, however far the counter runs.
    rampFrontAssault = std::min(countermodeFrontAssault, 1.0f);
  } else if (countermodeFrontAssault < 1) {
    rampFrontAssault = 1 - countermodeFrontAssault;
  } else {
    // Clearing the mode here, and not in DeActivateFrontAssault, is what lets Update keep stepping
    // through the fade.
    rampFrontAssault = 0;
    modeFrontAssault = false;
  }
}

void Nadir_LookupFilter::Update() {
  // The four effects are independent and may overlap; each flag is cleared by its own step when
  // the effect ends.
  if (fogonazoActivo) StepFlash();
  if (fogonazoBloomActivo) StepBloomFlash();
  if (isShockWaving) StepShockWave();
  if (modeFrontAssault) StepFrontAssault();
}

// ------------------------------------------------------------------ image

engine::Vector4 Nadir_LookupFilter::SunGlare() {
  engine::Camera* cam = OwnCamera();
  engine::GameObject* sun = positionRefSun.get();
  // The negative depth stands for "not seen": if the camera is missing or inactive, the test on
  // view.z below sets the visibility to 0.
  Vector3 view(0, 0, -1);
  if (cam && cam->isActiveAndEnabled() && sun)
    view = cam->WorldToViewportPoint(sun->transform()->position());
  if (!sun) return {view.x, view.y, 0, 1};

  const float x = view.x, y = view.y;
  // The fade past the edges first: a sun faded out or behind the camera needs no ray to a wall.
  float v = 1;
  // Past the right edge the glare is still full at x = 1.2, is 0.8 at 1.3 and is gone from 1.7 on.
  // Taking the minimum lets the strongest fade of the two axes win.
  if (x > 1.2f) v = std::min(v, engine::Mathf::Clamp01(1 - 2 * (x - 1.2f)));
  if (x < -0.2f) v = std::min(v, engine::Mathf::Clamp01(1 + 2 * x));
  if (y > 1.2f) v = std::min(v, engine::Mathf::Clamp01(1 - 2 * (y - 1.2f)));
  if (y < -0.2f) v = std::min(v, engine::Mathf::Clamp01(1 + 2 * y));
  if (view.z < 0) v = 0;
  if (v > 0) {
    const Vector3 eye = cam ? cam->transform()->position() : transform()->position();
    const Vector3 toSun = sun->transform()->position() - eye;
    // The ray ends at the sun reference, so colliders beyond it do not hide the glare.
    if (engine::Physics::Raycast(eye, toSun, toSun.magnitude(), sunMask)) v = 0;
  }

  // Dimmer towards the edges; a vertical rule that applies replaces the horizontal one.
  float a = 1;
  // A sun at x = 0.9 gets 1 - 1.25 x 0.2 = 0.75, and the lower bound of 0.25 is reached at x =
  // 1.3.
  if (x >= 0.7f) a = CentreBound(1 - 1.25f * (x - 0.7f));
  if (x < 0.3f) a = CentreBound(1 - 1.25f * (0.3f - x));
  if (y >= 0.7f) a = CentreBound(1 - 1.25f * (y - 0.7f));
  if (y < 0.3f) a = CentreBound(1 - 1.25f * (0.3f - y));
  return {x, y, v, a};
}

void Nadir_LookupFilter::OnRenderImage(engine::RenderTexture* source,
                                       engine::RenderTexture* destination) {
  // The material is only requested when there is a lookup texture. In either failing case the
  // image still has to be copied, or the destination would receive nothing from this effect.
  engine::Material* m = lookupTexture ? material() : nullptr;
  if (!m) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  // At low and medium quality the blur component is left in whatever state it has.
  if (MotionBlur* blur = motionblureffect.get(); blur && !isLow) blur->setEnabled(isMotionBlur);
  // The front-assault ramp tilts the image like slow motion does; the stronger of the two wins.
  TiltFactor = std::max(isMotionBlur ? 0.25f : 0.0f, modeFrontAssault ? rampFrontAssault : 0.0f);

  // Dereferencing is valid here because material() returned non-null, which means shading_ exists.
  Shading& sh = *shading_;
  sh.Set(sh.lookupTex, lookupTexture);
  m->SetFloat(sh.amount, amount);
  m->SetVector(sh.greyScale, {redLuminance, greenLuminance, blueLuminance, Grey_amount});
  sh.Set(sh.overlayTex, DamagedTexture);
  sh.Set(sh.dirtinessTex, DirtinessTexture);
  m->SetFloat(sh.overlayAmount, Damage_amount);
  m->SetFloat(sh.overlayCoverAmount, DamageCover_amount);
  sh.Set(sh.sunTex, SunTexture);
  if (!isLow) {
    sh.Set(sh.effectTex, FxTexture);
    m->SetFloat(sh.amountEffect, Fx_amount);
  }
  m->SetFloat(sh.gradientCircle, gradientCircle);
  m->SetFloat(sh.tiltFactor, TiltFactor);
  m->SetFloat(sh.radialBlur, RadialBlur);
  m->SetFloat(sh.factorBlurNear, FactorNearBlur);
  m->SetFloat(sh.bubbleMultiplier, bubblemultiplier);

  // Stored in the public field as well as sent, so the last glare values can be read after the
  // draw.
  positionSun = SunGlare();
  m->SetVector(sh.sunPos, positionSun);
  m->SetFloat(sh.depthLevel, DepthLevel);
  // The mission scale is applied only to the value sent. Writing it back to DepthProfundidad would
  // multiply it again every frame.
  m->SetFloat(sh.depthProfundidad, DepthProfundidad * DepthScaleForMission());
  m->SetFloat(sh.depthFogMultiplier, DepthFog);
  m->SetColor(sh.fogColor, fogColor);
  m->SetFloat(sh.blurProfundidad, BlurProfundidad);
  m->SetFloat(sh.dirtinessMultiplier, DirtinessMultiplier);

  if (isLow) {
    // Pass 1 serves both reduced qualities, and returning here skips the wave and bloom values and
    // the depth-based choice of pass.
    engine::Graphics::Blit(source, destination, m, 1);
    return;
  }
  m->SetFloat(sh.centerX, VectorCenterWave.x);
  m->SetFloat(sh.centerY, VectorCenterWave.y);
  // Zeros are sent when no wave runs, because RadiusWave and AmplitudeWave keep their last values
  // after one ends.
  m->SetFloat(sh.radius, isShockWaving ? RadiusWave : 0.0f);
  m->SetFloat(sh.amplitude, isShockWaving ? AmplitudeWave : 0.0f);
  m->SetVector(sh.parameter, {0.475f, 0, Bloom_threshold, Bloom_intensity});

  engine::Camera* cam = OwnCamera();
  // This is an exact comparison, so a camera whose mode combines depth with anything else counts
  // as not depth-only.
  const bool depthOnly = cam && cam->depthTextureMode == engine::DepthTextureDepth;
  const bool reversed = engine::SystemInfo::usesReversedZBuffer();
  // Passes 0 and 3 are for a camera with just a depth texture, 2 and 4 for the others; the second
  // of each pair is for a reversed depth buffer.
  const int pass = depthOnly ? (reversed ? 3 : 0) : (reversed ? 4 : 2);
  engine::Graphics::Blit(source, destination, m, pass);
}

// Registers configuration and tunable inputs by name. Running state such as the counters, the
// active flags, the wave values, Fx_amount and TiltFactor is left out; TiltFactor is recomputed on
// each full draw. A registered isLow is replaced by Start from the saved quality whenever image
// effects are supported.
void Nadir_LookupFilter::describe(engine::TypeBuilder<Nadir_LookupFilter>& t) {
  t.field("shader", &Nadir_LookupFilter::shader)
      .field("ForceNoDepth", &Nadir_LookupFilter::ForceNoDepth)
      .field("UseForRenderTexture", &Nadir_LookupFilter::UseForRenderTexture)
      .field("lookupTexture", &Nadir_LookupFilter::lookupTexture)
      .field("DamagedTexture", &Nadir_LookupFilter::DamagedTexture)
      .field("DirtinessTexture", &Nadir_LookupFilter::DirtinessTexture)
      .field("FxTexture", &Nadir_LookupFilter::FxTexture)
      .field("SunTexture", &Nadir_LookupFilter::SunTexture)
      .field("positionRefSun", &Nadir_LookupFilter::positionRefSun)
      .field("sunMask", &Nadir_LookupFilter::sunMask)
      .field("motionblureffect", &Nadir_LookupFilter::motionblureffect)
      .field("amount", &Nadir_LookupFilter::amount)
      .field("Grey_amount", &Nadir_LookupFilter::Grey_amount)
      .field("redLuminance", &Nadir_LookupFilter::redLuminance)
      .field("greenLuminance", &Nadir_LookupFilter::greenLuminance)
      .field("blueLuminance", &Nadir_LookupFilter::blueLuminance)
      .field("Damage_amount", &Nadir_LookupFilter::Damage_amount)
      .field("DamageCover_amount", &Nadir_LookupFilter::DamageCover_amount)
      .field("DirtinessMultiplier", &Nadir_LookupFilter::DirtinessMultiplier)
      .field("gradientCircle", &Nadir_LookupFilter::gradientCircle)
      .field("RadialBlur", &Nadir_LookupFilter::RadialBlur)
      .field("FactorNearBlur", &Nadir_LookupFilter::FactorNearBlur)
      .field("bubblemultiplier", &Nadir_LookupFilter::bubblemultiplier)
      .field("DepthLevel", &Nadir_LookupFilter::DepthLevel)
      .field("DepthProfundidad", &Nadir_LookupFilter::DepthProfundidad)
      .field("DepthFog", &Nadir_LookupFilter::DepthFog)
      .field("BlurProfundidad", &Nadir_LookupFilter::BlurProfundidad)
      .field("fogColor", &Nadir_LookupFilter::fogColor)
      .field("Bloom_intensity", &Nadir_LookupFilter::Bloom_intensity)
      .field("Bloom_threshold", &Nadir_LookupFilter::Bloom_threshold)
      .field("isMotionBlur", &Nadir_LookupFilter::isMotionBlur)
      .field("isLow", &Nadir_LookupFilter::isLow)
      .field("tiempofx", &Nadir_LookupFilter::tiempofx)
      .field("intensidadmaxfx", &Nadir_LookupFilter::intensidadmaxfx)
      .field("tiempofxBloom", &Nadir_LookupFilter::tiempofxBloom)
      .field("intensidadmaxfxBloom", &Nadir_LookupFilter::intensidadmaxfxBloom)
      .field("defaultSWTime", &Nadir_LookupFilter::defaultSWTime)
      .field("thiscamera", &Nadir_LookupFilter::thiscamera);
}
ENGINE_TYPE(Nadir_LookupFilter);
