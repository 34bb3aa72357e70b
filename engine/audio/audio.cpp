/*
 * Simulates playback as clocks and records what happens in an event log. Loaders turn JSON or WAV
 * bytes into clips and JSON into mixers, throwing LoadError on bad input. A per-runtime module
 * holds raw pointers to the enabled sources and weak ones to the blending mixers, and steps both
 * once a frame. Sources put themselves on that list when enabled and must leave it before they
 * die. The listener's pause and volume and the log live in the module too, so without a module the
 * setters do nothing and the getters return defaults.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/registry/load_context.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_read.h"

namespace engine {

using nlohmann::json;

// ------------------------------------------------------------------ module

namespace {

class AudioModule : public RuntimeModule {
 public:
  // Audio runs on real time at the start of the frame, before any game code.
  void PumpAsync(float unscaledDt) override {
    // While this is set, Remove blanks a place instead of erasing it, so a source that is disabled
    // or destroyed by another's step does not shift the ones still to come. The walk goes by index
    // because Add may grow the vector.
    iterating_ = true;
    for (size_t i = 0; i < sources_.size(); ++i)
      if (AudioSource* s = sources_[i]; s && s->Advances()) s->Advance(unscaledDt, listenerPause);
    iterating_ = false;
    if (removedWhileIterating_) {
      removedWhileIterating_ = false;
      std::erase(sources_, nullptr);
    }
    if (mixers_.empty()) return;
    // A mixer's advance may start another transition: the list is walked as it was.
    mixersScratch_.assign(mixers_.begin(), mixers_.end());
    for (auto& w : mixersScratch_)
      if (auto m = w.lock()) m->Advance(unscaledDt);
    mixersScratch_.clear();
    // A finished blend has set its length to 0, so inTransition is false and the mixer leaves the
    // list along with the expired ones.
    std::erase_if(mixers_, [](const std::weak_ptr<AudioMixer>& w) {
      auto m = w.lock();
      return !m || !m->inTransition();
    });
  }

  void Add(AudioSource* s) {
    // OnEnable and Begin both add the same source; a second entry would run its clock at double
    // speed.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
  }
  void Remove(AudioSource* s) {
    auto it = std::find(sources_.begin(), sources_.end(), s);
    if (it == sources_.end()) return;
    if (iterating_) {
      *it = nullptr;
      removedWhileIterating_ = true;
    } else {
      sources_.erase(it);
    }
  }
  void Track(const std::weak_ptr<AudioMixer>& m) { mixers_.push_back(m); }

  std::deque<AudioEvent> log;
  bool listenerPause = false;
  float listenerVolume = 1;

 private:
  std::vector<AudioSource*> sources_;
  std::vector<std::weak_ptr<AudioMixer>> mixers_;
  // A member rather than a local, so its storage is reused from frame to frame.
  std::vector<std::weak_ptr<AudioMixer>> mixersScratch_;
  bool iterating_ = false;
  bool removedWhileIterating_ = false;  // places emptied in the walk, dropped after it
};

// The constant exists to make the registration run during static initialization.
const bool kAudioModule =
    Runtime::RegisterModule(typeid(AudioModule), 300, [] { return std::make_unique<AudioModule>(); });

// May be null when no module exists; callers here test for it.
AudioModule* Module() { return Runtime::GetModule<AudioModule>(); }

[[noreturn]] void Fail(std::string_view file, const std::string& place, const std::string& msg) {
  throw LoadError(std::string(file) + ": " + place + ": " + msg);
}

float FiniteNumber(std::string_view file, const json& v, const std::string& place) {
  if (!v.is_number()) Fail(file, place, "expected a number");
  // Read as a double and tested before narrowing, since a double beyond float's range has no
  // defined conversion.
  const double d = v.get<double>();
  if (!Mathf::FiniteAsFloat(d)) Fail(file, place, "expected a finite number");
  return static_cast<float>(d);
}

}  // namespace

// ------------------------------------------------------------------ event log

const std::deque<AudioEvent>& AudioEventLog::events() {
  // A static empty log gives the returned reference something lasting to point to when there is no
  // module.
  static const std::deque<AudioEvent> kEmpty;
  AudioModule* m = Module();
  return m ? m->log : kEmpty;
}
// An empty clip name counts events of that kind for every clip.
size_t AudioEventLog::Count(AudioEvent::Kind kind, std::string_view clip) {
  size_t n = 0;
  for (const AudioEvent& e : events())
    if (e.kind == kind && (clip.empty() || e.clip == clip)) ++n;
  return n;
}
void AudioEventLog::Clear() {
  if (AudioModule* m = Module()) m->log.clear();
}
void AudioEventLog::Add(AudioEvent e) {
  AudioModule* m = Module();
  if (!m) return;
  // Making room before the push keeps the size at kCapacity at most.
  if (m->log.size() >= kCapacity) m->log.pop_front();
  m->log.push_back(std::move(e));
}

// ------------------------------------------------------------------ clips

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, int lengthSamples, int channels,
                                             int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::string(name);
  // The frequency is settled before the length, which is divided by it: 22050 samples at 44100
  // give 0.5 s, and a frequency of 0 or less falls back to 44100 instead of dividing by zero.
  c->frequency = frequency > 0 ? frequency : 44100;
  c->channels = channels > 0 ? channels : 1;
  c->length = lengthSamples > 0 ? static_cast<float>(lengthSamples) / static_cast<float>(c->frequency) : 0;
  return c;
}

int64_t AudioClip::samples() const {
  const double frames = static_cast<double>(length) * static_cast<double>(frequency);
  // Written as a negated test so that NaN also yields 0. The final cast drops any fraction of a
  // frame.
  if (!(frames > 0)) return 0;
  // 2^63 as a double; anything at or past it would not convert.
  if (frames >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(frames);
}

// Only "format" and "length" are required; frequency and channels keep the class defaults when
// left out. Unknown keys are errors, so a misspelt one does not pass as a default.
std::shared_ptr<AudioClip> AudioClip::FromJson(std::string_view file, const std::string& text) {
  json doc = ReadJsonOrDiscarded(text);
  if (doc.is_discarded() || !doc.is_object()) Fail(file, "document", "not a JSON object");
  if (!doc.contains("format") || doc["format"] != "clip/1") Fail(file, "format", "expected \"clip/1\"");
  auto c = std::make_shared<AudioClip>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k == "format") continue;
    if (k == "length") {
      c->length = FiniteNumber(file, it.value(), "length");
      if (c->length < 0) Fail(file, "length", "negative length");
    } else if (k == "frequency" || k == "channels") {
      // Compared as 64 bits so that a number too large for int is refused rather than cut down.
      if (!it.value().is_number_integer() || it.value().get<int64_t>() <= 0 ||
          it.value().get<int64_t>() > std::numeric_limits<int>::max())
        Fail(file, k, "expected a positive whole number");
      (k == "frequency" ? c->frequency : c->channels) = it.value().get<int>();
    } else {
      Fail(file, k, "unknown key \"" + k + "\"");
    }
  }
  if (!doc.contains("length")) Fail(file, "document", "missing \"length\"");
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view file, const std::string& bytes) {
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    // WAV numbers are little-endian, so the bytes are taken from the highest down: 44 AC 00 00 in
    // hex gives 44100. The cast to uint8_t prevents a byte above 127 from being sign-extended over
    // the others. Callers check the bounds.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
  };
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    Fail(file, "header", "not a RIFF/WAVE file");
  uint32_t channels = 0, rate = 0, bits = 0;
  uint64_t dataSize = 0;
  bool haveFmt = false, haveData = false;
  size_t at = 12;
  // Walks the chunks in whatever order they come, skipping those with other ids. A tail shorter
  // than a chunk's 8-byte header ends the walk.
  while (at + 8 <= bytes.size()) {
    std::string id = bytes.substr(at, 4);
    uint64_t size = u32(at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      // Only the first 16 bytes of the chunk are read, so longer format chunks are fine.
      if (size < 16 || body + 16 > bytes.size()) Fail(file, "fmt chunk", "too short");
      channels = u16(body + 2);
      rate = u32(body + 4);
      bits = u16(body + 14);
      haveFmt = true;
    } else if (id == "data") {
      // A truncated data chunk counts what is there.
      dataSize = std::min<uint64_t>(size, bytes.size() - body);
      haveData = true;
    }
    // RIFF pads a chunk of odd size with one byte that its size does not count: a size of 5 moves
    // on by 6.
    at = body + static_cast<size_t>(size) + (size & 1);
  }
  if (!haveFmt) Fail(file, "fmt chunk", "missing");
  if (!haveData) Fail(file, "data chunk", "missing");
  // Zero channels or bits would make the frame size below zero and divide by it. Sample sizes must
  // be whole bytes, and the rate has to fit the clip's int.
  if (channels == 0 || rate == 0 || rate > static_cast<uint32_t>(std::numeric_limits<int>::max()) ||
      bits == 0 || bits % 8 != 0)
    Fail(file, "fmt chunk", "unsupported format (channels, rate or sample size)");
  auto c = std::make_shared<AudioClip>();
  c->channels = static_cast<int>(channels);
  c->frequency = static_cast<int>(rate);
  // Integer division drops an incomplete last frame. With 2 channels of 16 bits a frame is 4
  // bytes, so 176400 bytes are 44100 frames, or 1 s at 44100.
  uint64_t frames = dataSize / (channels * (bits / 8));
  c->length = static_cast<float>(static_cast<double>(frames) / rate);
  return c;
}

// ------------------------------------------------------------------ mixer

AudioMixer::Exposed* AudioMixer::Find(std::string_view name) {
  for (Exposed& e : exposed_)
    if (e.name == name) return &e;
  return nullptr;
}
const AudioMixer::Exposed* AudioMixer::Find(std::string_view name) const {
  // The cast is harmless because the other overload only searches.
  return const_cast<AudioMixer*>(this)->Find(name);
}

// The override lies on top of the snapshot value, which goes on blending underneath.
bool AudioMixer::SetFloat(std::string_view name, float dB) {
  Exposed* e = Find(name);
  if (!e) return false;
  e->overridden = true;
  e->overrideValue = dB;
  return true;
}
bool AudioMixer::GetFloat(std::string_view name, float& dB) const {
  const Exposed* e = Find(name);
  if (!e) return false;
  // On an unknown name the function has returned already and dB keeps what the caller had in it.
  dB = e->overridden ? e->overrideValue : e->snapshotValue;
  return true;
}
bool AudioMixer::ClearFloat(std::string_view name) {
  Exposed* e = Find(name);
  if (!e) return false;
  // The parameter falls back to wherever the snapshot blend stands now, not to the value it had
  // when it was overridden.
  e->overridden = false;
  return true;
}
AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) {
  for (auto& s : snapshots_)
    if (s->name == name) return s.get();
  return nullptr;
}
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  std::vector<AudioMixerGroup*> out;
  for (auto& g : groups_)
    if (g->name.find(subPath) != std::string::npos) out.push_back(g.get());
  return out;
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
  if (mixer) mixer->StartTransition(this, seconds);
}

void AudioMixer::StartTransition(AudioMixerSnapshot* target, float seconds) {
  target_ = target;
  // Blending starts from the current values, so a transition begun in the middle of another goes
  // on without a jump.
  for (Exposed& e : exposed_) e.from = e.snapshotValue;
  transitionElapsed_ = 0;
  transitionLength_ = seconds > 0 ? seconds : 0;
  AudioEvent ev;
  ev.kind = AudioEvent::Kind::Transition;
  ev.time = Time::realtimeSinceStartupAsDouble();
  ev.source = name();
  ev.clip = target->name;
  // A transition has no loudness, so this field carries its length in seconds.
  ev.volume = transitionLength_;
  AudioEventLog::Add(std::move(ev));
  // A length of zero or less is applied here and now, so the mixer never needs tracking.
  if (transitionLength_ <= 0) {
    Advance(0);
    return;
  }
  // Needs a mixer owned by a shared_ptr; otherwise the weak pointer is empty and the module has
  // nothing to step.
  if (AudioModule* m = Module()) m->Track(weak_from_this());
}

void AudioMixer::Advance(float realDt) {
  if (!target_) return;
  transitionElapsed_ += realDt;
  // The weight is the elapsed part of the length, held at 1 past the end. From 0 dB to -20 dB over
  // 2 s, the value after 0.5 s is 0 + (-20 - 0) * 0.25 = -5 dB.
  float w = transitionLength_ > 0 ? Mathf::Clamp01(transitionElapsed_ / transitionLength_) : 1.0f;
  for (const auto& [name, value] : target_->values)
    if (Exposed* e = Find(name)) e->snapshotValue = e->from + (value - e->from) * w;
  // Marks the blend as done; target_ stays set, so currentSnapshot goes on returning this
  // snapshot.
  if (w >= 1) transitionLength_ = 0;
}

// Groups, then exposed parameters, then snapshots are read, as snapshot values are checked against
// the exposed names. Any error throws, so a half-built mixer is not returned.
std::shared_ptr<AudioMixer> AudioMixer::FromText(std::string_view file, const std::string& text) {
  json doc = ReadJsonOrDiscarded(text);
  if (doc.is_discarded() || !doc.is_object()) Fail(file, "document", "not a JSON object");
  if (!doc.contains("format") || doc["format"] != "mixer/1") Fail(file, "format", "expected \"mixer/1\"");
  auto m = std::make_shared<AudioMixer>();
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "format" && it.key() != "groups" && it.key() != "exposed" && it.key() != "snapshots")
      Fail(file, it.key(), "unknown key \"" + it.key() + "\"");
  if (doc.contains("groups")) {
    const json& gs = doc["groups"];
    if (!gs.is_array()) Fail(file, "groups", "expected a list");
    for (size_t i = 0; i < gs.size(); ++i) {
      std::string place = "groups[" + std::to_string(i) + "]";
      if (!gs[i].is_object() || !gs[i].contains("name") || !gs[i]["name"].is_string())
        Fail(file, place, "a group has a \"name\"");
      auto g = std::make_unique<AudioMixerGroup>();
      g->name = gs[i]["name"].get<std::string>();
      // A plain back pointer: the mixer owns its groups and snapshots and cannot be copied, so its
      // address holds for as long as they live.
      g->mixer = m.get();
      if (gs[i].contains("parent")) {
        if (!gs[i]["parent"].is_string()) Fail(file, place + ".parent", "expected a group name");
        g->parent = gs[i]["parent"].get<std::string>();
        bool known = false;
        // A parent must already be in the list, and the group itself is added only afterwards, so
        // the groups cannot form a cycle.
        for (auto& o : m->groups_) known = known || o->name == g->parent;
        if (!known) Fail(file, place + ".parent", "no earlier group \"" + g->parent + "\"");
      }
      m->groups_.push_back(std::move(g));
    }
  }
  if (doc.contains("exposed")) {
    const json& ex = doc["exposed"];
    if (!ex.is_object()) Fail(file, "exposed", "expected an object of parameter: dB");
    for (auto it = ex.begin(); it != ex.end(); ++it) {
      Exposed e;
      e.name = it.key();
      e.snapshotValue = e.from = FiniteNumber(file, it.value(), "exposed." + it.key());
      m->exposed_.push_back(std::move(e));
    }
  }
  if (doc.contains("snapshots")) {
    const json& ss = doc["snapshots"];
    if (!ss.is_array()) Fail(file, "snapshots", "expected a list");
    for (size_t i = 0; i < ss.size(); ++i) {
      std::string place = "snapshots[" + std::to_string(i) + "]";
      if (!ss[i].is_object() || !ss[i].contains("name") || !ss[i]["name"].is_string())
        Fail(file, place, "a snapshot has a \"name\"");
      auto s = std::make_unique<AudioMixerSnapshot>();
      s->name = ss[i]["name"].get<std::string>();
      s->mixer = m.get();
      if (ss[i].contains("values")) {
        const json& vs = ss[i]["values"];
        if (!vs.is_object()) Fail(file, place + ".values", "expected an object of parameter: dB");
        for (auto it = vs.begin(); it != vs.end(); ++it) {
          // Refusing unknown names here means a misspelt parameter fails at load instead of being
          // skipped by Advance.
          if (!m->Find(it.key())) Fail(file, place + ".values." + it.key(), "not an exposed parameter");
          s->values.emplace_back(it.key(), FiniteNumber(file, it.value(), place + ".values." + it.key()));
        }
      }
      m->snapshots_.push_back(std::move(s));
    }
  }
  // The start-up snapshot holds at once.
  if (!m->snapshots_.empty()) {
    // Set directly instead of through StartTransition, so loading a mixer writes no event.
    // Parameters this snapshot leaves out keep their "exposed" value.
    m->target_ = m->snapshots_.front().get();
    for (const auto& [name, value] : m->target_->values)
      if (Exposed* e = m->Find(name)) e->snapshotValue = e->from = value;
  }
  return m;
}

namespace {
// The initializer runs the registrations during static initialization; the bool is only there to
// hold its result.
const bool kAudioLoaders = [] {
  Resources::RegisterLoader(std::type_index(typeid(AudioClip)), {".clip.json", ".wav"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              std::string f = r.file.string();
                              bool wav = f.size() >= 4 && f.compare(f.size() - 4, 4, ".wav") == 0;
                              auto c = wav ? AudioClip::FromWav(f, r.bytes) : AudioClip::FromJson(f, r.bytes);
                              c->setPath(r.path);
                              // Neither reader sets a clip name, and the event log identifies
                              // clips by it.
                              c->setClipName(c->name());
                              return c;
                            });
  Resources::RegisterLoader(std::type_index(typeid(AudioMixer)), {".mixer.json"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              auto m = AudioMixer::FromText(r.file.string(), r.bytes);
                              m->setPath(r.path);
                              return m;
                            });
  return true;
}();
}  // namespace

// ------------------------------------------------------------------ source

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() {
  // The module's pointer is raw, so it has to go before the source does; in the middle of a walk
  // its place is blanked.
  if (AudioModule* m = Module()) m->Remove(this);
}

// Any kind not listed is recorded as End. A missing object or clip leaves its name empty.
void AudioSource::Log(const char* kind, const AudioClip* c, float vol) const {
  AudioEvent e;
  std::string_view k = kind;
  if (k == "play") e.kind = AudioEvent::Kind::Play;
  else if (k == "oneshot") e.kind = AudioEvent::Kind::PlayOneShot;
  else if (k == "delayed") e.kind = AudioEvent::Kind::PlayDelayed;
  else if (k == "stop") e.kind = AudioEvent::Kind::Stop;
  else if (k == "pause") e.kind = AudioEvent::Kind::Pause;
  else if (k == "unpause") e.kind = AudioEvent::Kind::UnPause;
  else e.kind = AudioEvent::Kind::End;
  e.time = Time::realtimeSinceStartupAsDouble();
  e.source = gameObject() ? gameObject()->name() : std::string();
  e.clip = c ? c->clipName() : std::string();
  e.volume = vol;
  AudioEventLog::Add(std::move(e));
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
  // The path is copied out first, because c is moved from in the next statement.
  std::string path = c ? c->path() : std::string();
  clip = AssetRef<AudioClip>(std::move(c), path);
}

// Looked up by name on each call, so a change of outputGroup or mixer takes effect at once; null
// when the name matches no group.
AudioMixerGroup* AudioSource::outputAudioMixerGroup() const {
  if (!mixer || outputGroup.empty()) return nullptr;
  for (const auto& g : mixer->groups())
    if (g->name == outputGroup) return g.get();
  return nullptr;
}
void AudioSource::setOutputAudioMixerGroup(AudioMixerGroup* g) {
  if (!g) {
    // The mixer reference is kept; clearing the name is enough for the lookup to return null.
    outputGroup.clear();
    return;
  }
  outputGroup = g->name;
  if (mixer.get() != g->mixer) {
    // The group knows its mixer only by raw pointer, so shared ownership is recovered from the
    // mixer itself. If nothing shares it, the reference ends up empty.
    auto holder = g->mixer ? g->mixer->weak_from_this().lock() : nullptr;
    mixer = holder ? AssetRef<AudioMixer>(holder, holder->path()) : AssetRef<AudioMixer>();
  }
}

// Common start of Play and of a delayed play that comes due. It resets the clock and cancels any
// waiting delay but leaves one-shots sounding.
void AudioSource::Begin() {
  playing_ = true;
  paused_ = false;
  // Backward playback starts at the clip's end; starting at 0 would count as ended on the first
  // step.
  time_ = pitch < 0 && clip ? clip->length : 0.0f;
  delay_ = -1;
  if (AudioModule* m = Module(); m && isActiveAndEnabled()) m->Add(this);
}

// Restarts the clip if it is already playing; without a clip nothing happens and nothing is
// logged.
void AudioSource::Play() {
  if (!clip) return;
  Begin();
  Log("play", clip.get(), volume);
}

void AudioSource::PlayDelayed(float delay) {
  if (!clip) return;
  if (delay <= 0) {
    Play();
    return;
  }
  // A clip already playing is cut off without a stop event. The wait itself makes isPlaying true,
  // and Begin sets playing_ when it runs out.
  playing_ = false;
  paused_ = false;
  time_ = 0;
  delay_ = delay;
  Log("delayed", clip.get(), volume);
}

// The voice keeps a bare pointer, so the caller must keep the clip alive until the voice ends or
// Stop is called. The shared_ptr overload does that through holder.
void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
  if (!c) return;
  Voice v;
  v.clip = c;
  oneShots_.push_back(std::move(v));
  Log("oneshot", c, volume * volumeScale);
}
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  PlayOneShot(c.get(), volumeScale);
  // The voice just pushed is the last one, so the shared owner is attached to it.
  oneShots_.back().holder = c;
}

void AudioSource::Stop() {
  // Read before the state is cleared, so that stopping a silent source, as OnDisable may do,
  // leaves no event. A paused clip still counts, as playing_ stays true while paused.
  bool sounding = playing_ || delay_ >= 0 || !oneShots_.empty();
  playing_ = paused_ = false;
  time_ = 0;
  delay_ = -1;
  oneShots_.clear();
  if (sounding) Log("stop", clip.get(), volume);
}

void AudioSource::Pause() {
  // Acts on the main clip only; a waiting delay and one-shots run on.
  if (!playing_ || paused_) return;
  paused_ = true;
  Log("pause", clip.get(), volume);
}
void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Log("unpause", clip.get(), volume);
}

// One-shots alone do not count as playing.
bool AudioSource::isPlaying() const { return (playing_ && !paused_) || delay_ >= 0; }

void AudioSource::setTime(float t) {
  float len = clip ? clip->length : 0.0f;
  time_ = Mathf::Clamp(t, 0.0f, len);
}

// Counts down a delay first, then steps the one-shots and the main clip, and last decides whether
// a temporary object is finished.
void AudioSource::Advance(float realDt, bool listenerPaused) {
  if (listenerPaused && !ignoreListenerPause) return;
  float dt = realDt;
  if (delay_ >= 0) {
    delay_ -= dt;
    if (delay_ > 0) return;
    // Taken before Begin, which resets delay_. With 0.05 s left and a step of 0.08 s, the clip
    // starts with 0.03 s of the step to play, so its start does not depend on the frame rate.
    dt = -delay_;  // the part of the frame after the delay
    Begin();
    Log("play", clip.get(), volume);
  }
  for (size_t i = 0; i < oneShots_.size();) {
    Voice& v = oneShots_[i];
    // Voices start at 0 and end at the clip's length, so a negative pitch counts by its size only.
    v.time += dt * std::fabs(pitch);
    if (v.time >= v.clip->length) oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
    else ++i;
  }
  if (playing_ && !paused_ && clip) {
    float len = clip->length;
    time_ += dt * pitch;
    // The end that matters depends on direction: the length going forward, 0 going backward.
    bool ended = pitch >= 0 ? time_ >= len : time_ <= 0;
    if (ended) {
      // A clip of zero length has nothing to wrap around in, so it ends even when looping.
      if (loop && len > 0) {
        // Wrapping keeps the overshoot: in a 2 s loop, 2.3 s goes on at 0.3 s.
        time_ = Mathf::Repeat(time_, len);
      } else {
        playing_ = false;
        time_ = 0;
        Log("end", clip.get(), volume);
      }
    }
  }
  // A paused clip still has playing_ set, so pausing a temporary source does not destroy it. The
  // isDestroying test stops a second Destroy.
  if (destroyWhenDone_ && !playing_ && oneShots_.empty() && delay_ < 0 && gameObject() &&
      !gameObject()->isDestroying())
    Destroy(gameObject());
}

// The returned pointer is good only until the object is destroyed after the clip ends, so it
// should not be stored for longer.
AudioSource* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& c, const Vector3& position,
                                          float volume) {
  if (!c) return nullptr;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->setPosition(position);
  auto* s = go->AddComponent<AudioSource>();
  s->setClip(c);
  s->spatialBlend = 1;
  s->volume = volume;
  s->destroyWhenDone_ = true;
  // Played by hand because the clip was not yet set when the component was added, which leaves
  // playOnAwake nothing to start at that point.
  s->Play();
  return s;
}

void AudioSource::OnEnable() {
  if (AudioModule* m = Module()) m->Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Also drops delays and one-shots, so enabling the source again does not resume them;
  // playOnAwake starts from the beginning.
  Stop();
  if (AudioModule* m = Module()) m->Remove(this);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  // Covers the authored fields and the controls that take no arguments; the running clock state is
  // left out.
  t.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("mixer", &AudioSource::mixer)
      .field("outputGroup", &AudioSource::outputGroup)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause)
      .method("UnPause", &AudioSource::UnPause);
}
ENGINE_TYPE(AudioSource);

// ------------------------------------------------------------------ listener

bool AudioListener::pause() {
  AudioModule* m = Module();
  return m && m->listenerPause;
}
void AudioListener::setPause(bool p) {
  // Sources see the change at the module's next step, as it passes the flag to each Advance.
  if (AudioModule* m = Module()) m->listenerPause = p;
}
float AudioListener::volume() {
  AudioModule* m = Module();
  return m ? m->listenerVolume : 1.0f;
}
void AudioListener::setVolume(float v) {
  // Held between 0 and 1; the playback clocks do not read it.
  if (AudioModule* m = Module()) m->listenerVolume = Mathf::Clamp01(v);
}
// Nothing to register: pause and volume are static and kept in the module, so all listeners share
// them.
void AudioListener::describe(TypeBuilder<AudioListener>&) {}
ENGINE_TYPE(AudioListener);

}  // namespace engine
