/*
 * Plays music and effects, with mixer snapshots setting the mix for each stage. StartMusic begins
 * the opening, ChangeMusicLoop moves to one of three loops that run together, and EndMusic plays
 * the win or lose piece. These share currentSnapshot_, the record of the music's mix, so a special
 * effect can borrow the mixer and then give it back. The instance pointer and the position hook
 * are static and are cleared by a runtime reset.
 */
#include "core/audio_controller.h"

#include "engine/audio/audio.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"

namespace {

// A local static is built on first use, so the hook is ready whatever order the program's static
// objects start in.
std::function<std::optional<engine::Vector3>()>& PositionHook() {
  static std::function<std::optional<engine::Vector3>()> hook;
  return hook;
}

// Exists for its initializer, which registers Reset with the runtime while the static objects are
// set up.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { AudioController::Reset(); });
  return true;
}();

std::shared_ptr<engine::AudioClip> Shared(const engine::AssetRef<engine::AudioClip>& ref) {
  return std::static_pointer_cast<engine::AudioClip>(ref.holder());
}

}  // namespace

std::function<std::optional<engine::Vector3>()>& AudioController::PlayerPositionHook() {
  return PositionHook();
}

void AudioController::Reset() {
  _instance = nullptr;
  PositionHook() = nullptr;
}

void AudioController::Awake() { _instance = this; }

// A controller that woke later may already have taken _instance, so an old one clears it only if
// it is still its own.
void AudioController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void AudioController::MoveTo(const std::string& snapshot, float seconds) {
  if (!mixer) return;
  engine::AudioMixerSnapshot* s = mixer->FindSnapshot(snapshot);
  if (!s) {
    engine::Debug::LogWarning("[AudioController:MoveTo] the mixer has no snapshot \"" + snapshot +
                              "\"");
    return;
  }
  s->TransitionTo(seconds);
}

// A stop still pending from an earlier opening is cancelled first, or it would cut the new one
// short. Clearing startEnding_ lets the next loop change end this opening.
void AudioController::StartMusic() {
  stopStart_.Stop();
  startEnding_ = false;
  if (startMusic) startMusic->PlayDelayed(kStartDelay);
  currentSnapshot_ = snapshotStart;
  MoveTo(snapshotStart, 0);
}

void AudioController::PlayAudio(const std::shared_ptr<engine::AudioClip>& myaudio, float volumeTo) {
  if (!myaudio || !effects) return;
  effects->PlayOneShot(myaudio, volumeTo);
}

void AudioController::PlayAudio(const std::shared_ptr<engine::AudioClip>& myaudio, float volumeTo,
                                float delayTo) {
  if (!myaudio || !effects) return;
  if (delayTo <= 0) {
    PlayAudio(myaudio, volumeTo);
    return;
  }
  StartRoutine(&AudioController::PlayLater, myaudio, volumeTo, delayTo);
}

// The clip is taken by value so the routine keeps it alive through the wait. PlayAudio checks
// effects again afterwards.
engine::Routine<> AudioController::PlayLater(std::shared_ptr<engine::AudioClip> clip, float volume,
                                             float delay) {
  co_await engine::WaitRealSeconds(delay);
  PlayAudio(clip, volume);
}

void AudioController::ChangeMusicLoop(int idm, float tiempoTo) {
  for (engine::AudioSource* ending : {winMusic.get(), loseMusic.get()})
    if (ending && ending->isPlaying()) ending->Stop();
  // The loops play at the same time and a change between them is made by snapshot alone; one
  // already running is not restarted, so it keeps its place.
  for (engine::AudioSource* loop : {loop1.get(), loop2.get(), loop3.get()})
    if (loop && !loop->isPlaying()) loop->Play();

  const int loop = idm == 2 || idm == 3 ? idm : 1;
  const std::string& target = loop == 3 ? snapshotLoop3 : loop == 2 ? snapshotLoop2 : snapshotLoop1;
  // Asking for the current loop again does not restart its transition.
  if (target != currentSnapshot_) {
    currentSnapshot_ = target;
    MoveTo(target, tiempoTo);
  }
  currentLoop_ = loop;

  // Once per opening: a loop change every second must not keep pushing the end away.
  if (startMusic && !startEnding_) {
    startEnding_ = true;
    if (tiempoTo <= 0)
      startMusic->Stop();
    else
      stopStart_ = StartRoutine(&AudioController::StopStartMusicAfter, tiempoTo);
  }
}

engine::Routine<> AudioController::StopStartMusicAfter(float seconds) {
  co_await engine::WaitRealSeconds(seconds);
  if (startMusic) startMusic->Stop();
}

// The loops are left running under the end mix; a later ChangeMusicLoop stops the ending piece.
void AudioController::EndMusic(bool iswin) {
  engine::AudioSource* ending = iswin ? winMusic.get() : loseMusic.get();
  if (ending) ending->Play();
  currentSnapshot_ = snapshotEnd;
  MoveTo(snapshotEnd, kEndTransition);
}

const std::vector<engine::AssetRef<engine::AudioClip>>* AudioController::ImpactClips(int tipo) const {
  switch (tipo) {
    case concrete: return &impactosConcrete;
    case glass: return &impactosGlass;
    case metal: return &impactosMetal;
    case wood: return &impactosWood;
    case sand: return &impactosSand;
    case flesh: return &impactosFlesh;
    default: return nullptr;
  }
}

void AudioController::PlayGenericImpactoAudio(int tipoImpacto) {
  PlayGenericImpactoAudio(tipoImpacto, engine::Random::Range(0.2f, 0.5f));
}

void AudioController::PlayGenericImpactoAudio(int tipoImpacto, float randnVolume) {
  const auto* clips = ImpactClips(tipoImpacto);
  if (!clips || clips->empty()) return;
  // Range must leave out its upper bound here: 3 clips allow indexes 0 to 2.
  const auto& chosen = (*clips)[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(clips->size())))];
  if (!chosen) return;
  float effectsDb = 0;
  // An EffectsVolume below 0 dB mutes the impact outright instead of scaling it; at 0 or above, or
  // when the value cannot be read, the volume stands.
  if (mixer && mixer->GetFloat("EffectsVolume", effectsDb) && effectsDb < 0) randnVolume = 0;
  // With no hook, or a hook that gives no position, the sound plays at the world origin.
  std::optional<engine::Vector3> at;
  if (PositionHook()) at = PositionHook()();
  engine::AudioSource::PlayClipAtPoint(Shared(chosen), at.value_or(engine::Vector3(0, 0, 0)),
                                       randnVolume);
}

void AudioController::PlayRafagaAudio() {
  if (rafagaClips.empty()) return;
  // Lets about one call in three through: of the draws 0, 1 and 2, only 0 passes.
  if (engine::Random::Range(0, 3) != 0) return;
  const auto& chosen = rafagaClips[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(rafagaClips.size())))];
  if (chosen) PlayAudio(Shared(chosen), 1.0f, kRafagaDelay);
}

engine::Routine<> AudioController::PlaySpecialFXHigh(std::shared_ptr<engine::AudioClip> clip,
                                                     float volumeTo, float delayTo,
                                                     float durationTo) {
  if (delayTo > 0) co_await engine::WaitRealSeconds(delayTo);
  PlayAudio(clip, volumeTo);
  MoveTo(snapshotSpecialFX, kSpecialFXIn);
  if (durationTo > 0) co_await engine::WaitRealSeconds(durationTo);
  // currentSnapshot_ is read after the wait, so a loop change made during the effect is kept. It
  // can still be empty if no music was started, hence the fallback to snapshotStart.
  MoveTo(currentSnapshot_.empty() ? snapshotStart : currentSnapshot_, kSpecialFXOut);
}

void AudioController::describe(engine::TypeBuilder<AudioController>& t) {
  t.field("mixer", &AudioController::mixer)
      .field("startMusic", &AudioController::startMusic)
      .field("loop1", &AudioController::loop1)
      .field("loop2", &AudioController::loop2)
      .field("loop3", &AudioController::loop3)
      .field("winMusic", &AudioController::winMusic)
      .field("loseMusic", &AudioController::loseMusic)
      .field("effects", &AudioController::effects)
      .field("snapshotStart", &AudioController::snapshotStart)
      .field("snapshotLoop1", &AudioController::snapshotLoop1)
      .field("snapshotLoop2", &AudioController::snapshotLoop2)
      .field("snapshotLoop3", &AudioController::snapshotLoop3)
      .field("snapshotEnd", &AudioController::snapshotEnd)
      .field("snapshotSpecialFX", &AudioController::snapshotSpecialFX)
      .field("impactosConcrete", &AudioController::impactosConcrete)
      .field("impactosGlass", &AudioController::impactosGlass)
      .field("impactosMetal", &AudioController::impactosMetal)
      .field("impactosWood", &AudioController::impactosWood)
      .field("impactosSand", &AudioController::impactosSand)
      .field("impactosFlesh", &AudioController::impactosFlesh)
      .field("rafagaClips", &AudioController::rafagaClips)
      .method("StartMusic", &AudioController::StartMusic)
      .method("PlayRafagaAudio", &AudioController::PlayRafagaAudio)
      .method("EndMusic", &AudioController::EndMusic);
}
ENGINE_TYPE(AudioController);
