#pragma once
// AudioController: the mission's music and sounds. The music is an opening track, three loops
// of rising intensity that play together while the mixer's snapshots choose which one is heard,
// and a win and a lose ending. Sound effects are one-shots on the effects source and impacts by
// surface kind placed at the player.
//
// Audio runs on real time, so the waits here do too: slow motion does not stretch the music.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace engine

class AudioController : public engine::Behaviour {
 public:
  // Impact sound kinds.
  enum TipoImpacto { concrete = 0, glass = 1, metal = 2, wood = 3, sand = 4, flesh = 5 };

  // The mission's controller (the last one awake), null when none.
  static inline AudioController* _instance = nullptr;

  // --- authored ---
  engine::AssetRef<engine::AudioMixer> mixer;
  engine::Ref<engine::AudioSource> startMusic;
  engine::Ref<engine::AudioSource> loop1;
  engine::Ref<engine::AudioSource> loop2;
  engine::Ref<engine::AudioSource> loop3;
  engine::Ref<engine::AudioSource> winMusic;
  engine::Ref<engine::AudioSource> loseMusic;
  engine::Ref<engine::AudioSource> effects;  // one-shots
  std::string snapshotStart = "Start";
  std::string snapshotLoop1 = "Loop1";
  std::string snapshotLoop2 = "Loop2";
  std::string snapshotLoop3 = "Loop3";
  std::string snapshotEnd = "End";
  std::string snapshotSpecialFX = "SpecialFX";
  // Impact clips per kind, in the order of TipoImpacto.
  std::vector<engine::AssetRef<engine::AudioClip>> impactosConcrete;
  std::vector<engine::AssetRef<engine::AudioClip>> impactosGlass;
  std::vector<engine::AssetRef<engine::AudioClip>> impactosMetal;
  std::vector<engine::AssetRef<engine::AudioClip>> impactosWood;
  std::vector<engine::AssetRef<engine::AudioClip>> impactosSand;
  std::vector<engine::AssetRef<engine::AudioClip>> impactosFlesh;
  // Bullets passing by.
  std::vector<engine::AssetRef<engine::AudioClip>> rafagaClips;

  static constexpr float kStartDelay = 0.2f;
  static constexpr float kEndTransition = 0.5f;
  static constexpr float kRafagaDelay = 0.1f;
  static constexpr float kSpecialFXIn = 0.1f;
  static constexpr float kSpecialFXOut = 0.3f;

  // Starts the opening music kStartDelay seconds later and moves to the start snapshot.
  void StartMusic();
  // Plays the clip once on the effects source at `volumeTo` (0 to 1), at once or after
  // `delayTo` seconds. A missing clip plays nothing.
  void PlayAudio(const std::shared_ptr<engine::AudioClip>& myaudio, float volumeTo);
  void PlayAudio(const std::shared_ptr<engine::AudioClip>& myaudio, float volumeTo, float delayTo);
  // Stops the endings if they play, makes sure the three loops play and moves the mixer to the
  // snapshot of loop 2 or 3 (any other value: loop 1) over `tiempoTo` seconds; the opening
  // music stops after the same time.
  void ChangeMusicLoop(int idm, float tiempoTo);
  // Plays the win or lose ending and moves to the ending snapshot in kEndTransition seconds.
  void EndMusic(bool iswin);
  // A random clip of the kind at the player's position (the origin without a player), at a
  // random volume in 0.2..0.5 or the one given. The volume is 0 while the mixer's
  // "EffectsVolume" is below 0. A kind outside 0 to 5, or without clips, plays nothing.
  void PlayGenericImpactoAudio(int tipoImpacto);
  void PlayGenericImpactoAudio(int tipoImpacto, float randnVolume);
  // One chance in three, when there are burst clips: one of them kRafagaDelay seconds later.
  void PlayRafagaAudio();
  // Waits delayTo, plays the clip once on the effects source, moves to the special-effects
  // snapshot over kSpecialFXIn, waits durationTo and moves back to the music's snapshot over
  // kSpecialFXOut.
  engine::Routine<> PlaySpecialFXHigh(std::shared_ptr<engine::AudioClip> clip, float volumeTo,
                                      float delayTo, float durationTo);

  // The snapshot the music is in (start, a loop or the ending); "" before the music starts.
  const std::string& currentSnapshot() const { return currentSnapshot_; }
  // The loop the music is in (1 to 3), 0 before the first loop.
  int currentLoop() const { return currentLoop_; }

  // Where impacts are heard: the player's position, asked of the mission when it exists.
  // The default knows no player (the origin).
  static std::function<std::optional<engine::Vector3>()>& PlayerPositionHook();

  void Awake() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<AudioController>& t);
  static void Reset();

 private:
  const std::vector<engine::AssetRef<engine::AudioClip>>* ImpactClips(int tipo) const;
  void MoveTo(const std::string& snapshot, float seconds);
  engine::Routine<> PlayLater(std::shared_ptr<engine::AudioClip> clip, float volume, float delay);
  engine::Routine<> StopStartMusicAfter(float seconds);

  std::string currentSnapshot_;
  int currentLoop_ = 0;
  bool startEnding_ = false;  // the opening's end is set
  engine::RoutineHandle stopStart_;
};
