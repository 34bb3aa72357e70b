#pragma once
// A thrown or placed explosive: the grenade the player and the soldiers take into their hands,
// what bosses and mutants throw, and the hovering mines of cover points.
//
// It predicts a ballistic flight with bounces as one point per 0.05 s of simulated flight (and
// can show the prediction as a row of copies of its light), flies along the points over a flight
// time while spinning, counts a fuse down from activation and blinks its light faster as the end
// nears, and explodes once: by the fuse, 0.02 s after landing when it explodes on its first hit,
// after a delay when the player's shot hits it, or at once on request. The explosion goes to its
// explosion behaviour (Explosion) when it has one, else it runs its own small blast. While armed
// it counts among the mission's active grenades (IMission::grenadesActivas); the blast
// takes it out.
//
// Every timer runs on game time; a paused mission freezes flight, fuse and blinking.

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/layer_mask.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "missions/runtime/mission.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine
class Explosion;

class GrenadeController : public engine::Behaviour {
 public:
  using Vector3 = engine::Vector3;

  // Called once right after the explosion starts.
  std::function<void()> OnExplode_Callback;
  MissionRef myscenecontroller;

  // The own blast, used only without an explosion behaviour.
  float DamageExplosion = 200;
  float radioExpansion = 2;

  bool HasTargetMark = false;              // a marker on the screen follows the grenade
  bool ACtivateTargetMarkOnStart = false;  // ... already from its creation
  bool istargetting = false;               // a marker is shown

  float tiempoToExplode = 10;  // fuse, seconds
  float counterDown = 0;       // seconds counted on the fuse

  engine::LayerMask LayerHit;     // the own blast and its line test to the player
  engine::LayerMask ColliderHit;  // what the predicted flight bounces on
  bool DrawTrajectory = true;     // show the prediction for 0.2 s when a throw starts
  // The light that blinks; its object is also what each dot of a shown prediction copies.
  engine::Ref<engine::Renderer> grenadeAdd_renderer;
  engine::Ref<engine::Transform> tr;
  engine::AssetRef<engine::GameObject> preloadExplosionPrefab;  // effect of the own blast

  float frecuenciaParpadeo = 0.5f;  // current blink interval
  float _frecuencia = 0.5f;         // time left until the light toggles

  std::vector<Vector3> trajectory_points;
  bool isLaunching = false;   // flying along the points
  float counterParabola = 0;  // seconds flown
  float TimeParabole = 2;     // time to fly the whole list

  float alturaParabola = 5;  // lift of a throw
  float offset_alturaParabola = 0;
  float offset_targetposZ = 0;  // along the player's forward direction
  float offset_targetposX = 0;  // along the player's right direction
  float heightVariationMin = 0.95f;
  float heightVariationMax = 1.1f;
  Vector3 RotationVariationsMin{-2, 1, -5};
  Vector3 RotationVariationsMax{2, 3, 5};
  Vector3 RotationGrenade;  // spin of the current throw, degrees per frame about own axes
  Vector3 TargetErrorRange;
  Vector3 initialPosition;  // start of the predicted flight, moved to each bounce
  Vector3 TargetPosition;   // the aimed point with its error
  int LimitMaxRebotes = 2;
  bool explodeOnFirstHit = false;

  // A moving carrier whose motion the flight follows, and its position when it was assigned.
  engine::Ref<engine::Transform> objetoPadre;
  Vector3 initialPosPadre;

  bool actionlauch = false;                                             // a throw is being prepared
  std::vector<engine::Ref<engine::Renderer>> trayectorypoinsrenderers;  // dots of the prediction
  bool isPaused = false;
  bool isExplotada = false;  // exploded
  bool isActive = false;     // armed: the fuse runs and the grenade can fly
  bool inScene = false;      // set on activation

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Takes the explosion behaviour and calls its OnInit.
  void SetControlledExplosion(Explosion* theExplosion);
  Explosion* ControlledExplosion() const;

  // Arms the grenade: the behaviour's OnActive, the mission's active grenades, fuse and flight.
  void Activation();
  // Shown and counted among the active grenades, but neither fuse nor flight runs.
  void ActivationButDontExplode();
  void AssignObjectPadre(engine::Transform* newparent);

  // A thrower's throw: at the player's point (the player's position moved by offset_targetposZ
  // along its forward and offset_targetposX along its right direction) or at a target, from a
  // carrier the grenade becomes a child of or not. The carrier form at the player's point
  // leaves isActive as it is; the others arm the grenade.
  void Launching();
  void Launching(engine::Transform* newparent);
  void Launching(engine::Transform* newparent, Vector3 target);
  void Launching(Vector3 target);

  // The player's aim: predicts the throw at target with the player's lift and fuse, then shows it.
  void UpdateTargetandShow(Vector3 target, float _alturaParabola, float _tiempoToExplode);
  // The player's throw along the prediction made before; target is not read.
  void LaunchingFromPlayer(engine::Transform* newparent, Vector3 target);

  void DibujaTrayectoria();
  void HideTrayectoria();

  // Explodes after `delay` seconds; explotadaporplayer marks a grenade the player's shot set off.
  void Explode(float delay, bool explotadaporplayer);
  // Explodes at once, not by the player; also scheduled by this name.
  void ExplosionNow();

  bool IsExploded() const { return isExplotada; }
  bool IsActive() const { return isActive; }
  bool InScene() const { return inScene; }
  bool ExplodedByPlayer() const { return explodedByPlayer_; }

  // The flight prediction from `start` towards `target` (the error already added) into
  // `points`: one point per 0.05 s, bouncing on `bounceOn` from the sixth point on, at most 101
  // points, ending at the `maxBounces`-th bounce.
  struct Flight {
    float speed = 0;  // launch speed
    int bounces = 0;
    Vector3 lastArcStart;  // the last bounce point, or the start
  };
  static Flight PredictFlight(Vector3 start, Vector3 target, float lift, engine::LayerMask bounceOn,
                              int maxBounces, std::vector<Vector3>& points);
  // The blink interval for the share r of the fuse that has run (r < 1).
  static float BlinkInterval(float r);

  // The soldier's and the player's predictions (flight time, lift, fuse).
  void CalculoTrayectoria(Vector3 target);
  void CalculoTrayectoriaPlayer(Vector3 target, float _alturaParabola, float _tiempoToExplode);

  static void describe(engine::TypeBuilder<GrenadeController>& t);

 private:
  engine::Routine<> LaunchingAction(Vector3 target);
  engine::Routine<> ExplodeAfter(float delay, bool explotadaporplayer);
  engine::Routine<> grenadeExplosionLogic(Vector3 position, bool explodedByPlayer);
  void boom(bool explotadaporplayer);
  void Core(Vector3 target);
  Vector3 PlayerPoint() const;
  void SetCarrier(engine::Transform* newparent);
  void RemoveMarker();

  engine::Ref<engine::Component> controlledExplosion_;
  Explosion* explosion_ = nullptr;  // valid while controlledExplosion_ lives
  bool explodedByPlayer_ = false;
  float lastSpeed_ = 0;  // launch speed of the last prediction
};
