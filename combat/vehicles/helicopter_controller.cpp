#include "combat/vehicles/helicopter_controller.h"

#include "combat/player/spawn_player_values.h"
#include "combat/vehicles/path_nodes.h"
#include "engine/audio/audio.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void HelicopterController::PosicionarHelicoptero() {
  engine::Debug::Log("posicionar Helicoptero");
  const std::vector<engine::Transform*> nodes = vehicles::PathNodes(kPathsRoot, pathName);
  if (nodes.size() < 2) return;
  transform()->setPosition(nodes.front()->position());
  transform()->setLocalRotation(nodes.front()->rotation());
}

void HelicopterController::ActivarHelicoptero() {
  isActivo = true;
}

void HelicopterController::stop_helicopter() {
  if (engine::AudioSource* audio = myaudio.get()) audio->Stop();
}

void HelicopterController::describe(engine::TypeBuilder<HelicopterController>& t) {
  using H = HelicopterController;
  t.field("pathName", &H::pathName)
      .field("Speed", &H::Speed)
      .field("spawnpos", &H::spawnpos)
      .field("myaudio", &H::myaudio)
      .method("ActivarHelicoptero", &H::ActivarHelicoptero)
      .method("stop_helicopter", &H::stop_helicopter);
}
ENGINE_TYPE(HelicopterController);
