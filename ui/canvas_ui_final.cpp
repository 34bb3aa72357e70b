// The result screen's life (start, show, fade) and its fill.

#include "ui/canvas_ui_final.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "combat/player/camera_player_links.h"
#include "combat/player/finalshot/disparo_final.h"
#include "combat/player/player_control.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_case.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_metrics.h"
#include "services/platform/tw_share_play.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Colors = Centinelas::enumcolores;

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.get()) o->SetActive(on);
}
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& list, size_t count, bool on) {
  for (size_t i = 0; i < list.size() && i < count; ++i) Show(list[i], on);
}
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}
void SetColor(engine::Graphic* g, Colors c, int alpha = 255) {
  if (g) g->color = Centinelas::palette(c, alpha);
}
// Update calls this on each frame while the screen is opaque, so it tests enabled first and writes
// only when needed.
void SwitchPlayerCameraOff() {
  if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
    if (engine::Camera* cam = links->CamaraPlayerLocal_cam.get(); cam && cam->enabled())
      cam->setEnabled(false);
}

// The difficulty grade of a failure by the combat-level gap: grade key, colour, header and
// advice keys (none for an even fight).
struct Grade {
  // The smallest gap, required level minus own level, that earns this grade.
  int minGap;
  const char* key;
  Colors color;
  const char* header;
  const char* advice;
};
// Kept in falling order of minGap, because GradeOf takes the first row that fits. A gap of 12
// fails 20 and stops at 11; in rising order it would stop at 1.
constexpr Grade kGrades[] = {
    {20, "地狱", Colors::rojo, "blocked", "You have to upgrade your combat level!"},
    {11, "噩梦", Colors::morado_intenso, "nightmare", "You have to upgrade your combat level!"},
    {6, "极限", Colors::rojo_oscuro, "extreme", "You should upgrade your combat level!"},
    {1, "困难", Colors::amarillo, "hard", "It's recommended to upgrade your combat level!"},
};
// Returned for a gap of 0 or less. The null header tells FillFailed to hide the upgrade tip.
constexpr Grade kEvenGrade = {0, "正常", Colors::verde_radiactivo, nullptr, nullptr};

const Grade& GradeOf(int gap) {
  for (const Grade& g : kGrades)
    if (gap >= g.minGap) return g;
  return kEvenGrade;
}

// Objective titles shown with a fixed text of their own.
std::string ObjectiveTitle(const std::string& name) {
  if (name == "Free all civilians") return "释放所有平民";
  if (name == "Achieve 1 headshots") return "爆头1次";
  return LoadLanguage::gettext(name);
}

// The name of a cause of the player's last hit (PlayerControl::origenDamage).
std::string CauseName(int cause) {
  // Indexed by the cause's number, so the order has to follow PlayerControl::origenDamage. A
  // number outside the table is shown as digits.
  static constexpr const char* kNames[] = {"enemigo",   "torreta", "granada", "dron",
                                           "mech",      "spider",  "mina",    "destruible",
                                           "explosion", "zombie"};
  return cause >= 0 && cause < static_cast<int>(std::size(kNames)) ? kNames[cause]
                                                                   : std::to_string(cause);
}

constexpr const char* kPerkTip =
    "Tip: Sometimes it is highly recommended to use some PERK to complete the mission. The next "
    "time, Use them!";

}  // namespace

// --- life ------------------------------------------------------------------------------------

void CanvasUIFinal::Start() {
  // The screen starts invisible and Update does the fade. The final-shot camera is switched off by
  // name after 1.1 seconds, the same wait that the recording stop uses.
  alpha = 0;
  if (engine::CanvasGroup* group = mycanvas.get()) group->alpha = 0;
  SwitchPlayerCameraOff();
  Invoke("HideDisparoFinal", 1.1f);
  StartRoutine(&CanvasUIFinal::StopRecordingAfterStart);
}

engine::Routine<> CanvasUIFinal::StopRecordingAfterStart() {
  // The recorder is looked up after the wait, since it may have gone or stopped in the meantime.
  // Ending the recording here also lets WaitForRecordingEnd finish.
  co_await engine::WaitSeconds(1.1f);
  if (TW_SharePlay* recorder = SharePlay.get(); recorder && recorder->IsRecording())
    recorder->StopRecording();
}

void CanvasUIFinal::HideDisparoFinal() {
  if (DisparoFinal* shot = engine::FindObjectOfType<DisparoFinal>())
    if (engine::Camera* cam = shot->MainCam.get()) cam->setEnabled(false);
}

void CanvasUIFinal::Update() {
  if (!isActivo) return;
  // Each frame closes a share of the gap that is left, so the value slows down near the target;
  // the two tests below snap it to exactly 1 or 0.
  alpha = engine::Mathf::Lerp(alpha, TargetAlpha, engine::Time::deltaTime() * kFadeRate);
  if (alpha > 0.98f) alpha = 1;
  if (alpha < 0.02f) alpha = 0;
  if (engine::CanvasGroup* group = mycanvas.get()) group->alpha = alpha;
  // Reached after EndCanvas has set HasDestroy and the fade-out has snapped to 0. isActivo is
  // cleared so that a further Update before the object goes away does nothing.
  if (HasDestroy && alpha <= 0.01f) {
    isActivo = false;
    engine::Destroy(gameObject());
    return;
  }
  if (alpha >= 1) SwitchPlayerCameraOff();
}

// Starts the fade-out; Update does the destroying. That needs isActivo, so the screen must have
// been shown with ShowCanvas first.
void CanvasUIFinal::EndCanvas() {
  TargetAlpha = 0;
  HasDestroy = true;
}

// Turns on the fade and decides about the share button and the offers. The offers receive
// totalstars, so UpdateValues has to run first for the number to be this mission's.
void CanvasUIFinal::ShowCanvas(float /*timetoshow*/) {
  isActivo = true;
  TargetAlpha = 1;
  gameObject()->SetActive(true);
  if (CanvasUIUpper* bar = UpperUI.get()) bar->hide_backButton();
  if (MissionTempData::RecordGame && SharePlay) {
    if (SharePlay->IsRecording()) {
      if (engine::Button* share = ShareBt.get()) share->gameObject()->SetActive(false);
      StartRoutine(&CanvasUIFinal::WaitForRecordingEnd);
    } else {
      UpdateRecordingState();
    }
    MissionTempData::RecordGame = false;
  } else {
    engine::Debug::Log("No recorded game");
    if (engine::Button* share = ShareBt.get()) share->gameObject()->SetActive(false);
  }
  // The piggy bank offer waits for the main objective of mission 9, and the starter pack for that
  // of mission 5 and for neither pack having been bought.
  if (SavedData::LoadInt("mission_9_obj_0", 0) == 1)
    if (IResultScreenOffer* piggy = mypiggybank.get()) piggy->Activate(totalstars);
  if (IResultScreenOffer* pack = mystarterpack.get();
      pack && SavedData::LoadInt("mission_5_obj_0", 0) == 1 &&
      !Centinelas::STARTERPACK_PURCHASED() && !Centinelas::STARTERPACK_VIP_PURCHASED())
    pack->Activate(totalstars);
}

void CanvasUIFinal::ShareRecording() {
  if (TW_SharePlay* recorder = SharePlay.get()) recorder->ShowSaveDialog();
}

engine::Routine<> CanvasUIFinal::WaitForRecordingEnd() {
  while (SharePlay && SharePlay->IsRecording()) co_await engine::NextFrame();
  // Also reached when the recorder disappears; UpdateRecordingState then shows the failed mark.
  UpdateRecordingState();
}

void CanvasUIFinal::UpdateRecordingState() {
  engine::Button* share = ShareBt.get();
  if (share) share->gameObject()->SetActive(true);
  const bool recorded = SharePlay && SharePlay->RecordedGame();
  if (recorded) engine::Debug::Log("Game recorded!");
  Show(RecordOk, recorded);
  Show(RecordFail, !recorded);
  if (share) share->SetInteractable(recorded);
}

CanvasUIUpper* CanvasUIFinal::Bar() {
  // A bar that is being destroyed can still be referenced, so it is replaced and not reused.
  if (CanvasUIUpper* bar = UpperUI.get(); bar && !bar->isDestroying()) return bar;
  UpperUI = CanvasUIUpper::FindOrCreate();
  return UpperUI.get();
}

// --- the fill --------------------------------------------------------------------------------

bool CanvasUIFinal::MainObjectiveMetBefore() const {
  // The first objective is the main one. This asks whether it was met in an earlier play, not in
  // this one.
  return !objetives.empty() && objetives.front() && objetives.front()->AccomplishedAlready();
}

// Fills the whole screen for one finished mission. The order counts: the replay count and
// iscompleted are set before the Fill methods read them, and FillObjectives counts totalstars
// before the retry flag and FillRewardsAndStars use it.
void CanvasUIFinal::UpdateValues(const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
                                 int lastOrigenDamage) {
  puntosxp = 0;
  objetives = objectives;
  origenDamage = lastOrigenDamage;
  wasplayedOnHard = MissionTempData::isModeHard;
  const auto config = MLoadMission::missionconfigData;
  const std::string m = config ? config->missionstring : std::string();
  const bool event = config && config->IsEventMission;
  const bool god = Centinelas::MODE_DIOS;

  if (CanvasUIUpper* bar = Bar()) {
    if (!bar->gameObject()->activeSelf()) bar->gameObject()->SetActive(true);
    bar->HideTwoPerks();
  }
  replaysExist_ = SavedData::HasData(m + "_numreplaysdisponibles");
  // A mission with no saved count is taken to have the full number of replays. replaysExist_
  // remembers that the key was missing, which makes PaintPips hide the pips and FillCompleted
  // write the first count.
  replays_ = SavedData::LoadInt(m + "_numreplaysdisponibles", Centinelas::player_MAXreplays());
  // Rows without an objective lose their title: one objective hides rows 1 and 2, two hide row 2.
  for (size_t row : {size_t{2}, size_t{1}})
    if (objetives.size() <= row)
      if (engine::Text* title = At(objetives_titles, row)) title->gameObject()->SetActive(false);

  // Only the main objective decides the result; an empty list or a null first entry counts as a
  // failure.
  iscompleted = !objetives.empty() && objetives.front() && objetives.front()->Accomplished();
  if (iscompleted)
    FillCompleted();
  else
    FillFailed();
  FillObjectives(god, event);
  // God mode takes this branch even after a failure, so FillAdviceAfterFailure, with its replay
  // timer, is skipped. This also takes back the try-again button that FillFailed has shown.
  if (iscompleted || god) {
    for (const auto& pip : reloads_images)
      if (engine::Image* image = pip.get()) image->gameObject()->SetActive(false);
    Show(btn_tryagain, false);
    Show(btn_waitreload, false);
    Show(obj_consejo_general, false);
    Show(obj_consejo_grenade, false);
    Show(obj_consejo_mine, false);
    if (engine::Transform* stars = stars_root.get()) stars->gameObject()->SetActive(true);
    if (engine::Text* reward = objetive_reward_Text.get()) reward->gameObject()->SetActive(true);
  } else {
    FillAdviceAfterFailure();
  }
  // After a failure or in god mode totalstars is 0 here, so the flag stays false. Otherwise it
  // needs a replay left, the main objective of mission 8 met, at least one star and no event.
  showretry_onrecompensa =
      replays_ >= 1 && SavedData::LoadInt("mission_8_obj_0", 0) == 1 && totalstars >= 1 && !event;
  if (config && config->IsFTUEMission && iscompleted && !MissionTempData::Played)
    FTUEMetrics::AddShowStarsStep(config->mission_id, config->FTUEData().missionStarsShow_step);
  FillRewardsAndStars(god, event);
  if (!partidaGuardada) GuardarDatosPartida();
}

void CanvasUIFinal::FillCompleted() {
  const auto config = MLoadMission::missionconfigData;
  const std::string m = config ? config->missionstring : std::string();
  SetText(resultadoText, LoadLanguage::gettext("MISSION COMPLETED!"));
  Show(btn_tryagain, false);
  Show(btn_continue, true);
  if (CanvasUIUpper* bar = UpperUI.get()) bar->temporalDisabled(true);
  // The count starts at the maximum with the first completion. A count that already exists is left
  // alone, as replays may have been used.
  if (!replaysExist_ && config)
    SavedData::SaveInt(m + "_numreplaysdisponibles", Centinelas::player_MAXreplays());
  Show(btn_cofres, false);
  Show(btn_skill, false);
  Show(btn_blackmarket, false);
}

void CanvasUIFinal::FillFailed() {
  const auto config = MLoadMission::missionconfigData;
  const bool event = config && config->IsEventMission;
  Show(WinPoseTransform, false);
  SetText(resultadoText, LoadLanguage::gettext("MISSION FAILED!"));
  Show(btn_tryagain, true);
  Show(btn_continue, false);
  Show(btn_tryagain_icon_eventticket, event);
  Show(btn_tryagain_icon_energy, !event);
  SetText(energyreplaytext, event ? "1" : std::to_string(config ? config->energyneeded : 0));
  CanvasUIUpper* bar = UpperUI.get();
  if (bar) bar->temporalDisabled(false);

  // With 30 required and 18 owned the gap is 12, the nightmare row. A player at or above the
  // requirement gets 0 or less and the even grade. A missing configuration counts as level 0.
  const int gap = Centinelas::finalCombatLevelRequired(config ? config->RecommendedCL : 0) -
                  LoadCartas::ActualLevelCombat();
  const Grade& grade = GradeOf(gap);
  if (engine::Text* label = difficulty_result.get()) {
    label->text = engine::ToUpperCase(LoadLanguage::gettext(grade.key));
    label->color = Centinelas::palette(grade.color);
  }
  if (grade.header) {
    Show(tip_upgradeNC, true);
    SetText(tip_upgradeNC_text, "<color=#290B0BFF>" +
                                    engine::ToUpperCase(LoadLanguage::gettext(grade.header)) +
                                    "</color>:\n" + LoadLanguage::gettext(grade.advice));
  } else {
    Show(tip_upgradeNC, false);
  }
  const bool shortcuts = !event;
  Show(btn_cofres, shortcuts);
  Show(btn_skill, shortcuts);
  Show(btn_blackmarket, shortcuts);
  // Overrides the lines above, so it has to follow them: a mission whose main objective was met
  // before shows neither the shortcuts nor the upgrade tip.
  if (MainObjectiveMetBefore()) {
    Show(btn_cofres, false);
    Show(btn_skill, false);
    Show(btn_blackmarket, false);
    Show(tip_upgradeNC, false);
  }
  const engine::GameObject* skill = btn_skill.get();
  if (bar && skill && skill->activeSelf()) {
    const engine::GameObject* badge = bar->bnt_equipo_notifs.get();
    Show(notif_skills, badge && badge->activeSelf());
  } else {
    Show(notif_cofres, false);
    Show(notif_skills, false);
  }
}

void CanvasUIFinal::FillObjectives(bool god, bool event) {
  const auto config = MLoadMission::missionconfigData;
  const std::string m = config ? config->missionstring : std::string();
  totalstars = 0;
  const float multiplier = Centinelas::XPMultiplier();
  for (size_t i = 0; i < objetives.size(); ++i) {
    const MissionObjetive* o = objetives[i].get();
    // The index is the widget row and part of the saved key, so a null objective leaves its row
    // untouched and does not move the others up.
    if (!o) continue;
    engine::Text* title = At(objetives_titles, i);
    engine::Text* xp = At(xp_titles, i);
    engine::GameObject* ok = At(objetives_checkOk, i);
    engine::GameObject* okNew = At(objetives_checkOkNew, i);
    engine::GameObject* notOk = At(objetives_checkNoOK, i);
    if (title) title->text = ObjectiveTitle(o->Name());
    const bool seen = SavedData::LoadInt(m + "_obj_" + std::to_string(i), 0) == 1;
    if (god) {
      if (ok) ok->SetActive(false);
      if (notOk) notOk->SetActive(false);
      SetColor(title, o->Accomplished() ? Colors::azul : Colors::rojo);
      continue;
    }
    // A side objective met in a failed mission earns nothing: with objective 0 missed, an
    // accomplished objective 1 goes to the other branch, gets the failed mark and turns red unless
    // it was met before.
    if (o->Accomplished() && iscompleted) {
      SetColor(title, Colors::azul);
      if (ok) ok->SetActive(true);
      if (xp) xp->gameObject()->SetActive(!event);
      if (seen) {
        // The product is cut to a whole number per objective, before adding: a multiplier of 1.5
        // on 25 points would add 37.
        puntosxp += static_cast<int>(multiplier * kXpMetBefore);
        printXPText(kXpMetBefore, xp);
      } else {
        puntosxp += static_cast<int>(multiplier * kXpNew);
        printXPText(kXpNew, xp);
        // The player's overall star total grows only when the saved key shows that the objective
        // was not met before.
        Centinelas::setTotalStars(Centinelas::TotalStars() + 1);
      }
      ++totalstars;
      if (okNew) okNew->SetActive(!o->AccomplishedAlready());
    } else {
      if (notOk) notOk->SetActive(true);
      if (xp) xp->gameObject()->SetActive(false);
      SetColor(title, o->AccomplishedAlready() ? Colors::azul : Colors::rojo);
      if (ok) ok->SetActive(false);
      if (okNew) okNew->SetActive(false);
    }
  }
}

// Shows the base points with the factor beside them and not the product: 50 at a multiplier of 2
// reads "50 x2 XP", at 1 it reads "50 XP".
void CanvasUIFinal::printXPText(int xp, engine::Text* label) {
  if (!label) return;
  const float multiplier = Centinelas::XPMultiplier();
  label->text = multiplier > 1 ? fmt::format("{0} x{1} XP", xp, static_cast<int>(multiplier))
                               : fmt::format("{0} XP", xp);
}

void CanvasUIFinal::FillAdviceAfterFailure() {
  const auto config = MLoadMission::missionconfigData;
  // The tip by the cause of the last hit.
  using Cause = PlayerControl::origenDamage;
  const bool mine = origenDamage == static_cast<int>(Cause::mina);
  const bool grenade = origenDamage == static_cast<int>(Cause::granada);
  if (mine || grenade) {
    Show(mine ? obj_consejo_mine : obj_consejo_grenade, true);
    Show(obj_consejo_general, false);
  } else {
    Show(obj_consejo_general, true);
    // The mission document holds at most one tip.
    const bool hasTips = config && !config->tip.empty();
    std::string key;
    // A stock tip takes the place of the mission's own if there is none, and in about four of ten
    // failures of a mission already won. From tutorial step 6 on it is the perk tip, before that
    // "tip1".
    if ((MainObjectiveMetBefore() && engine::Random::Range(0, 10) < 4) || !hasTips)
      key = SavedData::LoadInt("tutorialActivated", 0) >= 6 ? kPerkTip : "tip1";
    else
      key = config->tip;
    SetText(obj_consejo_general_text, LoadLanguage::gettext(key));
  }
  if (engine::Transform* stars = stars_root.get()) stars->gameObject()->SetActive(false);
  if (engine::Text* reward = objetive_reward_Text.get()) reward->gameObject()->SetActive(false);
  FillReplayPips(MainObjectiveMetBefore());
  // Tested after FillReplayPips, which can raise replays_ from 0 when enough time has passed; the
  // try-again button then stays.
  if (replays_ < 1) {
    Show(btn_tryagain, false);
    Show(btn_waitreload, true);
  } else {
    Show(btn_waitreload, false);
  }
  engine::Debug::LogWarning("ORIGEN MUERTE:" + CauseName(origenDamage));
}

void CanvasUIFinal::FillReplayPips(bool wonBefore) {
  const auto config = MLoadMission::missionconfigData;
  const std::string m = config ? config->missionstring : std::string();
  // Pips are made only for a mission won before; the list is otherwise left as it is, and the
  // timer code below still runs.
  if (wonBefore) {
    if (engine::Image* pip = reload_template.get()) {
      engine::Transform* tr = pip->transform();
      // The screen may not have been shown yet: its layout gives the template's place.
      if (auto* rect = engine::RectTransform::Cast(tr)) rect->EnsureLayout();
      engine::Transform* parent = tr->parent();
      const int sibling = tr->GetSiblingIndex();
      reloads_images.clear();
      for (int i = 0; i < Centinelas::player_MAXreplays(); ++i) {
        engine::GameObject* copy = engine::Instantiate(pip->gameObject(), parent);
        engine::Transform* ct = copy->transform();
        ct->SetSiblingIndex(sibling + 1 + i);
        ct->setLocalScale(engine::Vector3(1, 1, 1));
        // Copy 0 lies on the template itself and copy 2 two spacings along, so the template is
        // hidden once the copies are made.
        ct->setLocalPosition(tr->localPosition() +
                             engine::Vector3(kPipSpacing * static_cast<float>(i), 0, 0));
        reloads_images.push_back(copy->GetComponent<engine::Image>());
      }
      pip->gameObject()->SetActive(false);
    }
  }
  if (replays_ < 1) {
    SetColor(reload_message_text.get(), Colors::negro, 255);
    const int64_t now = Centinelas::datetime_now();
    const int64_t last = SavedData::LoadInt(m + "_replaylasttime", static_cast<int>(now));
    // Whole reload periods since then, the rest dropped: if a period were 600 seconds, 1500
    // seconds would give 2.
    const int64_t n = (now - last) / Centinelas::seconds_newreload;
    engine::Debug::Log(
        fmt::format(" ha pasado {} segundos  repeticiones_disponibles:{}", now - last, n));
    if (n < 1) {
      // Cancelled first so that filling the screen again does not leave two countdowns running.
      CancelInvoke("CounterDownReloadTime");
      is_counterdown_reload_active = true;
      InvokeRepeating("CounterDownReloadTime", 0, 1);
      Show(btn_refillintentos, true);
      SetText(refillpricetext, SavedData::LoadBool("firstrefill", false)
                                   ? std::to_string(kRefillPrice)
                                   : LoadLanguage::gettext("FREE"));
    } else {
      // Waiting longer gains no more than the maximum: 9 periods with a maximum of 3 would give 3
      // replays. The count is saved at once, and replaysExist_ has to become true for PaintPips to
      // show it.
      replays_ = static_cast<int>(std::min<int64_t>(n, Centinelas::player_MAXreplays()));
      SavedData::SaveInt(m + "_numreplaysdisponibles", replays_);
      replaysExist_ = true;
    }
  } else {
    // Replays are left, so no wait is needed: the message is made transparent and a countdown from
    // an earlier fill is stopped.
    SetColor(reload_message_text.get(), Colors::azul, 0);
    CancelInvoke("CounterDownReloadTime");
    is_counterdown_reload_active = false;
    Show(btn_refillintentos, false);
  }
  PaintPips();
}

void CanvasUIFinal::PaintPips() {
  for (size_t i = 0; i < reloads_images.size(); ++i) {
    engine::Image* pip = reloads_images[i].get();
    if (!pip) continue;
    // With 1 replay left of 3, the first pip is blue and the others are faint grey. Without a
    // saved count the pips get alpha 0 and vanish.
    if (replaysExist_ && static_cast<int>(i) < replays_)
      SetColor(pip, Colors::azul, 255);
    else
      SetColor(pip, Colors::gris, replaysExist_ ? 90 : 0);
  }
}

void CanvasUIFinal::FillRewardsAndStars(bool god, bool event) {
  engine::Text* reward = objetive_reward_Text.get();
  if (god) {
    if (reward) {
      reward->text = LoadLanguage::gettext("GOD MODE HAVE NOT REWARDS");
      reward->fontSize = 50;
    }
    return;
  }
  if (!iscompleted) {
    if (reward) reward->text.clear();
    return;
  }
  engine::Transform* place = posRef3stars.get();
  // An event shows three stars whatever the objectives gave. Otherwise one or two stars keep their
  // number and use the three-star position.
  if (event) {
    totalstars = 3;
  } else if (totalstars == 3) {
    totalstars = 4;  // three objectives earn a fourth star
    place = posRef4stars.get();
  }
  if (engine::Transform* stars = stars_root.get(); stars && place)
    stars->setPosition(place->position());
  if (wasplayedOnHard && !event) {
    ShowAll(big_stars_pro, static_cast<size_t>(totalstars), true);
    ShowAll(modeproObj, static_cast<size_t>(totalstars), true);
  } else {
    ShowAll(big_stars, static_cast<size_t>(totalstars), true);
  }
  Invoke("ani_counter_stars", kFirstRewardCount);
  if (!event) SavedData::SaveInt("incremento_rankpoints", puntosxp);
}

// Counts up by invoking itself until it reaches totalstars: with 4 it shows 1 REWARD, then 2, 3
// and 4 REWARDS. It relies on FillRewardsAndStars having set the final total first.
void CanvasUIFinal::ani_counter_stars() {
  counterstars = std::min(counterstars + 1, totalstars);
  SetText(objetive_reward_Text, counterstars == 1 ? "1 " + LoadLanguage::gettext("REWARD")
                                                  : std::to_string(counterstars) + " " +
                                                        LoadLanguage::gettext("REWARDS"));
  if (counterstars < totalstars) Invoke("ani_counter_stars", kRewardCountStep);
}

// The strings are shared with the screen data and with Invoke: HideDisparoFinal,
// CounterDownReloadTime and ani_counter_stars are started by name in this code, so a rename must
// be made in both places. UpdateValues and ShowCanvas are not registered and have to be called
// from code.
void CanvasUIFinal::describe(engine::TypeBuilder<CanvasUIFinal>& t) {
  using C = CanvasUIFinal;
  t.field("TargetAlpha", &C::TargetAlpha)
      .field("mycanvas", &C::mycanvas)
      .field("resultadoText", &C::resultadoText)
      .field("objetives_titles", &C::objetives_titles)
      .field("objetives_checkOk", &C::objetives_checkOk)
      .field("objetives_checkOkNew", &C::objetives_checkOkNew)
      .field("objetives_checkNoOK", &C::objetives_checkNoOK)
      .field("xp_titles", &C::xp_titles)
      .field("stars_root", &C::stars_root)
      .field("posRef3stars", &C::posRef3stars)
      .field("posRef4stars", &C::posRef4stars)
      .field("big_stars", &C::big_stars)
      .field("big_stars_pro", &C::big_stars_pro)
      .field("modeproObj", &C::modeproObj)
      .field("objetive_reward_Text", &C::objetive_reward_Text)
      .field("btn_continue", &C::btn_continue)
      .field("btn_tryagain", &C::btn_tryagain)
      .field("btn_tryagain_icon_energy", &C::btn_tryagain_icon_energy)
      .field("btn_tryagain_icon_eventticket", &C::btn_tryagain_icon_eventticket)
      .field("energyreplaytext", &C::energyreplaytext)
      .field("reload_template", &C::reload_template)
      .field("reload_message_text", &C::reload_message_text)
      .field("btn_waitreload", &C::btn_waitreload)
      .field("btn_refillintentos", &C::btn_refillintentos)
      .field("refillpricetext", &C::refillpricetext)
      .field("obj_consejo_general", &C::obj_consejo_general)
      .field("obj_consejo_general_text", &C::obj_consejo_general_text)
      .field("obj_consejo_grenade", &C::obj_consejo_grenade)
      .field("obj_consejo_mine", &C::obj_consejo_mine)
      .field("difficulty_result", &C::difficulty_result)
      .field("tip_upgradeNC", &C::tip_upgradeNC)
      .field("tip_upgradeNC_text", &C::tip_upgradeNC_text)
      .field("btn_cofres", &C::btn_cofres)
      .field("btn_skill", &C::btn_skill)
      .field("btn_blackmarket", &C::btn_blackmarket)
      .field("notif_cofres", &C::notif_cofres)
      .field("notif_skills", &C::notif_skills)
      .field("WinPoseTransform", &C::WinPoseTransform)
      .field("ShareBt", &C::ShareBt)
      .field("RecordOk", &C::RecordOk)
      .field("RecordFail", &C::RecordFail)
      .field("mypiggybank", &C::mypiggybank)
      .field("mystarterpack", &C::mystarterpack)
      .field("mymanualoffer", &C::mymanualoffer)
      .method("EndCanvas", &C::EndCanvas)
      .method("ShareRecording", &C::ShareRecording)
      .method("PressContinue", &C::PressContinue)
      .method("tryagain", &C::tryagain)
      .method("RetryWithoutRewards", &C::RetryWithoutRewards)
      .method("Reloadmission", &C::Reloadmission)
      .method("RefillIntentos", &C::RefillIntentos)
      .method("UpdateUIIntentos", &C::UpdateUIIntentos)
      .method("CounterDownReloadTime", &C::CounterDownReloadTime)
      .method("PressStartGodMode", &C::PressStartGodMode)
      .method("MainMenu", &C::MainMenu)
      .method("Press_GotoCharacterCards", &C::Press_GotoCharacterCards)
      .method("Press_GotoBlackMarket", &C::Press_GotoBlackMarket)
      .method("Press_GotoIAPShop", &C::Press_GotoIAPShop)
      .method("Press_OpenRevengePack", &C::Press_OpenRevengePack)
      .method("OpenMenuGodMode", &C::OpenMenuGodMode)
      .method("CloseMenuGodMode", &C::CloseMenuGodMode)
      .method("ani_counter_stars", &C::ani_counter_stars)
      .method("HideDisparoFinal", &C::HideDisparoFinal)
      .method("CheckGuardarAlSalir", &C::CheckGuardarAlSalir);
}
ENGINE_TYPE(CanvasUIFinal);
