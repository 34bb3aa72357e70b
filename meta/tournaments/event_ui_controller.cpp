/*
 * Fills one chapter card from the event's data and the saved progress, and keeps its lock state
 * current. UpdateValues does the full pass: it binds the chapter, works out whether the previous
 * one is finished, then calls RefreshState, whose result the later steps read back from open_obj.
 * A routine repeats RefreshState each second, so a countdown runs without rebuilding the card.
 * Mission, start and collected flags all live in SavedData; the play button passes the mission
 * found by UpdateValues to the events screen.
 */
#include "meta/tournaments/event_ui_controller.h"

#include <cmath>
#include <cstdio>

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/tournaments/data_events_list.h"
#include "meta/tournaments/event_menu_controller.h"
#include "services/analytics/metricas.h"

namespace {

// An unset reference is skipped, so a card may lack some of its parts.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

// An unset reference counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& go) {
  const engine::GameObject* g = go.get();
  return g && g->activeSelf();
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// The saved flag must be exactly 1; a mission with no saved value counts as not cleared.
bool Cleared(const EventMissionData& m) {
  return SavedData::LoadInt(m.MissionFile + "_obj_0", 0) == 1;
}

// Replaces the first occurrence only, and returns the text unchanged when the hole is absent, as
// in a translation without it.
std::string Replace(std::string text, const std::string& hole, const std::string& value) {
  const size_t at = text.find(hole);
  if (at != std::string::npos) text.replace(at, hole.size(), value);
  return text;
}

// The day's title: "第", "N<day>", "天" on three lines.
std::string DayTitle(int day) {
  return LoadLanguage::gettext("第") + "\n" + LoadLanguage::gettext("N") + std::to_string(day) +
         "\n" + LoadLanguage::gettext("天");
}

}  // namespace

// Two units are shown and the rest is cut off, not rounded: 3599 gives "59 min 59 s", 86399 gives
// "23 h 59 min" and 90000 gives "1 d 01 h".
std::string event_ui_controller::FormatRemaining(int64_t seconds) {
  const int64_t d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60,
                s = seconds % 60;
  char buffer[48];
  if (seconds < 3600)
    std::snprintf(buffer, sizeof buffer, "%02lld min %02lld s", static_cast<long long>(m),
                  static_cast<long long>(s));
  else if (seconds < 86400)
    std::snprintf(buffer, sizeof buffer, "%02lld h %02lld min", static_cast<long long>(h),
                  static_cast<long long>(m));
  else
    std::snprintf(buffer, sizeof buffer, "%lld d %02lld h", static_cast<long long>(d),
                  static_cast<long long>(h));
  return buffer;
}

// The screen must set dataevent and chapter_id first; with no event or an index out of range the
// card is left as it was. It can be called again to reread the saved progress.
void event_ui_controller::UpdateValues() {
  if (!dataevent || chapter_id < 0 ||
      chapter_id >= static_cast<int>(dataevent->list_chapters.size()))
    return;
  // 1
  eventchapter = &dataevent->list_chapters[static_cast<size_t>(chapter_id)];
  SetLabel(chapter_title_txt, LoadLanguage::gettext(eventchapter->ChapterTitle));
  SetLabel(chapter_rewards_value_txt, std::to_string(eventchapter->chapter_reward_gold));
  // 2
  ispreviouschapterFinished = true;
  if (chapter_id > 0) {
    const EventChapterData& previous =
        dataevent->list_chapters[static_cast<size_t>(chapter_id - 1)];
    // Only the last mission of the previous chapter is tested. A previous chapter without missions
    // counts as unfinished and keeps this card waiting.
    ispreviouschapterFinished =
        !previous.list_missions.empty() && Cleared(previous.list_missions.back());
  }
  // 3
  RefreshState();
  // The flag keeps repeated calls from starting a second refresh loop beside the first.
  if (!refreshing_) {
    refreshing_ = true;
    StartRoutine(Refresh());
  }
  // 4
  if (engine::Image* image = bgimage.get())
    image->setSprite(TextureSpriteManager::GetSpriteFromAsset(
        eventchapter->image_bgchapter.LoadAsset<engine::TextAsset>(), kImageWidth, kImageHeight));
  // 5 - 7
  int cleared = 0;
  missiontoplay.clear();
  // One pass counts the cleared missions and keeps the first uncleared one in list order, even
  // when later missions are already cleared.
  for (const EventMissionData& m : eventchapter->list_missions) {
    if (Cleared(m))
      ++cleared;
    else if (missiontoplay.empty())
      missiontoplay = m.MissionFile;
  }
  const int count = static_cast<int>(eventchapter->list_missions.size());
  SetLabel(chapter_mission_number_text, cleared > 0
                                            ? Replace(Replace(LoadLanguage::gettext("{0} of {1}"),
                                                              "{0}", std::to_string(cleared)),
                                                      "{1}", std::to_string(count))
                                            : std::string());
  // A chapter without missions stays at 0 and so never counts as complete. The percentage is
  // rounded down: 2 of 3 missions show 66%, and 100% appears only when all are cleared.
  chapter_progression = count > 0 ? static_cast<float>(cleared) / static_cast<float>(count) : 0;
  SetLabel(chapter_progression_txt,
           std::to_string(static_cast<int>(std::floor(chapter_progression * 100))) + "%");
  if (engine::Image* circle = chapter_progression_circle.get())
    circle->setFillAmount(chapter_progression);
  // 8, 9
  const bool collected =
      SavedData::LoadBool(dataevent->EventKey + "_ch_" + std::to_string(chapter_id), false);
  if (chapter_progression >= 1) {
    Show(rewards_obj, !collected);
    Show(btn_getChapterReward, !collected);
    Show(bg_completed, !collected);
    Show(bg_opened, false);
  } else {
    Show(btn_getChapterReward, false);
    Show(bg_completed, false);
    // Reads the state RefreshState has just set, so this step has to come after it.
    Show(bg_opened, Shown(open_obj));
  }
  // 10
  if (chapter_id == static_cast<int>(dataevent->list_chapters.size()) - 1) {
    // The last chapter has no gold of its own to collect, so its reward parts are hidden whatever
    // its progress.
    Show(rewards_obj, false);
    Show(btn_getChapterReward, false);
    return;
  }
  Show(rewards_obj, !collected && Shown(bg_opened));
}

// Shows exactly one of the three states. Time is tested first: a chapter whday has not come stays
// locked even if the previous one is finished. It relies on ispreviouschapterFinished, which
// UpdateValues sets and this method does not recompute.
void event_ui_controller::RefreshState() {
  if (!dataevent) return;
  const int64_t started = SavedData::LoadLong(dataevent->EventKey + "_timestarted", 0);
  const int64_t elapsed = Centinelas::datetime_now() - started;
  // Chapters open at even steps from the event's start, the first at once. With a duracionChapter
  // of 86400, chapter 2 opens after 172800 seconds; at 169200 elapsed the card counts down from
  // "01 h 00 min". The cast makes the product 64-bit.
  const int64_t opensAfter = int64_t{chapter_id} * dataevent->duracionChapter;
  if (elapsed < opensAfter) {
    Show(open_obj, false);
    Show(completeprevious_obj, false);
    Show(locked_obj, true);
    // chapter_id counts from 0 and the titles from 1.
    SetLabel(titleLocked_txt, DayTitle(chapter_id + 1));
    SetLabel(openin_txt,
             LoadLanguage::gettext("OPEN IN") + "\n" + FormatRemaining(opensAfter - elapsed));
  } else if (ispreviouschapterFinished) {
    Show(locked_obj, false);
    Show(completeprevious_obj, false);
    Show(open_obj, true);
  } else {
    Show(locked_obj, false);
    Show(open_obj, false);
    Show(completeprevious_obj, true);
    SetLabel(titlePreviousCompleted_txt, DayTitle(chapter_id + 1));
    // The zero-based chapter_id is also the previous chapter's number as shown: the card with id
    // 2, titled N3, asks for N2.
    SetLabel(completedprevious_txt, LoadLanguage::gettext("COMPLETE") + " " +
                                        LoadLanguage::gettext("第") + " " +
                                        LoadLanguage::gettext("N") + std::to_string(chapter_id) +
                                        " " + LoadLanguage::gettext("天"));
  }
}

// Waits before the first pass, because UpdateValues has just made one itself.
engine::Routine<> event_ui_controller::Refresh() {
  for (;;) {
    co_await engine::WaitSeconds(1);
    RefreshState();
  }
}

// A press does nothing unless the card is open and a mission is left to play.
void event_ui_controller::StartGame() {
  EventMenuController* screen = eventmenucontroller.get();
  if (!Shown(open_obj) || !screen || missiontoplay.empty()) return;
  screen->showMissionInfo(missiontoplay);
}

// Expects a cleared chapter whose reward is not yet collected; UpdateValues shows
// btn_getChapterReward only then.
void event_ui_controller::GetChapterReward() {
  if (!dataevent || !eventchapter) return;
  auto tmpl = engine::Resources::Load<engine::Template>(EventMenuController::kRewardTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  if (CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr) {
    screen->InvokerScene = "EVENT";
    screen->CreateSortedCardsFromClosedList(0, eventchapter->chapter_reward_gold, 0, 0, 0, 0, 0, 0,
                                            0, {}, {});
    Metricas::AddReward(
        "EVENT_MILESTONE",
        "event_" + dataevent->Title + "_milestone_" + std::to_string(chapter_id) + "_rewards",
        MyTransaction{});
  }
  // UpdateValues reads this same key as `collected`, which keeps the button hidden the next time
  // the card is filled.
  SavedData::SaveBool(dataevent->EventKey + "_ch_" + std::to_string(chapter_id), true);
  Metricas::AddEventMilestone(chapter_id);
  Show(btn_getChapterReward, false);
  Show(rewards_obj, false);
}

void event_ui_controller::describe(engine::TypeBuilder<event_ui_controller>& t) {
  using C = event_ui_controller;
  // Registers the card's parts and its two button actions; the event, chapter index and screen are
  // left out, as code sets them.
  t.field("open_obj", &C::open_obj)
      .field("locked_obj", &C::locked_obj)
      .field("completeprevious_obj", &C::completeprevious_obj)
      .field("rewards_obj", &C::rewards_obj)
      .field("btn_getChapterReward", &C::btn_getChapterReward)
      .field("bg_opened", &C::bg_opened)
      .field("bg_completed", &C::bg_completed)
      .field("bgimage", &C::bgimage)
      .field("chapter_progression_circle", &C::chapter_progression_circle)
      .field("chapter_title_txt", &C::chapter_title_txt)
      .field("chapter_progression_txt", &C::chapter_progression_txt)
      .field("chapter_mission_number_text", &C::chapter_mission_number_text)
      .field("chapter_rewards_value_txt", &C::chapter_rewards_value_txt)
      .field("titleLocked_txt", &C::titleLocked_txt)
      .field("titlePreviousCompleted_txt", &C::titlePreviousCompleted_txt)
      .field("openin_txt", &C::openin_txt)
      .field("completedprevious_txt", &C::completedprevious_txt)
      .method("StartGame", &C::StartGame)
      .method("GetChapterReward", &C::GetChapterReward);
}
ENGINE_TYPE(event_ui_controller);
