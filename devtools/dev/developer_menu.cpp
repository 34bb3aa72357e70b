/*
 * Drives a developer's panel that rewrites the saved profile so that a given state of the game can
 * be reached at once. Nearly all of it goes through SavedData keys, built from a mission or event
 * name plus a suffix, and through LoadCartas for the cards. Start hides the panel and fills its
 * labels; after that the methods registered in describe act one at a time, and many finish by
 * loading the menu scene. A second component, developer_timelimit, switches its own object off
 * once a cut-off date has been reached.
 */
#include "devtools/dev/developer_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "core/cards/card_tables.h"
#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_skills.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/saved_data.h"
#include "core/singleton.h"
#include "core/storage_utils.h"
#include "devtools/developer_build.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/prefs.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/cards/active_card_list.h"
#include "meta/economy/advanced_user.h"
#include "meta/store/iap_manager.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/tournaments/data_events_list.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/statistics.h"
#include "services/analytics/ab_testing_utils.h"
#include "services/analytics/metricas.h"
#include "services/platform/achievement_utils.h"
#include "services/platform/achievements_manager.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

constexpr const char* kRewardScreen = "CentinelasPrefabs/CanvasUIRecompensa";
constexpr int kTutorialDone = 999;

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* g = label.get()) g->SetText(text);
}

// Callers test the result for null and keep it in a local variable, because they hold references
// to events inside the list while they work.
std::shared_ptr<DataEventsList> EventsList() {
  return engine::Resources::Load<DataEventsList>(DataEventsList::kResourcePath);
}

void TutorialsDone() {
  SavedData::SaveInt("tutorialMenuActivated", kTutorialDone);
  SavedData::SaveInt("tutorialActivated", kTutorialDone);
}

// The mission keys an event's missions are cleared of.
void ClearEventMission(const std::string& file) {
  // These include every key unlockEventDay writes for a mission, so clearing takes back what that
  // method marked.
  for (const char* suffix : {"_obj_0", "_isplayed", "_nplayed", "_nplayed_OK", "_actioncompleted"})
    SavedData::RemoveData(file + suffix);
}

}  // namespace

// --- when the scene starts ---

void developermenu::Start() {
  ShowPanel(false);
  // A bar assigned beforehand is kept; the search runs only when there is none.
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
  SetText(estilojuegotxt, std::to_string(SavedData::LoadInt("gamestyle", 50)));
  SetText(statisticstxt, StatisticsText());
  RefreshTestLabels();
  RefreshInstallDay();
  StartRoutine(&developermenu::RefreshPurchaserLabels);
}

// Builds the whole text once, when Start runs, so later changes to the statistics do not show
// until the scene starts again. Precision is a fraction turned into a percentage: 0.256 reads
// "25.60%".
std::string developermenu::StatisticsText() {
  using S = Statistics;
  return "INDICE GAMER: " + std::to_string(S::Indice_Gamer()) + "\n" +
         "FIRTS MISSIONS WINS: " + std::to_string(S::First_Missions_Win()) + "\n" +
         "FIRTS MISSIONS LOSES: " + std::to_string(S::First_Missions_Loses()) + "\n" +
         "MISSIONS WINS: " + std::to_string(S::Missions_Win()) + "\n" +
         "MISSIONS LOSES: " + std::to_string(S::Missions_Loses()) + "\n" +
         "NUM MISSIONS PLAYED: " + std::to_string(S::Num_Missions_Played()) + "\n" +
         "PRECISSION: " + fmt::format("{:.2f}%", S::Precission() * 100) + "\n" +
         "ENEMIES: " + std::to_string(S::Enemies_Died()) + "\n" +
         "HEADHSOTS: " + std::to_string(S::Enemies_Headshots()) + "\n" +
         "AVG HEALTH ASSAULT: " + fmt::format("{:.0f}", S::Average_Health_Assault()) + "\n" +
         "AVG STARS: " + fmt::format("{:.2f}", S::Average_Stars()) + "\n" +
         "PLAYING TIME: " + ConvertTime::convertLongToTimeString(S::Playing_Time_Seconds());
}

void developermenu::RefreshTestLabels() {
  UpdateValueABTEST();
  UpdateValueABCDTEST();
  // The defaults, CONTROL_VERSION and "XX", match those in ChangeCountryAndBuild. They need to
  // stay equal, or the label would show a state other than the one the toggle starts from.
  SetText(countrycodetxt,
          "BUILD: " + std::to_string(SavedData::LoadInt("idbuild", Centinelas::CONTROL_VERSION)) +
              "  COUNTRY:" + SavedData::LoadString("countrycode", "XX"));
}

void developermenu::RefreshInstallDay() {
  // A profile without an install date shows the present moment; the default is displayed but not
  // saved.
  const int64_t installed = SavedData::LoadLong("install_date", Centinelas::datetime_now());
  SetText(installdaaytext, "install day:" + Centinelas::from_seconds(installed).ToString());
}

// Has no end of its own: it refreshes the labels, waits a second and starts over, so purchases and
// changes in the number of saved values appear without a button press.
engine::Routine<> developermenu::RefreshPurchaserLabels() {
  for (;;) {
    RefreshPurchaserLevel();
    co_await engine::WaitSeconds(1);
  }
}

void developermenu::RefreshPurchaserLevel() {
  SetText(purchaserleveltext, std::string("PURCHASER LEVEL: ") +
                                  (IAPManager::IsConsumer() ? "True" : "False") + " --> " +
                                  std::to_string(PurchaseablePackUtils::PurchaserLevel()));
  // The loaded test comes first, so datos() is read only when the data is there.
  SetText(num_datos_text, SavedData::isLoaded()
                              ? "num datos:" + std::to_string(SavedData::datos().size())
                              : std::string("num datos: NULL!!"));
}

// --- the panel ---

void developermenu::ShowPanel(bool show) {
  if (engine::CanvasGroup* g = menualpha.get()) {
    // Transparency alone would leave invisible buttons that still take presses, so the two input
    // flags change together with it.
    g->alpha = show ? 1.0f : 0.0f;
    g->interactable = show;
    g->blocksRaycasts = show;
  }
  if (engine::GameObject* achs = AchsMenu.get()) achs->SetActive(show);
}

// The group's interactable flag serves as the record of whether the panel is open. Without a group
// the panel counts as hidden, and each press asks for it to be shown.
void developermenu::ShowHideMenu() {
  const engine::CanvasGroup* g = menualpha.get();
  ShowPanel(!(g && g->interactable));
}

void developermenu::ShowAchsMenu() {
  if (engine::GameObject* achs = AchsMenu.get()) achs->SetActive(true);
}

void developermenu::UpdateValueABTEST() {
  SetText(abtest_txt, "ABTEST: " + std::to_string(SavedData::LoadInt("abtest", 0)));
}

void developermenu::UpdateValueABCDTEST() {
  SetText(abcdtest_txt, "ABCDTEST: " + std::to_string(SavedData::LoadInt("abcdtest", 0)));
}

void developermenu::ToTheMenu() {
  Centinelas::Navigate(Centinelas::SCREENS::menu);
  Centinelas::LoadScene("main", true);
}

// --- progress ---

void developermenu::resetGame() {
  // Cards, saved data, preferences and the metrics file are all cleared before the intro scene is
  // loaded, so that scene starts on the emptied profile.
  ActiveCardList::CleanList();
  LoadCartas::RemoveCartasFile(true);
  SavedData::RemoveFileData(true);
  // Their backups too: the next load would bring the profile back from them, and the start-up
  // would not run as a first install.
  StorageUtils::DeleteLocal(LoadCartas::kBackupFileName);
  StorageUtils::DeleteLocal(SavedData::kBackupFileName);
  engine::Prefs::DeleteAll();
  Metricas::RESET_Metrica_LocalFile();
  Centinelas::Navigate(Centinelas::SCREENS::intro);
  Centinelas::LoadScene("intro", false);
}

// Leaves mission 3 available and takes mission 4 back to not yet opened. The keys are removed
// rather than set to false or 0, so later reads fall back on their callers' defaults.
void developermenu::ResetMissionDesert() {
  SavedData::SaveBool("mission_trendesierto_3_available", true);
  for (const char* key :
       {"mission_trendesierto_3_isplayed", "mission_trendesierto_4_isplayed",
        "mission_trendesierto_4_available", "mission_trendesierto_3_nplayed",
        "mission_trendesierto_4_nplayed", "mission_trendesierto_3_obj_0",
        "mission_trendesierto_3_obj_1", "mission_trendesierto_3_obj_2",
        "mission_trendesierto_4_obj_0", "mission_trendesierto_4_obj_1",
        "mission_trendesierto_4_obj_2", "mission_trendesierto_3_nplayed_OK",
        "mission_trendesierto_4_nplayed_OK", "mission_trendesierto_3_actioncompleted",
        "mission_trendesierto_4_actionunlock"})
    SavedData::RemoveData(key);
}

// Marks the mission as played and won once, with objective 0 done. The random draw varies the
// others: 0 gives both, 1 only objective 1, 2 only objective 2, and any other value neither. An
// objective that is not drawn is left as it was, so one reached earlier stays.
void developermenu::MarkMissionWon(const std::string& m, bool stamp) {
  SavedData::SaveBool(m + "_isplayed", true);
  SavedData::SaveInt(m + "_obj_0", 1);
  switch (engine::Random::Range(0, 4)) {
    case 0:
      SavedData::SaveInt(m + "_obj_1", 1);
      SavedData::SaveInt(m + "_obj_2", 1);
      break;
    case 1:
      SavedData::SaveInt(m + "_obj_1", 1);
      break;
    case 2:
      SavedData::SaveInt(m + "_obj_2", 1);
      break;
    default:
      break;
  }
  SavedData::SaveInt(m + "_nplayed", 1);
  SavedData::SaveInt(m + "_nplayed_OK", 1);
  // This value comes from ToFileTime, whereas install and event dates use
  // Centinelas::datetime_now(); the two kinds should not be compared or subtracted.
  if (stamp) SavedData::SaveLong(m + "_time", engine::DeviceClock::Now().ToFileTime());
}

void developermenu::unlockfirstmisiones() {
  const std::vector<std::string> missions = MLoadMission::GetListMissionsFromChapterString(1);
  // A chapter with fewer than five missions is simply marked to its end. No time is stamped here.
  for (size_t i = 0; i < missions.size() && i < 5; ++i) MarkMissionWon(missions[i], false);
  TutorialsDone();
  SavedData::saveAllDataLocal();
  ToTheMenu();
}

// Marks this chapter's missions only; earlier chapters keep their state. The skill cards are then
// rebuilt to fit the chapter, and everything is saved before the menu loads.
void developermenu::unlockChapter(int indexchapter) {
  for (const std::string& m : MLoadMission::GetListMissionsFromChapterString(indexchapter))
    MarkMissionWon(m, true);
  // Chapter 1 has no chapter before it. For the others, the time stamp on the previous chapter's
  // last mission goes, the same kind of key that unlock_chapter_time removes for every chapter.
  if (indexchapter >= 2) {
    const std::vector<std::string> previous =
        MLoadMission::GetListMissionsFromChapterString(indexchapter - 1);
    if (!previous.empty()) SavedData::RemoveData(previous.back() + "_time");
  }
  TutorialsDone();
  UpdateSkillsToLevelCombat(indexchapter);
  SavedData::saveAllDataLocal();
  ToTheMenu();
}

// Resets the skill cards to level 0 and deals out levels one at a time, round after round, until
// the chapter's total is reached or no card can rise further. Cards of other categories keep their
// levels and counts.
void developermenu::UpdateSkillsToLevelCombat(int chapterid) {
  const DataCards* cards = LoadCartas::allcards();
  // Leaves before anything is changed when the card tables are absent or the cards cannot be
  // initialised.
  if (!cards || LoadCartas::initializeCards() < 0) return;
  std::vector<const DataCard*> skills;
  for (const DataCard& c : cards->cards)
    if (c.categoria == DataCard::_categoria::carta_habilidad) skills.push_back(&c);

  // A copy: the player's deck stays as it is until SetDeck replaces it at the end.
  std::vector<CombinedDataCards> deck = LoadCartas::allyourcards();
  // Finds the deck's record for a card, or adds an empty one. Adding can move the vector's
  // storage, so a returned reference must not be used after the next call; the loops below finish
  // with each one first.
  auto record = [&deck](const DataCard* card) -> CombinedDataCards& {
    for (CombinedDataCards& r : deck)
      if (r.id == card->id) return r;
    CombinedDataCards fresh;
    fresh.id = card->id;
    fresh.datacard = card;
    deck.push_back(fresh);
    return deck.back();
  };
  // Creates every missing record as well as clearing the old ones, so levels from an earlier run
  // do not add to the new ones.
  for (const DataCard* card : skills) {
    CombinedDataCards& r = record(card);
    r.level = 0;
    r.count = 0;
  }
  // A chapter outside the table takes the nearest row instead of reading past its ends.
  const size_t row = static_cast<size_t>(
      std::clamp(chapterid, 0, static_cast<int>(kChapterCombatLevel.size()) - 1));
  // With a table value of 550, n is 10 and nine levels are dealt. Four skill cards with room to
  // rise then end at levels 3, 2, 2 and 2. When n is 1 or less, all of them stay at level 0.
  const int n = (kChapterCombatLevel[row] - 500) / 5;
  // A card at its last level takes no more; when every card is there the dealing stops.
  int dealt = 0;
  bool raised = true;
  while (dealt < n - 1 && raised) {
    raised = false;
    for (const DataCard* card : skills) {
      // Ends the deal in the middle of a round, which is why cards early in the list may be one
      // level ahead.
      if (dealt >= n - 1) break;
      CombinedDataCards& r = record(card);
      // The highest level is the table's size minus one: with five entries a card stops at level
      // 4.
      if (r.level + 1 >= static_cast<int>(card->nivelesMejora.size())) continue;
      // The price is read at the current level, before the level rises. The count adds up over the
      // levels: needs of 2 and then 4 leave a count of 6 at level 2.
      r.count += card->nivelesMejora[static_cast<size_t>(r.level)].NumCartasNecesarias;
      r.level += 1;
      ++dealt;
      raised = true;
    }
  }
  // The new deck has to be in place before the combined cards are updated and the files are saved;
  // the local vector is moved from and must not be read afterwards.
  LoadCartas::SetDeck(std::move(deck));
  LoadCartas::UpdateCombinedCards();
  if (LoadCartas::CanUseCloud()) SavedData::OnSavingNotice().Invoke();
  ActiveCardList::SaveInfoToDisk();
  SavedData::saveAllDataLocal();
  LoadCartas::Save_TusCartas();
}

void developermenu::unlock_chapter_time() {
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  if (!chapters) return;
  // Builds the key of each chapter's last mission from its prefix and its mission count:
  // "mission_x_" with 12 missions gives "mission_x_12_time". This relies on the last mission's
  // number being equal to the count.
  for (const DataChapter& c : chapters->chapterslist)
    SavedData::RemoveData(c.preIndicesMission + std::to_string(c.num_missions) + "_time");
}

// Unlike unlockChapter, this sets all three objectives of every mission, with no random draw and
// no time stamp. Characters and weapons are handled through the cards linked to them, and those
// without a linked card are passed over.
void developermenu::unlockAll() {
  for (const std::string& m : MLoadMission::GetListMissionsString()) {
    SavedData::SaveBool(m + "_isplayed", true);
    for (const char* suffix : {"_obj_0", "_obj_1", "_obj_2", "_nplayed", "_nplayed_OK"})
      SavedData::SaveInt(m + suffix, 1);
  }
  Centinelas::setplayer_RankPoints(50000);
  for (int i = 1; i <= 4; ++i)
    SavedData::SaveBool("characterID_unlocked_" + std::to_string(i), true);
  TutorialsDone();
  if (const DataCharacters* characters = LoadCartas::mycharacters())
    for (const DataCharacter& c : characters->characterslist)
      if (c.CardLinkedToUnlock)
        LoadCartas::AddSpecificCard(c.CardLinkedToUnlock, c.numCardsToUnlock);
  if (const DataWeapons* weapons = LoadCartas::myweapons())
    for (const DataWeapon& w : weapons->weaponslist)
      if (w.CardLinkedToUnlock)
        LoadCartas::AddSpecificCard(w.CardLinkedToUnlock, w.numCardsToUnlock);
  if (const DataCards* cards = LoadCartas::allcards())
    for (const DataCard& c : cards->cards)
      if (c.categoria == DataCard::_categoria::carta_habilidad) LoadCartas::AddSpecificCard(&c, 60);
  SavedData::saveAllDataLocal();
  ToTheMenu();
}

// Puts the saved values in place without changing the scene. The test group is set to 2, the last
// of the three values ChangeAbtest goes through.
void developermenu::unlock_revenge_pack() {
  for (const char* key : {"mission_trendesierto_12_nplayed_NOK", "mission_trendesierto_12_obj_0",
                          "mission_trendesierto_12_obj_1", "mission_trendesierto_12_obj_2"})
    SavedData::SaveInt(key, 0);
  SavedData::SaveInt("p_level", -1);
  SavedData::SaveInt("abtest", 2);
  SavedData::SaveBool("LoserPack_Chapter2_purchased", false);
}

// --- events ---

void developermenu::unlockEvent(int indexevent) {
  // A missing list or a wrong index leaves here, before any key has been touched.
  auto events = EventsList();
  if (!events || indexevent < 0 || indexevent >= static_cast<int>(events->list_events.size()))
    return;
  // Every event loses its status and mission progress first. The writes for the chosen event and
  // its predecessor must come after this loop, which would otherwise erase them.
  for (const DataEvent& e : events->list_events) {
    SavedData::RemoveData(e.EventKey + "_status");
    for (const EventChapterData& chapter : e.list_chapters)
      for (const EventMissionData& m : chapter.list_missions) ClearEventMission(m.MissionFile);
  }
  const DataEvent& chosen = events->list_events[static_cast<size_t>(indexevent)];
  SavedData::SaveLong(chosen.EventKey + "_timestarted", Centinelas::datetime_now());
  // 2 is the status unlockEventDay looks for when it picks an event.
  SavedData::SaveInt(chosen.EventKey + "_status", 2);
  if (!chosen.PreviousEventClosedToOpenThis.empty())
    SavedData::SaveInt(chosen.PreviousEventClosedToOpenThis + "_status", 3);
  if (!chosen.list_chapters.empty())
    for (const EventMissionData& m : chosen.list_chapters.front().list_missions)
      ClearEventMission(m.MissionFile);
  ToTheMenu();
}

void developermenu::unlockEventDay(int indexchapter) {
  auto events = EventsList();
  if (!events || events->list_events.empty()) return;
  // The first event is the fallback when none has status 2. An event with no saved status reads as
  // 2 through the default, so it can be picked too; the first match in list order wins.
  const DataEvent* chosen = &events->list_events.front();
  for (const DataEvent& e : events->list_events)
    if (SavedData::LoadInt(e.EventKey + "_status", 2) == 2) {
      chosen = &e;
      break;
    }
  engine::Debug::Log("unlockEventDay: " + chosen->EventKey);
  // Moves the start back by whole chapter lengths: with a duracionChapter of 86400 and index 1, it
  // lies 172800 before now. The cast makes the product 64-bit, so long durations do not overflow
  // an int.
  SavedData::SaveLong(chosen->EventKey + "_timestarted",
                      Centinelas::datetime_now() -
                          static_cast<int64_t>(chosen->duracionChapter) * (indexchapter + 1));
  // The start time has already been moved at this point; an index outside the chapters only means
  // that no mission is marked.
  if (indexchapter >= 0 && indexchapter < static_cast<int>(chosen->list_chapters.size()))
    for (const EventMissionData& m :
         chosen->list_chapters[static_cast<size_t>(indexchapter)].list_missions) {
      SavedData::SaveBool(m.MissionFile + "_isplayed", true);
      for (const char* suffix : {"_obj_0", "_nplayed", "_nplayed_OK"})
        SavedData::SaveInt(m.MissionFile + suffix, 1);
    }
  SavedData::saveAllDataLocal();
  ToTheMenu();
}

// Makes the profile older by moving the install date and the start of each begun event back by the
// same amount, so the distances between them hold. With 86400, an install date of now becomes one
// day ago; a missing date is counted as now.
void developermenu::ChangeInstallDay(int secondstorestar) {
  SavedData::SaveLong(
      "install_date",
      SavedData::LoadLong("install_date", Centinelas::datetime_now()) - secondstorestar);
  if (auto events = EventsList())
    for (const DataEvent& e : events->list_events) {
      const std::string key = e.EventKey + "_timestarted";
      // Only events that have a start are moved. Without the test, an event not yet begun would be
      // given a start time made from the default.
      if (SavedData::HasData(key))
        SavedData::SaveLong(key, SavedData::LoadLong(key) - secondstorestar);
    }
  RefreshInstallDay();
  ToTheMenu();
}

// --- test settings ---

void developermenu::ChangeCountryAndBuild() {
  const int current = Centinelas::CONTROL_VERSION;
  if (SavedData::LoadString("countrycode", "XX") != "US" &&
      SavedData::LoadInt("idbuild", current) != current) {
    SavedData::SaveString("countrycode", "US");
    SavedData::SaveInt("idbuild", current);
  } else {
    SavedData::SaveString("countrycode", "XX");
    SavedData::SaveInt("idbuild", current - 1);
  }
  RefreshTestLabels();
}

void developermenu::ChangeAbtest() {
  // Cycles through 0, 1 and 2: from 2, (2 + 1) % 3 is 0 again.
  SavedData::SaveInt("abtest", (SavedData::LoadInt("abtest", 0) + 1) % 3);
  UpdateValueABTEST();
}

void developermenu::ChangeAbcdtest() {
  SavedData::SaveInt("abcdtest", (SavedData::LoadInt("abcdtest", 0) + 1) % 4);
  UpdateValueABCDTEST();
  // Applied after the new value has been saved, so the result is worked out from the group just
  // chosen, one of 0 to 3.
  ABTestingUtils::ApplyABCDTestResult();
}

void developermenu::ResetVideos() {
  SavedData::SaveInt("vpd", 10);
  SavedData::SaveInt("cvpdl", 3);
  SavedData::SaveInt("cardsvpdl", 5);
}

// These are variables in Centinelas rather than saved values, and they are set before the menu
// loads. Nothing else in this menu turns them back.
void developermenu::ModoDios() {
  Centinelas::MODE_DIOS = true;
  Centinelas::show_bloodfx = false;
  Centinelas::TIMESCALE_GLOBAL = 0.1f;
  ToTheMenu();
}

void developermenu::changeScreenResolution() {
  float resolution = SavedData::LoadFloat("screen_resolution", 1) - 0.1f;
  // Rounded to the tenth, so that five presses come back to 1.0 exactly.
  resolution = std::round(resolution * 10) / 10;
  // 0.5 already wraps, so the saved values run 1.0, 0.9, 0.8, 0.7, 0.6 and then 1.0 again.
  // Rounding makes the comparison dependable: a result a hair above 0.5 would otherwise be saved
  // as one more step.
  if (resolution <= 0.5f) resolution = 1.0f;
  SavedData::SaveFloat("screen_resolution", resolution);
}

// --- currencies and rewards ---

void developermenu::MoreCups() {
  CanvasUIUpper::GrantCups(UIUpper.get(), 100);
}

void developermenu::MoreTickets() {
  CanvasUIUpper::GrantTickets(UIUpper.get(), 1);
}

void developermenu::MoreEventTickets() {
  CanvasUIUpper::GrantEventTickets(UIUpper.get(), 5);
}

void developermenu::MoreEnergy() {
  CanvasUIUpper::GrantEnergy(UIUpper.get(), 5);
}

// Opens the reward screen with the given amounts instead of adding them here. A missing template,
// root or reward component all end in the same logged error.
void developermenu::ShowRewards(int money, int gold, int gold2, int gold3, int cups) {
  auto tmpl = engine::Resources::Load<engine::Template>(kRewardScreen);
  engine::GameObject* screen = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  if (IRewardScreen* rewards = screen ? screen->GetComponent<IRewardScreen>() : nullptr)
    rewards->CreateSortedCardsFromClosedList(money, gold, gold2, gold3, cups, 0, 0, 0, 0, {}, {});
  else
    engine::Debug::LogError(std::string("developermenu: no reward screen at ") + kRewardScreen);
  // A toggle, not a close: called from the open panel it hides it, and it runs even when the
  // screen could not be made.
  ShowHideMenu();
}

void developermenu::MoreMoney() {
  ShowRewards(50000, 0, 0, 0, 0);
}
void developermenu::MoreGold() {
  ShowRewards(0, 500, 0, 0, 0);
}
void developermenu::testRecompensa() {
  ShowRewards(10000, 500, 100, 5, 1);
}

// --- achievements and the rest ---

void developermenu::UnlockAch(int ach) {
  AchievementsManager* manager = Singleton<AchievementsManager>::Instance();
  if (!manager || !manager->achs) return;
  // The index counts within the manager's own list; one outside it grants nothing.
  const auto& list = manager->achs->Achs;
  if (ach >= 0 && ach < static_cast<int>(list.size()))
    manager->GrantAchievement(list[static_cast<size_t>(ach)]);
}

void developermenu::ResetAchs() {
  if (AchievementsManager* manager = Singleton<AchievementsManager>::Instance())
    manager->ResetAchievements();
}

void developermenu::ShowAchievements() {
  if (AchievementsManager* manager = Singleton<AchievementsManager>::Instance())
    manager->ShowAchievementsUI();
}

// Does nothing when there is no advanced user. Otherwise the user is deactivated while its data is
// still intact, the data is reset, and the main scene is loaded again.
void developermenu::developer_resetAdvancedUser() {
  const AdvancedUserIAP* au = AdvancedUserUtils::GetAU();
  if (!au) return;
  AdvancedUserUtils::DeactivateAU(*au);
  AdvancedUserUtils::ResetAUData();
  Centinelas::LoadScene("main", false);
}

void developermenu::ForceCrashOther() {
  // Logged first, because abort ends the process on the spot, without running destructors or
  // returning to the caller.
  engine::Debug::LogError("developermenu: ForceCrashOther, a crash on purpose");
  std::abort();
}

void developermenu::describe(engine::TypeBuilder<developermenu>& t) {
  using D = developermenu;
  // The names are strings independent of the members, so renaming a member does not rename its
  // entry. Helpers such as ShowPanel, MarkMissionWon and ToTheMenu are not registered and are
  // reached only from code.
  t.field("menualpha", &D::menualpha)
      .field("UIUpper", &D::UIUpper)
      .field("AchsMenu", &D::AchsMenu)
      .field("estilojuegotxt", &D::estilojuegotxt)
      .field("statisticstxt", &D::statisticstxt)
      .field("purchaserleveltext", &D::purchaserleveltext)
      .field("num_datos_text", &D::num_datos_text)
      .field("countrycodetxt", &D::countrycodetxt)
      .field("abtest_txt", &D::abtest_txt)
      .field("abcdtest_txt", &D::abcdtest_txt)
      .field("installdaaytext", &D::installdaaytext)
      .method("ShowHideMenu", &D::ShowHideMenu)
      .method("ShowAchsMenu", &D::ShowAchsMenu)
      .method("UpdateValueABTEST", &D::UpdateValueABTEST)
      .method("UpdateValueABCDTEST", &D::UpdateValueABCDTEST)
      .method("resetGame", &D::resetGame)
      .method("ResetMissionDesert", &D::ResetMissionDesert)
      .method("unlockfirstmisiones", &D::unlockfirstmisiones)
      .method("unlockChapter", &D::unlockChapter)
      .method("unlock_chapter_time", &D::unlock_chapter_time)
      .method("unlockAll", &D::unlockAll)
      .method("unlock_revenge_pack", &D::unlock_revenge_pack)
      .method("unlockEvent", &D::unlockEvent)
      .method("unlockEventDay", &D::unlockEventDay)
      .method("ChangeInstallDay", &D::ChangeInstallDay)
      .method("ChangeCountryAndBuild", &D::ChangeCountryAndBuild)
      .method("ChangeAbtest", &D::ChangeAbtest)
      .method("ChangeAbcdtest", &D::ChangeAbcdtest)
      .method("ResetVideos", &D::ResetVideos)
      .method("ModoDios", &D::ModoDios)
      .method("MoreCups", &D::MoreCups)
      .method("MoreTickets", &D::MoreTickets)
      .method("MoreEventTickets", &D::MoreEventTickets)
      .method("MoreEnergy", &D::MoreEnergy)
      .method("MoreMoney", &D::MoreMoney)
      .method("MoreGold", &D::MoreGold)
      .method("testRecompensa", &D::testRecompensa)
      .method("UnlockAch", &D::UnlockAch)
      .method("ResetAchs", &D::ResetAchs)
      .method("ShowAchievements", &D::ShowAchievements)
      .method("changeScreenResolution", &D::changeScreenResolution)
      .method("developer_resetAdvancedUser", &D::developer_resetAdvancedUser)
      .method("ForceCrashOther", &D::ForceCrashOther)
      .method("ForceCrash", &D::ForceCrash)
      .method("ForceQuit", &D::ForceQuit);
}
ENGINE_TYPE(developermenu);

// --- the cut-off ---

void developer_timelimit::Start() {
  // The moment of the cut-off itself already counts as passed.
  const bool passed = engine::DeviceClock::Now() >= DeveloperBuild::menuCutoff();
  if (SavedData::LoadBool("test_dev", false) || passed) {
    // Makes the result permanent in the saved data: once the cut-off has been seen, the object
    // goes off at each start, even if the device's clock is later set back.
    SavedData::SaveBool("test_dev", true);
    gameObject()->SetActive(false);
  }
}

void developer_timelimit::describe(engine::TypeBuilder<developer_timelimit>&) {}
ENGINE_TYPE(developer_timelimit);
