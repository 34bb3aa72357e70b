/*
 * Runs a scripted walk along a list of points together with the intro camera and the change to the
 * cockpit view. Start either switches the object off, when the mission is not the ride's own, or
 * gathers the points and sets the opening view. Update then advances the camera switch, moves the
 * intro camera while play has not begun, walks the mech and handles the player's death. The parts
 * meet in temp_percentage_cam, which the intro writes and the switch reads on the next Update, and
 * in the mission's current wave, which releases each leg of the walk.
 */
#include "combat/vehicles/mech_player_path_system.h"

#include <algorithm>

#include "combat/effects/vision_filters.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/player_control.h"
#include "core/bezier.h"
#include "core/centinelas.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "ui/in_game_hud.h"

namespace {
using engine::Quaternion;
using engine::Vector3;

// Keeps a time-scaled blend within 0..1: 6 * dt on a 0.25 second frame is 1.5 and becomes 1, so a
// slow frame lands on the target instead of passing it.
float Factor(float f) {
  return std::clamp(f, 0.0f, 1.0f);
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* go = obj.get()) go->SetActive(on);
}
void Enable(engine::Behaviour* b, bool on) {
  if (b) b->setEnabled(on);
}
}  // namespace

void MechPlayerPosData::describe(engine::TypeBuilder<MechPlayerPosData>& t) {
  using M = MechPlayerPosData;
  t.field("ID", &M::ID)
      .field("isPointToShooting", &M::isPointToShooting)
      .field("IdOleada", &M::IdOleada)
      .field("dirShooting", &M::dirShooting);
}
ENGINE_TYPE(MechPlayerPosData);

void mechplayeranim::pisada(int) {}
void mechplayeranim::describe(engine::TypeBuilder<mechplayeranim>& t) {
  t.method("pisada", &mechplayeranim::pisada);
}
ENGINE_TYPE(mechplayeranim);

void MechPlayerOnDraw::describe(engine::TypeBuilder<MechPlayerOnDraw>& t) {
  t.field("TagToShowOnScene", &MechPlayerOnDraw::TagToShowOnScene);
}
ENGINE_TYPE(MechPlayerOnDraw);

void MechPlayerPathSystem::Start() {
  if (!myscenecontroller) myscenecontroller = IMission::Current();
  // The ride belongs to one mission; in any other its object leaves the scene.
  std::string mission = Centinelas::mission_load;
  // An explicitly loaded mission name decides alone. Without one, a configured name that differs
  // ends the ride at once, while a matching or empty one still leaves the decision to the scene
  // controller's name.
  if (mission.empty()) {
    const auto& config = MLoadMission::missionconfigData;
    if (config && !config->mission_name.empty() && config->mission_name != mission_to_activate) {
      gameObject()->SetActive(false);
      return;
    }
    if (const IMission* sc = myscenecontroller.get()) mission = sc->mission_name();
  }
  if (mission != mission_to_activate) {
    gameObject()->SetActive(false);
    return;
  }

  // Cleared first so that a repeated Start does not double the points. Child order, not the ID
  // field, sets the order of the walk.
  waypoints_mech.clear();
  if (engine::Transform* path = origenPath.get())
    for (engine::Transform* child : path->children())
      if (MechPlayerPosData* point = child->GetComponent<MechPlayerPosData>())
        waypoints_mech.emplace_back(point);
  idMechPos = 0;
  if (engine::Transform* mech = MechPlayerTr.get(); mech && !waypoints_mech.empty())
    mech->setPosition(waypoints_mech.front()->transform()->position());

  checkStarting();
  // Update moves this camera only once isActivo is set, so until then the view rests at this
  // starting pose.
  if (engine::Camera* intro = CameraIntro.get())
    if (const engine::Transform* from = initialTransPoint.get())
      intro->transform()->SetPositionAndRotation(from->position(), from->rotation());

  // Reached only in the ride's own mission, so other missions' player cameras do not get the
  // effect. The reference is kept so that Update can turn the effect off at death.
  if (CameraPlayerLinks* rig = CameraPlayerLinks::_instance)
    if (engine::Camera* local = rig->CamaraPlayerLocal_cam.get()) {
      Nadir_MechVision* vision = local->gameObject()->AddComponent<Nadir_MechVision>();
      vision->Mask = shaderMask;
      vision->visionColor = shaderColor;
      shaderinCam = vision;
    }
  Enable(mylookupfilter.get(), false);

  // If the load yields nothing, the source keeps its own clip and Walk does not start it.
  footstepAudioClip = engine::Resources::Load<engine::AudioClip>(kFootsteps);
  if (engine::AudioSource* source = myaudiosource.get();
      source && footstepAudioClip && source->clipPtr() != footstepAudioClip.get())
    source->setClip(footstepAudioClip);
}

void MechPlayerPathSystem::checkStarting() {
  Enable(CameraIntro.get(), true);
  Enable(CameraCabinaOnly.get(), true);
  Show(mechexternal_obj, true);
  Show(mechinternal_obj, false);
  cameraStage_ = 1;
}

// Update calls this before its active and pause checks, so the switch can advance while the walk
// is held. The stages are separate tests rather than an else chain, so one call can go from stage
// 1 to stage 3.
void MechPlayerPathSystem::StepCameraSwitch() {
  if (cameraStage_ == 1) {
    // The progress is the position curve's value, not the elapsed share of time, so the shape of
    // the curve decides when the view changes.
    if (temp_percentage_cam < PorcentageToChangeCamera) return;
    Enable(mylookupfilter.get(), true);
    Show(mechexternal_obj, false);
    Show(mechinternal_obj, true);
    cameraStage_ = 2;
  }
  if (cameraStage_ == 2) {
    IMission* sc = myscenecontroller.get();
    if (!sc || !sc->isplayingmision()) return;
    if (PlayerControl* player = sc->myplayercontrol()) {
      player->forceNoDamageOnAimTop();
      player->show_message_duckandcover = false;
      player->affectpisadas = false;
    }
    if (CameraPlayerLinks* rig = CameraPlayerLinks::_instance)
      if (engine::Camera* cockpit = CameraCabinaOnly.get(); cockpit && rig->CamaraPlayerLocal) {
        // Joins the player camera's transform, then clears the local pose so that both cameras
        // share one position and direction.
        cockpit->transform()->SetParent(rig->CamaraPlayerLocal.get(), false);
        cockpit->transform()->setLocalPosition(Vector3::zero());
        cockpit->transform()->setLocalRotation(Quaternion::identity());
      }
    if (engine::Camera* intro = CameraIntro.get()) intro->gameObject()->SetActive(false);
    // Reached even when a camera or the player is absent, so the hand-over is tried once and not
    // repeated.
    cameraStage_ = 3;
  }
}

void MechPlayerPathSystem::Walk(float dt, bool playing) {
  IMission* sc = myscenecontroller.get();
  engine::Transform* mech = MechPlayerTr.get();
  if (!sc || !mech) return;
  // A leg needs a point and its successor: with four points, legs 0, 1 and 2 are walked and
  // idMechPos then stays at 3, where this method moves nothing.
  if (idMechPos + 1 < static_cast<int>(waypoints_mech.size())) {
    const MechPlayerPosData* a = waypoints_mech[static_cast<size_t>(idMechPos)].get();
    const MechPlayerPosData* b = waypoints_mech[static_cast<size_t>(idMechPos) + 1].get();
    if (!a || !b) return;
    const engine::Transform* ta = a->transform();
    const engine::Transform* tb = b->transform();
    // Example: a point with IdOleada 2 holds the mech during waves 1 and 2 and releases it at wave
    // 3.
    if (a->IdOleada >= sc->id_oleada_actual()) {
      // The point's wave is current or to come: face its firing direction and wait.
      mech->setRotation(Quaternion::Lerp(
          mech->rotation(), ta->rotation() * Quaternion::Euler(a->dirShooting), Factor(dt)));
      // Restarted on each held frame, so the pause counts from the moment the wave is passed.
      waittimebetweenoleadas = 0;
      return;
    }
    waittimebetweenoleadas += dt;
    // The timer is not cleared on arrival, so if the next point's wave is already passed too, the
    // mech walks on without another pause.
    if (waittimebetweenoleadas <= kWaitAfterWave) return;
    const float distance = Vector3::Distance(ta->position(), tb->position());
    // Walked share of the leg. countertime grows at half real time, so Speed 5 covers 2.5 units a
    // second and a 10 unit leg takes about 4 seconds. Two points in the same place give 1, which
    // ends the leg in this frame and avoids dividing by zero.
    const float w = distance > 0 ? countertime * Speed / distance : 1;
    const Vector3 target =
        Vector3::LerpUnclamped(ta->position(), tb->position(), std::min(w, 1.0f));
    const Vector3 bob = playing ? Vector3(0, curvepisadas.Evaluate(w), 0) : Vector3::zero();
    // The bob is added after the smoothing, so the next frame's blend starts from the bobbed
    // position.
    mech->setPosition(Vector3::Lerp(mech->position(), target, Factor(6 * dt)) + bob);
    const Quaternion q = Quaternion::Lerp(ta->rotation(), tb->rotation(), w);
    const float s = curveOscilacion.Evaluate(w);
    // Multiplied on the right, so the sway is about the mech's own axes: a curve value of 0.2
    // gives 1 degree about X and 0.2 about Z.
    const Quaternion sway = playing ? Quaternion::Euler(5 * s, 0, s) : Quaternion::identity();
    mech->setRotation(Quaternion::Lerp(mech->rotation(), q, Factor(5 * dt)) * sway);
    countertime += dt * 0.5f;
    engine::AudioSource* source = myaudiosource.get();
    if (source && !source->isPlaying() && footstepAudioClip) source->Play();
    if (w < 1) return;
    // Without this reset the next leg would begin partly or wholly walked. The smoothed mech may
    // still trail the point when the leg ends.
    countertime = 0;
    idMechPos += 1;
    if (source && source->isPlaying()) source->Stop();
    return;
  }
}

void MechPlayerPathSystem::Update() {
  StepCameraSwitch();
  IMission* sc = myscenecontroller.get();
  if (!isActivo || (sc && sc->isPaused())) return;
  const float dt = engine::Time::deltaTime();
  const bool playing = sc && sc->isplayingmision();
  if (!playing) {
    counterTimeCamera += dt;
    // Not capped at 1 here; past the set length the curves decide what is returned. After 1 second
    // of a 4 second intro, x is 0.25. A length of zero or less goes straight to 1.
    const float x = TimeLengthCamera > 0 ? counterTimeCamera / TimeLengthCamera : 1;
    const float p = aniCamPosCurve.Evaluate(x);
    const float r = aniCamRotCurve.Evaluate(x);
    temp_percentage_cam = p;
    if (engine::Camera* intro = CameraIntro.get())
      if (const engine::Transform* from = initialTransPoint.get())
        if (const engine::Transform* to = finalTransPoint.get())
          intro->transform()->SetPositionAndRotation(
              Vector3::Lerp(from->position(), to->position(), p),
              Quaternion::Lerp(from->rotation(), to->rotation(), r));
  }
  Walk(dt, playing);
  if (sc && sc->estadoescena() == IMission::EstadosEscena::finalmision)
    Enable(CameraCabinaOnly.get(), false);
  const engine::GameObject* outside = mechexternal_obj.get();
  const PlayerControl* player = sc ? sc->myplayercontrol() : nullptr;
  // The hidden outside model doubles as a latch: showing it makes this test fail on later frames,
  // so the death is started once.
  if (outside && !outside->activeSelf() && player && player->isDead) {
    Show(mechexternal_obj, true);
    Show(mechinternal_obj, false);
    Enable(shaderinCam.get(), false);
    if (engine::Animator* anim = mechexternal_animator.get()) anim->SetBool("isDeath", true);
  }
  // Repeated on each active, unpaused frame, so the arrows stay hidden even if something else
  // raised their alpha.
  if (sc)
    if (InGameHUD* hud = sc->Hud())
      if (engine::CanvasGroup* arrows = hud->PanelArrowMasterCanvasGroup.get()) arrows->alpha = 0;
}

std::vector<Vector3> MechPlayerPathSystem::GetBezierCurve(bool isLoop) const {
  std::vector<Vector3> pts;
  for (const auto& ref : waypoints_mech)
    if (const MechPlayerPosData* p = ref.get()) pts.push_back(p->transform()->position());
  if (pts.empty()) return {};
  const std::vector<Vector3> middle(pts.begin(), pts.end());
  // The end points are passed twice, as ends and inside the middle list: points a, b, c go in as
  // a, then a b c, then c. Empty references were dropped above.
  return isLoop ? Bezier::GetBezierCurve(pts.front(), middle, pts.back(), true)
                : Bezier::GetBezierCurve(pts.front(), middle, pts.back(), false);
}

void MechPlayerPathSystem::describe(engine::TypeBuilder<MechPlayerPathSystem>& t) {
  using M = MechPlayerPathSystem;
  // Walking state such as waypoints_mech, idMechPos and countertime is not registered; Start fills
  // the point list from origenPath's children.
  t.field("isActivo", &M::isActivo)
      .field("origenPath", &M::origenPath)
      .field("myscenecontroller", &M::myscenecontroller)
      .field("mission_to_activate", &M::mission_to_activate)
      .field("MechPlayerTr", &M::MechPlayerTr)
      .field("Speed", &M::Speed)
      .field("curvepisadas", &M::curvepisadas)
      .field("curveOscilacion", &M::curveOscilacion)
      .field("mechexternal_animator", &M::mechexternal_animator)
      .field("mechexternal_obj", &M::mechexternal_obj)
      .field("mechinternal_obj", &M::mechinternal_obj)
      .field("PorcentageToChangeCamera", &M::PorcentageToChangeCamera)
      .field("CameraIntro", &M::CameraIntro)
      .field("CameraCabinaOnly", &M::CameraCabinaOnly)
      .field("initialTransPoint", &M::initialTransPoint)
      .field("finalTransPoint", &M::finalTransPoint)
      .field("aniCamPosCurve", &M::aniCamPosCurve)
      .field("aniCamRotCurve", &M::aniCamRotCurve)
      .field("TimeLengthCamera", &M::TimeLengthCamera)
      .field("mylookupfilter", &M::mylookupfilter)
      .field("shaderMask", &M::shaderMask)
      .field("shaderColor", &M::shaderColor)
      .field("myaudiosource", &M::myaudiosource)
      .method("Activate", &M::Activate);
}
ENGINE_TYPE(MechPlayerPathSystem);
