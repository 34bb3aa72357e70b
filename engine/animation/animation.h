#pragma once
// Clip animation: a ClipSet ("<path>.anim.json", format "clips/1") holds named clips of keyed
// channels (local position, rotation, scale, Euler angles of child transforms; active flags of
// objects and enabled flags of behaviours). The Animation component plays them on its object's
// tree in the frame's animation step, per clip with its own time and speed; a speed of -1 plays
// a clip back from its end.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/curve.h"
#include "engine/registry/asset_ref.h"
#include "engine/registry/type_info.h"
#include "engine/resources/asset.h"

namespace engine {

enum class ClipProperty {
  LocalPosition,
  LocalRotation,  // quaternion keys [x, y, z, w] or Euler angles [x, y, z]
  LocalEulerAngles,
  LocalScale,
  Active,   // the object's active flag
  Enabled,  // a behaviour's enabled flag ("comp": type)
};

struct ClipChannel {
  std::string path;       // from the animated object, "" for itself
  std::string component;  // for Enabled
  ClipProperty property = ClipProperty::LocalPosition;
  std::vector<Curve> curves;  // one per component (3 or 4)
  // Flags step: the value of the last key at or before the time.
  std::vector<std::pair<float, bool>> flags;
  bool quaternion = false;
};

struct ClipEvent {
  float time = 0;  // seconds
  std::string function;
  MethodArg arg;
};

enum class ClipWrap { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };

struct AnimationClip {
  std::string name;
  float length = 0;
  ClipWrap wrap = ClipWrap::Once;
  std::vector<ClipChannel> channels;
  std::vector<ClipEvent> events;
};

class ClipSet : public Asset {
 public:
  std::vector<AnimationClip> clips;
  const AnimationClip* Find(std::string_view name) const;
  // Throws LoadError naming the file and the place.
  static std::shared_ptr<ClipSet> FromText(std::string_view file, const std::string& text);
};

// The run-time state of one clip on one Animation component.
struct AnimationState {
  std::string name;
  const AnimationClip* clip = nullptr;
  float time = 0;   // seconds
  float speed = 1;
  float weight = 1;
  bool enabled = false;  // playing
  ClipWrap wrapMode = ClipWrap::Once;

  float length() const { return clip ? clip->length : 0; }
  float normalizedTime() const;
  void setNormalizedTime(float t);
};

class Animation : public Behaviour {
 public:
  // --- authored ---
  AssetRef<ClipSet> clips;
  std::string clip;              // the default clip ("" for the first)
  bool playAutomatically = true;
  bool animatePhysics = false;   // recorded

  Animation();
  ~Animation() override;

  // Plays the clip (the default one when empty) and stops the others. False when unknown.
  bool Play(std::string_view name = {});
  bool CrossFade(std::string_view name, float /*fadeLength*/ = 0.3f) { return Play(name); }
  void Stop();
  void Stop(std::string_view name);
  void Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  // The state of a clip, nullptr when the set has none of that name.
  AnimationState* operator[](std::string_view name);
  AnimationState* GetState(std::string_view name) { return (*this)[name]; }
  int GetClipCount() const;
  float GetClipLength(std::string_view name) const;  // 0 when unknown
  const std::vector<AnimationState>& states() const { return states_; }
  // Applies the playing clips' poses at their current times now.
  void Sample();

  // One step of dt scaled seconds; the animation module calls it.
  void Advance(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<Animation>& t);

 private:
  // A channel's transform found by its path, kept with the hierarchy count it was found at.
  struct KeptTarget {
    uint64_t at = ~uint64_t{0};
    Transform* transform = nullptr;
  };

  void Bind();
  void PlayNamed(std::string name) { Play(name); }
  void Apply(size_t state, float time);
  void FireEvents(const AnimationState& s, float from, float to);

  const ClipSet* bound_ = nullptr;
  std::shared_ptr<void> boundHolder_;
  std::vector<AnimationState> states_;
  // Per channel of every bound clip, state by state (state i's from keptFrom_[i]); moved by
  // each Bind that makes the states anew (`binds_`).
  std::vector<KeptTarget> kept_;
  std::vector<uint32_t> keptFrom_;
  uint32_t binds_ = 0;
};

}  // namespace engine
