/*
 * Turns named movement events into audio-source calls and object reveals. Each handler passes one
 * pillar's source, clip and loop flag to shared helpers: start handlers to the one that plays, end
 * handlers to the one that may stop. Nothing is remembered between a start and its end, so the end
 * handler decides from the component's fields as they stand at that moment.
 */
#include "missions/runtime/scripting/chapter8_events.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

namespace {

// Overwrites the source's clip and loop flag before playing, so whatever the source held earlier
// does not matter and one source can serve both movements of a pillar.
void PlayPillar(engine::AudioSource* source, const engine::AssetRef<engine::AudioClip>& clip,
                bool loop) {
  if (!source) return;
  source->clip = clip;
  source->loop = loop;
  source->Play();
}

// Looks at the clip and flag handed in, not at what the source is playing; both must match those
// given at the start for a looping sound to be ended.
void StopPillar(engine::AudioSource* source, const engine::AssetRef<engine::AudioClip>& clip,
                bool loop) {
  if (source && clip && loop) source->Stop();
}

void Reveal(engine::GameObject* go) {
  if (go) go->SetActive(true);
}

}  // namespace

void chapter8_events::Pillar1Up_Start() {
  PlayPillar(AudioPillar1.get(), Pillar1UpClip, Pillar1UpClipLoop);
}
void chapter8_events::Pillar1Up_End() {
  StopPillar(AudioPillar1.get(), Pillar1UpClip, Pillar1UpClipLoop);
}
void chapter8_events::Pillar1Down_Start() {
  PlayPillar(AudioPillar1.get(), Pillar1UpClip, Pillar1UpClipLoop);
}
void chapter8_events::Pillar1Down_End() {
  StopPillar(AudioPillar1.get(), Pillar1UpClip, Pillar1UpClipLoop);
  // Runs whether or not a sound was stopped, so the object appears even when the pillar has no
  // source or clip.
  Reveal(ObjectToShowOnPillar1Down.get());
}
void chapter8_events::Pillar2Up_Start() {
  PlayPillar(AudioPillar2.get(), Pillar2UpClip, Pillar2UpClipLoop);
}
void chapter8_events::Pillar2Up_End() {
  StopPillar(AudioPillar2.get(), Pillar2UpClip, Pillar2UpClipLoop);
}
void chapter8_events::Pillar2Down_Start() {
  PlayPillar(AudioPillar2.get(), Pillar2UpClip, Pillar2UpClipLoop);
}
void chapter8_events::Pillar2Down_End() {
  Reveal(ObjectToShowOnPillar2Down.get());
  StopPillar(AudioPillar2.get(), Pillar2UpClip, Pillar2UpClipLoop);
}
void chapter8_events::Pillar3Up_Start() {
  PlayPillar(AudioPillar3.get(), Pillar3UpClip, Pillar3UpClipLoop);
}
void chapter8_events::Pillar3Up_End() {
  StopPillar(AudioPillar3.get(), Pillar3UpClip, Pillar3UpClipLoop);
}

// The method strings are the names by which the animations reach the handlers, so renaming one
// here breaks the events that use it.
void chapter8_events::describe(engine::TypeBuilder<chapter8_events>& t) {
  using C = chapter8_events;
  t.field("ObjectToShowOnPillar2Down", &C::ObjectToShowOnPillar2Down)
      .field("ObjectToShowOnPillar1Down", &C::ObjectToShowOnPillar1Down)
      .field("AudioPillar1", &C::AudioPillar1)
      .field("AudioPillar2", &C::AudioPillar2)
      .field("AudioPillar3", &C::AudioPillar3)
      .field("Pillar1UpClip", &C::Pillar1UpClip)
      .field("Pillar1UpClipLoop", &C::Pillar1UpClipLoop)
      .field("Pillar2UpClip", &C::Pillar2UpClip)
      .field("Pillar2UpClipLoop", &C::Pillar2UpClipLoop)
      .field("Pillar3UpClip", &C::Pillar3UpClip)
      .field("Pillar3UpClipLoop", &C::Pillar3UpClipLoop)
      .method("Pillar1Up_Start", &C::Pillar1Up_Start)
      .method("Pillar1Up_End", &C::Pillar1Up_End)
      .method("Pillar1Down_Start", &C::Pillar1Down_Start)
      .method("Pillar1Down_End", &C::Pillar1Down_End)
      .method("Pillar2Up_Start", &C::Pillar2Up_Start)
      .method("Pillar2Up_End", &C::Pillar2Up_End)
      .method("Pillar2Down_Start", &C::Pillar2Down_Start)
      .method("Pillar2Down_End", &C::Pillar2Down_End)
      .method("Pillar3Up_Start", &C::Pillar3Up_Start)
      .method("Pillar3Up_End", &C::Pillar3Up_End);
}
ENGINE_TYPE(chapter8_events);
