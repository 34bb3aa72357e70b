#pragma once
// A soldier of the content's templates in a small mission: a mission controller (left inactive,
// so it builds nothing) with its camera effect, time scaler and audio controller.

#include <memory>
#include <string>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "core/audio_controller.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "tests/support/engine_fixture.h"

namespace coverline::testing {

class SoldierTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MissionTempData::resetValues();
    engine::GameObject* missionGo = engine::GameObject::Create("mission");
    missionGo->SetActive(false);
    mission = missionGo->AddComponent<SceneController>();
    filter = engine::GameObject::Create("camera")->AddComponent<Nadir_LookupFilter>();
    mission->mymegafilter = filter;
    scaler = engine::GameObject::Create("timescaling")->AddComponent<TIMESCALING>();
    mission->mytimescaling = scaler;
    engine::GameObject* audioGo = engine::GameObject::Create("audio");
    audio = audioGo->AddComponent<AudioController>();
    audio->effects = audioGo->AddComponent<engine::AudioSource>();
    mission->myaudiocontroller = audio;
    engine::AudioEventLog::Clear();
  }
  void TearDown() override {
    MLoadMission::missionconfigData.reset();
    EngineTest::TearDown();
  }

  // A copy of the soldier template, linked to the mission; set up and activated unless asked.
  EnemyController* Soldier(const std::string& tmpl = "SoldierRifle", bool setUp = true,
                           engine::Vector3 at = {0, 0, 0}) {
    auto t = engine::Resources::Load<engine::Template>("CentinelasPrefabs/enemies/" + tmpl);
    if (!t) return nullptr;
    engine::GameObject* go = engine::Instantiate(t->root(), at, engine::Quaternion::identity());
    go->setName("enemy" + std::to_string(++made_));
    auto* e = go->GetComponent<EnemyController>();
    e->myscenecontroller = mission;
    if (setUp) {
      e->PreStart();
      e->isActivo = true;
    }
    return e;
  }

  // A shot of `damage` on the bone's collider, pushed forward, with the death spin.
  static void Hit(EnemyController* e, float damage, int zone, engine::Transform* bone = nullptr) {
    engine::Transform* t = bone ? bone : e->Spine2.get();
    e->ApplyDamage(damage, 1, engine::Vector3::forward(), t, t->position(), zone, true);
  }

  // Steps frames until `seconds` of game time have passed (the killing hit slows time briefly).
  void RunGameTime(double seconds) {
    const double end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) Step();
  }

  void MakeTournament() {
    auto config = std::make_shared<MissionConfigData>();
    config->IsMissionTournament = true;
    MLoadMission::missionconfigData = config;
  }

  SceneController* mission = nullptr;
  Nadir_LookupFilter* filter = nullptr;
  TIMESCALING* scaler = nullptr;
  AudioController* audio = nullptr;

 private:
  int made_ = 0;
};

}  // namespace coverline::testing
