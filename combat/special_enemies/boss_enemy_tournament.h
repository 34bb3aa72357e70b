#pragma once
// The tournament boss: an add-on of a boss soldier that moves it from cover to cover during the
// fight. Its health is split into even shares, one per cover stage; each change walks the boss
// along a route to its next cover, when it has taken its next share of damage, when a new wave
// has started without a change for it, or when a level script forces one.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CoberturaEnemy;
class EnemyController;

class BossEnemyTournament : public engine::Behaviour {
 public:
  // One route: the points walked (from the boss's position, or from the first point when
  // teleported there), then the cover reached when forced to; `Damage` above 0 is the damage
  // after which the next change comes, counted from this one.
  struct tourpathtr {
    bool TeleportToFirstPoint = false;
    bool ForceToReachTheCover = true;
    std::vector<engine::Ref<engine::Transform>> pathtr;
    engine::Ref<CoberturaEnemy> cover;
    float Damage = 0;
  };

  engine::Ref<EnemyController> myenemy;
  bool isActivo = false;  // mirrors the boss's own flag
  std::vector<tourpathtr> tourpath_list;
  int num_cambios_cover = 0;                        // cover stages: routes + 1
  float percentage_damage_to_changeCover = 0;       // the even share of the boss's health
  int id_last_change = 0;                           // cover changes made
  std::vector<engine::Ref<CoberturaEnemy>> covers;  // in order; entry 0 is the starting cover
  int idcover = 0;                                  // the cover last chosen
  // The damage thresholds, one per stage, already scaled by 0.8.
  std::vector<float> actual_limit_damage_tochange;

  int Id_last_change() const { return id_last_change; }
  // The route of the last change; null when it had none.
  const tourpathtr* currentPath() const {
    return currentPath_ >= 0 ? &tourpath_list[currentPath_] : nullptr;
  }

  // Called by the boss soldier's activation: keeps the boss, lets it shoot, takes its preferred
  // covers as the stage covers (the boss keeps only the first) and sets the first threshold.
  void Activar(EnemyController* myenemycontroller);
  // A route added while the fight runs: its cover becomes the next stage's; the share is
  // recomputed, thresholds already set stay.
  void AddCoverChange(const tourpathtr& path);
  // Moves the boss to its next cover; unless forced, nothing while it still walks a route.
  void ChangeCover(bool forced);
  // While the boss is active and alive and the mission not paused: a change by damage, else by
  // wave, each logged (again every frame while no cover is left for it).
  void Update() override;

  static void describe(engine::TypeBuilder<BossEnemyTournament>& t);

 private:
  void AppendThreshold(float damageTaken, const tourpathtr* route);
  int currentPath_ = -1;
};
