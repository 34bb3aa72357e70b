// The briefing's life: its set-up, showing and hiding with the 0.1 s fades, the player camera
// behind it in a mission scene, the start per setting, the god-mode start, the mode buttons,
// next and previous, the shortcuts and the back protocol.

#include "ui/canvas_ui_inicio.h"

#include <string>

#include "combat/player/camera_player_links.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "meta/economy/daily_reward_utils.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/missions_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/metricas.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_progress_indicator.h"
#include "ui/campaign/mission_ui.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}

void ShowLoadingScreen(bool tips) {
  if (const auto& show = menuServices().showLoadingScreen) show(tips);
}

// The key of a mission's progress flag in the mode asked for.
std::string Flag(const std::string& m, const char* flag, bool hard) {
  // For a mission "m1" and the flag "_isplayed" this gives "m1_isplayed" in normal mode and
  // "m1_isplayed_pro" in hard mode, so the two modes keep separate progress.
  return m + flag + (hard ? "_pro" : "");
}

}  // namespace

// --- set-up ----------------------------------------------------------------------------------

void CanvasUIInicio::StartingScript(bool summary, bool secondary) {
  // Despite its name the flag is true once the set-up has run. It keeps a second call from cloning
  // the pips again and from resetting the alpha of a screen already showing.
  if (isfirsttime) return;
  if (engine::CanvasGroup* group = mycanvas.get()) group->alpha = 0;
  alpha = 0;
  isfirsttime = true;
  // Remembered once for the life of the screen. Scene() relies on it, and the start, the back
  // action, the camera and the swipes all branch on Scene().
  inMissionScene_ = IMission::Find() != nullptr;
  mycanvasmissions = engine::FindObjectOfType<CanvasUIMissions>(true);
  if (mycanvasmissions)
    for (const auto& obj : showObjectsInCanvasUiMissionScene) Show(obj, true);
  // Both buttons are first shown or hidden together, then CheckNextPrevious narrows that to the
  // neighbours that exist. Without a map it returns early and leaves them as set here.
  const bool steps = summary && !secondary;
  Show(btn_next, steps);
  Show(btn_previous, steps);
  if (steps) CheckNextPrevious();
  LoadCartas::initializeCards();
  if (engine::Image* pip = reload_template.get()) {
    engine::Transform* tr = pip->transform();
    // The screen is not shown yet: its layout gives the template's place.
    if (auto* rect = engine::RectTransform::Cast(tr)) rect->EnsureLayout();
    engine::Transform* parent = tr->parent();
    const int sibling = tr->GetSiblingIndex();
    reloads_images.clear();
    // One pip per replay of the maximum, placed right after the template among its siblings so
    // that list order, drawing order and position agree. With a spacing of 50 the third copy (i =
    // 2) stands 100 to the right of the template.
    for (int i = 0; i < Centinelas::player_MAXreplays(); ++i) {
      engine::GameObject* copy = engine::Instantiate(pip->gameObject(), parent);
      engine::Transform* ct = copy->transform();
      ct->SetSiblingIndex(sibling + 1 + i);
      ct->setLocalScale(engine::Vector3(1, 1, 1));
      ct->setLocalPosition(tr->localPosition() +
                           engine::Vector3(kPipSpacing * static_cast<float>(i), 0, 0));
      reloads_images.push_back(copy->GetComponent<engine::Image>());
    }
    // The first copy sits exactly on the template's own place, so the template has to go. It is
    // hidden after the loop because the copies are made from it.
    pip->gameObject()->SetActive(false);
  }
  tutID = SavedData::LoadInt("tutorialActivated", -1);
  if (engine::Toggle* rec = RecBt.get()) rec->gameObject()->SetActive(false);
}

// The controller is looked up on each call and not kept, so no pointer to a destroyed one is held.
// The result is null outside a mission scene, and callers use it as the test for being in one.
IMission* CanvasUIInicio::Scene() const {
  return inMissionScene_ ? IMission::Find() : nullptr;
}

CanvasUIUpper* CanvasUIInicio::Bar() {
  // The remembered bar is dropped when it is gone or on its way out, and the scene is searched
  // again. This can return null and does not create a bar; CheckUpperMenu is where that happens.
  if (CanvasUIUpper* bar = canvasuiupper.get(); bar && !bar->isDestroying()) return bar;
  canvasuiupper = engine::FindObjectOfType<CanvasUIUpper>(true);
  return canvasuiupper.get();
}

std::string CanvasUIInicio::CurrentMissionId() const {
  // When there is a map, its selection alone decides: with nothing selected the id is empty, and
  // the loaded mission's config is not consulted.
  if (const CanvasUIMissions* map = mycanvasmissions.get())
    return map->currentMissionData ? map->currentMissionData->MissionString : std::string();
  const auto& config = MLoadMission::missionconfigData;
  return config ? config->missionstring : std::string();
}

// --- show and hide ---------------------------------------------------------------------------

void CanvasUIInicio::ShowCanvas(float /*timetoshow*/) {
  Metricas::AddUIInteraction("mission_" + CurrentMissionId(),
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
  OpenUpperMenu();
  // A fade towards a higher alpha leaves the showing and hiding flags alone in BeginFade, which is
  // why they are set by hand here.
  BeginFade(0, 1, false);
  showingcanvas = true;
  hidingcanvas = false;
  // Update switches the canvas group's object off once a fade-out reaches 0, and HideCanvas stops
  // it taking pointers. Both are undone here, or a briefing hidden once could not be used again.
  gameObject()->SetActive(true);
  if (engine::CanvasGroup* group = mycanvas.get()) group->blocksRaycasts = true;
  if (mycanvasmissions) CheckNextPrevious();
}

void CanvasUIInicio::HideCanvas() {
  HideCanvas(true);
}

void CanvasUIInicio::HideCanvas(bool showcam) {
  enableCamOnHide = showcam;
  BeginFade(1, 0, false);
  // Hidden, it no longer takes the pointers meant for what lies under it.
  if (engine::CanvasGroup* group = mycanvas.get()) group->blocksRaycasts = false;
}

void CanvasUIInicio::EndCanvas() {
  EndCanvas(true);
}

// The same fade-out as HideCanvas, but at its end Update destroys this object and the upper bar
// with it.
void CanvasUIInicio::EndCanvas(bool showcam) {
  enableCamOnHide = showcam;
  BeginFade(1, 0, true);
}

// Only records the fade; Update carries it out. The fade starts at the given value and not at the
// current alpha, so one begun in the middle of another jumps to its own start.
void CanvasUIInicio::BeginFade(float from, float to, bool destroy) {
  isActivo = true;
  InitialAlpha = from;
  TargetAlpha = to;
  counteralpha = 0;
  HasDestroy = destroy;
  if (to < from) {
    showingcanvas = false;
    hidingcanvas = true;
  }
}

void CanvasUIInicio::Update() {
  engine::CanvasGroup* group = mycanvas.get();
  if (!isActivo || !group) return;
  counteralpha += engine::Time::deltaTime();
  const float t = counteralpha / kFadeTime;
  // A linear blend over 0.1 s: 0.03 s into a show (0 to 1) t is 0.3 and alpha 0.3, while at the
  // same point of a hide (1 to 0) alpha is 0.7. From t = 1 on the target is taken as it is, so a
  // long frame cannot overshoot.
  alpha = t >= 1 ? TargetAlpha : InitialAlpha * (1 - t) + t * TargetAlpha;
  // The ends are snapped because the steps below act on them: the object stays active while alpha
  // is above 0, and the player camera goes off at 1.
  if (alpha > 0.98f) alpha = 1;
  if (alpha < 0.02f) alpha = 0;
  group->alpha = alpha;
  group->gameObject()->SetActive(alpha > 0);
  // The active flag is cleared first so that a further Update does not destroy twice. An ordinary
  // fade leaves it set, and Update then goes on holding the target alpha and applying the camera
  // rule.
  if (HasDestroy && alpha <= 0.01f) {
    isActivo = false;
    if (CanvasUIUpper* bar = Bar()) bar->Destroy();
    engine::Destroy(gameObject());
    return;
  }
  if (!Scene()) return;
  CameraPlayerLinks* links = CameraPlayerLinks::_instance;
  engine::Camera* cam = links ? links->CamaraPlayerLocal_cam.get() : nullptr;
  if (!cam) return;
  // A fully opaque briefing covers the view, so the player camera is switched off behind it. As
  // soon as alpha drops below 1 it comes back, unless HideCanvas(false) or EndCanvas(false) asked
  // for it to stay off.
  if (alpha >= 1) {
    if (cam->enabled()) cam->setEnabled(false);
  } else if (!cam->enabled() && enableCamOnHide) {
    cam->setEnabled(true);
  }
}

void CanvasUIInicio::OnDestroy() {
  engine::Debug::Log("destroying Canvas Inicio");
  // The bar was given this object as its back handler, so the button goes when the object does.
  // The remembered reference is used and not Bar(), which would start a scene search during
  // destruction.
  if (inMissionScene_)
    if (CanvasUIUpper* bar = canvasuiupper.get()) bar->hide_backButton();
}

// --- the upper bar ---------------------------------------------------------------------------

void CanvasUIInicio::OpenUpperMenu() {
  CheckUpperMenu();
  // The two perks are refreshed only once the first objective of mission 6 is saved as done.
  if (SavedData::LoadInt("mission_6_obj_0", 0) == 1)
    if (CanvasUIUpper* bar = Bar()) bar->UpdateTwoPerks();
}

void CanvasUIInicio::CheckUpperMenu() {
  // A mission scene holds no bar of its own: the briefing uses one that is there, and makes one
  // only beside the map.
  CanvasUIUpper* bar = Bar();
  if (!bar && !Scene()) canvasuiupper = bar = CanvasUIUpper::FindOrCreate();
  if (!bar) return;
  bar->gameObject()->SetActive(true);
  // The back button is offered while no back step is counted. In a mission scene it also needs the
  // saved flag mission_4_obj_0 to be 1; beside the map or on the events screen it does not.
  if (counter == 0 && (!Scene() || SavedData::LoadInt("mission_4_obj_0", 0) == 1))
    bar->show_backButton(this);
}

// --- back ------------------------------------------------------------------------------------

void CanvasUIInicio::OnBack() {
  // The count is lowered before leaving, since CheckUpperMenu offers the button again only when it
  // stands at 0.
  --counter;
  HideMission();
}

void CanvasUIInicio::HideMission() {
  // Three ways back, by setting: the map drops its selection, a mission scene is left for the
  // missions scene, and elsewhere the briefing just fades out. The map is asked first, so it wins
  // where one was found.
  if (CanvasUIMissions* map = mycanvasmissions.get())
    map->DeSelectMission();
  else if (Scene())
    engine::SceneManager::LoadScene("missions");
  else
    HideCanvas();
  if (CanvasUIUpper* bar = Bar()) bar->HideTwoPerks();
}

// --- start -----------------------------------------------------------------------------------

void CanvasUIInicio::PressStart() {
  // Stops a double press from paying or starting twice. Each branch sets the flag after its checks
  // pass, so a refused press can be repeated once the player has levelled up or refilled.
  if (has_pressed_startmission) return;
  const auto& config = MLoadMission::missionconfigData;
  if (IMission* scene = Scene(); scene && config) {
    // The widest gap allowed is 19: with 50 required, a level of 31 may start and a level of 30
    // (gap 20) is refused. This comes before the energy so that a refusal costs nothing.
    if (Centinelas::finalCombatLevelRequired(config->RecommendedCL) -
            LoadCartas::ActualLevelCombat() >
        kMaxGapToStart) {
      engine::Debug::LogWarning(kLowLevelWarning);
      return;
    }
    // QuitaEnergy both spends and answers, so nothing that can refuse may follow it. Without a bar
    // the mission starts with no energy taken.
    if (CanvasUIUpper* bar = Bar(); bar && !bar->QuitaEnergy(config->energyneeded)) {
      bar->OpenFillEnergyPanel();
      return;
    }
    if (engine::CanvasGroup* group = mycanvas.get()) group->interactable = false;
    has_pressed_startmission = true;
    DailyRewardUtils::AddDailyValue("DAILY_REWARDS_MISSIONS", 1);
    scene->Start_Mission();
    return;
  }
  CanvasUIMissions* map = mycanvasmissions.get();
  // No map, or a map with nothing selected, leaves the events screen as the one that can start.
  // The ticket is only checked for here, not taken.
  if (!map || !map->currentMissionData) {
    IEventMenu* events = myeventmenucontroller.get();
    if (!events) return;
    if (Centinelas::player_eventtickets() > 0) {
      has_pressed_startmission = true;
      events->StartMission();
    } else if (CanvasUIUpper* bar = Bar()) {
      bar->OpenFillEventsTicketsPanel();
    }
    return;
  }
  const MissionData& data = *map->currentMissionData;
  if (data.RecommendedCL - LoadCartas::ActualLevelCombat() > kMaxGapToStart) {
    engine::Debug::LogWarning(kLowLevelWarning);
    return;
  }
  // The energy is only compared here and not taken, unlike in the mission scene's branch; the
  // start itself is handed to the map.
  if (Centinelas::player_energy() >= data.EnergyNeeded) {
    has_pressed_startmission = true;
    map->StartMission();
  } else if (CanvasUIUpper* bar = Bar()) {
    bar->OpenFillEnergyPanel();
  }
}

void CanvasUIInicio::PressStartGodMode() {
  CanvasUIMissions* map = mycanvasmissions.get();
  if (!map || !map->currentMissionData) return;
  // Stricter than PressStart, with no gap allowed: for a CombatLevel of 40 a player at 40 may
  // start and one at 39 may not.
  if (LoadCartas::ActualLevelCombat() - map->currentMissionData->CombatLevel < 0) {
    engine::Debug::LogWarning(kLowLevelWarning);
    return;
  }
  if (engine::CanvasGroup* group = mycanvas.get()) group->interactable = false;
  // The price is handed on to the map; no gold is checked or taken here.
  map->StartMissionGodMode(kGodModePrice);
}

// --- modes, next and previous ----------------------------------------------------------------

void CanvasUIInicio::SelectHard() {
  // The mode is static and is set before the refill of the texts. With no map or no selection the
  // mode still changes and the texts stay as they are.
  MissionTempData::isModeHard = true;
  if (const CanvasUIMissions* map = mycanvasmissions.get(); map && map->currentMissionData)
    updateTextMission(*map->currentMissionData);
}

void CanvasUIInicio::SelectEasy() {
  MissionTempData::isModeHard = false;
  if (const CanvasUIMissions* map = mycanvasmissions.get(); map && map->currentMissionData)
    updateTextMission(*map->currentMissionData);
}

namespace {

// The entries of the current mission's chapter after (forward) or before it whose flags, read
// in the mode given, pass; null when none or when the current entry is not on the map.
MissionUI* Neighbour(const CanvasUIMissions& map, bool forward, bool hard) {
  if (!map.currentMissionData) return nullptr;
  const std::string& current = map.currentMissionData->MissionString;
  const auto& entries = map.MissionUIs;
  int at = -1;
  // Finds the place of the current mission by its id. Empty references are passed over, and if two
  // entries share the id the later one counts.
  for (size_t i = 0; i < entries.size(); ++i)
    if (const MissionUI* e = entries[i].get(); e && e->missionstring == current)
      at = static_cast<int>(i);
  if (at < 0) return nullptr;
  const int chapter = map.currentMissionData->Chapter;
  const int step = forward ? 1 : -1;
  // Walks outward from the current entry, so the nearest match wins; entries of other chapters are
  // stepped over and do not end the walk. With B current, C neither played nor available and D
  // available, forward gives D. Backward asks for a played entry, as being available is not enough
  // there.
  for (int i = at + step; i >= 0 && i < static_cast<int>(entries.size()); i += step) {
    MissionUI* e = entries[static_cast<size_t>(i)].get();
    if (!e || e->missionData.Chapter != chapter) continue;
    const std::string& m = e->missionstring;
    const bool played = SavedData::LoadBool(Flag(m, "_isplayed", hard), false);
    const bool available = SavedData::LoadBool(Flag(m, "_available", hard), false);
    if (played || (forward && available)) return e;
  }
  return nullptr;
}

}  // namespace

void CanvasUIInicio::CheckNextPrevious() {
  const CanvasUIMissions* map = mycanvasmissions.get();
  if (!map) return;
  const bool hard = MissionTempData::isModeHard;
  Show(btn_next, Neighbour(*map, true, hard) != nullptr);
  Show(btn_previous, Neighbour(*map, false, hard) != nullptr);
}

void CanvasUIInicio::PressNextMission() {
  const CanvasUIMissions* map = mycanvasmissions.get();
  if (!map) return;
  // The step reads the normal flags in both modes (the buttons show by the mode's own).
  if (MissionUI* next = Neighbour(*map, true, false)) next->SelectThis(true);
  // SelectThis may have moved the selection, so the buttons are worked out again from the new
  // place.
  CheckNextPrevious();
}

void CanvasUIInicio::PressPreviousMission() {
  const CanvasUIMissions* map = mycanvasmissions.get();
  if (!map) return;
  if (MissionUI* previous = Neighbour(*map, false, false)) previous->SelectThis(true);
  CheckNextPrevious();
}

void CanvasUIInicio::OnSwipe(int direction) {
  // In a mission scene the briefing belongs to the loaded mission, so swipes do nothing there.
  if (Scene()) return;
  if (direction == 2)
    PressNextMission();
  else if (direction == 1)
    PressPreviousMission();
}

// --- shortcuts -------------------------------------------------------------------------------

void CanvasUIInicio::Press_GotoCharacterCards() {
  ShowLoadingScreen(false);
  Centinelas::Navigate(Centinelas::SCREENS::teamCards);
  Centinelas::LoadScene("equipo", false);
}

void CanvasUIInicio::Press_GotoBlackMarket() {
  ShowLoadingScreen(false);
  Centinelas::Navigate(Centinelas::SCREENS::blackMarket);
  Centinelas::LoadScene("market", false);
}

void CanvasUIInicio::Press_RepeatMission() {
  // Goes through the bar's own back button and not straight to HideMission. Without a remembered
  // bar the press does nothing.
  if (CanvasUIUpper* bar = canvasuiupper.get()) bar->Press_backButton();
}

void CanvasUIInicio::RecPlay_Toggle(bool val) {
  if (engine::Text* label = LabelRecBt.get())
    label->text = LoadLanguage::gettext(val ? "REC_ON" : "REC_OFF");
  // Stored even when there is no label to update.
  MissionTempData::RecordGame = val;
}

std::string CanvasUIInicio::returnRomanString(int n) {
  static constexpr const char* kNumerals[] = {"II", "III", "IV", "V", "VI"};
  // Counts from zero: 0 gives I, 1 gives II and 5 gives VI. Values outside 1 to 5, negative ones
  // included, also give I.
  return n >= 1 && n <= 5 ? kNumerals[n - 1] : "I";
}

void CanvasUIInicio::describe(engine::TypeBuilder<CanvasUIInicio>& t) {
  using C = CanvasUIInicio;
  // The quoted names are what a lookup by name finds, and they do not follow the C++ members by
  // themselves: when a member is renamed, its string has to be considered separately, as data or
  // calls by name may still use the old one.
  t.field("mycanvas", &C::mycanvas)
      .field("title_text", &C::title_text)
      .field("description_text", &C::description_text)
      .field("levelcombat_required", &C::levelcombat_required)
      .field("levelcombat_required_info", &C::levelcombat_required_info)
      .field("difficulty_result", &C::difficulty_result)
      .field("tip_upgradeNC", &C::tip_upgradeNC)
      .field("tip_upgradeNC_text", &C::tip_upgradeNC_text)
      .field("tip_upgradeNC_btnbg", &C::tip_upgradeNC_btnbg)
      .field("tip_upgradeNC_btnarrow", &C::tip_upgradeNC_btnarrow)
      .field("tip_upgrade_caution", &C::tip_upgrade_caution)
      .field("tip_upgrade_notif", &C::tip_upgrade_notif)
      .field("ObjetivesControls", &C::ObjetivesControls)
      .field("ObjetivesText", &C::ObjetivesText)
      .field("ObjetivesCheck", &C::ObjetivesCheck)
      .field("ObjetivesHardCheck", &C::ObjetivesHardCheck)
      .field("ObjetiveEventControl", &C::ObjetiveEventControl)
      .field("ObjetiveEventText", &C::ObjetiveEventText)
      .field("newmission_obj", &C::newmission_obj)
      .field("mission_locked", &C::mission_locked)
      .field("mission_locked_leveltext", &C::mission_locked_leveltext)
      .field("locked_obj_cofres", &C::locked_obj_cofres)
      .field("notif_cofres", &C::notif_cofres)
      .field("notif_upgrades", &C::notif_upgrades)
      .field("obj_btnstart", &C::obj_btnstart)
      .field("btn_energy_icon", &C::btn_energy_icon)
      .field("btn_eventticket_icon", &C::btn_eventticket_icon)
      .field("energyneeded_text", &C::energyneeded_text)
      .field("reload_template", &C::reload_template)
      .field("reload_message_text", &C::reload_message_text)
      .field("btn_waitreload", &C::btn_waitreload)
      .field("btn_refillintentos", &C::btn_refillintentos)
      .field("refillpricetext", &C::refillpricetext)
      .field("bill_icon", &C::bill_icon)
      .field("gold_icon", &C::gold_icon)
      .field("energy_icon", &C::energy_icon)
      .field("cardbase_icon_obj", &C::cardbase_icon_obj)
      .field("bg_reward_rect", &C::bg_reward_rect)
      .field("title_potencialrewards", &C::title_potencialrewards)
      .field("bgground", &C::bgground)
      .field("bgborderimage", &C::bgborderimage)
      .field("obj_modepro", &C::obj_modepro)
      .field("weapon_icon", &C::weapon_icon)
      .field("btn_next", &C::btn_next)
      .field("btn_previous", &C::btn_previous)
      .field("_missionprogressindicator", &C::_missionprogressindicator)
      .field("AnimCanvasPanelNext", &C::AnimCanvasPanelNext)
      .field("showObjectsInCanvasUiMissionScene", &C::showObjectsInCanvasUiMissionScene)
      .field("RecBt", &C::RecBt)
      .field("LabelRecBt", &C::LabelRecBt)
      .method("PressStart", &C::PressStart)
      .method("RecPlay_Toggle", &C::RecPlay_Toggle)
      .method("PressStartGodMode", &C::PressStartGodMode)
      .method("SelectHard", &C::SelectHard)
      .method("SelectEasy", &C::SelectEasy)
      .method("PressNextMission", &C::PressNextMission)
      .method("PressPreviousMission", &C::PressPreviousMission)
      .method("RefillIntentos", &C::RefillIntentos)
      .method("Press_GotoCharacterCards", &C::Press_GotoCharacterCards)
      .method("Press_GotoBlackMarket", &C::Press_GotoBlackMarket)
      .method("Press_RepeatMission", &C::Press_RepeatMission)
      .method("PressBackButton", &C::PressBackButton)
      .method("HideMission", &C::HideMission)
      .method("OpenMenuGodMode", &C::OpenMenuGodMode)
      .method("CloseMenuGodMode", &C::CloseMenuGodMode)
      .method("CounterDownReloadTime", &C::CounterDownReloadTime);
}
ENGINE_TYPE(CanvasUIInicio);
