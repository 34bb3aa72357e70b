#pragma once
// An enemy cover of the level, under "CoberturasEnemies": where a soldier stands, the pose it
// takes there (high, low, low with the front pose, back to the wall), the wave, cover group and
// missions that use it, the destructible pieces that form it, its turret, grenade settings and
// death camera, and the soldier that reserved or holds it.
//
// A cover is reserved or held while `enemyasignado` is set; `isEmpty` is false from the
// reservation until the release. `isDamaged` (every piece destroyed) is for good: a damaged cover
// is never offered again.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}
class DestructionSimple;
class EnemyController;
class SmartObject;

class CoberturaEnemy : public engine::Behaviour {
 public:
  engine::Ref<SmartObject> AssociatedSmartObject;      // level
  std::vector<engine::Ref<SmartObject>> SmartObjects;  // level
  std::string TagToShowOnScene;                        // level data
  std::vector<std::string> mission_asociada;           // ids of the missions that use the cover
  int Oleada = 0;                                      // the wave whose soldiers may use it
  int grupoCobertura = 0;                              // only soldiers of this cover group use it
  int tipoCobertura = 0;                               // level data
  bool isCoverUp = false;                              // high cover; false: low
  bool isCoverLowFront = false;                        // fires over the front
  bool isCoverUpBack = false;                          // high, back to the wall
  bool isCoverUpBackRight = false;                     // that pose faces right
  bool isEmpty = true;
  bool isDamaged = false;
  float FrecuencyLaunchGrenades = 0;  // seconds between grenade decisions; 0: none
  float ProbabilityLaunchGrenades = 0;
  float OffsetAlturaParabola = 0, OffsetPositionTargetZ = 0, OffsetPositionTargetX = 0;
  std::vector<engine::Ref<DestructionSimple>> objs_destruibles_afectanDamaged;
  engine::Ref<EnemyController> enemyasignado;
  float radioInfluencia = 1;  // radius of the sweep that gathers the pieces
  // The mounted turret the occupant mans, and the inset death camera shown when the occupant
  // dies (its component answers "ActivateDeathCam"); both objects may be empty.
  engine::Ref<engine::GameObject> torretaAsociada;
  engine::Ref<engine::GameObject> camaraMuerte;

  // Gathers the destructible pieces in front of the cover.
  void Start() override;
  // One of its pieces was destroyed: the last one damages the cover, releases its occupant and
  // sends it to look for another.
  void checkIntegridaCobertura();
  // Releases the cover; a living occupant first leaves the cover's smart objects it holds, a dead
  // one stays their owner. A dead occupant with a death camera not yet shown keeps the cover
  // held while it shows, 1 s.
  void FreeCover();
  void playDeathCamAnim();
  // After `time` seconds, the cover is released if the same soldier still holds it.
  engine::Routine<> waitForFinish(float time);
  int piecesDestroyed() const { return counter_objs_destroyed; }
  bool deathCamStarted() const { return deathCamShowed; }

  static void describe(engine::TypeBuilder<CoberturaEnemy>& t);

 private:
  void Release();
  int counter_objs_destroyed = 0;
  bool deathCamShowed = false;
  float deathCamTime = 1;
  engine::RoutineHandle deathCamHold;
};
