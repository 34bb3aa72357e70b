/*
 * Runs the event screen: it takes the event chosen by the schedule, lays out a card per chapter,
 * opens mission briefings, starts missions against event tickets and closes the event with its
 * final rewards. Start comes first, because it sets the chosen event and the overall progress that
 * the other methods read. A mission passes from showMissionInfo, which loads it into the shared
 * MLoadMission state, to StartMission, which takes the scene name from there. The final panel
 * leads to one of two reward methods, and both mark the event closed before they show anything.
 */
#include "meta/tournaments/event_menu_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_case.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/tournaments/event_schedule.h"
#include "meta/tournaments/event_ui_controller.h"
#include "meta/tournaments/tournament_mission_temp_data.h"
#include "missions/definitions/m_load_mission.h"
#include "services/analytics/metricas.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

// A reference that resolves to nothing is skipped, so a scene may leave any of these panels
// unlinked.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// Reuses an instance that is already there and builds one from the template only when none is
// found. The result is null when the template is missing or has no T in its hierarchy, so callers
// have to test it.
template <class T>
T* FindOrCreate(const char* templatePath) {
  if (T* found = engine::FindObjectOfType<T>(true)) return found;
  auto tmpl = engine::Resources::Load<engine::Template>(templatePath);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  return go ? go->GetComponentInChildren<T>() : nullptr;
}

// Makes a new screen on each call, unlike FindOrCreate, and expects the component on the
// template's root object itself.
CanvasUIRecompensa* NewRewardScreen() {
  auto tmpl = engine::Resources::Load<engine::Template>(EventMenuController::kRewardTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr;
  if (screen) screen->InvokerScene = "EVENT";
  return screen;
}

bool ShowLoadingScreen() {
  // The service may be unset, so it is tested before the call. The callers here ignore the result
  // and go on without a loading screen.
  const auto& show = upperBarServices().showLoadingScreen;
  return show && show();
}

std::string Percent(float progress) {
  char buffer[16];
  // Rounds to the nearest whole percent: 0.666 gives "67%". The doubled sign prints a single
  // percent sign.
  std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(std::lround(progress * 100)));
  return buffer;
}

}  // namespace

int EventMenuController::FailedCoins(float progress) {
  // Rounds down, so a partial coin is not granted, and caps at kFailedCoins for progress above 1.
  // The panel's label and the grant both use this, which keeps the promised and the given amount
  // equal.
  return std::min(kFailedCoins, static_cast<int>(std::floor(progress * kFailedCoins)));
}

bool EventMenuController::Shown(const engine::Ref<engine::GameObject>& go) const {
  const engine::GameObject* g = go.get();
  // An unlinked object counts as hidden, so PressBackButton simply moves on to its next check.
  return g && g->activeSelf();
}

void EventMenuController::Start() {
  // 1, 2
  if (!uiinicial) uiinicial = FindOrCreate<CanvasUIInicio>(kBriefingTemplate);
  // The briefing stays inactive until showMissionInfo activates it for a chosen mission.
  if (CanvasUIInicio* briefing = uiinicial.get()) briefing->gameObject()->SetActive(false);
  if (!upper) upper = FindOrCreate<CanvasUIUpper>(kUpperBarTemplate);
  if (CanvasUIUpper* bar = upper.get()) bar->show_backButton(this);
  // 3
  eventslist = DataEventsList::Load();
  if (!eventslist) {
    engine::Debug::LogError("[EventMenuController] no events list '" +
                            std::string(DataEventsList::kResourcePath) + "'");
    return;
  }
  const EventSchedule schedule = EventSchedule::Run(*eventslist);
  eventoSeleccionado = schedule.picked;
  // LayOutChapters and ShowFinalPanel use the event without testing it, so this return has to come
  // before them.
  if (!eventoSeleccionado) return;
  // 4 - 6
  LayOutChapters();
  if (engine::Image* bg = reward_bg_image.get())
    bg->setSprite(TextureSpriteManager::GetSpriteFromAsset(
        eventoSeleccionado->image_promo.LoadAsset<engine::TextAsset>(), 0, 0));
  // 7, 8
  if (progression_total >= 1)
    ShowFinalPanel(true);
  else if (schedule.pickedEnded)
    ShowFinalPanel(false);
}

void EventMenuController::LayOutChapters() {
  engine::GameObject* tmpl = chapter_template_obj.get();
  const int n = static_cast<int>(eventoSeleccionado->list_chapters.size());
  // Reset ahead of the early return, so an event without chapters reports no progress. That return
  // also protects the divisions by n.
  progression_total = 0;
  if (!tmpl || n == 0) return;
  engine::Transform* parent = tmpl->transform()->parent();
  // An integer division: the cards share the width equally and a remainder is left unused.
  const int w = kCardsWidth / n;
  auto* tmplRect = dynamic_cast<engine::RectTransform*>(tmpl->transform());
  const engine::Vector2 origin = tmplRect ? tmplRect->anchoredPosition() : engine::Vector2();
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* card = engine::Instantiate(tmpl, parent);
    if (!card) continue;
    // Places the cards directly behind the template in chapter order; the template keeps its own
    // index.
    card->transform()->SetSiblingIndex(tmpl->transform()->GetSiblingIndex() + 1 + i);
    card->transform()->setLocalScale(tmpl->transform()->localScale());
    card->SetActive(true);
    event_ui_controller* chapter = card->GetComponent<event_ui_controller>();
    if (!chapter) continue;
    event_ui_list.emplace_back(chapter);
    // The event, chapter number and controller are set before UpdateValues, and
    // chapter_progression is read only after it.
    chapter->dataevent = eventoSeleccionado;
    chapter->chapter_id = i;
    chapter->eventmenucontroller = this;
    chapter->UpdateValues();
    sum += chapter->chapter_progression;
    // Offsets are relative to the template's position. With four cards of width 100 they are -200,
    // -100, 0 and 100, each less kCardsShift.
    const float x = static_cast<float>(i * w) - 0.5f * static_cast<float>(w * n) - kCardsShift;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(card->transform()))
      rect->setAnchoredPosition(engine::Vector2(origin.x + x, origin.y));
  }
  // Hidden only once the copies exist; each copy was activated explicitly, so it does not depend
  // on the template's state.
  tmpl->SetActive(false);
  // The plain mean over the chapters, whatever their number of missions: 1, 0.5 and 0 give 0.5. A
  // card that could not be made, or that lacks its controller, adds nothing to the sum but still
  // counts in n.
  progression_total = sum / static_cast<float>(n);
}

// Needs progression_total from LayOutChapters. Start tests for full progress before it tests for
// an ended event, so an event that is both finished and over shows the completed panel.
void EventMenuController::ShowFinalPanel(bool completed) {
  Show(finalRewardsObj, true);
  SetLabel(finalresult_title, engine::ToUpperCase(eventoSeleccionado->Title));
  Show(result_OK, completed);
  Show(result_NOK, !completed);
  if (completed) return;
  // The percentage is rounded to nearest while the coins are rounded down, so the two labels need
  // not match to the last coin.
  const std::string percent = Percent(progression_total);
  SetLabel(finalresult_finalcompletion, percent + " " + LoadLanguage::gettext("COMPLETED"));
  SetLabel(finalresult_conversiontext1, percent);
  // The coins the collection grants.
  SetLabel(finalresult_conversiontext2, std::to_string(FailedCoins(progression_total)));
}

void EventMenuController::showMissionInfo(const std::string& missiontoplay) {
  const DataEvent* e = eventoSeleccionado;
  // Status 3 marks a closed event, whose missions can no longer be opened from here.
  if (!e || missiontoplay.empty() || SavedData::LoadInt(e->EventKey + "_status", 0) == 3) return;
  const bool loaded = MLoadMission::carga_mission(missiontoplay, 0);
  // Written before the result is checked, so it names the requested mission even when loading
  // failed.
  Centinelas::mission_load = missiontoplay;
  // Both conditions are needed: the briefing text below dereferences the configuration.
  if (!loaded || !MLoadMission::missionconfigData) {
    engine::Debug::LogError("La mission no existe: " + missiontoplay);
    return;
  }
  CanvasUIInicio* briefing = uiinicial.get();
  if (!briefing) return;
  briefing->gameObject()->SetActive(true);
  // One briefing object serves all missions of the screen, so the controller link, the background
  // and the pressed flag are set anew for each.
  briefing->myeventmenucontroller = this;
  briefing->forcedbgmission = e->image_bgmission.LoadAsset<engine::TextAsset>();
  briefing->has_pressed_startmission = false;
  briefing->updateTextMission(*MLoadMission::missionconfigData);
  briefing->ShowCanvas(0.26f);
}

void EventMenuController::StartMission() {
  // The scene loads asynchronously, so the button can be pressed again meanwhile; the flag stops a
  // second ticket from being spent. It is set only after the ticket check, so a player who lacked
  // one can try again after refilling.
  if (ispresstostart) return;
  if (Centinelas::player_eventtickets() < 1) {
    engine::Debug::LogWarning("consume mas tickets!");
    if (CanvasUIUpper* bar = upper.get()) bar->OpenFillEventsTicketsPanel();
    return;
  }
  // Exactly one of the two branches pays. Without a bar the count is lowered directly, and the
  // check above ensures that it does not fall below 0.
  if (CanvasUIUpper* bar = upper.get())
    bar->ConsumeEventTickets(1);
  else
    Centinelas::setplayer_eventtickets(Centinelas::player_eventtickets() - 1);
  ispresstostart = true;
  if (CanvasUIUpper* bar = upper.get()) bar->hide_backButton();
  ShowLoadingScreen();
  // These shared values are written before the scene load is requested, so code in the new scene
  // finds them in place. The event is passed on by its Title, not by its EventKey.
  LoadCartas::forzarEmpezarSinCartas = true;
  Centinelas::Navigate(Centinelas::SCREENS::battleEvent);
  if (eventoSeleccionado) EventMissionTempData::EventName = eventoSeleccionado->Title;
  if (MLoadMission::missionconfigData)
    Centinelas::LoadSceneAsync(MLoadMission::missionconfigData->scene, false);
}

void EventMenuController::CleanEventoClosed() {
  Show(eventClosed_obj, true);
  const DataEvent* e = eventoSeleccionado;
  if (!e) return;
  // From here on showMissionInfo refuses the event's missions and
  // CreateDataEventsList::EventAvailable no longer counts it.
  SavedData::SaveInt(e->EventKey + "_status", 3);
  Metricas::AddEventCompleted();
  // Clears five saved entries per mission, such as MissionFile + "_isplayed". The keys carry no
  // event name, so a mission that also appears in another event loses its progress there too.
  for (const EventChapterData& chapter : e->list_chapters)
    for (const EventMissionData& m : chapter.list_missions)
      for (const char* suffix :
           {"_obj_0", "_isplayed", "_nplayed", "_nplayed_OK", "_actioncompleted"})
        SavedData::RemoveData(m.MissionFile + suffix);
}

// The saved status is already 3 by the time the reward screen is created, so the event counts as
// closed while the cards are on show.
void EventMenuController::GetFinalRewardsOK() {
  CleanEventoClosed();
  if (CanvasUIRecompensa* screen = NewRewardScreen(); screen && eventoSeleccionado) {
    // Each pair is a card id and its number of copies, in the order of the event's reward list.
    std::vector<std::pair<int, int>> rewards;
    for (const EventRewardsData& r : eventoSeleccionado->eventRewards)
      rewards.emplace_back(r.card, r.valor);
    screen->CreateSortedCardsFromClosedList(rewards);
    Metricas::AddReward("EVENT_COMPLETED",
                        "event_" + eventoSeleccionado->Title + "_completed_rewards",
                        MyTransaction{});
  }
  Show(finalRewardsObj, false);
}

void EventMenuController::GetFinalRewardsNOK() {
  CleanEventoClosed();
  // An event without any progress is closed without a reward screen.
  if (progression_total > 0 && progression_total <= 1 && eventoSeleccionado) {
    if (CanvasUIRecompensa* screen = NewRewardScreen()) {
      screen->CreateSortedCardsFromClosedList(FailedCoins(progression_total), 0, 0, 0, 0, 0, 0, 0,
                                              0, {}, {});
      MyTransaction t;
      // The transaction is filled from the cards on the screen, so this has to follow the call
      // that creates them.
      Metricas::FillTransaction(screen->RandomSortedCards,
                                static_cast<int>(screen->RandomSortedCards.size()), t);
      Metricas::AddReward("EVENT_FAILED", "event_" + eventoSeleccionado->Title + "_failed_rewards",
                          t);
    }
  }
  Show(finalRewardsObj, false);
}

void EventMenuController::ShowRewards() {
  // The preview is built on the first opening and kept for later ones. If its template does not
  // load, the reference stays empty and the next opening tries again.
  if (eventoSeleccionado && !show_rewards_child) {
    auto tmpl = eventoSeleccionado->prefab_show_reward_eventmenu.LoadAsset<engine::Template>();
    engine::Transform* into = show_rewards_obj ? show_rewards_obj->transform() : nullptr;
    if (engine::GameObject* go =
            tmpl && tmpl->root() ? engine::Instantiate(tmpl->root(), into) : nullptr) {
      // Overrides the template's own offset and scale, so the preview sits at its container's
      // origin at normal size.
      go->transform()->setLocalPosition(engine::Vector3(0, 0, 0));
      go->transform()->setLocalScale(engine::Vector3(1, 1, 1));
      show_rewards_child = go;
    }
  }
  Show(show_rewards_child, true);
  Show(show_rewards_obj, true);
}

void EventMenuController::CloseRewards() {
  // Hides the container alone; the preview inside it is kept for the next ShowRewards.
  Show(show_rewards_obj, false);
}

void EventMenuController::GotoMainMenu() {
  ShowLoadingScreen();
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  Centinelas::LoadSceneAsync("main", false);
}

void EventMenuController::PressBackButton() {
  // One press closes one layer: the reward preview first, then the briefing, and only when neither
  // is showing does it leave for the main menu. A new overlay needs its check ahead of
  // GotoMainMenu.
  if (Shown(show_rewards_obj)) {
    CloseRewards();
    return;
  }
  if (CanvasUIInicio* briefing = uiinicial.get(); briefing && briefing->showingcanvas) {
    briefing->HideCanvas();
    return;
  }
  GotoMainMenu();
}

void EventMenuController::OnBack() {
  --counter;
  PressBackButton();
}

void EventMenuController::describe(engine::TypeBuilder<EventMenuController>& t) {
  using C = EventMenuController;
  // Fields and methods are registered under string names, so renaming a member leaves its
  // registered name as it was. StartMission, showMissionInfo and OnBack are not registered, nor is
  // runtime state such as progression_total.
  t.field("upper", &C::upper)
      .field("uiinicial", &C::uiinicial)
      .field("chapter_template_obj", &C::chapter_template_obj)
      .field("show_rewards_obj", &C::show_rewards_obj)
      .field("reward_bg_image", &C::reward_bg_image)
      .field("finalRewardsObj", &C::finalRewardsObj)
      .field("finalresult_title", &C::finalresult_title)
      .field("result_OK", &C::result_OK)
      .field("result_NOK", &C::result_NOK)
      .field("finalresult_finalcompletion", &C::finalresult_finalcompletion)
      .field("finalresult_conversiontext1", &C::finalresult_conversiontext1)
      .field("finalresult_conversiontext2", &C::finalresult_conversiontext2)
      .field("eventClosed_obj", &C::eventClosed_obj)
      .method("ShowRewards", &C::ShowRewards)
      .method("CloseRewards", &C::CloseRewards)
      .method("GetFinalRewardsOK", &C::GetFinalRewardsOK)
      .method("GetFinalRewardsNOK", &C::GetFinalRewardsNOK)
      .method("GotoMainMenu", &C::GotoMainMenu)
      .method("PressBackButton", &C::PressBackButton);
}
ENGINE_TYPE(EventMenuController);
