// The enemy vehicle's destruction in steps: an explosion at once; a looping vehicle burns for a
// moment and smokes; then the final blow kills and throws its riders, blows off its loose parts,
// breaks what is left of it, slows time, and hides the vehicle or sends a helicopter down.
#include <memory>

#include "combat/effects/destruction_simple.h"
#include "combat/enemies/enemy_body_parameter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/vehicles/jeep_controller_ani.h"
#include "core/audio_controller.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/timescaling.h"
#include "ui/targetting_screen.h"

using engine::Transform;
using engine::Vector3;

namespace {
constexpr const char* kExplosion = "Prefabs/splatters/explosionFX";
constexpr const char* kWhoosh = "CentinelasPrefabs/AudioClips/whoosh/Just_Whoosh_013";
// Used for each wait between steps, so a looping vehicle reaches its final step about 0.4 seconds
// after the first explosion.
constexpr float kStepDelay = 0.2f;
constexpr int kLooseLayer = DestructionSimple::kDestroyedLayer;
constexpr float kCrashSeconds = 1;

// Without an anchor the effect appears at the world origin, and without the prefab nothing
// happens. The scale multiplies the prefab's own.
engine::GameObject* Explode(const Transform* at, float scale) {
  auto fx = engine::Resources::Load<engine::Template>(kExplosion);
  if (!fx || !fx->root()) return nullptr;
  const Vector3 where = at ? at->position() : Vector3::zero();
  engine::GameObject* go = engine::Instantiate(fx->root(), where, engine::Quaternion::identity());
  if (go && scale != 1) go->transform()->setLocalScale(go->transform()->localScale() * scale);
  return go;
}

void ShowParticles(const engine::Ref<engine::ParticleSystem>& ref) {
  if (engine::ParticleSystem* ps = ref.get()) {
    // Shown before it is played, as the effect's object may be hidden until now.
    ps->gameObject()->SetActive(true);
    ps->Play();
  }
}

// A living rider leaves the vehicle and takes a killing hit on its hips.
void ThrowRider(EnemyController* e, const Vector3& force) {
  if (!e || e->isDead) return;
  // Detached with its world position kept, so the body no longer moves with the vehicle or gets
  // switched off along with a crashed helicopter.
  e->transform()->SetParent(nullptr, true);
  Transform* hips = e->Hips.get();
  // A rider without hips is hit at its own position.
  const Vector3 at = hips ? hips->position() : e->transform()->position();
  e->ApplyDamage(e->damage_objetive, 3, force, hips, at, EnemyBodyParameter::pecho, false);
}
}  // namespace

void JeepControllerAni::destruyeJeep() {
  // Update calls this every frame while the riders are dead, so everything after this test must
  // happen once only.
  if (destroyedOneTime) return;
  destroyedOneTime = true;
  Explode(xplosionref.get(), 1);
  if (OnColliderDestructions* ram = myoncolliderdest.get()) ram->setEnabled(false);
  // A looping vehicle keeps isActivo for now, so it rides on, swaying and burning, until the final
  // step. For the others the final step runs inside this call, before the smoke, marker and sound
  // below are dealt with.
  if (isWayLoop) {
    ShowParticles(FireOnDestroyed);
    isDestroying = true;
    Invoke("destruyeJeepStep2", kStepDelay);
  } else {
    destruyeJeepStepFinal();
  }
  for (const auto& ref : ParticlesHumoRuedas)
    if (engine::GameObject* smoke = ref.get()) smoke->transform()->SetParent(nullptr, true);
  if (hasTargetMark && TargettingScreen::_instance)
    if (Transform* mark = tr_redmark.get())
      TargettingScreen::_instance->DestroyTargetting(mark->gameObject());
  engine::AudioSource* engineAudio = audioSource.get();
  // The explosion is played on the engine's own source in place of its loop, so a vehicle whose
  // engine is silent plays no clip here.
  if (engineAudio && engineAudio->isPlaying() && explosionfx) {
    engineAudio->Stop();
    engineAudio->PlayOneShot(explosionfx.get(), 0.8f);
  }
}

void JeepControllerAni::destruyeJeepStep2() {
  ShowParticles(GroundSmokeOnDestroyed);
  Invoke("destruyeJeepStepFinal", kStepDelay);
}

void JeepControllerAni::destruyeJeepStepFinal() {
  // Has its own flag beside destroyedOneTime because this step is also registered to be called by
  // name; the mission totals rise once per vehicle.
  if (!destruidoUnaVez) {
    destruidoUnaVez = true;
    engine::Debug::LogWarning("Jeep DEstrozado!: " + gameObject()->name());
    ++MissionTempData::num_jeepDestrozadosTotal;
    if (isInMovimiento) ++MissionTempData::num_jeepDestrozadosEnMovimiento;
  }
  isDestroying = false;
  isActivo = false;
  IMission* mission = mymissioncontroller.get();
  TIMESCALING* scaler = mission ? mission->mytimescaling() : nullptr;
  // The mission's scaler is preferred; the shared instance serves when there is no mission or it
  // has none.
  if (!scaler) scaler = TIMESCALING::_instance;
  if (scaler) scaler->ChangeTimeOn(0.5f, 0.1f, 1.5f);
  if (AudioController* audio = AudioController::_instance)
    if (auto clip = engine::Resources::Load<engine::AudioClip>(kWhoosh))
      audio->StartRoutine(&AudioController::PlaySpecialFXHigh, clip, 1.0f, 0.1f, 2.0f);
  CancelInvoke("destruyePartesProgresive");
  // The pushes follow the world axes, not the vehicle's: the driver goes left and up, the
  // passengers right and a little higher.
  ThrowRider(conductor.get(), Vector3::left() + Vector3::up() * 3);
  for (const auto& ref : pasajeros) ThrowRider(ref.get(), Vector3::right() + Vector3::up() * 4);
  for (const auto& ref : PartesOnDestroyed) {
    engine::GameObject* part = ref.get();
    // A part that already has a rigidbody is passed over, so none is given a second body or pushed
    // twice.
    if (!part || part->GetComponent<engine::Rigidbody>()) continue;
    auto* body = part->AddComponent<engine::Rigidbody>();
    part->transform()->SetParent(nullptr, true);
    part->setLayer(kLooseLayer);
    // One random sign serves both push and spin, so a part thrown to the right turns the opposite
    // way from one thrown to the left. VelocityChange ignores mass, so light and heavy parts leave
    // equally fast.
    const float s = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
    const Vector3 at = part->transform()->position();
    body->AddForceAtPosition(Vector3::up() * 8 + Vector3::right() * (2.5f * s), at,
                             engine::ForceMode::VelocityChange);
    body->AddRelativeTorque(Vector3::right() * (40 * s), engine::ForceMode::VelocityChange);
  }
  for (const auto& ref : mydestructionContainers) {
    DestructionSimple* piece = ref.get();
    if (!piece || piece->isDamaged) continue;
    const Vector3 at = piece->transform()->position();
    // More than the piece has left: 30 becomes 61, and even 0 still gives 1. Should a breaking
    // piece lead back to destruyeJeep, destroyedOneTime ends that call at once.
    piece->ApplyDamage(2 * piece->actualDamage + 1, at, Vector3::zero(),
                       piece->transform()->rotation());
  }
  for (const auto& ref : AdditionalChangeLayersOnDestroyed)
    if (engine::GameObject* go = ref.get()) go->setLayer(kLooseLayer);
  if (isHelicopter)
    StartRoutine(&JeepControllerAni::HelicopterCrash);
  else
    Invoke("Hiding", kStepDelay);
}

void JeepControllerAni::Hiding() {
  // Switches off this component alone, which stops Update; the game object itself stays active.
  setEnabled(false);
}

engine::Routine<> JeepControllerAni::HelicopterCrash() {
  engine::Ref<JeepControllerAni> self(this);
  // Makes Update return at once, so the ride no longer competes with this routine for the root.
  ishelicopterdestroyed = true;
  Transform* root = JeepRoot.get() ? JeepRoot.get() : transform();
  // Taken once before the spin begins; read anew each frame it would turn with the root and bend
  // the fall into a circle.
  const Vector3 forward = root->forward();
  co_await engine::WaitSeconds(0.05f);
  if (!self) co_return;
  for (float counter = 0;;) {
    // Fetched again after each wait, since the referenced root may be gone by then.
    root = JeepRoot.get() ? JeepRoot.get() : transform();
    // The step is a fixed amount per frame: 60 frames carry the wreck 3 units ahead and 6 down.
    root->setPosition(root->position() + forward * 0.05f + Vector3(0, -0.1f, 0));
    root->Rotate(Vector3::up(), 3);
    if (counter >= kCrashSeconds) {
      // The large blast comes before the object is switched off, and is a separate object, so it
      // stays visible.
      Explode(xplosionref.get(), 5);
      gameObject()->SetActive(false);
      co_return;
    }
    counter += engine::Time::deltaTime();
    co_await engine::NextFrame();
    if (!self) co_return;
  }
}
