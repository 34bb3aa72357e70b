#pragma once
// Audio: nothing is heard, so playback is a clock. Clips know their length; sources advance on
// unscaled real time × pitch (slow motion does not slow them, time scale 0 does not stop them)
// and stop at the clip's end unless they loop. Every play, stop and mixer transition goes to the
// AudioEventLog, which tests read.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"
#include "engine/resources/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  float length = 0;  // seconds
  int frequency = 44100;
  int channels = 1;
  // Sample frames in the clip: 64 bits, as a long clip at a high rate passes 2^31.
  int64_t samples() const;
  const std::string& clipName() const { return name_; }

  // A clip made in code.
  static std::shared_ptr<AudioClip> Create(std::string_view name, int lengthSamples, int channels,
                                           int frequency);
  // "<path>.clip.json" {"format": "clip/1", "length": 1.25, "frequency": 44100, "channels": 1}.
  static std::shared_ptr<AudioClip> FromJson(std::string_view file, const std::string& text);
  // A RIFF/WAVE file: length from the data chunk and the format chunk.
  static std::shared_ptr<AudioClip> FromWav(std::string_view file, const std::string& bytes);

  void setClipName(std::string_view n) { name_ = std::string(n); }

 private:
  std::string name_;
};

class AudioMixer;

// A group of a mixer: where sources send their sound (recorded).
struct AudioMixerGroup {
  std::string name;
  std::string parent;
  AudioMixer* mixer = nullptr;
};

class AudioMixerSnapshot {
 public:
  std::string name;
  std::vector<std::pair<std::string, float>> values;  // exposed parameter -> dB
  AudioMixer* mixer = nullptr;
  // Blends the mixer's exposed values linearly to this snapshot's over `seconds` of real time.
  void TransitionTo(float seconds);
};

// "<path>.mixer.json":
//   {"format": "mixer/1", "groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}],
//    "exposed": {"MusicVolume": 0, "SfxVolume": -4},
//    "snapshots": [{"name": "Normal", "values": {"MusicVolume": 0}}, ...]}
// The first snapshot is the start-up one. Values set from code override snapshots until
// ClearFloat.
class AudioMixer : public Asset, public std::enable_shared_from_this<AudioMixer> {
 public:
  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // False for a name that is not exposed.
  bool SetFloat(std::string_view name, float dB);
  bool GetFloat(std::string_view name, float& dB) const;
  bool ClearFloat(std::string_view name);
  AudioMixerSnapshot* FindSnapshot(std::string_view name);
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath);
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
  const AudioMixerSnapshot* currentSnapshot() const { return target_; }
  bool inTransition() const { return transitionLength_ > 0 && transitionElapsed_ < transitionLength_; }

  // Advances a running snapshot blend; the audio module calls it.
  void Advance(float realDt);

  static std::shared_ptr<AudioMixer> FromText(std::string_view file, const std::string& text);

 private:
  friend class AudioMixerSnapshot;
  struct Exposed {
    std::string name;
    float snapshotValue = 0;  // as blended by snapshots
    float from = 0;           // the start of the running blend
    float overrideValue = 0;
    bool overridden = false;
  };
  Exposed* Find(std::string_view name);
  const Exposed* Find(std::string_view name) const;
  void StartTransition(AudioMixerSnapshot* target, float seconds);

  std::vector<Exposed> exposed_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  AudioMixerSnapshot* target_ = nullptr;
  float transitionElapsed_ = 0;
  float transitionLength_ = 0;
};

class AudioSource : public Behaviour {
 public:
  // --- authored ---
  AssetRef<AudioClip> clip;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  float spatialBlend = 0;  // 0 flat, 1 fully positional
  bool playOnAwake = true;
  bool mute = false;
  bool ignoreListenerPause = false;
  float minDistance = 1;
  float maxDistance = 500;
  AssetRef<AudioMixer> mixer;
  std::string outputGroup;  // a group of `mixer`

  AudioSource();
  ~AudioSource() override;

  void setClip(std::shared_ptr<AudioClip> c);
  AudioClip* clipPtr() const { return clip.get(); }
  AudioMixerGroup* outputAudioMixerGroup() const;
  void setOutputAudioMixerGroup(AudioMixerGroup* g);

  void Play();
  // Starts after `delay` seconds of real time.
  void PlayDelayed(float delay);
  // A fire-and-forget voice of the clip at volumeScale × volume; isPlaying is left alone.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
  void PlayOneShot(AudioClip* c, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const { return time_; }
  void setTime(float t);
  int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

  // A temporary object at the position playing the clip once; it is destroyed when the clip ends.
  static AudioSource* PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const Vector3& position,
                                      float volume = 1);

  // Real-time step of the source; the audio module calls it, saying whether the listener is
  // paused.
  void Advance(float realDt, bool listenerPaused);
  // Whether a step has anything to do: a play that waits, plays or one-shots that sound, or an
  // end to destroy the object at (a source stopped with none of them stays as it is).
  bool Advances() const {
    return delay_ >= 0 || playing_ || !oneShots_.empty() || destroyWhenDone_;
  }

  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<AudioSource>& t);

 private:
  struct Voice {
    std::shared_ptr<void> holder;
    AudioClip* clip = nullptr;
    float time = 0;
  };
  void Begin();
  void Log(const char* kind, const AudioClip* c, float vol) const;

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float delay_ = -1;  // >= 0 while a delayed play waits
  bool destroyWhenDone_ = false;
  std::vector<Voice> oneShots_;
};

class AudioListener : public Behaviour {
 public:
  // Global pause of every source that does not ignore it, and master volume.
  static bool pause();
  static void setPause(bool p);
  static float volume();
  static void setVolume(float v);
  static void describe(TypeBuilder<AudioListener>& t);
};

// What was played, stopped and blended, in order.
struct AudioEvent {
  enum class Kind { Play, PlayOneShot, PlayDelayed, Stop, Pause, UnPause, End, Transition };
  Kind kind = Kind::Play;
  double time = 0;       // real time since start-up
  std::string source;    // the source's object name, or the mixer and snapshot
  std::string clip;      // clip name, or the snapshot name
  float volume = 0;      // volume, or the transition's seconds
};

// The last kCapacity events, oldest first: a long session keeps playing sounds, so the record
// drops its oldest entries rather than grow with every shot.
class AudioEventLog {
 public:
  static constexpr size_t kCapacity = 4096;
  static const std::deque<AudioEvent>& events();
  static size_t Count(AudioEvent::Kind kind, std::string_view clip = {});
  static void Clear();
  static void Add(AudioEvent e);
};

}  // namespace engine
