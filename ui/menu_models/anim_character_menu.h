#pragma once
// The menu character models: the animator driver of a soldier shown in the menus
// (AnimCharacterMenu: idle pose, equip gesture, speed, the hand held on the weapon's grip,
// named poses, a short victory dance), the pose list it reads (CharacterPosesData), and the
// simpler driver that drifts between random idle poses (personajeMenu).

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
class HandIK;

// One named pose: the text key of its name, the animator's "idlePose" value that selects it and
// whether the soldier holds the weapon in it.
struct PoseNameValue {
  std::string PoseName;
  float Value = 0;
  bool HasWeapon = false;

  static void describe(engine::TypeBuilder<PoseNameValue>& t);
};

// A character's poses (a data asset, "Data/Poses/...").
class CharacterPosesData {
 public:
  std::vector<PoseNameValue> PosesList;

  static void describe(engine::TypeBuilder<CharacterPosesData>& t);
};

class AnimCharacterMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> anim;  // the model's own when not set
  int idleID = 0;
  bool doanimation_equip = false;
  float HSpeed = 0;
  engine::Ref<engine::Transform> HandWeaponReference;  // the weapon's grip point
  bool canRunOnMenu = true;
  engine::Ref<HandIK> handIKSolver;
  engine::AssetRef<CharacterPosesData> Poses;
  int DefaultPose = 0;
  engine::Quaternion originalRot;

  void Start() override;

  // Holds the hand on the weapon model's "handref" child; a weapon without one leaves the
  // solver as it was.
  void UpdateWeaponHandReference(engine::GameObject* weaponobj);
  void SetSpeed(float speed) { HSpeed = speed; }
  void ChangeIdle(float n);
  // Poses the model by its pose list; the weapon and the hand solver show only in poses that
  // hold the weapon. An index outside the list changes nothing.
  void SetPose(int pose);
  void Victory();
  void EndVictory();

  static void describe(engine::TypeBuilder<AnimCharacterMenu>& t);

 private:
  engine::Animator* animator();
};

// Drifts between random idle poses: a new target every 2 to 5 seconds, blended every frame.
class personajeMenu : public engine::Behaviour {
 public:
  float initialpose = 0;
  std::vector<float> targetRandomPose;
  float speedChange = 0.5f;
  float currentPose = 0;
  float targetPose = 0;

  void Start() override;
  void Update() override;
  void cambiapose();

  static void describe(engine::TypeBuilder<personajeMenu>& t);

 private:
  engine::Ref<engine::Animator> anim_;
};
