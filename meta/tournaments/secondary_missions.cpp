/*
 * Runs the campaign map's rings of secondary missions: which mission of a catalogue comes next,
 * whether it can be played and how its ring looks. SetSecondaryMissions walks the saved position
 * past beaten missions, stores the new position and ends in one of three looks: locked, completed
 * or active. An active ring also loads its mission document, from which the map's record and the
 * upgrade hint are made. Taps go through SelectThis, which hands the mission's character and
 * weapon to MLoadMission and tells the map. Progress lives in SavedData, under one key per
 * catalogue and one "_obj_0" key per mission.
 */
#include "meta/tournaments/secondary_missions.h"

#include <optional>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using Colour = Centinelas::enumcolores;

// A mission counts as beaten once its first objective holds a value above 0. One never played has
// no entry, reads as 0 and is not beaten.
bool Beaten(const std::string& mission) {
  return SavedData::LoadInt(mission + "_obj_0", 0) > 0;
}

// Like Paint and SetText, skips a reference that is not set, so a ring may lack some of its parts.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

void Paint(const engine::Ref<engine::Image>& image, Colour colour, int alpha) {
  if (engine::Image* i = image.get()) i->color = Centinelas::palette(colour, alpha);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

std::string Fraction(int a, int b) {
  return std::to_string(a) + "/" + std::to_string(b);
}

// The map's record of a secondary mission, from its document.
MissionData RecordOf(const MissionConfigData& c) {
  MissionData d;
  // May be empty; SetSecondaryMissions then puts the catalogue's MissionFile in its place.
  d.MissionString = c.missionstring;
  d.Chapter = c.capitulo_id;
  d.ID = c.mission_id;
  d.Title = c.mission_title;
  d.Description = c.mission_description;
  d.Player = static_cast<int>(c.mode_player);
  d.SkinPlayer = static_cast<int>(c.skin_player);
  d.IdPlayerForced = c.id_player_forced;
  // CombatLevel and RecommendedCL both take the document's recommended level; only CombatLevelPro
  // has a value of its own.
  d.CombatLevel = c.RecommendedCL;
  d.RecommendedCL = c.RecommendedCL;
  d.CombatLevelPro = c.CombatLevelPro;
  d.Scene = c.scene;
  d.EnergyNeeded = c.energyneeded;
  d.ProbMoney = c.monedas;
  d.ProbGold = c.prob_gold;
  d.ProbEnergy = c.prob_energy;
  d.PotentialRewardsPerc = c.percentage_cards_potencialrewards;
  d.PotentialRewards = c.cards_potencialrewards;
  d.HardPotentialRewards = c.cards_potencialrewards_hard;
  d.FirstTimeRewards = c.cards_forzadas_firsttime;
  d.SecondaryMission = true;
  return d;
}

}  // namespace

// --- the catalogue ---

std::string SecondaryMissions::BuildMissionPath(int missionIdx) const {
  // An index outside the catalogue, such as the one past the end that marks a finished catalogue,
  // gives an empty path. In chapter 2 a MissionFile of "m1" gives
  // "missions/Secondaries/Chapter2/m1".
  if (missionIdx < 0 || missionIdx >= static_cast<int>(missions.size())) return {};
  return "missions/Secondaries/Chapter" + std::to_string(chapter) + "/" +
         missions[static_cast<size_t>(missionIdx)].MissionFile;
}

// Chapter 2 with id 1 gives "sm_2_1". Changing either number in a catalogue cuts it off from its
// saved progress, and two catalogues with the same pair would share theirs.
std::string SecondaryMissions::Key() const {
  return "sm_" + std::to_string(chapter) + "_" + std::to_string(id);
}

// An empty MissionToBeat means open from the start, unlike in IsSecondaryMissionsUnlocked, where
// it means closed.
bool SecondaryMissions::IsCatalogueUnlocked() const {
  return MissionToBeat.empty() || Beaten(MissionToBeat);
}

// The index of the next mission to play, 0 before anything is saved. It equals the number of
// missions once all are beaten.
int SecondaryMissions::CurrentMission() const {
  return SavedData::LoadInt(Key(), 0);
}

void SecondaryMissions::SetMission(int index) const {
  SavedData::SaveInt(Key(), index);
}

bool SecondaryMissionUtils::IsSecondaryMissionUnlocked(const SecondaryMissionData& mission) {
  return mission.MissionToBeat.empty() || Beaten(mission.MissionToBeat);
}

// Needs a named mission that has been beaten; a catalogue that names none is refused here,
// although IsCatalogueUnlocked accepts it.
bool SecondaryMissionUtils::IsSecondaryMissionsUnlocked(const SecondaryMissions& missions) {
  return !missions.MissionToBeat.empty() && Beaten(missions.MissionToBeat);
}

bool SecondaryMissionUtils::IsAlternativeMissionUnlocked(const SecondaryMissionData& mission,
                                                         int currentStars) {
  // A positive MinNumStars decides alone and MissionToBeat is not looked at. Without one, an empty
  // MissionToBeat keeps the mission closed.
  if (mission.MinNumStars > 0) return currentStars < mission.MinNumStars;
  return !mission.MissionToBeat.empty() && Beaten(mission.MissionToBeat);
}

// --- the ring ---

engine::CanvasGroup* SecondaryMissionsUI::Group() {
  // May be null; each caller checks it before setting the alpha.
  return GetComponent<engine::CanvasGroup>();
}

void SecondaryMissionsUI::SetSecondaryMissions(std::shared_ptr<SecondaryMissions> sms) {
  // 1
  missionsCatalogue = std::move(sms);
  const SecondaryMissions* c = missionsCatalogue.get();
  if (!c) return;
  // 2
  switch (c->GlobalMissionsType) {
    // The catalogue's type is not the icon index itself: types 1 and 2 take icons 2 and 1. Any
    // other value keeps the idicon already set on the component.
    case 0:
      idicon = 0;
      break;
    case 1:
      idicon = 2;
      break;
    case 2:
      idicon = 1;
      break;
    case 3:
      idicon = 3;
      break;
    default:
      break;
  }
  if (idicon >= 0 && idicon < static_cast<int>(icons.size()))
    if (engine::Image* shown = icons[static_cast<size_t>(idicon)].get())
      shown->gameObject()->SetActive(true);
  // 3
  isActivePlay = c->IsCatalogueUnlocked();
  // A closed catalogue shows 0 of its missions and returns before the walk, so the saved position
  // is not touched.
  if (!isActivePlay) {
    Lock(0);
    return;
  }
  // 4
  int index = c->CurrentMission();
  const int count = static_cast<int>(c->missions.size());
  // Moves on from the saved position and stops at the first mission that is locked or not yet
  // beaten. With four missions, position 1 saved, mission 1 beaten and mission 2 open but
  // unbeaten, it stops at 2 and the ring is active. Running off the end means that all are beaten.
  while (index >= 0 && index < count) {
    const SecondaryMissionData& m = c->missions[static_cast<size_t>(index)];
    if (!SecondaryMissionUtils::IsSecondaryMissionUnlocked(m)) break;
    if (SavedData::LoadInt(m.MissionFile + "_obj_0", 0) < 1) {
      isActivePlay = true;
      break;
    }
    // Cleared after a beaten mission, so that a locked one straight after it ends the walk with
    // the ring locked; an open, unbeaten one sets it again.
    isActivePlay = false;
    ++index;
  }
  // 5
  c->SetMission(index);
  // Must come before the access below, which needs an index inside the list. An empty catalogue
  // also ends here and shows "0/0".
  if (index >= count) {
    currentMission = nullptr;
    Completed();
    return;
  }
  // Points into the catalogue's own vector, so it is valid only while missionsCatalogue holds that
  // catalogue and its list is not changed.
  currentMission = &c->missions[static_cast<size_t>(index)];
  if (!isActivePlay) {
    Lock(index);
    return;
  }
  // 6
  Show(active_obj, true);
  Show(replayed_obj, false);
  Show(newspecial_obj, true);
  Paint(circle, Colour::azul_oscuro, 255);
  if (engine::CanvasGroup* g = Group()) g->alpha = 1;
  transform()->setLocalScale(engine::Vector3::one());
  // An active ring shows the number of the mission to play, counted from 1: index 0 of four reads
  // "1/4". A locked ring shows the index itself, "0/4".
  SetText(CompletionText, Fraction(index + 1, count));
  missionconfigData = MLoadMission::carga_mission_formenu(c->BuildMissionPath(index));
  if (missionconfigData) {
    // The document's own name wins; without one, the catalogue's MissionFile identifies the
    // mission.
    missionstring = missionconfigData->missionstring.empty() ? currentMission->MissionFile
                                                             : missionconfigData->missionstring;
    // RecordOf copies the document's name, which may be empty, so the name settled above is
    // written over it afterwards.
    missionData = RecordOf(*missionconfigData);
    missionData.MissionString = missionstring;
  }
  // Comes after the load because NearUpgrade reads the document; without one the hint stays
  // hidden.
  Show(icon_cardnearupgrade, NearUpgrade());
}

// True when at least one ability card among the mission's possible rewards is owned and has 60% or
// more, but not all, of the copies its level needs: 7 of 10 qualifies, 5 of 10 and 10 of 10 do
// not. Other kinds of card are passed over.
bool SecondaryMissionsUI::NearUpgrade() const {
  if (!missionconfigData) return false;
  for (const int id : missionconfigData->cards_potencialrewards) {
    const DataCard* card = LoadCartas::GetCardById(id);
    if (!card || card->categoria != DataCard::_categoria::carta_habilidad) continue;
    const std::optional<CombinedDataCards> owned = LoadCartas::GetCombinedDataCard(card);
    // A card that needs no copies at this level is skipped, which also keeps the division below
    // from dividing by zero.
    if (!owned || owned->num_cards_needed_thislevel <= 0) continue;
    const float r = static_cast<float>(owned->num_cards_actual_thislevel) /
                    static_cast<float>(owned->num_cards_needed_thislevel);
    if (r >= 0.6f && r < 1.0f) return true;
  }
  return false;
}

// The index is shown as the missions already done. Both callers arrive with isActivePlay false, so
// OnTap ignores a locked ring.
void SecondaryMissionsUI::Lock(int index) {
  if (engine::CanvasGroup* g = Group()) g->alpha = 0.5f;
  Paint(circle, Colour::negro, 170);
  transform()->setLocalScale(engine::Vector3::one());
  Show(newspecial_obj, false);
  Show(active_obj, false);
  Paint(icon, Colour::azul_claro, 100);
  const int count = missionsCatalogue ? static_cast<int>(missionsCatalogue->missions.size()) : 0;
  SetText(CompletionText, Fraction(index, count));
}

// Half transparent like a locked ring, but with the circle in its full colour and newspecial_obj
// still shown, so the two can be told apart.
void SecondaryMissionsUI::Completed() {
  if (engine::CanvasGroup* g = Group()) g->alpha = 0.5f;
  Paint(circle, Colour::azul_oscuro, 255);
  transform()->setLocalScale(engine::Vector3::one());
  Show(newspecial_obj, true);
  Show(active_obj, false);
  const int count = missionsCatalogue ? static_cast<int>(missionsCatalogue->missions.size()) : 0;
  SetText(CompletionText, Fraction(count, count));
}

// Turns only while active_obj is visible, so locked and completed rings stand still. The step is
// fixed per call and not scaled by elapsed time, so the speed follows the update rate.
void SecondaryMissionsUI::Update() {
  engine::GameObject* ring = active_obj.get();
  if (!ring || !ring->activeInHierarchy()) return;
  ring->transform()->Rotate(engine::Vector3(0, 0, -0.5f));
}

void SecondaryMissionsUI::OnTap() {
  // A second tap on a selected ring deselects it.
  if (isActivePlay) SelectThis(!isselected);
}

void SecondaryMissionsUI::SelectThis(bool selectTo) {
  CanvasUIMissions* map = mycanvasmissions.get();
  if (selectTo) {
    // A refusal comes before any change, so isselected, the glow and the animations stay as they
    // were. Deselecting does not ask the map for leave.
    if (map && !map->AllowSelectMissions) return;
    // Null once the catalogue is completed; the character and weapon chosen earlier then stay.
    // They are set before the map is told, so they are in place while SelectMission runs.
    if (currentMission) {
      MLoadMission::SelectedCharacter = const_cast<DataCharacter*>(
          LoadCartas::GetActualCharacterDatabyId(currentMission->Character));
      MLoadMission::SelectedWeapon =
          const_cast<DataWeapon*>(LoadCartas::GetActualWeaponDatabyId(currentMission->Weapon));
    }
    isselected = true;
    if (map) map->SelectMission(static_cast<ISecondaryMissionEntry*>(this));
    // One animation starts as the other pauses, so the two do not run against each other;
    // deselecting swaps them.
    if (CanvasAnimation* a = AnimationOnSelect.get()) a->Starting();
    if (CanvasAnimation* a = AnimationOnDeSelect.get()) a->Pause();
    Show(glow_destacado, true);
  } else {
    isselected = false;
    if (map) map->DeSelectMission(static_cast<ISecondaryMissionEntry*>(this));
    Show(glow_destacado, false);
    if (CanvasAnimation* a = AnimationOnSelect.get()) a->Pause();
    if (CanvasAnimation* a = AnimationOnDeSelect.get()) a->Starting();
  }
}

// Selects without asking AllowSelectMissions and without touching the character and weapon in
// MLoadMission. The map is told last, through its own forced call, when the ring already looks
// selected.
void SecondaryMissionsUI::ForceSelectThis() {
  isselected = true;
  if (CanvasAnimation* a = AnimationOnSelect.get()) a->Starting();
  if (CanvasAnimation* a = AnimationOnDeSelect.get()) a->Pause();
  Show(glow_destacado, true);
  if (CanvasUIMissions* map = mycanvasmissions.get())
    map->ForceSelectActualMission(static_cast<ISecondaryMissionEntry*>(this));
}

// Lights the glow alone: isselected does not change, so the next tap on an active ring still
// selects it.
void SecondaryMissionsUI::ShowGlowDestacado() {
  Show(glow_destacado, true);
}

int SecondaryMissionsUI::SetSecondaryMissions(const std::string& cataloguePath,
                                              CanvasUIMissions* map) {
  auto catalogue = engine::Resources::Load<SecondaryMissions>(cataloguePath);
  // A missing catalogue returns -1 and leaves the ring and its map reference unchanged.
  if (!catalogue) return -1;
  mycanvasmissions = map;
  // The pointer is passed by value, so this copy still holds the catalogue when its chapter is
  // returned.
  SetSecondaryMissions(catalogue);
  return catalogue->chapter;
}

// --- descriptions ---

void SecondaryMissionData::describe(engine::TypeBuilder<SecondaryMissionData>& t) {
  using D = SecondaryMissionData;
  t.field("MinNumStars", &D::MinNumStars)
      .field("MissionToBeat", &D::MissionToBeat)
      .field("MissionFile", &D::MissionFile)
      .field("Character", &D::Character)
      .field("Weapon", &D::Weapon)
      .field("Offset", &D::Offset)
      .field("Perc", &D::Perc)
      .field("AngleInDegs", &D::AngleInDegs);
}
ENGINE_TYPE(SecondaryMissionData);

void SecondaryMissions::describe(engine::TypeBuilder<SecondaryMissions>& t) {
  using S = SecondaryMissions;
  t.field("chapter", &S::chapter)
      .field("id", &S::id)
      .field("MissionToBeat", &S::MissionToBeat)
      .field("missions", &S::missions)
      .field("GlobalMissionsType", &S::GlobalMissionsType)
      .field("GlobalOffset", &S::GlobalOffset)
      .field("GlobalPerc", &S::GlobalPerc)
      .field("GlobalAngleInDegs", &S::GlobalAngleInDegs);
}
ENGINE_TYPE(SecondaryMissions);

void AlternativeMissionsManager::describe(engine::TypeBuilder<AlternativeMissionsManager>& t) {
  t.method("UnlockAlternativeMissions", &AlternativeMissionsManager::UnlockAlternativeMissions);
}
ENGINE_TYPE(AlternativeMissionsManager);

void SecondaryMissionsUI::describe(engine::TypeBuilder<SecondaryMissionsUI>& t) {
  using S = SecondaryMissionsUI;
  // What SetSecondaryMissions works out, such as currentMission, isActivePlay and missionData, is
  // not registered. idicon is, so its starting value can come from the component's data.
  t.field("mycanvasmissions", &S::mycanvasmissions)
      .field("noplayed_obj", &S::noplayed_obj)
      .field("replayed_obj", &S::replayed_obj)
      .field("newspecial_obj", &S::newspecial_obj)
      .field("active_obj", &S::active_obj)
      .field("glow_destacado", &S::glow_destacado)
      .field("icon_cardnearupgrade", &S::icon_cardnearupgrade)
      .field("circle", &S::circle)
      .field("icon", &S::icon)
      .field("icons", &S::icons)
      .field("idicon", &S::idicon)
      .field("AnimationOnSelect", &S::AnimationOnSelect)
      .field("AnimationOnDeSelect", &S::AnimationOnDeSelect)
      .field("CompletionText", &S::CompletionText)
      .method("OnTap", &S::OnTap)
      .method("ForceSelectThis", &S::ForceSelectThis)
      .method("ShowGlowDestacado", &S::ShowGlowDestacado);
}
ENGINE_TYPE(SecondaryMissionsUI);
