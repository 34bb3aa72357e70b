/*
 * Moves a vehicle along a sampled curve by a clock. Starting2 has loadGroup build the node lists
 * and the curve, then places the vehicle, seats the driver and sets isActivo, without which Update
 * does nothing. Update reads the curve at countertime / counterTotal, advances the clock, then
 * works up from the ground: rays give wheel offsets, the wheels give the vehicle's height and the
 * body's tilt. Section speeds come from the node records and places from the curve, so both must
 * come from the same group.
 */
#include "combat/vehicles/vehicle_player_path_system.h"

#include <cstring>
#include <string>

#include "combat/player/allies/player_ia_apoyo.h"
#include "combat/player/player_control.h"
#include "combat/vehicles/jeep_pos_data.h"
#include "core/bezier.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/euler_angle.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "missions/runtime/mission.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float kLookAhead = 0.7f;  // clock units between the vehicle and the point it faces

Vector3 LerpV(const Vector3& a, const Vector3& b, float t) {
  return Vector3::Lerp(a, b, t);
}

// Compares the stored bits, so an unchanged NaN counts as the same and 0 differs from -0; the tilt
// cache needs identity, not closeness.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

// Fills the node lists and the curve and returns true, or logs the reason and returns false.
// Starting2 takes true to mean that counterTotal is positive, since it divides by it.
bool VehiclePlayerPathSystem::loadGroup() {
  const std::string who = "VehiclePlayerPathSystem '" + gameObject()->name() + "'";
  const int count = static_cast<int>(pointsPath.size());
  Transform* group = pointsPathIdActivo >= 1 && pointsPathIdActivo <= count
                         ? pointsPath[static_cast<size_t>(pointsPathIdActivo - 1)].get()
                         : nullptr;
  if (!group) {
    engine::Debug::LogError(who + ": no path group " + std::to_string(pointsPathIdActivo) +
                            " among its " + std::to_string(count) + "; the ride does not start");
    return false;
  }
  const std::string groupName = who + ", path group '" + group->gameObject()->name() + "'";
  // Each start reads the group afresh, so a second start rides the same path.
  waypoints_jeep = vehicles::DirectChildNodes(group);
  if (group->childCount() < 2 ||
      !vehicles::CalculateEfectiveNodes(waypoints_jeep, efective_waypoints_jeep)) {
    engine::Debug::LogError(groupName +
                            ": needs two waypoint nodes apart with a positive weighted length; "
                            "the ride does not start");
    return false;
  }
  // Written as a negation so that a NaN total is refused too.
  if (!(counterTotal > 0)) {
    engine::Debug::LogError(groupName + ": the clock total " + std::to_string(counterTotal) +
                            " is not positive; the ride does not start");
    return false;
  }
  std::vector<Vector3> control;
  const std::vector<Transform*>& children = group->children();
  control.reserve(children.size() + 4);
  // Nodes A, B, C become C A B C A A for a loop, leading back to the start, and A A A B C C C for
  // an open road, whose repeated ends add no new place.
  if (isLoopingWay) {
    control.push_back(children.back()->position());
    for (Transform* c : children) control.push_back(c->position());
    control.push_back(children.front()->position());
    control.push_back(children.front()->position());
  } else {
    control.push_back(children.front()->position());
    control.push_back(children.front()->position());
    for (Transform* c : children) control.push_back(c->position());
    control.push_back(children.back()->position());
    control.push_back(children.back()->position());
  }
  waypoints_bezier = Bezier::Sample(control);
  normalizedtime = Bezier::CalculateNormalizedTimes(waypoints_bezier, distanceBezier);
  return true;
}

void VehiclePlayerPathSystem::Starting2() {
  if (!loadGroup()) return;
  countertime = OffsetPathInitial;
  const int k = calculateIdFirst(OffsetPathInitial / counterTotal);
  if (Transform* body = bodyCar.get()) initialbodyCarPos = body->localPosition();
  // Front wheels come first: the steering loop below and the last loop in Update both tell front
  // from rear by an index under 2.
  Transform* wheels[4] = {ruedaDD.get(), ruedaDI.get(), ruedaTD.get(), ruedaTI.get()};
  for (int i = 0; i < 4; ++i)
    wheelMesh_[i] = wheels[i] && wheels[i]->childCount() > 0 ? wheels[i]->GetChild(0) : nullptr;
  for (int i = 0; i < 2; ++i) {
    const Quaternion steer = GetRotationWheels(0, true, k);
    if (Transform* mesh = wheelMesh_[i].get()) mesh->setRotation(steer);
  }
  if (Transform* vehicle = vehiclePlayer.get()) {
    const Vector3 at = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime,
                                                   OffsetPathInitial / counterTotal);
    const Vector3 ahead = Bezier::GetPositionInternal(
        waypoints_bezier, normalizedtime, (OffsetPathInitial + kLookAhead) / counterTotal);
    vehicle->setPosition(at);
    if ((ahead - at).sqrMagnitude() > 0) vehicle->LookAt(ahead);
  }
  isActivo = true;
  // A second start keeps the driver already seated.
  if (!conductor) CreaConductor();
  if (engine::AudioSource* audio = myaudiosource.get()) audio->Play();
}

void VehiclePlayerPathSystem::Starting(float tiempo) {
  Invoke("Starting2", tiempo);
}

void VehiclePlayerPathSystem::HardStop() {
  isActivo = false;
  if (engine::AudioSource* audio = myaudiosource.get()) audio->Stop();
}

void VehiclePlayerPathSystem::Stopping() {
  HardStop();
}

// From a masterSpeed of 1 this takes about ten steps, half a second, during which Update keeps
// moving the vehicle more and more slowly.
engine::Routine<> VehiclePlayerPathSystem::actionStopping() {
  while (masterSpeed > 0) {
    masterSpeed -= 0.1f;
    co_await engine::WaitSeconds(0.05f);
  }
  isActivo = false;
}

// Leaves conductor empty when the template or the seat is missing, so the next Starting2 tries
// again. The driver is made as a child of the seat and so moves with it.
void VehiclePlayerPathSystem::CreaConductor() {
  auto tmpl = engine::Resources::Load<engine::Template>(kDriver);
  Transform* seat = spawnConductorref.get();
  if (!tmpl || !tmpl->root() || !seat) return;
  engine::GameObject* driver =
      engine::Instantiate(tmpl->root(), seat->position(), seat->rotation(), seat);
  if (!driver) return;
  PlayerControl* control = driver->GetComponent<PlayerControl>();
  // The copy must not take the player's controls while it waits to be removed.
  if (control) control->setEnabled(false);
  driver->AddComponent<PlayerIAApoyo>()->StartIAPlayer_Driver();
  if (control) engine::Destroy(control);
  conductor = driver;
}

int VehiclePlayerPathSystem::calculateIdFirst(float t) const {
  return vehicles::CalculateIdFirst(efective_waypoints_jeep, t);
}

Vector3 VehiclePlayerPathSystem::GetPositionInternal(float t, int idxFirstPoint) const {
  return vehicles::GetPositionInternal(efective_waypoints_jeep, t, idxFirstPoint, true);
}

Quaternion VehiclePlayerPathSystem::GetRotationInternal(float t, int idxFirstPoint) const {
  return vehicles::GetRotationInternal(efective_waypoints_jeep, t, idxFirstPoint, true);
}

Quaternion VehiclePlayerPathSystem::GetRotationWheels(float t, bool isRuedaDelantera,
                                                      int idxFirstPoint) {
  return vehicles::GetRotationWheels(efective_waypoints_jeep, t, isRuedaDelantera, idxFirstPoint,
                                     counterRotation, counterRotationStep, true);
}

float VehiclePlayerPathSystem::GetRotationBody(float t, int idxFirstPoint) const {
  return vehicles::GetRotationBody(efective_waypoints_jeep, t, idxFirstPoint, true);
}

// Casts a ray down from 0.5 above the root and 0.25 to its side, and turns the ground height into
// a vertical offset. With the root at 0.55, ground at 0 gives 0 and ground at 0.3 gives 0.3,
// clamped to 2 either way. No hit gives zero, the rest position; a null root leaves the target as
// it was.
void VehiclePlayerPathSystem::probeWheel(Transform* root, bool right, Vector3& target) const {
  if (!root) return;
  const Vector3 side = root->right() * (right ? 0.25f : -0.25f);
  const Vector3 origin = root->position() + side + Vector3(0, 0.5f, 0);
  target = Vector3::zero();
  if (auto hit = engine::Physics::Raycast(origin, Vector3::down(), 10, layerGround)) {
    const float h = hit->point.y - root->position().y + 0.55f;
    target = Vector3(0, engine::Mathf::Clamp(h, -2.0f, 2.0f), 0);
  }
}

void VehiclePlayerPathSystem::Update() {
  if (!isActivo) return;
  if (IMission* sc = IMission::Current(); sc && sc->isPaused()) return;
  if (waypoints_bezier.empty() || !(counterTotal > 0)) return;
  const float dt = engine::Time::deltaTime();
  // Both curve points are read before the clock moves, so a frame shows the clock it began with.
  const float t0 = countertime / counterTotal;
  const float t1 = (countertime + kLookAhead) / counterTotal;
  const int k = calculateIdFirst(t0);
  const Vector3 p0 = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, t0);
  const Vector3 p1 = Bezier::GetPositionInternal(waypoints_bezier, normalizedtime, t1);

  // Stopping does not leave this method: the rest of this frame still runs, and later frames
  // return at the top. On a loop only the clock goes back here; p0 and p1 hold the end of the lap
  // until the next frame.
  if (t0 >= 1) {
    if (isLoopingWay)
      countertime = 0;
    else
      Stopping();
  }
  // The section index comes from the effective list, one place ahead of the plain node list.
  const float s = k < static_cast<int>(waypoints_jeep.size()) ? waypoints_jeep[k]->ScaleSpeed : 1;
  // On a loop the last stretch before the wrap runs at a fixed half speed in place of the node's
  // ScaleSpeed: with a counterTotal of 8, from a clock of 7.3.
  if (t1 >= 1 && isLoopingWay)
    countertime += dt * 0.5f * masterSpeed;
  else
    countertime += dt * s * masterSpeed;

  struct Wheel {
    Transform* root;
    Transform* wheel;
    bool right;
    Vector3* offset;
    Vector3* target;
  };
  Wheel wheels[4] = {
      {ruedaDD_root.get(), ruedaDD.get(), true, &offsetRuedaDD, &offsetRuedaDD_target},
      {ruedaDI_root.get(), ruedaDI.get(), false, &offsetRuedaDI, &offsetRuedaDI_target},
      {ruedaTD_root.get(), ruedaTD.get(), true, &offsetRuedaTD, &offsetRuedaTD_target},
      {ruedaTI_root.get(), ruedaTI.get(), false, &offsetRuedaTI, &offsetRuedaTI_target}};
  // At 60 frames a second a wheel closes about 0.43 of its remaining gap per frame at 25.5, and
  // about 0.07 at 4.
  const float rate = AdjustLerpPosBodylocal ? 4.0f : 25.5f;
  float heights = 0;
  for (Wheel& w : wheels) {
    probeWheel(w.root, w.right, *w.target);
    *w.offset = LerpV(*w.offset, *w.target, rate * dt);
    if (w.wheel) {
      w.wheel->setLocalPosition(*w.offset);
      heights += w.wheel->position().y;
    }
  }

  Transform* vehicle = vehiclePlayer.get();
  Vector3 target = p0;
  if (vehicle) {
    // The mean wheel height replaces the curve's own y, so the ground and not the nodes sets the
    // height. The factor counts on four wheels: 0.5, 0.5, 0.9 and 0.9 give 0.7.
    target.y = heights * 0.25f;
    // The new place and turn set at once: the turn lerps from the world rotation, which the move
    // leaves as it is.
    const Vector3 place = LerpV(vehicle->position(), target, 6 * dt);

    Quaternion heading = Quaternion::identity();
    if ((p1 - target).sqrMagnitude() > 0) heading = Quaternion::LookRotation(p1 - target);
    float factor = 1;
    // Near the end of an open road the look-ahead point reaches the end of the curve, so the last
    // node's own rotation sets the final heading, at twice the turning rate.
    if (t1 >= 1 && !isLoopingWay && !waypoints_jeep.empty()) {
      heading = waypoints_jeep.back()->transform()->rotation();
      factor = 2;
    }
    // Only yaw goes to the vehicle; pitch and roll are put on bodyCar. The turn is quicker on
    // shorter rides: a counterTotal of 40 gives a lerp step of 2.5 * dt, one of 8 gives 12.5 * dt.
    const Quaternion yaw = Quaternion::Euler(0, engine::EulerYaw(heading), 0);
    vehicle->SetPositionAndRotation(
        place, Quaternion::Lerp(vehicle->rotation(), yaw, factor * 200 / counterTotal * dt * 0.5f));
  }

  if (Transform* body = bodyCar.get()) {
    body->setLocalPosition(initialbodyCarPos +
                           (offsetRuedaDD + offsetRuedaDI + offsetRuedaTD + offsetRuedaTI) * 0.25f);
    Transform* dd = ruedaDD.get();
    Transform* di = ruedaDI.get();
    Transform* td = ruedaTD.get();
    if (dd && di && td) {
      // Rear right to front right gives the slope along the vehicle, front right to front left the
      // slope across it, so the rear left wheel is not needed. A zero vector keeps the last angle.
      const Vector3 along = dd->position() - td->position();
      const Vector3 across = di->position() - dd->position();
      if (along.sqrMagnitude() > 0)
        OffsetBodyLocalRotation = engine::EulerPitch(Quaternion::LookRotation(along));
      if (across.sqrMagnitude() > 0)
        OffsetBodyLocalRotationZ = engine::EulerPitch(Quaternion::LookRotation(across));
      if (!tiltKept_ || !SameBits(OffsetBodyLocalRotation, tiltPitch_) ||
          !SameBits(OffsetBodyLocalRotationZ, tiltRoll_)) {
        tiltKept_ = true;
        tiltPitch_ = OffsetBodyLocalRotation;
        tiltRoll_ = OffsetBodyLocalRotationZ;
        tilt_ = Quaternion::Euler(OffsetBodyLocalRotation, 0, OffsetBodyLocalRotationZ);
      }
      body->setLocalRotation(Quaternion::Lerp(body->localRotation(), tilt_, 3 * dt));
    }
  }

  // A fixed step per updated frame, independent of dt and masterSpeed: three frames add 375
  // degrees, one turn and 15.
  rotationSpeed += Vector3(125, 0, 0);
  // Here target is p0 with the wheel height put in, or plain p0 when there is no vehicle. If it
  // meets p1 there is nothing to steer toward, and the front wheels only roll.
  const Vector3 facing = (p1 - target).normalized();
  // Both front wheels steer along the path and both rear ones carry the spin alone: each turn
  // is worked out once for the pair.
  const bool steer = facing.sqrMagnitude() > 0;
  const Quaternion steering = steer ? Quaternion::LookRotation(facing) : Quaternion::identity();
  const Quaternion spin = Quaternion::Euler(rotationSpeed);
  vehicles::WheelRoll roll;
  for (int i = 0; i < 4; ++i) {
    Transform* mesh = wheelMesh_[i].get();
    if (!mesh) continue;
    if (i < 2) {
      if (steer)
        roll.SteerAndRoll(*mesh, steering, rotationSpeed);
      else
        roll.Roll(*mesh, rotationSpeed);
    } else {
      mesh->setLocalRotation(spin);
    }
  }
}

// State that loadGroup and Starting2 rebuild, such as the node lists, the curve and wheelMesh_, is
// not registered.
void VehiclePlayerPathSystem::describe(engine::TypeBuilder<VehiclePlayerPathSystem>& t) {
  using V = VehiclePlayerPathSystem;
  t.field("isActivo", &V::isActivo)
      .field("OffsetPathInitial", &V::OffsetPathInitial)
      .field("pointsPathIdActivo", &V::pointsPathIdActivo)
      .field("pointsPath", &V::pointsPath)
      .field("vehiclePlayer", &V::vehiclePlayer)
      .field("isLoopingWay", &V::isLoopingWay)
      .field("layerGround", &V::layerGround)
      .field("bodyCar", &V::bodyCar)
      .field("AdjustLerpPosBodylocal", &V::AdjustLerpPosBodylocal)
      .field("ruedaDD_root", &V::ruedaDD_root)
      .field("ruedaDI_root", &V::ruedaDI_root)
      .field("ruedaTD_root", &V::ruedaTD_root)
      .field("ruedaTI_root", &V::ruedaTI_root)
      .field("ruedaDD", &V::ruedaDD)
      .field("ruedaDI", &V::ruedaDI)
      .field("ruedaTD", &V::ruedaTD)
      .field("ruedaTI", &V::ruedaTI)
      .field("spawnConductorref", &V::spawnConductorref)
      .field("myaudiosource", &V::myaudiosource)
      .field("masterSpeed", &V::masterSpeed)
      .field("countertime", &V::countertime)
      .field("counterTotal", &V::counterTotal)
      .field("counterRotationStep", &V::counterRotationStep)
      .method("Starting2", &V::Starting2)
      .method("Starting", &V::Starting)
      .method("HardStop", &V::HardStop)
      .method("Stopping", &V::Stopping)
      .method("CreaConductor", &V::CreaConductor);
}
ENGINE_TYPE(VehiclePlayerPathSystem);
