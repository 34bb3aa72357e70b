/*
 * Decides which joints of a body are cut and runs the cut as a chain of delayed calls. The first
 * manual_cutter marks the bones and attaches the ragdoll; each accepted hit then stores a bone
 * name and schedules prefinalcut and finalcut, and finalcut schedules show_visceras. The steps
 * share bonename, positionExplosion and the enabled flag, which ends the chain. Invoke starts them
 * by the names registered in describe, so a rename must change both.
 */
#include "combat/effects/hack_on_start.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "platform/dismember/dismember.h"

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid.
const std::vector<std::string>& HackOnStart::SeverableBoneNames() {
  static const std::vector<std::string> names = {
      "mixamorig:Spine",     "mixamorig:Spine1",      "mixamorig:Spine2",
      "mixamorig:LeftArm",   "mixamorig:RightArm",    "mixamorig:Neck",
      "mixamorig:LeftUpLeg", "mixamorig:RightUpLeg",  "mixamorig:LeftFoot",
      "mixamorig:RightFoot", "mixamorig:LeftForeArm", "mixamorig:RightForeArm"};
  return names;
}

// Names must match exactly. "mixamorig:LeftArm" yields itself and then the head, while
// "mixamorig:LeftFoot" matches no case and yields only itself.
std::vector<std::string> HackOnStart::JointsToCut(const std::string& chosen) {
  if (chosen == "mixamorig:LeftUpLeg" || chosen == "mixamorig:RightUpLeg")
    return {"mixamorig:LeftUpLeg", "mixamorig:RightUpLeg"};
  if (chosen == "mixamorig:LeftArm" || chosen == "mixamorig:RightArm")
    return {chosen, "mixamorig:Head"};
  if (chosen == "mixamorig:LeftForeArm" || chosen == "mixamorig:RightForeArm" ||
      chosen == "mixamorig:LeftHand" || chosen == "mixamorig:RightHand")
    return {chosen, "mixamorig:Spine1"};
  return {chosen};
}

void HackOnStart::Start() {
  positionExplosion = transform()->position();
}

void HackOnStart::activecutter() {
  if (engine::GameObject* shadow = shadowrenderer.get()) engine::Destroy(shadow);
  const auto& names = SeverableBoneNames();
  // Emptied first so that a repeated call does not list bones twice.
  bones_list.clear();
  for (engine::Transform* bone : Dismemberment::ListBones(gameObject()))
    if (std::find(names.begin(), names.end(), bone->gameObject()->name()) != names.end())
      bones_list.emplace_back(bone);
  Dismemberment::MarkSeverable(gameObject(), bones_list, infill ? &infill : nullptr);
}

void HackOnStart::FirstTime() {
  // cutter sets this too, so the body gets its ragdoll only once whichever call comes first.
  firsttime = true;
  Dismemberment::AttachRagdoll(gameObject(), Ragbones);
}

void HackOnStart::manual_cutter(engine::Vector3 positionInWorldSpace, engine::Vector3, float) {
  if (!firsttime) {
    activecutter();
    // Only the first hit sets the blood's position; later hits can still choose another bone.
    positionExplosion = positionInWorldSpace;
    FirstTime();
  }
  if (!enabled()) return;
  // Doubles as the reach: a bone at 10 or beyond is not chosen and bonename keeps its value. Of
  // bones at 0.4 and 0.25 the second wins; on a tie the earlier one in the list stays.
  float nearest = 10;
  for (const auto& ref : bones_list) {
    engine::Transform* bone = ref.get();
    if (!bone) continue;
    const float d = engine::Vector3::Distance(bone->position(), positionInWorldSpace);
    if (d < nearest) {
      nearest = d;
      bonename = bone->gameObject()->name();
    }
  }
  Invoke("prefinalcut", 0.05f);
  Invoke("finalcut", 0.1f);
}

void HackOnStart::manual_cutter_at(const std::string& bone) {
  for (engine::Transform* t : Dismemberment::ListBones(gameObject()))
    if (t->gameObject()->name() == bone) {
      // manual_cutter ignores its last two arguments, so zeros will do.
      manual_cutter(t->position(), engine::Vector3::zero(), 0);
      return;
    }
  engine::Debug::LogWarning("HackOnStart: no bone " + bone + " on " + gameObject()->name());
}

void HackOnStart::cutter() {
  if (!firsttime) {
    FirstTime();
    if (auto* ragdoll = gameObject()->GetComponent<RagdollSwitch>()) ragdoll->TakeOver();
  }
  // Makes later hits stop at the enabled check in manual_cutter.
  setEnabled(false);
}

void HackOnStart::prefinalcut() {
  Dismemberment::PrepareCut(gameObject());
}

void HackOnStart::finalcut() {
  engine::Debug::Log("BONE: " + bonename);
  // bonename is read now, not when the call was scheduled, so the latest hit's choice counts.
  for (const std::string& joint : JointsToCut(bonename)) Dismemberment::Sever(gameObject(), joint);
  Invoke("show_visceras", 0.1f);
}

void HackOnStart::show_visceras() {
  // Several hits may each have scheduled this call; the first one disables the component, so the
  // effect appears once.
  if (!enabled()) return;
  auto tmpl = engine::Resources::Load<engine::Template>(kVisceras);
  if (tmpl && tmpl->root())
    engine::Instantiate(tmpl->root(), positionExplosion, engine::Quaternion::identity());
  setEnabled(false);
}

void HackOnStart::describe(engine::TypeBuilder<HackOnStart>& t) {
  t.field("infill", &HackOnStart::infill)
      .field("shadowrenderer", &HackOnStart::shadowrenderer)
      .field("Ragbones", &HackOnStart::Ragbones)
      .method("manual_cutter", &HackOnStart::manual_cutter_at)
      .method("cutter", &HackOnStart::cutter)
      .method("activecutter", &HackOnStart::activecutter)
      .method("prefinalcut", &HackOnStart::prefinalcut)
      .method("finalcut", &HackOnStart::finalcut)
      .method("show_visceras", &HackOnStart::show_visceras);
}
ENGINE_TYPE(HackOnStart);
