// The briefing's fills: from a mission's document (mission scenes) and from the campaign map's
// record, the background picture, the lock, the difficulty grade and the reward strip.

#include <algorithm>
#include <cctype>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/definitions/missions_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/mission_progress_indicator.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/canvasuiinicio_card.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Colors = Centinelas::enumcolores;

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}
// A missing object counts as hidden, so callers can test an unset reference without a null check.
bool Shown(const engine::Ref<engine::GameObject>& obj) {
  const engine::GameObject* o = obj.get();
  return o && o->activeSelf();
}
void Set(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}
void Paint(engine::Graphic* g, Colors c, int alpha = 255) {
  if (g) g->color = Centinelas::palette(c, alpha);
}
std::string Upper(std::string s) {
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char holding a UTF-8 byte can be. The change is made byte by byte, so it only suits
  // single-byte letters.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The three mission titles the text table does not translate.
std::string MissionTitle(const std::string& title) {
  // Compared with the stored title before any lookup, so a match holds whatever language is set.
  // Only the document fill comes through here; the map record's title goes straight to gettext.
  if (title == "Spiders on the ceiling") return "屋顶上的蜘蛛";
  if (title == "Sentinel") return "哨兵";
  if (title == "Special Ops") return "特别行动";
  return LoadLanguage::gettext(title);
}

// The two objective titles with a fixed text of their own.
std::string ObjetiveTitle(const std::string& name) {
  // Here the lookup runs first and the comparison is made on its result, so the fixed text is used
  // only when gettext gives back exactly these English phrases.
  const std::string text = LoadLanguage::gettext(name);
  if (text == "Free all civilians") return "释放所有平民";
  if (text == "Achieve 1 headshots") return "爆头1次";
  return text;
}

// The difficulty grade by the gap between the final required level and the player's.
struct Grade {
  // Smallest gap that earns this row. GradeOf tests it with >=, so the bound itself belongs to the
  // row.
  int minGap;
  const char* key;
  int difficulty;
  Colors color;
  // Null means there is no advice to give, and updateDifficulty then hides the whole upgrade tip.
  const char* advice;
  Colors caution;
  Colors button;
};
// Rows must stay sorted from the largest minGap down, because GradeOf takes the first one that
// fits. With the row for 1 on top, a gap of 25 would be graded as difficulty 1.
constexpr Grade kGrades[] = {
    {20, "地狱", 4, Colors::rojo, "You have to upgrade your combat level!", Colors::rojo_oscuro,
     Colors::rojo},
    {11, "噩梦", 3, Colors::morado_intenso, "You have to upgrade your combat level!",
     Colors::morado_claro, Colors::morado_intenso},
    {6, "极限", 2, Colors::rojo_oscuro, "You should upgrade your combat level!",
     Colors::rojo_oscuro, Colors::rojo},
    {1, "困难", 1, Colors::amarillo, "It's recommended to upgrade your combat level!",
     Colors::amarillo_oscuro, Colors::amarillo},
};
// Used for every gap of 0 or less, meaning the player meets or exceeds the required level.
constexpr Grade kEven = {
    0, "正常", 0, Colors::verde_radiactivo, nullptr, Colors::verde, Colors::verde};

// A gap of 12 fails the row for 20 and passes the one for 11, giving difficulty 3; a gap of 5
// falls through to the row for 1. The returned reference points to constants, so it stays valid.
const Grade& GradeOf(int gap) {
  for (const Grade& g : kGrades)
    if (gap >= g.minGap) return g;
  return kEven;
}

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// What the two sources give the reward strip.
struct CanvasUIInicio::Rewards {
  // The amounts only decide whether an icon is shown; their values are not printed on the strip.
  // cardPerc must be above 0 for any card tile to appear. The lists below are borrowed from the
  // mission's source, so this struct must not outlive the fill that builds it.
  float money = 0, gold = 0, energy = 0, cardPerc = 0;
  const std::vector<int>* potential = nullptr;  // null: the source has no list
  const std::vector<int>* hardPotential = nullptr;
  const std::vector<int>* firstTime = nullptr;
  bool played = false;
  bool locked = false;
};

// --- the two fills ---------------------------------------------------------------------------

void CanvasUIInicio::updateTextMission(const MissionConfigData* config) {
  StartingScript(false, false);
  // A null document ends here with an error in the log, before any label is set. RefillFromSource
  // relies on this when it passes on the loaded document without testing it.
  if (!config) {
    engine::Debug::LogError("La mission no existe");
    return;
  }
  updateTextMission(*config);
}

void CanvasUIInicio::updateTextMission(const MissionConfigData& config) {
  StartingScript(false, false);
  // Taken once at the start. An event mission clears the global flag further down, so the level
  // and the saved key follow this copy while later steps read the cleared flag.
  const bool hard = MissionTempData::isModeHard;
  const std::string& m = config.missionstring;
  LoadCartas::UpdateActualCharacterDatabyMode();
  Set(title_text, std::to_string(config.capitulo_id) + "-" + std::to_string(config.mission_id) +
                      " " + MissionTitle(config.mission_title));
  Set(description_text, LoadLanguage::gettext(config.mission_description));
  const int level = hard ? config.CombatLevelPro : config.RecommendedCL;
  Set(levelcombat_required, std::to_string(level));
  Set(levelcombat_required_info, std::to_string(level));
  Set(energyneeded_text, std::to_string(config.energyneeded));
  Show(AnimCanvasPanelNext, true);
  FillBackground(static_cast<int>(config.mode_player), config.id_player_forced);
  Show(btn_eventticket_icon, config.IsEventMission);
  Show(btn_energy_icon, !config.IsEventMission);
  // The lock has to be known early: it feeds the new mission mark, the reward strip and the replay
  // count. This call also shows or hides the start button, which updateNumReplays may hide
  // afterwards.
  const bool locked = checkLevelLocked(level);
  const bool played = SavedData::LoadBool(m + (hard ? "_isplayed_pro" : "_isplayed"), false);
  // FillObjetives only adds to these counters, so without the reset each refill of the briefing
  // would count the same objectives again.
  MissionTempData::PreviousObjetivesCompleted = 0;
  MissionTempData::PreviousObjetivesCompleted_Hard = 0;
  // An event mission shows one control with its first objective in place of the rows, and reads no
  // objective progress, so both counters stay at 0.
  if (config.IsEventMission) {
    for (const auto& row : ObjetivesControls) Show(row, false);
    Show(ObjetiveEventControl, true);
    if (!config.objetives.empty()) {
      std::string text = LoadLanguage::gettext(config.objetives.front()->Name());
      if (text == "Defeat all zombies hordes") text = "击杀所有僵尸群";
      Set(ObjetiveEventText, text);
    }
    // From here on the strip title, the extra hard cards and the border colour take their normal
    // form, because those helpers read this flag themselves.
    MissionTempData::isModeHard = false;
    // Set without looking at played or locked, unlike the rule FillObjetives applies to other
    // missions.
    showNewMission_ = true;
  } else {
    Show(ObjetiveEventControl, false);
    std::vector<std::string> names;
    names.reserve(config.objetives.size());
    for (const auto& objective : config.objetives) names.push_back(objective->Name());
    FillObjetives(m, names, locked, played);
  }
  // Must come before SetStripTitle, which reads whether this object is shown to choose its
  // wording.
  Show(newmission_obj, showNewMission_);
  SetStripTitle();
  updateDifficulty(level);
  // Depends on updateDifficulty having just shown or hidden the tip. The mark on the tip copies
  // the equipment badge of the upper bar, and is left as it was when there is no bar or no tip.
  if (CanvasUIUpper* bar = canvasuiupper.get(); bar && Shown(tip_upgradeNC))
    Show(tip_upgrade_notif, Shown(bar->bnt_equipo_notifs));
  Rewards rewards;
  rewards.money = config.monedas;
  rewards.gold = config.prob_gold;
  rewards.energy = config.prob_energy;
  rewards.cardPerc = config.percentage_cards_potencialrewards;
  rewards.potential = &config.cards_potencialrewards;
  rewards.hardPotential = &config.cards_potencialrewards_hard;
  rewards.firstTime = &config.cards_forzadas_firsttime;
  rewards.played = played;
  rewards.locked = locked;
  FillRewardStrip(rewards);
  updateNumReplays(m, locked);
  if (engine::Image* icon = weapon_icon.get()) {
    // A negative subtype turns into a huge value in this cast, so the single bound check below
    // rejects it too and the icon keeps its present sprite.
    const size_t index = static_cast<size_t>(MLoadMission::cartaArma_subtipo(config.mode_player));
    if (index < weapon_sprites.size()) icon->setSprite(weapon_sprites[index]);
  }
  if (missionprogressindicator* row = _missionprogressindicator.get()) row->UpdateData();
  ShowModeLook();
}

// Follows the same order as the document fill: lock, counters, objectives, new mission mark,
// difficulty, strip, replays. It has no event branch, so the energy icon is always shown and the
// hard flag is left alone.
void CanvasUIInicio::updateTextMission(const MissionData& data) {
  StartingScript(true, data.SecondaryMission);
  const bool hard = MissionTempData::isModeHard;
  const std::string& m = data.MissionString;
  LoadCartas::UpdateActualCharacterDatabyMode();
  Set(title_text, std::to_string(data.Chapter) + "-" + std::to_string(data.ID) + " " +
                      LoadLanguage::gettext(data.Title));
  Set(description_text, LoadLanguage::gettext(data.Description));
  const int level = hard ? data.CombatLevelPro : data.RecommendedCL;
  Set(levelcombat_required, std::to_string(level));
  Set(levelcombat_required_info, std::to_string(level));
  Set(energyneeded_text, std::to_string(data.EnergyNeeded));
  Show(AnimCanvasPanelNext, true);
  FillBackground(data.Player, data.IdPlayerForced);
  Show(btn_eventticket_icon, false);
  Show(btn_energy_icon, true);
  const bool locked = checkLevelLocked(level);
  const bool played = SavedData::LoadBool(m + (hard ? "_isplayed_pro" : "_isplayed"), false);
  MissionTempData::PreviousObjetivesCompleted = 0;
  MissionTempData::PreviousObjetivesCompleted_Hard = 0;
  Show(ObjetiveEventControl, false);
  // Sets showNewMission_, which the next line uses, so the two cannot be swapped.
  FillObjetives(m, data.ObjetivesTexts, locked, played);
  Show(newmission_obj, showNewMission_);
  updateDifficulty(level);
  if (CanvasUIUpper* bar = canvasuiupper.get(); bar && Shown(tip_upgradeNC))
    Show(tip_upgrade_notif, Shown(bar->bnt_equipo_notifs));
  Rewards rewards;
  rewards.money = data.ProbMoney;
  rewards.gold = data.ProbGold;
  rewards.energy = data.ProbEnergy;
  rewards.cardPerc = data.PotentialRewardsPerc;
  rewards.potential = &data.PotentialRewards;
  rewards.hardPotential = &data.HardPotentialRewards;
  rewards.firstTime = &data.FirstTimeRewards;
  rewards.played = played;
  rewards.locked = locked;
  FillRewardStrip(rewards);
  updateNumReplays(m, locked);
  if (engine::Image* icon = weapon_icon.get()) {
    const size_t index = static_cast<size_t>(MLoadMission::cartaArma_subtipo(
        static_cast<MissionConfigData::list_modes_player>(data.Player)));
    if (index < weapon_sprites.size()) icon->setSprite(weapon_sprites[index]);
  }
  // The progress row gets this record only while the campaign map is present.
  if (mycanvasmissions)
    if (missionprogressindicator* row = _missionprogressindicator.get()) row->UpdateData(&data);
  ShowModeLook();
  // Can run this late because it depends only on the mode flag and on the new mission mark set
  // above.
  SetStripTitle();
}

void CanvasUIInicio::FillObjetives(const std::string& m, const std::vector<std::string>& texts,
                                   bool locked, bool played) {
  const bool hard = MissionTempData::isModeHard;
  // Never more rows than there are labels; any further objective texts are neither shown nor
  // counted.
  const size_t rows = std::min(texts.size(), ObjetivesText.size());
  std::vector<bool> normalDone(rows), hardDone(rows);
  for (size_t i = 0; i < rows; ++i) {
    if (i < ObjetivesControls.size()) Show(ObjetivesControls[i], true);
    Set(ObjetivesText[i], ObjetiveTitle(texts[i]));
    const std::string index = std::to_string(i);
    // Progress is saved per mission, mode and row: for a mission string M, row 1 reads M_obj_1 and
    // M_obj_pro_1. Anything above 0 counts as done, and a missing key as not done.
    normalDone[i] = SavedData::LoadInt(m + "_obj_" + index, 0) > 0;
    hardDone[i] = SavedData::LoadInt(m + "_obj_pro_" + index, 0) > 0;
    // Both modes are counted whichever one is being shown, since each has its own counter.
    if (normalDone[i]) ++MissionTempData::PreviousObjetivesCompleted;
    if (hardDone[i]) ++MissionTempData::PreviousObjetivesCompleted_Hard;
  }
  for (size_t i = 0; i < rows; ++i) {
    // An empty stand-by reference for rows without a check mark, so shorter mark lists are never
    // indexed past their end and Show simply does nothing.
    const engine::Ref<engine::GameObject> none;
    const auto& normalMark = i < ObjetivesCheck.size() ? ObjetivesCheck[i] : none;
    const auto& hardMark = i < ObjetivesHardCheck.size() ? ObjetivesHardCheck[i] : none;
    const bool done = hard ? hardDone[i] : normalDone[i];
    // The other mode's mark is always turned off, so switching modes cannot leave it behind. In
    // hard mode, a row done only in normal shows no mark and keeps white text.
    Show(hard ? normalMark : hardMark, false);
    Show(hard ? hardMark : normalMark, done);
    Paint(ObjetivesText[i].get(),
          !done ? Colors::blanco : (hard ? Colors::morado : Colors::amarillo));
  }
  // Hides the rows an earlier mission may have used: with three labels and two objectives, the
  // third control goes off.
  for (size_t i = rows; i < ObjetivesText.size(); ++i)
    if (i < ObjetivesControls.size()) Show(ObjetivesControls[i], false);
  showNewMission_ = !played && !locked;
}

// Hard mode wins over the new mission wording. In normal mode the text depends on newmission_obj,
// so that object must be set before this call.
void CanvasUIInicio::SetStripTitle() {
  engine::Text* label = title_potencialrewards.get();
  if (!label) return;
  if (MissionTempData::isModeHard) {
    Paint(label, Colors::morado);
    label->text = LoadLanguage::gettext("POTENTIAL REWARDS") + " x2";
    return;
  }
  Paint(label, Colors::azul);
  label->text = Shown(newmission_obj)
                    ? LoadLanguage::gettext("NEW MISSION") + ": " + LoadLanguage::gettext("REWARDS")
                    : LoadLanguage::gettext("POTENTIAL REWARDS");
}

void CanvasUIInicio::ShowModeLook() {
  const bool hard = MissionTempData::isModeHard;
  Paint(bgborderimage.get(), hard ? Colors::morado : Colors::azul);
  Show(obj_modepro, hard);
}

// --- background ------------------------------------------------------------------------------

void CanvasUIInicio::FillBackground(int playerMode, int forcedPlayer) {
  // The picture is chosen by precedence: forcedbgmission, then the character with the forced id,
  // then the selected character, then the one chosen for the player mode. If nothing loads, the
  // sprite already there stays.
  engine::Image* bg = bgground.get();
  if (!bg) return;
  bg->preserveAspect = false;
  if (forcedbgmission) {
    bg->setSprite(TextureSpriteManager::GetSpriteFromAsset(forcedbgmission, 1, 1));
    return;
  }
  // A LevelGraphics value of 2 or more picks the image_bgmission_m_delayed variant; a missing
  // setting counts as 0 and picks the other.
  const bool light = SavedData::LoadInt("LevelGraphics", 0) >= 2;
  const DataCharacter* character = MLoadMission::SelectedCharacter;
  // With no character selected, the player mode decides, and modes not listed fall back to the
  // submachine character.
  if (!character) {
    using Mode = MissionConfigData::list_modes_player;
    switch (static_cast<Mode>(playerMode)) {
      case Mode::sniper:
        character = LoadCartas::myselectCharacter_sniper;
        break;
      case Mode::bazooka:
        character = LoadCartas::myselectCharacter_bazooka;
        break;
      case Mode::drone:
        character = LoadCartas::myselectCharacter_hacker;
        break;
      default:
        character = LoadCartas::myselectCharacter_submachine;
        break;
    }
  }
  std::shared_ptr<engine::TextAsset> picture;
  if (character) {
    DelayedAsset& image =
        light ? character->image_bgmission_m_delayed : character->image_bgmission_delayed;
    picture = image.LoadAsset<engine::TextAsset>();
  }
  // An id of 0 or below means no character is forced. A match replaces the picture loaded above,
  // and an id not in the list leaves that picture in place.
  if (forcedPlayer > 0)
    if (const DataCharacters* all = LoadCartas::mycharacters())
      for (const DataCharacter& c : all->characterslist)
        if (c.id == forcedPlayer) {
          picture = c.image_bgmission_delayed.LoadAsset<engine::TextAsset>();
          break;
        }
  if (picture) bg->setSprite(TextureSpriteManager::GetSpriteFromAsset(picture, 1, 1));
}

// --- lock and grade --------------------------------------------------------------------------

bool CanvasUIInicio::checkLevelLocked(int recommendedLevel) {
  // The mission locks once the player is kLockGap levels or more below the recommended level. This
  // uses the level as given, while updateDifficulty grades by the final required level, so the two
  // gaps can differ.
  if (recommendedLevel - LoadCartas::ActualLevelCombat() < kLockGap) {
    Show(obj_btnstart, true);
    Show(mission_locked, false);
    return false;
  }
  Show(obj_btnstart, false);
  Show(mission_locked, true);
  Set(mission_locked_leveltext, std::to_string(recommendedLevel));
  if (engine::Toggle* rec = RecBt.get()) rec->gameObject()->SetActive(false);
  // The hints on the lock panel repeat the badges of the upper bar. The chest object is shown
  // exactly when there are no upgrades waiting, so one of the two suggestions is always visible.
  if (CanvasUIUpper* bar = canvasuiupper.get()) {
    Show(notif_cofres, Shown(bar->notif_chest));
    const bool upgrades = Shown(bar->bnt_equipo_notifs);
    Show(notif_upgrades, upgrades);
    Show(locked_obj_cofres, !upgrades);
  }
  return true;
}

void CanvasUIInicio::updateDifficulty(int recommendedLevel) {
  // Replaces the plain level the fills wrote into these two labels, so this must run after them.
  const int required = Centinelas::finalCombatLevelRequired(recommendedLevel);
  Set(levelcombat_required, std::to_string(required));
  Set(levelcombat_required_info, std::to_string(required));
  // For a required level of 45 and a player at 38 the gap is 7, which gives the row for 6 and
  // difficulty 2.
  const Grade& grade = GradeOf(required - LoadCartas::ActualLevelCombat());
  const std::string name = Upper(LoadLanguage::gettext(grade.key));
  // Stored for use outside the briefing, and set even when the difficulty label is missing.
  MissionTempData::difficulty = grade.difficulty;
  if (engine::Text* label = difficulty_result.get()) {
    label->text = name;
    Paint(label, grade.color);
  }
  if (!grade.advice) {
    Show(tip_upgradeNC, false);
    return;
  }
  Show(tip_upgradeNC, true);
  // The tip is rich text: the grade's name in bold and dark on the first line, the translated
  // advice on the second.
  Set(tip_upgradeNC_text,
      "<b><color=#181818FF>" + name + "</color></b>\n" + LoadLanguage::gettext(grade.advice));
  Paint(tip_upgrade_caution.get(), grade.caution);
  Paint(tip_upgradeNC_btnbg.get(), grade.button);
  Paint(tip_upgradeNC_btnarrow.get(), grade.button);
}

// --- reward strip ----------------------------------------------------------------------------

void CanvasUIInicio::FillRewardStrip(const Rewards& r) {
  // Placed by their anchored positions, which the layout keeps: a rectangle not laid out yet
  // (the briefing still hidden) would take its anchored position back over a moved one.
  const auto rectOf = [](engine::GameObject* obj) {
    // Gives null for a missing object and for one whose transform is not a RectTransform; place
    // then leaves the object where it is.
    return obj ? dynamic_cast<engine::RectTransform*>(obj->transform()) : nullptr;
  };
  engine::RectTransform* bill = rectOf(bill_icon.get());
  // Every icon and tile is offset from the bill's position, so the bill itself is never moved and
  // serves as origin even while hidden.
  const engine::Vector2 origin = bill ? bill->anchoredPosition() : engine::Vector2();
  auto place = [&](engine::GameObject* obj, float offset) {
    if (engine::RectTransform* rect = rectOf(obj))
      rect->setAnchoredPosition(origin + engine::Vector2(offset, 0));
  };
  // Counts the slots used so far. With money, gold and energy, gold lands in slot 1 and energy in
  // slot 2; without money, gold takes slot 0, the place of the hidden bill.
  int k = 0;
  Show(bill_icon, r.money > 0);
  if (r.money > 0) k = 1;
  Show(gold_icon, r.gold > 0);
  if (r.gold > 0) place(gold_icon.get(), kCurrencySpacing * static_cast<float>(k++));
  Show(energy_icon, r.energy > 0);
  if (r.energy > 0) place(energy_icon.get(), kCurrencySpacing * static_cast<float>(k++));
  // Tiles from an earlier fill are hidden first, or they would show through under the new ones.
  for (const auto& tile : cards_icon_temporal) Show(tile, false);
  engine::GameObject* tmpl = cardbase_icon_obj.get();
  auto addTile = [&](int id) {
    // An id with no known card, or a missing template, adds nothing and uses no slot.
    const DataCard* card = tmpl ? LoadCartas::GetCardById(id) : nullptr;
    if (!card) return;
    engine::GameObject* copy = engine::Instantiate(tmpl, tmpl->transform()->parent());
    copy->transform()->setLocalScale(engine::Vector3(1, 1, 1));
    // k still includes the currency icons, so after two of them the first card sits two card
    // spacings from the origin.
    place(copy, kCardSpacing * static_cast<float>(k));
    // Switched on explicitly, since the template is left inactive at the end of every fill.
    copy->SetActive(true);
    cards_icon_temporal.emplace_back(copy);
    if (canvasuiinicio_card* tile = copy->GetComponent<canvasuiinicio_card>()) {
      fillCardInfo(card, tile);
      ++k;
    }
  };
  // The hard list is added to the normal one rather than replacing it.
  if (r.cardPerc > 0 && r.potential) {
    for (int id : *r.potential) addTile(id);
    if (MissionTempData::isModeHard && r.hardPotential)
      for (int id : *r.hardPotential) addTile(id);
  }
  // First-time cards appear only while the mission is open and not yet played. Those already in
  // the normal list are skipped: with potential 3 and 5 and first-time 5 and 9, only 9 is added.
  if (!r.played && !r.locked && r.cardPerc > 0 && r.potential && r.firstTime)
    for (int id : *r.firstTime)
      if (!Contains(*r.potential, id)) addTile(id);
  if (tmpl) tmpl->SetActive(false);
  // The background's width grows with the slots used, four slots giving four card spacings plus
  // the margin; its height is kept.
  if (engine::RectTransform* strip = bg_reward_rect.get())
    strip->setSizeDelta(
        engine::Vector2(kCardSpacing * static_cast<float>(k) + kStripMargin, strip->sizeDelta().y));
}

void CanvasUIInicio::fillCardInfo(const DataCard* card, canvasuiinicio_card* tile) {
  if (tile) tile->Fill(card);
}
