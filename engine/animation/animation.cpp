/*
 * Turns clip documents into ClipSets and plays them on an object's tree. The resource loader and
 * FromText share one reader, which checks key counts and value shapes so that playback can index
 * curves and flags without testing them. Bind makes one state per clip, in clip order, and leaves
 * the states alone while the set is the same. In each step Advance moves the time of every enabled
 * state, Apply writes the pose, and FireEvents then calls receivers. Flag channels and events can
 * run other code that changes the states or binds another set, hence the indexes, copies and
 * counters.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/document_reader.h"

#include "engine/animation/animation_module.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/registry/json_doc.h"
#include "engine/scene/json_read.h"

namespace engine {


// Linear search; the pointer leads into `clips` and is good only until that vector changes.
const AnimationClip* ClipSet::Find(std::string_view name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

namespace {

// Reads one document from the top down, building the place string as it goes so that an error
// names the exact element, such as clips[0].channels[2].keys[1][0]. The checks have no else
// branch: the lines after a Fail rely on it not returning.
class ClipReader : public animation_detail::DocumentReader {
 public:
  using DocumentReader::DocumentReader;


  std::shared_ptr<ClipSet> Read(const std::string& text) {
    JsonDoc read;
    if (!ReadJsonOrDiscarded(text, read)) Fail("document", "not valid JSON");
    const JsonNode& doc = read.root();
    if (!doc.is_object()) Fail("document", "expected an object");
    const JsonNode* format = doc.find("format");
    if (!format || !format->is_string() || format->text() != "clips/1")
      Fail("format", "expected \"clips/1\"");
    CheckKeys(doc, {"format", "clips"}, "document");
    if (!doc.contains("clips") || !doc["clips"].is_array()) Fail("clips", "expected a list of clips");
    auto out = std::make_shared<ClipSet>();
    const JsonNode& list = doc["clips"];
    for (size_t i = 0; i < list.size(); ++i) {
      std::string place = "clips[" + std::to_string(i) + "]";
      AnimationClip c = ReadClip(list[i], place);
      // Names must be unique because clips and their states are looked up by name and the first
      // match wins; a second clip of the same name could not be reached that way.
      if (out->Find(c.name)) Fail(place + ".name", "clip \"" + c.name + "\" listed twice");
      out->clips.push_back(std::move(c));
    }
    return out;
  }

 private:
  AnimationClip ReadClip(const JsonNode& c, const std::string& place) {
    CheckKeys(c, {"name", "length", "loop", "wrap", "channels", "events"}, place);
    AnimationClip clip;
    if (!c.contains("name")) Fail(place, "missing \"name\"");
    clip.name = String(c["name"], place + ".name");
    if (!c.contains("length")) Fail(place, "missing \"length\"");
    clip.length = Number(c["length"], place + ".length");
    if (clip.length < 0) Fail(place + ".length", "negative length");
    if (c.contains("loop")) {
      if (!c["loop"].is_boolean()) Fail(place + ".loop", "expected true or false");
      clip.wrap = c["loop"].get<bool>() ? ClipWrap::Loop : ClipWrap::Once;
    }
    // Read after "loop", so "wrap" wins when both are given: "loop": true with "wrap": "once"
    // plays once.
    if (c.contains("wrap")) {
      std::string w = String(c["wrap"], place + ".wrap");
      if (w == "once") clip.wrap = ClipWrap::Once;
      else if (w == "loop") clip.wrap = ClipWrap::Loop;
      else if (w == "pingpong") clip.wrap = ClipWrap::PingPong;
      else if (w == "clamp") clip.wrap = ClipWrap::ClampForever;
      else Fail(place + ".wrap", "unknown wrap \"" + w + "\" (once, loop, pingpong, clamp)");
    }
    if (c.contains("channels")) {
      const JsonNode& chs = c["channels"];
      if (!chs.is_array()) Fail(place + ".channels", "expected a list");
      for (size_t i = 0; i < chs.size(); ++i)
        clip.channels.push_back(ReadChannel(chs[i], place + ".channels[" + std::to_string(i) + "]"));
    }
    if (c.contains("events")) {
      const JsonNode& ev = c["events"];
      if (!ev.is_array()) Fail(place + ".events", "expected a list");
      for (size_t i = 0; i < ev.size(); ++i) {
        std::string ep = place + ".events[" + std::to_string(i) + "]";
        CheckKeys(ev[i], {"t", "fn", "arg"}, ep);
        ClipEvent e;
        if (!ev[i].contains("t") || !ev[i].contains("fn")) Fail(ep, "an event has \"t\" and \"fn\"");
        e.time = Number(ev[i]["t"], ep + ".t");
        if (e.time < 0) Fail(ep + ".t", "negative time");
        e.function = String(ev[i]["fn"], ep + ".fn");
        if (ev[i].contains("arg")) {
          const JsonNode& a = ev[i]["arg"];
          // Integers are tested before numbers in general, so 3 reaches the receiver as an int
          // while 3.5 goes through Number. A null counts as no argument and leaves `arg` as it was
          // made.
          if (a.is_boolean()) e.arg = a.get<bool>();
          else if (a.is_number_integer()) e.arg = static_cast<int>(a.get<int64_t>());
          else if (a.is_number()) e.arg = Number(a, ep + ".arg");
          else if (a.is_string()) e.arg = a.get<std::string>();
          else if (!a.is_null()) Fail(ep + ".arg", "an event argument is a number, a string or a flag");
        }
        clip.events.push_back(std::move(e));
      }
      // FireEvents walks this list in order, so events may be written in any order in the file;
      // the stable sort keeps file order among events of equal time.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
  }

  // Fills either `flags` (active, enabled) or `curves` (the rest), never both. `width` is how many
  // numbers each key must hold; 0 means not settled yet, which only a rotation starts with.
  ClipChannel ReadChannel(const JsonNode& ch, const std::string& place) {
    CheckKeys(ch, {"path", "prop", "comp", "keys"}, place);
    ClipChannel out;
    if (ch.contains("path")) out.path = String(ch["path"], place + ".path");
    if (!ch.contains("prop")) Fail(place, "missing \"prop\"");
    std::string prop = String(ch["prop"], place + ".prop");
    int width = 3;
    bool flag = false;
    if (prop == "localPosition") out.property = ClipProperty::LocalPosition;
    else if (prop == "localRotation") { out.property = ClipProperty::LocalRotation; width = 0; }
    else if (prop == "localEulerAngles") out.property = ClipProperty::LocalEulerAngles;
    else if (prop == "localScale") out.property = ClipProperty::LocalScale;
    else if (prop == "active") { out.property = ClipProperty::Active; flag = true; }
    else if (prop == "enabled") { out.property = ClipProperty::Enabled; flag = true; }
    else Fail(place + ".prop", "unknown property \"" + prop +
                                   "\" (localPosition, localRotation, localEulerAngles, localScale, active, enabled)");
    if (out.property == ClipProperty::Enabled) {
      if (!ch.contains("comp")) Fail(place, "an enabled channel names its component with \"comp\"");
      out.component = String(ch["comp"], place + ".comp");
      // Looked up while loading, so the component type must be registered before the clip is read.
      // A misspelt name then fails here, whereas Apply would just skip the channel.
      if (!Registry::instance().Find(out.component)) Fail(place + ".comp", "unknown type \"" + out.component + "\"");
    }
    // At least one key is required because Apply reads the first flag, or the first three or four
    // curves, without looking whether they exist.
    if (!ch.contains("keys") || !ch["keys"].is_array() || ch["keys"].empty())
      Fail(place + ".keys", "expected a list of at least one key [t, value]");
    const JsonNode& keys = ch["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kp = place + ".keys[" + std::to_string(i) + "]";
      const JsonNode& k = keys[i];
      if (!k.is_array() || k.size() != 2) Fail(kp, "expected [t, value]");
      // A bare 0 is also a null pointer constant and could match a subscript by name; size_t{0}
      // can only mean the index.
      float t = Number(k[size_t{0}], kp + "[0]");
      if (t < 0) Fail(kp + "[0]", "negative time");
      if (flag) {
        if (!k[1].is_boolean()) Fail(kp + "[1]", "expected true or false");
        out.flags.emplace_back(t, k[1].get<bool>());
        continue;
      }
      if (!k[1].is_array()) Fail(kp + "[1]", "expected a list of numbers");
      int n = static_cast<int>(k[1].size());
      // The first key of a rotation decides for the whole channel: [0, 90, 0] makes it Euler
      // angles with width 3, and a later key of four numbers then fails the check below.
      if (width == 0) {
        if (n != 3 && n != 4) Fail(kp + "[1]", "a rotation is [x, y, z] Euler angles or [x, y, z, w]");
        width = n;
        out.quaternion = n == 4;
      }
      if (n != width) Fail(kp + "[1]", "expected " + std::to_string(width) + " numbers");
      // One curve per number, sized at the first key; a key [t, [x, y, z]] adds one point at t to
      // each of the three.
      if (out.curves.empty()) out.curves.resize(static_cast<size_t>(width));
      for (int c = 0; c < width; ++c)
        out.curves[static_cast<size_t>(c)].AddKey(t, Number(k[1][static_cast<size_t>(c)], kp + "[1]"));
    }
    // Apply stops at the first flag later than the sampled time, so the keys must ascend. Of two
    // keys with the same time the one written later in the file takes effect, which the stable
    // sort preserves.
    std::stable_sort(out.flags.begin(), out.flags.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }
};

// Registers the loader during static initialisation. The set travels as shared_ptr<void>, so the
// pointer handed back must be to exactly the type it is registered under. The path is set here and
// not in the reader, so FromText does not set one.
const bool kClipLoader = [] {
  Resources::RegisterLoader(std::type_index(typeid(ClipSet)), {".anim.json"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              ClipReader reader(r.file.string());
                              auto set = reader.Read(r.bytes);
                              set->setPath(r.path);
                              return set;
                            });
  return true;
}();

}  // namespace

std::shared_ptr<ClipSet> ClipSet::FromText(std::string_view file, const std::string& text) {
  ClipReader reader(file);
  return reader.Read(text);
}

// ------------------------------------------------------------------ state

float AnimationState::normalizedTime() const {
  // Not limited to 0..1: Advance lets the time of a looping clip run on, so time 5 in a clip of
  // length 2 gives 2.5, two full passes and a half. A clip of no length gives 0 and avoids the
  // division.
  float len = length();
  return len > 0 ? time / len : 0.0f;
}
void AnimationState::setNormalizedTime(float t) { time = t * length(); }

// ------------------------------------------------------------------ component

Animation::Animation() = default;
// The module may already be gone at shutdown, hence the null test. OnDisable may have removed the
// component before, so Remove has to accept one that is no longer listed.
Animation::~Animation() {
  if (AnimationModule* m = AnimationModule::Get()) m->Remove(this);
}

// Makes the states anew when `clips` points to another set. This resets times, speeds and wrap
// modes, and every AnimationState pointer handed out earlier is invalid afterwards.
void Animation::Bind() {
  if (bound_ == clips.get() && (bound_ || states_.empty())) return;
  bound_ = clips.get();
  // The states point straight into the set's clips, so the set is held here even when `clips` has
  // since been given another one. Its clip vector must not be resized while it is bound.
  boundHolder_ = clips.holder();
  states_.clear();
  kept_.clear();
  keptFrom_.clear();
  ++binds_;
  if (!bound_) return;
  for (const AnimationClip& c : bound_->clips) {
    // Start of this clip's run in the flat `kept_` list: clips with 2, 0 and 3 channels get starts
    // 0, 2 and 2, and `kept_` ends with 5 entries.
    keptFrom_.push_back(static_cast<uint32_t>(kept_.size()));
    kept_.resize(kept_.size() + c.channels.size());
    AnimationState s;
    s.name = c.name;
    s.clip = &c;
    s.wrapMode = c.wrap;
    states_.push_back(std::move(s));
  }
}

void Animation::Awake() { Bind(); }

// Binds again because `clips` may have been replaced since Awake, and binds before Play so that
// there are states to choose from.
void Animation::OnEnable() {
  Bind();
  if (AnimationModule* m = AnimationModule::Get()) m->Add(this);
  if (playAutomatically && !states_.empty()) Play();
}

// Times and playing flags stay as they are, so clips go on from where they stood once the
// component is enabled again. With playAutomatically, Play then keeps the default clip and stops
// the others.
void Animation::OnDisable() {
  if (AnimationModule* m = AnimationModule::Get()) m->Remove(this);
}

// The pointer stays good until the next Bind that rebuilds the states, so look it up again rather
// than store it.
AnimationState* Animation::operator[](std::string_view name) {
  Bind();
  for (AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// An empty name falls back to the default clip, and if that is empty too, to the first state. A
// clip that is already playing is not restarted; the others are stopped and rewound.
bool Animation::Play(std::string_view name) {
  Bind();
  std::string_view want = name.empty() ? std::string_view(clip) : name;
  AnimationState* target = nullptr;
  if (want.empty() && !states_.empty()) target = &states_.front();
  else target = (*this)[want];
  if (!target) {
    Debug::LogWarning("Animation on '" + gameObject()->name() + "': no clip '" + std::string(want) + "'.");
    return false;
  }
  for (AnimationState& s : states_)
    if (&s != target && s.enabled) {
      s.enabled = false;
      s.time = 0;
    }
  if (!target->enabled) {
    // Backwards from the end when the speed is negative and the clip sits at its start.
    if (target->speed < 0 && target->time <= 0) target->time = target->length();
    // A Once clip that ran out rests at its length, and without this rewind Advance would end it
    // again on its first step. A time set by hand somewhere inside the clip is kept as the
    // starting point.
    if (target->speed > 0 && target->time >= target->length() && target->wrapMode == ClipWrap::Once)
      target->time = 0;
    target->enabled = true;
  }
  return true;
}

// Only the states change: the objects keep the pose last written, with no return to the first key.
void Animation::Stop() {
  for (AnimationState& s : states_) {
    s.enabled = false;
    s.time = 0;
  }
}
void Animation::Stop(std::string_view name) {
  if (AnimationState* s = (*this)[name]) {
    s->enabled = false;
    s->time = 0;
  }
}
void Animation::Rewind(std::string_view name) {
  if (AnimationState* s = (*this)[name]) s->time = 0;
}
bool Animation::IsPlaying(std::string_view name) const {
  for (const AnimationState& s : states_)
    if (s.name == name) return s.enabled;
  return false;
}
bool Animation::isPlaying() const {
  for (const AnimationState& s : states_)
    if (s.enabled) return true;
  return false;
}
// Like the other const queries this cannot call Bind, so it answers for the set bound last, and
// gives 0 before the first Bind.
int Animation::GetClipCount() const { return bound_ ? static_cast<int>(bound_->clips.size()) : 0; }
float Animation::GetClipLength(std::string_view name) const {
  const AnimationClip* c = bound_ ? bound_->Find(name) : nullptr;
  return c ? c->length : 0.0f;
}

// Writes every channel of one state's clip at `time`, which the caller has already fitted to the
// wrap mode where needed. States and clips run in parallel, so one index serves both.
void Animation::Apply(size_t state, float time) {
  const AnimationClip* clip = states_[state].clip;
  // The targets kept for the clip Bind gave the state; none for a clip set on the state since.
  KeptTarget* kept = clip == &bound_->clips[state] ? kept_.data() + keptFrom_[state] : nullptr;
  // SetActive and setEnabled below can run code that calls Bind, which refills `kept_` and leaves
  // `kept` pointing at old storage. A changed count is the sign not to touch it.
  const uint32_t binds = binds_;
  const std::vector<ClipChannel>& channels = clip->channels;
  for (size_t k = 0; k < channels.size(); ++k) {
    const ClipChannel& ch = channels[k];
    Transform* t = transform();
    if (!ch.path.empty()) {
      // Found again only after a change of the hierarchy or of a name (anywhere), or when a call
      // out of an earlier channel bound the states anew.
      const uint64_t now = Transform::HierarchyChangeCount();
      if (!kept || binds_ != binds) {
        t = t->Find(ch.path);
      } else if (kept[k].at == now) {
        // A path that was not found is remembered as null too, so a missing child costs one search
        // per hierarchy change and not one per step. This relies on the count changing whenever a
        // transform is moved, renamed or destroyed.
        t = kept[k].transform;
      } else {
        t = kept[k].transform = t->Find(ch.path);
        kept[k].at = now;
      }
    }
    if (!t) continue;
    auto vec3 = [&] {
      return Vector3(ch.curves[0].Evaluate(time), ch.curves[1].Evaluate(time), ch.curves[2].Evaluate(time));
    };
    // Before the first key its value already holds. With keys (1, true) and (2, false), time 0.5
    // gives true, 1.5 gives true, and exactly 2 gives false.
    auto flagAt = [&] {
      bool v = ch.flags.front().second;
      for (const auto& [kt, kv] : ch.flags) {
        if (kt > time) break;
        v = kv;
      }
      return v;
    };
    switch (ch.property) {
      case ClipProperty::LocalPosition: t->setLocalPosition(vec3()); break;
      case ClipProperty::LocalScale: t->setLocalScale(vec3()); break;
      case ClipProperty::LocalEulerAngles: t->setLocalEulerAngles(vec3()); break;
      case ClipProperty::LocalRotation:
        // The four curves are evaluated apart, so the result is seldom of unit length: (0, 0, 0.5,
        // 0.5) has length 0.71 and must be normalised before it can serve as a rotation.
        if (ch.quaternion) {
          Quaternion q(ch.curves[0].Evaluate(time), ch.curves[1].Evaluate(time),
                       ch.curves[2].Evaluate(time), ch.curves[3].Evaluate(time));
          t->setLocalRotation(q.normalized());
        } else {
          t->setLocalEulerAngles(vec3());
        }
        break;
      case ClipProperty::Active: {
        bool v = flagAt();
        // Passed on only when it differs, so a flag held over many steps does not set the object's
        // state again each time.
        if (t->gameObject()->activeSelf() != v) t->gameObject()->SetActive(v);
        break;
      }
      case ClipProperty::Enabled: {
        bool v = flagAt();
        // A missing component and one that is not a Behaviour both end as null in the cast, and
        // the channel is skipped.
        if (auto* b = dynamic_cast<Behaviour*>(t->gameObject()->GetComponent(ch.component)))
          if (b->enabled() != v) b->setEnabled(v);
        break;
      }
    }
  }
}

// Calls the receivers of events crossed between two unwrapped times. The starting time is left out
// and the end included, so an event lying exactly on the border of two steps fires in one of them,
// not in both.
void Animation::FireEvents(const AnimationState& s, float from, float to) {
  if (s.clip->events.empty() || from == to) return;
  const float len = s.length();
  const bool loop = s.wrapMode == ClipWrap::Loop && len > 0;
  for (const ClipEvent& e : s.clip->events) {
    // Crossings of the event's time, on every pass of a looping clip.
    int count = 0;
    if (loop) {
      float lo = std::min(from, to), hi = std::max(from, to);
      // Counts the whole numbers k for which e.time + k * len lies in (lo, hi]. With len 2, an
      // event at 0.5 and a step from 1.5 to 4.75, k0 is 1 and k1 is 2: two calls, for 2.5 and 4.5.
      auto k0 = static_cast<long>(std::floor((lo - e.time) / len)) + 1;
      auto k1 = static_cast<long>(std::floor((hi - e.time) / len));
      if (from > to) {  // backwards: [lo, hi)
        k0 = static_cast<long>(std::ceil((lo - e.time) / len));
        k1 = static_cast<long>(std::ceil((hi - e.time) / len)) - 1;
      }
      count = k1 >= k0 ? static_cast<int>(k1 - k0 + 1) : 0;
    } else {
      bool crossed = from < to ? (e.time > from && e.time <= to) : (e.time >= to && e.time < from);
      count = crossed ? 1 : 0;
    }
    for (int n = 0; n < count; ++n) {
      bool received = false;
      // By index over the components there were: a receiver may add components to the object,
      // which moves the list (those added are not called).
      const auto& components = gameObject()->components();
      const size_t there = components.size();
      // The second test covers a receiver that removes components, which makes the list shorter
      // than it was at the start.
      for (size_t i = 0; i < there && i < components.size(); ++i) {
        Component* c = components[i].get();
        const TypeInfo* t = c->typeInfo();
        if (c->isDestroying() || !t || !t->FindMethod(e.function)) continue;
        received = true;
        Registry::Call(t, t->fromComponent(c), e.function, e.arg);
      }
      if (!received)
        Debug::LogWarning("Animation event '" + e.function + "' of clip '" + s.name + "' on '" +
                          gameObject()->name() + "' has no receiver.");
    }
  }
}

// Writes poses only: no time moves and no event fires. If several states are enabled, a later one
// overwrites what an earlier one wrote to the same property; weights are not blended.
void Animation::Sample() {
  Bind();
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].enabled) Apply(i, states_[i].time);
}

void Animation::Advance(float dt) {
  if (bound_ != clips.get() || (!bound_ && !states_.empty())) Bind();
  for (size_t i = 0; i < states_.size(); ++i) {
    if (!states_[i].enabled) continue;
    AnimationState& s = states_[i];
    float len = s.length();
    float from = s.time;
    float to = from + dt * s.speed;
    float sampleAt = to;
    bool ended = false;
    // `to` becomes the state's time and the end of the event range; `sampleAt` is where the curves
    // are read. For Once both stop at the end: length 2, time 1.9 and a step of 0.2 give 2, not
    // 2.1. The speed's sign is tested so that a clip just starting backwards from its end is not
    // taken as finished.
    switch (s.wrapMode) {
      case ClipWrap::Once:
        if (to >= len && s.speed > 0) { to = sampleAt = len; ended = true; }
        if (to <= 0 && s.speed < 0) { to = sampleAt = 0; ended = true; }
        break;
      case ClipWrap::ClampForever: sampleAt = Mathf::Clamp(to, 0.0f, len); break;
      // The time itself is not wrapped, since FireEvents needs it to count passes. In a clip of
      // length 2, time 3.5 is sampled at 1.5 by Loop and at 0.5 by PingPong.
      case ClipWrap::Loop: sampleAt = len > 0 ? Mathf::Repeat(to, len) : 0; break;
      case ClipWrap::PingPong: sampleAt = len > 0 ? Mathf::PingPong(to, len) : 0; break;
    }
    // Stored before the pose and the events, so that code they call sees the new time and a time
    // it sets itself is not overwritten.
    s.time = to;
    Apply(i, sampleAt);
    if (!s.clip->events.empty()) {
      // Copy: an event may stop or restart clips.
      AnimationState snapshot = s;
      // A receiver may rewind the clip or bind another set, so the check that follows goes by
      // index and compares the time with `to`. A Once clip of length 2 rewound here stands at 0,
      // not 2, and plays on.
      FireEvents(snapshot, from, to);
    }
    // A finished clip rests at its end pose; playing it again starts over.
    if (ended && i < states_.size() && states_[i].time == to) states_[i].enabled = false;
  }
}

// Methods named here can be called by name, which is also how FireEvents finds its receivers. The
// cast picks the Stop without arguments; Play goes through PlayNamed, which takes an owned string
// and drops the result.
void Animation::describe(TypeBuilder<Animation>& t) {
  t.field("clips", &Animation::clips)
      .field("clip", &Animation::clip)
      .field("playAutomatically", &Animation::playAutomatically)
      .field("animatePhysics", &Animation::animatePhysics)
      .method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
      .method("Play", &Animation::PlayNamed);
}
ENGINE_TYPE(Animation);

}  // namespace engine
