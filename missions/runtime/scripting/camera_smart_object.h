#pragma once
// On a player cover point: while the player holds the cover point, its camera offsets and field
// of view are this object's; on leave the cover point's own come back.

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "missions/runtime/scripting/smart_object.h"

class PlayerControl;
class SpawnPlayerValues;

class CameraSmartObject : public SmartObject {
 public:
  engine::Vector3 OffsetPlayer;
  engine::Vector3 ZAimOffset;
  float FOV = 0;
  float OffsetFOVAim = 0;

  void Start() override;
  // Fails with "No player associated" for an owner without a player controller.
  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<CameraSmartObject>& t);

 private:
  // The cover point's camera values, and the player's copy of them.
  void Write(const engine::Vector3& offset, const engine::Vector3& zAim, float fov, float fovAim);
  engine::Ref<PlayerControl> player_;
  engine::Ref<SpawnPlayerValues> spawnPoint_;
  engine::Vector3 defaultOffsetPlayer_;
  engine::Vector3 defaultOffsetPlayer_zAim_;
  float fov_ = 0;
  float fovoffset_aim_ = 0;
};
