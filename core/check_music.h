#pragma once
// checkMusic: applies the saved music and sound switches to the mixer: "MusicVolume" and
// "EffectsVolume" at 0 dB while "music" / "soundfx" (default on) are on, -80 dB while off.
// It applies them when its scene starts and whenever CheckAudio is called (the options).

#include "engine/core/behaviour.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class AudioMixer;
}

class checkMusic : public engine::Behaviour {
 public:
  static constexpr float kOnDb = 0.0f;
  static constexpr float kOffDb = -80.0f;
  // The game's mixer.
  static constexpr const char* kMixerPath = "CentinelasPrefabs/AudioClips/GameMixer";

  // --- authored ---
  engine::AssetRef<engine::AudioMixer> mixer;  // the game's mixer when not set

  void CheckAudio();
  // The same for a mixer without a component (start-up, tests).
  static void ApplyTo(engine::AudioMixer& target);

  void Start() override;

  static void describe(engine::TypeBuilder<checkMusic>& t);
};
