/*
 * Moves a target object between listed points for as long as the boss's cover has an occupant. An
 * arrival starts one routine, which waits for that occupant, waits out a start delay, looks up the
 * boss's skinned mesh and then loops once a frame. One counter drives both effects: divided by the
 * interval it reads the noise curve, and in its first moments it slides the target to the new
 * point. The loop ends when the cover loses its occupant, and another arrival is needed to start
 * it again.
 */
#include "combat/special_enemies/bosses/boss_viejo_change_pos.h"

#include <algorithm>
#include <string>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

void BossViejo_ChangePos::Arrive(engine::GameObject* /*owner*/) {
  StartRoutine(&BossViejo_ChangePos::ChangeRoutine);
}

// With ChangeOnTime 4 and a range of 2 the draw gives 4 + (0 .. 4) - 1, so 3 to 7 seconds.
float BossViejo_ChangePos::DrawInterval() const {
  return ChangeOnTime + engine::Random::Range(0.0f, 2 * ChangeOnTime_Range) -
         0.5f * ChangeOnTime_Range;
}

// The count must be above zero. A last of -1 matches no index, so the first draw stands as it
// falls; with a single point the wrap returns 0 again.
int BossViejo_ChangePos::NextPoint(int last, int count) {
  int index = engine::Random::Range(0, count);
  if (index == last) index = (index + 1) % count;
  return index;
}

engine::Routine<> BossViejo_ChangePos::ChangeRoutine() {
  engine::Debug::LogWarning("[BossViejo_changePos] initiio");
  auto occupant = [this]() -> EnemyController* {
    const CoberturaEnemy* cover = mycoverenemy.get();
    return cover ? cover->enemyasignado.get() : nullptr;
  };
  while (!occupant()) co_await engine::NextFrame();
  co_await engine::WaitSeconds(StartChangeOnTime);
  engine::Debug::LogWarning("[BossViejo_changePos] StartChangeOnTime");

  // Looked up again because the cover may have emptied during the delay; the missing boss then
  // ends in the error branch below.
  EnemyController* boss = occupant();
  engine::SkinnedMeshRenderer* skin =
      boss ? boss->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)
           : nullptr;
  if (listpoints.empty() || !skin) {
    engine::Debug::LogError("[BossViejo_changePos] " + gameObject()->name() +
                            (listpoints.empty() ? " has no points to jump between"
                                                : " finds no skinned mesh on its boss"));
    co_return;
  }
  // Held as a reference and asked again each frame, since the mesh may be destroyed while the
  // routine sleeps.
  const engine::Ref<engine::SkinnedMeshRenderer> skinRef(skin);
  const int count = static_cast<int>(listpoints.size());
  float counter = 0;
  int last = -1;
  // Until the first draw the target is sent to point 0.
  int current = 0;
  float interval = DrawInterval();
  for (;;) {
    if (engine::SkinnedMeshRenderer* r = skinRef.get())
      if (engine::Material* m = r->material())
        m->SetFloat("_NoiseScale", curveeffect.Evaluate(interval > 0 ? counter / interval : 1));
    // Tested after the noise was set, so the curve is read at its end before the counter restarts.
    // At counter 0 the slide below has weight 0; from 0.05 seconds on (0.05 * 20 = 1) the target
    // sits on its point.
    if (counter >= interval) {
      counter = 0;
      current = NextPoint(last, count);
      last = current;
      interval = DrawInterval();
      engine::Debug::LogWarning("[BossViejo_changePos] rnd:" + std::to_string(current));
    }
    engine::Transform* target = targetPoint.get();
    const engine::Transform* point = listpoints[static_cast<size_t>(current)].get();
    if (target && point)
      target->setPosition(engine::Vector3::Lerp(target->position(), point->position(),
                                                std::min(1.0f, counter * 20)));
    if (!occupant()) co_return;
    // One step a frame: the counter follows the game clock.
    counter += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
}

void BossViejo_ChangePos::describe(engine::TypeBuilder<BossViejo_ChangePos>& t) {
  using B = BossViejo_ChangePos;
  t.base<SmartObject>()
      .field("mycoverenemy", &B::mycoverenemy)
      .field("targetPoint", &B::targetPoint)
      .field("listpoints", &B::listpoints)
      .field("curveeffect", &B::curveeffect)
      .field("StartChangeOnTime", &B::StartChangeOnTime)
      .field("ChangeOnTime", &B::ChangeOnTime)
      .field("ChangeOnTime_Range", &B::ChangeOnTime_Range);
}
ENGINE_TYPE(BossViejo_ChangePos);
