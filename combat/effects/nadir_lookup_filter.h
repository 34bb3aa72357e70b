#pragma once
// The full-screen image effect of the player's mission camera. Every frame it hands one screen
// shader a fixed set of values and draws the camera image through it: colour grading by a lookup
// texture, the low-health grey, damage and dirt overlays, a sun glare, depth fog and blur, radial
// and near blur, the scope bubble, a brightness flash and a bloom flash, and a shock wave centred
// on an explosion. It computes nothing of the game: the player writes most inputs every frame,
// hits start flashes and blasts start waves (through IMission::mymegafilter, which may be
// empty). Flashes, waves and the front-assault ramp run on real time, so slow motion does not
// stretch them.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class RenderTexture;
class Texture2D;
}  // namespace engine
class MotionBlur;

class Nadir_LookupFilter : public engine::Behaviour {
 public:
  Nadir_LookupFilter();
  ~Nadir_LookupFilter() override;

  // --- configuration, set on the camera object ---
  std::string shader;  // the screen shader's name; every value below is a property of its material
  bool ForceNoDepth = false;         // high quality without a depth texture
  bool UseForRenderTexture = false;  // stays on at the lowest quality (a camera into a texture)
  engine::AssetRef<engine::Texture2D> lookupTexture;  // without it the image passes unchanged
  engine::AssetRef<engine::Texture2D> DamagedTexture;
  engine::AssetRef<engine::Texture2D> DirtinessTexture;
  engine::AssetRef<engine::Texture2D> FxTexture;
  engine::AssetRef<engine::Texture2D> SunTexture;
  engine::Ref<engine::GameObject> positionRefSun;  // without it there is no glare
  engine::LayerMask sunMask;                       // layers whose colliders hide the sun
  engine::Ref<MotionBlur> motionblureffect;        // may be absent

  // --- inputs, written at run time by the effect's users ---
  float amount = 1;
  float Grey_amount = 1;
  float redLuminance = 0.299f;
  float greenLuminance = 0.587f;
  float blueLuminance = 0.114f;
  float Damage_amount = 0;       // red tint of hits taken in the open
  float DamageCover_amount = 0;  // ... and behind cover
  float DirtinessMultiplier = 1;
  float gradientCircle = 1;
  float TiltFactor = 0;
  float RadialBlur = 0;
  float FactorNearBlur = 0;
  float bubblemultiplier = 0;  // the sniper scope's lens
  float DepthLevel = 1;
  float DepthProfundidad = 1;  // sent doubled for sniper and x1.5 for bazooka missions
  float DepthFog = 1;
  float BlurProfundidad = 0;
  engine::Color fogColor{0, 0, 0, 0};
  float Bloom_intensity = 0.42f;
  float Bloom_threshold = 0.09f;
  float Fx_amount = 0;
  bool isMotionBlur = false;  // the slow-motion perk
  bool isLow = false;         // low and medium quality: no flash texture, wave or bloom values

  // --- brightness flash ---
  bool fogonazoActivo = false;
  float counterfogonazo = 0;
  float lastTimeFogonazo = 0;
  float tiempofx = 1;
  float intensidadmaxfx = 1;
  // --- bloom flash ---
  bool fogonazoBloomActivo = false;
  float counterfogonazoBloom = 0;
  float lastTimeFogonazoBloom = 0;
  float tiempofxBloom = 1;
  float intensidadmaxfxBloom = 2;
  float previousValueBloom = 0;  // the bloom intensity the flash gives back

  // --- shock wave ---
  bool isShockWaving = false;
  engine::Vector2 VectorCenterWave{0.5f, 0.5f};  // viewport point
  float RadiusWave = 0;
  float AmplitudeWave = 0;
  float maxRadiusWave = 0;
  float TimeWave_target = 2;
  float defaultSWTime = 2;
  float counterShockWave = 0;
  float lastTimeShockWave = 0;

  // --- front-assault ramp: up to 1 over a second while on, back to 0 over a second after ---
  bool modeFrontAssault = false;
  bool isOn = true;
  float countermodeFrontAssault = 0;
  float lastTimeFrontAssault = 0;
  float rampFrontAssault = 0;

  engine::Ref<engine::Camera> thiscamera;
  float proporcionScreen = 1;   // screen height over width
  engine::Vector4 positionSun;  // the last "_SunPos": viewport x, y, visibility, centre factor

  // Starts the brightness flash now, replacing one that runs.
  void Fogonazo(float tiempofogonazo, float intensidad);
  // Starts the bloom flash unless one runs; the bloom intensity returns to its value at the end.
  void FogonazoBloom(float tiempofogonazo, float intensidad);
  // A shock wave at a world point, unless one runs. Its reach shrinks and its strength grows
  // with the distance to the camera; off screen it rises from the bottom centre. The short form
  // always adds the near-player strength.
  void StartShockWave(const engine::Vector3& WorldPosition, float MaxRadius, float toTimeWave,
                      float Amplitude, bool isNearPlayer);
  void StartShockWave(const engine::Vector3& WorldPosition, float MaxRadius, float toTimeWave,
                      float Amplitude);
  void ActivateFrontAssault();
  void DeActivateFrontAssault();

  // The material made from `shader` on first use; nullptr while there is no shader.
  engine::Material* material();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  static void describe(engine::TypeBuilder<Nadir_LookupFilter>& t);

 private:
  engine::Camera* OwnCamera();
  void StepFlash();
  void StepBloomFlash();
  void StepShockWave();
  void StepFrontAssault();
  // (x, y, visibility, centre factor) of the sun reference seen from the camera.
  engine::Vector4 SunGlare();

  struct Shading;  // the material with its per-frame properties, named once
  std::unique_ptr<Shading> shading_;
};
