#pragma once
// The sounds of chapter 8's three moving pillars and what they reveal. The pillars' animations
// call these events by name at the start and end of each movement. A movement's sound stops at
// its end only when its clip is set and loops; a clip that does not loop plays out. The down
// movements play the up clips; pillar 3 has no down movement.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

class chapter8_events : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> ObjectToShowOnPillar2Down;
  engine::Ref<engine::GameObject> ObjectToShowOnPillar1Down;
  engine::Ref<engine::AudioSource> AudioPillar1, AudioPillar2, AudioPillar3;
  engine::AssetRef<engine::AudioClip> Pillar1UpClip;
  bool Pillar1UpClipLoop = false;
  engine::AssetRef<engine::AudioClip> Pillar2UpClip;
  bool Pillar2UpClipLoop = false;
  engine::AssetRef<engine::AudioClip> Pillar3UpClip;
  bool Pillar3UpClipLoop = false;

  void Pillar1Up_Start();
  void Pillar1Up_End();
  void Pillar1Down_Start();
  void Pillar1Down_End();
  void Pillar2Up_Start();
  void Pillar2Up_End();
  void Pillar2Down_Start();
  void Pillar2Down_End();
  void Pillar3Up_Start();
  void Pillar3Up_End();

  static void describe(engine::TypeBuilder<chapter8_events>& t);
};
