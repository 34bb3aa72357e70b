// The campaign map: its creation, the build of the cards and entries, the campaign modes, the
// preselection and the selection. The chapter moves and the scroll are in
// canvas_ui_missions_scroll.cpp, the starts and back in canvas_ui_missions_start.cpp.

#include "ui/campaign/canvas_ui_missions.h"

#include <algorithm>
#include <stdexcept>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/campaign/episodio_ui.h"
#include "ui/campaign/mission_ui.h"
#include "ui/campaign/secondary_mission_entry.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/widgets/button_mode.h"

namespace {

// Null when the asset is missing or has no root, so callers must check the result before using it.
engine::GameObject* InstantiateTemplate(const char* path) {
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  if (!tmpl || !tmpl->root()) return nullptr;
  return engine::Instantiate(tmpl->root());
}

// Counts the objectives 0 to 2 whose saved value is exactly 1; an unsaved one counts as 0. With
// "_obj_" and saved values 1, 0, 1 the result is 2. The hard campaign is counted by passing
// "_obj_pro_" instead.
int Stars(const std::string& id, const char* objective) {
  int n = 0;
  for (int j = 0; j < 3; ++j)
    if (SavedData::LoadInt(id + objective + std::to_string(j), 0) == 1) ++n;
  return n;
}

}  // namespace

// --- creation ---

void CanvasUIMissions::Awake() {
  Metricas::StartBackgroundUploading();
  LoadCartas::initializeCards();
  if (Centinelas::MODE_DIOS) Centinelas::MODE_DIOS = false;
  ActualLevelCombat = LoadCartas::ActualLevelCombat();
  // The map may already stand, because ForceSelectActualMission also builds it.
  if (!missions_created) CreateMissions();
  // A briefing canvas already in the scene is preferred, and the template is instantiated just
  // when there is none. Either way it is deactivated below and waits for UpdatePanelLateral to
  // show it.
  if (!uiinicial) {
    const std::vector<CanvasUIInicio*> found = engine::FindObjectsOfType<CanvasUIInicio>(true);
    if (!found.empty()) uiinicial = found.front();
  }
  if (!uiinicial)
    if (engine::GameObject* created = InstantiateTemplate(kBriefingTemplate))
      uiinicial = created->GetComponent<CanvasUIInicio>();
  if (CanvasUIInicio* briefing = uiinicial.get()) briefing->gameObject()->SetActive(false);
  if (!upper) upper = CanvasUIUpper::FindOrCreate();
  if (CanvasUIUpper* bar = upper.get()) bar->show_backButton(this, true);
  Invoke("CreateResources", 0.5f);
  // Runs after CreateMissions because it repaints the entries and cards that the build has put in
  // MissionUIs and episodes.
  CheckMode();
}

// Reached half a second after Awake, or earlier from UpdatePanelLateral, which cancels the delayed
// call first. It acts only while the saved tutorial step equals kMenuTutorialStep.
void CanvasUIMissions::CreateResources() {
  if (SavedData::LoadInt("tutorialMenuActivated", 0) != kMenuTutorialStep) return;
  if (!InstantiateTemplate(kMenuTutorialTemplate))
    engine::Debug::LogWarning(std::string("CanvasUIMissions: no menu tutorial '") +
                              kMenuTutorialTemplate + "'; the map opens without it");
}

// --- offsets read from data ---

void CanvasUIMissions::WarnOnce(std::vector<int>& warned, const char* what, int c) {
  // Each offset table passes its own list of chapters already reported, so a gap in one table does
  // not silence the warning for another. The index c is zero-based and the message shows it as c +
  // 1.
  if (std::find(warned.begin(), warned.end(), c) != warned.end()) return;
  warned.push_back(c);
  engine::Debug::LogWarning("CanvasUIMissions: " + std::string(what) +
                            " holds no value for chapter " + std::to_string(c + 1) +
                            "; its last value is used");
}

// Past the end the last value stands in: with the values 10 and 20, chapter index 1 gives 20, and
// index 5 also gives 20 with one warning naming chapter 6. An empty table gives 0 without a
// warning.
float CanvasUIMissions::OffsetDetails(int c) {
  if (c >= 0 && c < static_cast<int>(offsetsDetails.size()))
    return offsetsDetails[static_cast<size_t>(c)];
  if (offsetsDetails.empty()) return 0;
  WarnOnce(warnedDetails_, "offsetsDetails", c);
  return offsetsDetails.back();
}

float CanvasUIMissions::OffsetDetailsLockedByTime(int c) {
  if (c >= 0 && c < static_cast<int>(offsetsDetailsLockedByTime.size()))
    return offsetsDetailsLockedByTime[static_cast<size_t>(c)];
  if (offsetsDetailsLockedByTime.empty()) return 0;
  WarnOnce(warnedDetailsByTime_, "offsetsDetailsLockedByTime", c);
  return offsetsDetailsLockedByTime.back();
}

// Unlike the two detail offsets this table is indexed by the mission's place in the row, and c
// serves the warning alone. A place past the end gives 0 instead of the last value: with five
// values, i = 5 (mission 6) stands on the row's line. The warning comes once per chapter, for the
// first such place asked for.
float CanvasUIMissions::OffsetY(int c, int i) {
  if (i >= 0 && i < static_cast<int>(offsetsYBtns.size()))
    return offsetsYBtns[static_cast<size_t>(i)];
  if (std::find(warnedY_.begin(), warnedY_.end(), c) == warnedY_.end()) {
    warnedY_.push_back(c);
    engine::Debug::LogWarning("CanvasUIMissions: offsetsYBtns holds no value for mission " +
                              std::to_string(i + 1) + " of chapter " + std::to_string(c + 1) +
                              "; its entries from there stand on the row's line");
  }
  return 0;
}

// --- the build ---

int CanvasUIMissions::totalstars() {
  // A negative value means not counted yet. The sum reads three saved keys per mission and the
  // build asks for it at each card, so it is kept after the first call.
  if (_totalstars < 0) _totalstars = calculate_totalstars();
  return _totalstars;
}

// Adds up the normal campaign's stars over the missions of the chapter list; hard stars and
// secondary missions do not count towards the star locks. Mission ids are the chapter's prefix
// followed by a number from 1, so a chapter of 10 missions can add at most 30.
int CanvasUIMissions::calculate_totalstars() const {
  if (!mychapterlist) return 0;
  int total = 0;
  for (const DataChapter& chapter : mychapterlist->chapterslist)
    for (int n = 1; n <= chapter.num_missions; ++n)
      total += Stars(chapter.preIndicesMission + std::to_string(n), "_obj_");
  return total;
}

// Takes a zero-based index and gives null outside the range, so callers can pass a record's
// Chapter - 1 unchecked. Cards are appended in chapter order, which makes index i here the chapter
// at index i of chapterslist as long as each cloned card carries an EpisodioUI.
EpisodioUI* CanvasUIMissions::Card(int index) const {
  if (index < 0 || index >= static_cast<int>(episodes.size())) return nullptr;
  return episodes[static_cast<size_t>(index)].get();
}

void CanvasUIMissions::CreateMissions() {
  // The flag is set before any work, so the map is built at most once per canvas, even when the
  // chapter list or the card template turns out to be missing.
  if (missions_created) return;
  missions_created = true;
  if (!mychapterlist)
    mychapterlist = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  if (!MissionsCatalogue)
    MissionsCatalogue = engine::Resources::Load<MissionsData>(MissionsData::kResourcePath);
  if (engine::GameObject* entry = MissionUI_template.get()) entry->SetActive(false);
  // The map's canvas placed first (it may not have had its first frame), so that the distances
  // are world units of the canvas as it is shown.
  if (engine::RectTransform* content = contentRect.get())
    if (engine::Canvas* canvas = content->gameObject()->GetComponentInParent<engine::Canvas>())
      if (engine::Canvas* root = canvas->rootCanvas()) root->UpdateCanvas();
  // PendingChapter is static and LockByTime writes it just when a time lock applies, so a value
  // from an earlier build has to be cleared here.
  PendingChapter.Ch = -1;
  MissionUIs.clear();
  const int g = SavedData::LoadInt("LevelGraphics", 0);

  engine::GameObject* cardTemplate = Episodio_template.get();
  if (!mychapterlist) {
    engine::Debug::LogError(std::string("CanvasUIMissions: no chapter list '") +
                            DataChapters::kResourcePath + "'; the map is empty");
  } else if (!cardTemplate) {
    engine::Debug::LogError("CanvasUIMissions: no chapter card template; the map is empty");
  } else {
    const std::vector<DataChapter>& chapters = mychapterlist->chapterslist;
    engine::Transform* parent = cardTemplate->transform()->parent();
    // Cards are spaced from the template's world position: with offset_between_capitulos at 20,
    // the third card (i = 2) stands 40 units to the right of it.
    const engine::Vector3 origin = cardTemplate->transform()->position();
    for (size_t i = 0; i < chapters.size(); ++i) {
      const DataChapter& chapter = chapters[i];
      // 1, 2. The card.
      engine::GameObject* obj = engine::Instantiate(cardTemplate, parent, true);
      obj->setName("Chapter" + std::to_string(chapter.id));
      engine::Transform* t = obj->transform();
      if (t->localScale() != engine::Vector3::one()) t->setLocalScale(engine::Vector3::one());
      t->setPosition(origin +
                     engine::Vector3(static_cast<float>(i) * offset_between_capitulos, 0, 0));
      EpisodioUI* card = obj->GetComponent<EpisodioUI>();
      if (card) {
        episodes.emplace_back(card);
        card->CanvasMissions = this;
        card->FillChapterData(chapter, g);
      }
      // 3. The star lock.
      if (card && totalstars() < chapter.stars_required)
        card->LockByStars(chapter.stars_required - totalstars());
      // 4, 5. The previous chapter's lock, then the time lock.
      if (i > 0 && card) {
        // A chapter opens when the first objective of the previous chapter's last mission is done,
        // judged separately for the normal and the hard campaign. The time lock is looked at once
        // the normal one is done. These locks must be set before the entries are made, since
        // create_mission_bt reads them from the card.
        const DataChapter& previous = chapters[i - 1];
        const std::string last = previous.preIndicesMission + std::to_string(previous.num_missions);
        const bool normalDone = SavedData::LoadInt(last + "_obj_0", 0) == 1;
        const bool hardDone = SavedData::LoadInt(last + "_obj_pro_0", 0) == 1;
        card->LockByPreviousChapter(!normalDone, !hardDone);
        if (normalDone) LockByTime(i, last);
      }
      // 6. The entries.
      for (int n = 1; n <= chapter.num_missions; ++n)
        create_mission_bt(n - 1, chapter.preIndicesMission + std::to_string(n));
    }
    // Hidden after the loop, not before it, so that the cards are cloned from a template still in
    // its original state; nothing in the loop activates them. The secondary missions and the
    // content width come next because both need the finished cards.
    cardTemplate->SetActive(false);
    create_secondary_missions();
    ResizeContent();
  }
  // The new-unlock and new-completion effects play once per build, also while the mode buttons
  // are hidden (with the buttons shown the mode check repaints the entries itself).
  if (!ModeButtonsShown())
    for (const engine::Ref<MissionUI>& entry : MissionUIs)
      if (MissionUI* e = entry.get()) e->RefreshInfo();
  // By then create_mission_bt has gathered the candidates: the forced, newly unlocked and last
  // played entries of both campaigns.
  Invoke("PreselectMission", 0.2f);
}

// Locks chapter i for a while after the previous chapter was won. It needs i >= 1 and a loaded
// chapter list; last is the id of the previous chapter's last mission, under which the time of the
// win is saved. Without a saved time, after a payment, or with another unlock type, the chapter
// gets no time lock.
void CanvasUIMissions::LockByTime(size_t i, const std::string& last) {
  const DataChaptersUtils::UnlockType type = DataChaptersUtils::UnlockingType();
  const DataChapter& chapter = mychapterlist->chapterslist[i];
  if (type != DataChaptersUtils::UnlockType::GOLD && type != DataChaptersUtils::UnlockType::IAP)
    return;
  if (DataChaptersUtils::UnlockedByPayment(chapter.id) || !SavedData::HasData(last + "_time"))
    return;
  const engine::DateTime now = engine::DeviceClock::Now();
  const std::optional<engine::DateTime> saved = SavedData::LoadFileTimeUtc(last + "_time");
  if (!saved) {
    engine::Debug::LogWarning("CanvasUIMissions: the saved time of '" + last +
                              "' is no date; chapter " + std::to_string(chapter.id) +
                              " is not locked by time");
    return;
  }
  // The saved UTC time is made local before it is compared with the device clock. A win at 10:00
  // with TimeToUnlockSeconds at 3600 opens the chapter at 11:00; at 10:45 there are 900 seconds
  // left, and at 11:00 sharp the lock is gone.
  const engine::DateTime won = saved->ToLocalTime();
  const engine::DateTime unlockAt = won.AddSeconds(chapter.TimeToUnlockSeconds);
  if (!(now < unlockAt)) return;
  const int left = static_cast<int>((unlockAt - now).TotalSeconds());
  if (EpisodioUI* card = Card(static_cast<int>(i))) card->LockByTime(left);
  // The previous chapter's card is told as well, with the full waiting time and the gold price
  // beside the seconds left.
  if (EpisodioUI* previous = Card(static_cast<int>(i) - 1))
    previous->NextChapterLockedByTime(left, chapter.TimeToUnlockSeconds, chapter.GoldToUnlock);
  // Ch is the zero-based index, not the chapter's id. If several chapters are locked by time, the
  // last one in the list stays here.
  PendingChapter.Ch = static_cast<int>(i);
  PendingChapter.UnlockTime = unlockAt;
}

// Makes one ring of secondary missions per catalogue path and hangs it on the card of the chapter
// the ring reports. It must run after the cards exist, because it finds them through Card.
void CanvasUIMissions::create_secondary_missions() {
  engine::GameObject* tmpl = SecondaryMissions_template.get();
  if (!tmpl) return;
  tmpl->SetActive(false);
  for (const std::string& path : secondary_catalogues) {
    engine::GameObject* obj = engine::Instantiate(tmpl, tmpl->transform()->parent(), false);
    obj->SetActive(true);
    ISecondaryMissionsRing* ring = nullptr;
    // The ring is an interface, so the object's behaviours are tried one by one. The cast result
    // is assigned in the condition, which leaves ring null when the last behaviour does not match
    // either.
    for (engine::Behaviour* b : obj->GetComponents<engine::Behaviour>())
      if ((ring = dynamic_cast<ISecondaryMissionsRing*>(b))) break;
    // The ring answers with a chapter number counted from 1; zero or less means no chapter, and
    // the object is then destroyed instead of staying loose on the map.
    const int chapter = ring ? ring->SetSecondaryMissions(path, this) : -1;
    EpisodioUI* card = chapter > 0 ? Card(chapter - 1) : nullptr;
    engine::Transform* root = card ? card->MissionsUIRoot.get() : nullptr;
    if (!root) {
      engine::Debug::LogError("CanvasUIMissions: the secondary missions '" + path +
                              "' have no chapter on the map");
      engine::Destroy(obj);
      continue;
    }
    // After the chapter's last mission.
    obj->transform()->SetParent(root, false);
    // The chapter's missions take the places 0 to num_missions - 1, so num_missions is the next
    // free one: after 6 missions the ring stands 6 spacings along the row.
    const int after = mychapterlist->chapterslist[static_cast<size_t>(chapter - 1)].num_missions;
    // The spacings are world units, so the point is worked out in world space and then brought
    // into the root's local space.
    obj->transform()->setLocalPosition(root->InverseTransformPoint(
        root->position() + engine::Vector3(static_cast<float>(after) * offset_between_missions,
                                           OffsetY(chapter - 1, after), 0)));
    obj->setName(path);
    SecondaryMissionRings.emplace_back(obj);
  }
}

// Builds the entry at zero-based place i for the mission id, reads its saved state for both
// campaigns and notes whether it is a candidate for the preselection. An id without a record, or
// with Chapter 0, makes no entry, and its place in the row stays empty because positions come from
// i.
void CanvasUIMissions::create_mission_bt(int i, const std::string& id) {
  // 1. The record.
  const MissionData* data = MissionsCatalogue ? MissionsCatalogue->Find(id) : nullptr;
  if (!data || data->Chapter == 0) return;
  engine::GameObject* tmpl = MissionUI_template.get();
  if (!tmpl) return;
  // 2, 11, 12. The entry, on the card of its record's chapter: made straight under the card's
  // missions root (where adopting it puts it) and placed along the row before it is filled, so
  // that the fill's sizes (a final boss's) stand.
  EpisodioUI* card = Card(data->Chapter - 1);
  engine::Transform* root = card ? card->MissionsUIRoot.get() : nullptr;
  // Without a card the entry goes beside the template, and below it counts as locked in both
  // campaigns.
  engine::Transform* parent = root ? root : tmpl->transform()->parent();
  engine::GameObject* obj = engine::Instantiate(tmpl, parent, false);
  obj->setName(id);
  MissionUI* entry = obj->GetComponent<MissionUI>();
  if (!entry) {
    engine::Destroy(obj);
    return;
  }
  engine::Transform* t = obj->transform();
  t->setLocalPosition(parent->InverseTransformPoint(
      parent->position() + engine::Vector3(static_cast<float>(i) * offset_between_missions,
                                           OffsetY(data->Chapter - 1, i), 0)));
  if (t->localScale() != engine::Vector3::one()) t->setLocalScale(engine::Vector3::one());
  entry->Episode = card;
  obj->SetActive(true);
  // Locked and Locked_Pro already hold the star, previous chapter and time locks here, as
  // CreateMissions sets them before it makes the chapter's entries.
  const bool cardLocked = !card || card->Locked();
  const bool cardLockedPro = !card || card->Locked_Pro();

  // 3-5. The normal campaign; the first mission of an open chapter is always available.
  const bool played = SavedData::LoadBool(id + "_isplayed", false);
  const bool availableKey = SavedData::LoadBool(id + "_available", false);
  // Once a mission has been played, the record's Replayable decides alone: a played mission that
  // is not replayable is unavailable even with its "_available" key saved.
  bool available = played ? data->Replayable : availableKey;
  // Entries are built in chapter order, so each later match replaces the earlier one and the
  // furthest mission remains. The hard campaign writes to this same field, while the newly
  // unlocked and last played entries are kept apart for each campaign.
  if (played || availableKey) mission_lastUnlock = entry;
  if (SavedData::LoadBool(id + "_actionunlock", false)) mission_newunlocked = entry;
  // No earlier mission can have saved the unlock of a chapter's first one, so the open chapter
  // itself grants it. Saving "_actionunlock" marks it as newly unlocked for later readers too.
  if (i == 0 && !played && !cardLocked) {
    mission_newunlocked = entry;
    available = true;
    SavedData::SaveBool(id + "_actionunlock", true);
  }
  // 6. The hard campaign likewise.
  const bool playedPro = SavedData::LoadBool(id + "_isplayed_pro", false);
  const bool availableKeyPro = SavedData::LoadBool(id + "_available_pro", false);
  bool availablePro = playedPro ? data->Replayable : availableKeyPro;
  if (playedPro || availableKeyPro) mission_lastUnlock = entry;
  if (SavedData::LoadBool(id + "_actionunlock_pro", false)) mission_newunlocked_pro = entry;
  if (i == 0 && !playedPro && !cardLockedPro) {
    mission_newunlocked_pro = entry;
    availablePro = true;
    SavedData::SaveBool(id + "_actionunlock_pro", true);
  }
  // 7, 8. The last selections and a selection asked for by another screen.
  bool lastSelected = false;
  if (SavedData::LoadString("last_mission_selected", "") == id) {
    mission_lastPlayed = entry;
    lastSelected = true;
  }
  if (SavedData::LoadString("last_mission_selected_pro", "") == id) mission_lastPlayed_pro = entry;
  if (SavedData::LoadBool(id + "_forceselect", false)) {
    mission_forceSelect = entry;
    // The request is used up by this build, so the next one does not open the mission again.
    SavedData::RemoveData(id + "_forceselect");
  }
  // 9, 10. Stars, then the fill.
  entry->mycanvasmissions = this;
  entry->updateInfo(id, *data, played, playedPro, Stars(id, "_obj_"), Stars(id, "_obj_pro_"),
                    available, availablePro, false, lastSelected);
  // 11. Counted on its card.
  if (card) card->AddMission(entry);
  MissionUIs.emplace_back(entry);
}

// Widens the scroll content until one chapter spacing past the last card fits in. The world
// distance from the viewport's position to contenct_refRight stands for one viewport width.
void CanvasUIMissions::ResizeContent() {
  engine::RectTransform* content = contentRect.get();
  if (!content || episodes.empty()) return;
  engine::RectTransform* viewport = engine::RectTransform::Cast(content->parent());
  const engine::Transform* right = contenct_refRight.get();
  const EpisodioUI* last = episodes.back().get();
  if (!viewport || !right || !last) return;
  const float p = viewport->position().x;
  const float r = right->position().x;
  // The two positions are subtracted in the divisor below, so equal ones would divide by zero.
  if (r == p) return;
  const float w = viewport->rect().width;
  const float l = last->transform()->position().x;
  engine::Vector2 size = content->sizeDelta();
  // With w = 1000, p = 0, r = 10, the last card at 40 and a spacing of 10, the content needs 1000
  // * 50 / 10 = 5000; taking off one viewport width leaves 4000. The height is left as it was.
  size.x = w * (l + offset_between_capitulos - p) / (r - p) - w;
  content->setSizeDelta(size);
  engine::Debug::Log("contentRect.sizeDelta:(" + std::to_string(size.x) + ", " +
                     std::to_string(size.y) + ")");
}

void CanvasUIMissions::ForceLayout() {
  if (engine::RectTransform* content = contentRect.get()) content->ForceUpdateRectTransforms();
}

// --- campaign modes ---

bool CanvasUIMissions::ModeButtonsShown() {
  // Both conditions must hold: the saved key is 1 and the install build is lower than
  // kModeButtonsBuild. An install at exactly that build does not get the buttons.
  return SavedData::LoadInt(kModeButtonsMissionKey, 0) == 1 &&
         Centinelas::InstallBuild() < kModeButtonsBuild;
}

// Brings buttons, entries and cards in line with MissionTempData::isModeHard. Without the buttons
// it returns before the repaint, which is why CreateMissions refreshes the entries itself in that
// case.
void CanvasUIMissions::CheckMode() {
  buttonMode* normal = btn_modeNormal_canvas.get();
  buttonMode* pro = btn_modePro_canvas.get();
  if (!ModeButtonsShown()) {
    if (normal) normal->Ocultar();
    if (pro) pro->Ocultar();
    return;
  }
  if (MissionTempData::isModeHard) {
    if (normal) normal->Desactivar();
    if (pro) pro->Activar();
  } else {
    if (normal) normal->Activar();
    if (pro) pro->Desactivar();
  }
  for (const engine::Ref<MissionUI>& entry : MissionUIs)
    if (MissionUI* e = entry.get()) e->RefreshInfo();
  for (const engine::Ref<EpisodioUI>& card : episodes)
    if (EpisodioUI* c = card.get()) c->RefreshLockUnlock();
}

// The mode has to be set before CheckMode, which reads it.
void CanvasUIMissions::SelectHard() {
  MissionTempData::isModeHard = true;
  CheckMode();
  MissionUI* show =
      mission_newunlocked_pro ? mission_newunlocked_pro.get() : mission_lastPlayed_pro.get();
  // Chapter counts from 1 and currentDetailedChapter from 0, so index 2 means that chapter 3 is
  // already in view and the map need not move.
  if (show && show->missionData.Chapter != currentDetailedChapter + 1)
    StartRoutine(preselectMission(show, false));
}

// The counterpart of SelectHard for the normal campaign: the newly unlocked entry comes before the
// last played one, and the map moves just when that entry is in another chapter.
void CanvasUIMissions::SelectEasy() {
  MissionTempData::isModeHard = false;
  CheckMode();
  MissionUI* show = mission_newunlocked ? mission_newunlocked.get() : mission_lastPlayed.get();
  if (show && show->missionData.Chapter != currentDetailedChapter + 1)
    StartRoutine(preselectMission(show, false));
}

// --- preselection and selection ---

void CanvasUIMissions::PreselectMission() {
  // A forced entry comes first and is also opened; then the mode's newly unlocked entry, then its
  // last played one, which are merely centred. The saved flag further down is read and cleared
  // just in the last case.
  const bool hard = MissionTempData::isModeHard;
  if (MissionUI* forced = mission_forceSelect.get()) {
    StartRoutine(preselectMission(forced, true));
    return;
  }
  if (MissionUI* fresh = (hard ? mission_newunlocked_pro : mission_newunlocked).get()) {
    StartRoutine(preselectMission(fresh, false));
    return;
  }
  MissionUI* last = (hard ? mission_lastPlayed_pro : mission_lastPlayed).get();
  if (!last) return;
  StartRoutine(preselectMission(last, false));
  if (SavedData::LoadBool("show_last_mission_selected", false)) {
    SavedData::SaveBool("show_last_mission_selected", false);
    // A mission without a saved count is taken to have the full number of replays and is not
    // opened. With a maximum of 5 and 4 saved, one has been used and the entry opens.
    const int replays = SavedData::LoadInt(last->missionstring + "_numreplaysdisponibles",
                                           Centinelas::player_MAXreplays());
    if (replays < Centinelas::player_MAXreplays()) last->SelectThis(true);
  }
}

// The entry comes as a Ref by value, because it must outlive the caller's frame and may be
// destroyed during a wait; it is tested again after each one before use. The position is read
// after the first wait, so it is the one the entry has once its card shows the details.
engine::Routine<> CanvasUIMissions::preselectMission(engine::Ref<MissionUI> m, bool open) {
  if (MissionUI* entry = m.get())
    if (EpisodioUI* card = entry->Episode.get()) card->ShowDetails();
  co_await engine::WaitSeconds(0.5f);
  if (!m) co_return;
  co_await centerPos(m->transform()->position());
  if (open && m) m->SelectThis(true);
  co_await engine::WaitSeconds(0.1f);
  ForceLayout();
}

namespace {

// The entry's SelectThis, for as long as the entry lives.
std::function<void(bool)> SelectThisOf(MissionUI* entry) {
  // selectFunction can outlive the entry, so the closure holds a Ref instead of a raw pointer and
  // does nothing once the entry is gone.
  return [ref = engine::Ref<MissionUI>(entry)](bool on) {
    if (MissionUI* e = ref.get()) e->SelectThis(on);
  };
}

std::function<void(bool)> SelectThisOf(ISecondaryMissionEntry* entry) {
  return [ref = engine::InterfaceRef<ISecondaryMissionEntry>(entry)](bool on) {
    if (ISecondaryMissionEntry* e = ref.get()) e->SelectThis(on);
  };
}

}  // namespace

void CanvasUIMissions::TakeSelection(const MissionData& record, std::function<void(bool)> select) {
  // The old entry is told while its record is still the current one. If it answers by deselecting
  // itself, ClearSelectionOf then clears the old selection and not the new one. The function is
  // copied first because such an answer would reset selectFunction in the middle of its own call.
  if (currentMissionData && selectFunction) {
    const std::function<void(bool)> previous = selectFunction;
    previous(false);
  }
  currentMissionData = record;
  selectFunction = std::move(select);
}

// Ignored while AllowSelectMissions is false, as it is after a forced selection. The id is saved
// under the current mode's key, which create_mission_bt reads at the next build to find the last
// played entry.
void CanvasUIMissions::SelectMission(MissionUI* entry) {
  if (!AllowSelectMissions || !entry) return;
  TakeSelection(entry->missionData, SelectThisOf(entry));
  const MissionData& data = *currentMissionData;
  if (data.Chapter == 1 && data.ID == 5 && !SavedData::HasData(data.MissionString + "_nplayed"))
    FTUEMetrics::AddTutorialCardMission5Step();
  SavedData::SaveString(
      MissionTempData::isModeHard ? "last_mission_selected_pro" : "last_mission_selected",
      entry->missionstring);
  UpdatePanelLateral(true);
}

// Loads the entry's own configuration through MLoadMission and saves no last selection, so the
// next build does not preselect a secondary mission.
void CanvasUIMissions::SelectMission(ISecondaryMissionEntry* entry) {
  if (!AllowSelectMissions || !entry) return;
  TakeSelection(entry->secondaryMissionData(), SelectThisOf(entry));
  MLoadMission::carga_mission(entry->secondaryMissionConfig());
  UpdatePanelLateral(true);
}

void CanvasUIMissions::DeSelectMission() {
  if (!AllowSelectMissions) return;
  if (selectFunction) {
    // Copied for the same reason as in TakeSelection: the call may lead back here through the
    // entry and reset the member.
    const std::function<void(bool)> previous = selectFunction;
    previous(false);
  }
  currentMissionData.reset();
  selectFunction = nullptr;
  UpdatePanelLateral(false);
}

// Compares by MissionString, so an entry that deselects late cannot close the panel of another
// mission chosen since. It does not call selectFunction, as the request comes from the entry
// itself.
void CanvasUIMissions::ClearSelectionOf(const MissionData& record) {
  if (!AllowSelectMissions || !currentMissionData) return;
  if (currentMissionData->MissionString != record.MissionString) return;
  currentMissionData.reset();
  selectFunction = nullptr;
  UpdatePanelLateral(false);
}

void CanvasUIMissions::DeSelectMission(MissionUI* entry) {
  if (entry) ClearSelectionOf(entry->missionData);
}

void CanvasUIMissions::DeSelectMission(ISecondaryMissionEntry* entry) {
  if (entry) ClearSelectionOf(entry->secondaryMissionData());
}

void CanvasUIMissions::ForceSelection(const MissionData& record, std::function<void(bool)> select) {
  engine::Debug::Log("mission FORCE SELECTED:" + record.MissionString);
  currentMissionData = record;
  selectFunction = std::move(select);
  // From here on SelectMission and DeSelectMission return at once, so nothing replaces the record
  // before the second step runs a second later.
  AllowSelectMissions = false;
  Invoke("ForceSelectActualMission_step2", 1.0f);
}

void CanvasUIMissions::ForceSelectActualMission(MissionUI* m) {
  // May be called before Awake, so the map is built first; the call does nothing if it already
  // stands.
  CreateMissions();
  if (!m) return;
  MissionUI* own = nullptr;
  // The entry passed in may not belong to this map, so the map's own entry with the same
  // missionstring is selected in its place. Without a match nothing is forced.
  for (const engine::Ref<MissionUI>& entry : MissionUIs)
    if (MissionUI* e = entry.get(); e && e->missionstring == m->missionstring) own = e;
  if (own) ForceSelection(own->missionData, SelectThisOf(own));
}

void CanvasUIMissions::ForceSelectActualMission(ISecondaryMissionEntry* s) {
  CreateMissions();
  if (s) ForceSelection(s->secondaryMissionData(), SelectThisOf(s));
}

void CanvasUIMissions::ForceSelectActualMission_step3() {
  if (!uiinicial) uiinicial = engine::FindObjectOfType<CanvasUIInicio>(true);
}

void CanvasUIMissions::UpdatePanelLateral(bool showhide) {
  if (!uiinicial) uiinicial = engine::FindObjectOfType<CanvasUIInicio>(true);
  if (!uiinicial) {
    // Cancelled before the direct call, or the one Awake scheduled could instantiate the menu
    // tutorial a second time.
    CancelInvoke("CreateResources");
    CreateResources();
  }
  CanvasUIInicio* briefing = uiinicial.get();
  if (!briefing) return;
  if (showhide) {
    // The text is filled in before the canvas is shown, so the panel does not appear with the
    // previous mission's.
    if (currentMissionData) briefing->updateTextMission(*currentMissionData);
    briefing->ShowCanvas(0.26f);
  } else {
    briefing->HideCanvas();
  }
}

void CanvasUIMissions::SelectRandomMission() {
  // An empty list has no valid index to draw, so it is turned away before Range.
  if (MissionUIs.empty()) return;
  const int index = engine::Random::Range(0, static_cast<int>(MissionUIs.size()));
  MissionUI* entry = MissionUIs[static_cast<size_t>(index)].get();
  if (!entry) return;
  engine::Debug::LogWarning("Random select mission:" + entry->missionstring);
  MoveScrollTo(entry);
  entry->SelectThis(true);
}

void CanvasUIMissions::changeTitle() {
  if (!mychapterlist || mychapterlist->chapterslist.empty()) return;
  const DataChapter& first = mychapterlist->chapterslist.front();
  if (engine::Text* t = Episodio_title_text.get()) t->text = LoadLanguage::gettext(first.Title);
  if (engine::Text* t = Episodio_description_text.get())
    t->text = LoadLanguage::gettext(first.Description);
}

void CanvasUIMissions::describe(engine::TypeBuilder<CanvasUIMissions>& t) {
  using C = CanvasUIMissions;
  // Invoke and CancelInvoke name their methods by string, so a rename must change the name here
  // and at those calls together. The casts pick one version of the overloaded DeSelectMission and
  // MoveScrollTo.
  t.field("myscroll", &C::myscroll)
      .field("contentRect", &C::contentRect)
      .field("contenct_refRight", &C::contenct_refRight)
      .field("contenct_refCenter", &C::contenct_refCenter)
      .field("MissionUI_template", &C::MissionUI_template)
      .field("Episodio_template", &C::Episodio_template)
      .field("SecondaryMissions_template", &C::SecondaryMissions_template)
      .field("secondary_catalogues", &C::secondary_catalogues)
      .field("Episodio_title_text", &C::Episodio_title_text)
      .field("Episodio_description_text", &C::Episodio_description_text)
      .field("offset_between_missions", &C::offset_between_missions)
      .field("offset_between_capitulos", &C::offset_between_capitulos)
      .field("offsetsYBtns", &C::offsetsYBtns)
      .field("offsetsDetails", &C::offsetsDetails)
      .field("offsetsDetailsLockedByTime", &C::offsetsDetailsLockedByTime)
      .field("btn_modeNormal_canvas", &C::btn_modeNormal_canvas)
      .field("btn_modePro_canvas", &C::btn_modePro_canvas)
      .field("uiinicial", &C::uiinicial)
      .method("CreateResources", &C::CreateResources)
      .method("PreselectMission", &C::PreselectMission)
      .method("ForceSelectActualMission_step2", &C::ForceSelectActualMission_step2)
      .method("ForceSelectActualMission_step3", &C::ForceSelectActualMission_step3)
      .method("NextEpisodio", &C::NextEpisodio)
      .method("SelectHard", &C::SelectHard)
      .method("SelectEasy", &C::SelectEasy)
      .method("DeSelectMission", static_cast<void (C::*)()>(&C::DeSelectMission))
      .method("CenterChapter", &C::CenterChapter)
      .method("SelectRandomMission", &C::SelectRandomMission)
      .method("changeTitle", &C::changeTitle)
      .method("extraCards", &C::extraCards)
      .method("OnScrollChanged", &C::OnScrollChanged)
      .method("MoveScrollTo", static_cast<void (C::*)(float)>(&C::MoveScrollTo))
      .method("StartMission", &C::StartMission)
      .method("LoadGame", &C::LoadGame)
      .method("ContinueGame", &C::ContinueGame)
      .method("HideAndPreCreateMission", &C::HideAndPreCreateMission)
      .method("PressBackButton", &C::PressBackButton);
}
ENGINE_TYPE(CanvasUIMissions);

namespace {
// The constant exists to run the lambda during static initialisation. PendingChapter is static and
// belongs to no canvas, so the hook returns it to its defaults when the runtime resets.
const bool kPendingChapterReset = [] {
  engine::Runtime::AddResetHook([] { CanvasUIMissions::PendingChapter = {}; });
  return true;
}();
}  // namespace
