#pragma once
// musicmenu: the menu music, kept across menu scenes. The first one awake keeps its object
// across loads and plays its source; a later copy (the next menu scene's own) destroys its
// object. Once a mission scene (one of Centinelas::SCENES) or a scene listed in `stopInScenes`
// is the active scene, it destroys its object; destroying its object stops the menu music.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

class musicmenu : public engine::Behaviour {
 public:
  // The live menu music, null when none.
  static inline musicmenu* instance = nullptr;

  // --- authored ---
  engine::Ref<engine::AudioSource> source;  // the object's own source when not set
  std::vector<std::string> stopInScenes;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<musicmenu>& t);
  static void Reset();

};
