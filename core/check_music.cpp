/*
 * Turns the two saved sound switches into mixer volumes: CheckAudio finds a mixer and hands it to
 * ApplyTo.
 */
#include "core/check_music.h"

#include "core/centinelas.h"
#include "engine/audio/audio.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void checkMusic::ApplyTo(engine::AudioMixer& target) {
  target.SetFloat("MusicVolume", Centinelas::MusicOn() ? kOnDb : kOffDb);
  target.SetFloat("EffectsVolume", Centinelas::SoundFxOn() ? kOnDb : kOffDb);
}

void checkMusic::CheckAudio() {
  // Load runs only while the field is unset, so an authored mixer wins over the default path.
  if (!mixer && !mixer.Load(kMixerPath)) {
    engine::Debug::LogWarning(std::string("[checkMusic:CheckAudio] no mixer at ") + kMixerPath);
    return;
  }
  ApplyTo(*mixer);
}

void checkMusic::Start() { CheckAudio(); }

void checkMusic::describe(engine::TypeBuilder<checkMusic>& t) {
  t.field("mixer", &checkMusic::mixer).method("CheckAudio", &checkMusic::CheckAudio);
}
ENGINE_TYPE(checkMusic);
