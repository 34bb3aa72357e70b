/*
 * Fills a popup for one card and lists the missions where that card is found. UpdateInfo picks a
 * layout from the category of mydatacard, so the card has to be set first. The character layout
 * runs the skill layout and then overwrites its bars, while rare and perk cards share a shorter
 * path that masks an undiscovered card. The skill path starts a routine that adds the list entries
 * over time and reads saved data to decide which can be pressed. An entry keeps its mission id and
 * availability from UpdateUI until PressMission uses them.
 */
#include "meta/cards/canvas_ui_card_mission_info.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text_case.h"
#include "missions/definitions/m_load_mission.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Categoria = DataCard::_categoria;
using Colour = Centinelas::enumcolores;

// This helper and the next two skip an unset reference, so a layout may lack some of its objects
// and the rest is still filled.
void ShowObj(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* go = obj.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void SetFill(const engine::Ref<engine::Image>& bar, float fill) {
  if (engine::Image* image = bar.get()) image->setFillAmount(fill);
}

// The whole percentage of a factor (1.05 is 5). A factor is a float: 1.05 is stored as
// 1.0499999..., so the floor takes a thousandth of a percent of slack.
int WholePercent(float factor) {
  // The floor rounds down, also below 1: 0.855 is a change of -14.5 and gives -15. The slack is
  // far too small to lift a real fraction to the next whole number.
  return static_cast<int>(std::floor((static_cast<double>(factor) - 1) * 100 + 1e-3));
}

// The whole percentage of skill change `j` of level `i`, when the card has both.
std::optional<int> Change(const DataCard* card, int i, size_t j) {
  // Takes out-of-range indices on purpose: a card without levels makes the caller's last index -1,
  // and that has to end as "no value" rather than an access.
  if (i < 0 || i >= static_cast<int>(card->nivelesMejora.size())) return std::nullopt;
  const std::vector<DataModifySkill>& changes =
      card->nivelesMejora[static_cast<size_t>(i)].SkillModificadas;
  if (j >= changes.size()) return std::nullopt;
  return WholePercent(changes[j].ValorToModify);
}

// The combat level stored for level `i`, under the same range rule as Change.
std::optional<int> CombatLevelAt(const DataCard* card, int i) {
  if (i < 0 || i >= static_cast<int>(card->nivelesMejora.size())) return std::nullopt;
  return card->nivelesMejora[static_cast<size_t>(i)].NivelCombate;
}

// A bar's fill of value over top; empty without either or with a top of 0.
float Share(std::optional<int> value, std::optional<int> top) {
  // The zero test keeps the division below defined. With a value of 5 and a top of 20 the bar is
  // filled to 0.25.
  if (!value || !top || *top == 0) return 0;
  return static_cast<float>(*value) / static_cast<float>(*top);
}

// Puts the plus sign in front itself: 5 with "%" reads "+5%", 0 reads "+0%", and a missing value
// reads "-".
std::string Signed(std::optional<int> v, const char* suffix = "") {
  return v ? "+" + std::to_string(*v) + suffix : std::string("-");
}

// Without a face asset, or when no sprite comes back, the image keeps the picture it had.
void SetFace(const engine::Ref<engine::Image>& image,
             const std::shared_ptr<engine::TextAsset>& face) {
  if (!image || !face) return;
  if (auto sprite = TextureSpriteManager::GetSpriteFromAsset(face, 323, 462))
    image->setSprite(sprite);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The popup.

void CanvasUICardMissionInfo::Awake() {
  uads = IRewardedVideos::Handler();
  // Both colours have to be read before UpdateInfo_Character repaints the second bar, because
  // UpdateInfo_Habilidad restores them from here.
  if (const engine::Image* bg = skill_image_fill_02_bg.get()) original_color_bg = bg->color;
  if (const engine::Text* text = skill_mejora_NC_text.get()) original_color_text = text->color;
}

// With ShowOnStart off the popup does not register with the upper bar by itself; Show does the
// same registration on request.
void CanvasUICardMissionInfo::Start() {
  if (!ShowOnStart) return;
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = UIUpper.get()) bar->show_backButton(this);
}

// Ignores its card: it only registers the popup for the back button. The content comes from
// mydatacard through UpdateInfo, or from ShowCardDetail.
void CanvasUICardMissionInfo::Show(const DataCard*) {
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = UIUpper.get()) bar->show_backButton(this);
}

void CanvasUICardMissionInfo::ShowCardDetail(const DataCard* card) {
  mydatacard = card;
  UpdateInfo();
}

void CanvasUICardMissionInfo::UpdateInfo() {
  if (!mydatacard) {
    UpdateInfo_Habilidad();  // titles stay as they are; nothing else is filled
    return;
  }
  // A category without a case here leaves the popup's content exactly as it was.
  switch (mydatacard->categoria) {
    case Categoria::carta_personaje:
      UpdateInfo_Character();
      break;
    case Categoria::carta_temporal:
      UpdateInfo_Temporal();
      break;
    case Categoria::carta_rara:
      UpdateInfo_Rara();
      break;
    case Categoria::carta_habilidad:
    case Categoria::carta_weapon:
      UpdateInfo_Habilidad();
      break;
    default:
      break;
  }
}

void CanvasUICardMissionInfo::UpdateInfo_Habilidad() {
  const DataCard* card = mydatacard;
  if (card) {
    SetText(titlecard, engine::ToUpperCase(LoadLanguage::gettext(card->name)));
    SetText(descriptioncard, LoadLanguage::gettext(card->description));
  }
  // Hidden before the null check, so that a popup without a card shows neither the perk panel nor
  // the character panel. UpdateInfo_Character has to switch its panel on again after this call.
  ShowObj(perkObj, false);
  ShowObj(character_obj, false);
  if (!card) return;

  const std::string level = LoadLanguage::gettext("LEVEL");
  mycombinedcartadata = LoadCartas::GetCombinedDataCard(card);
  if (mycombinedcartadata) {
    // Runs before the level is read, so the figures below come from the updated record.
    LoadCartas::UpdateCombinedCard(*mycombinedcartadata);
    // Levels count from 0 here and from 1 on screen: a stored 0 reads "1" with "2" as the next.
    // `next` stops at the last entry of nivelesMejora, and is -1 for a card without levels, which
    // the lookups turn into "-".
    const int l = mycombinedcartadata->level;
    const int last = static_cast<int>(card->nivelesMejora.size()) - 1;
    const int next = std::min(last, l + 1);
    SetText(levelcard, level + " " + std::to_string(l + 1));
    SetText(levelcard2, level + " " + std::to_string(l + 2));
    const std::optional<int> ncNow = CombatLevelAt(card, l), ncLast = CombatLevelAt(card, last);
    // Combat level alone decides whether there is a next step, for the skill's text as well as its
    // own. At 10 of a final 30 both texts show the next level's values; at 30 of 30, or with a
    // value missing, both read "Max".
    const bool more = ncNow && ncLast && *ncNow < *ncLast;
    SetFill(skill_image_fill_01, Share(Change(card, l, 0), Change(card, last, 0)));
    SetText(skill_mejora_skill01_text, engine::ToUpperCase(LoadLanguage::gettext(card->name)));
    // The first level shows "-" as its current bonus, although the bar above is still filled from
    // that level's change.
    SetText(skill_mejora_skill01_value_text, l != 0 ? Signed(Change(card, l, 0), "%") : "-");
    SetText(skill_mejora_skill01_next_value_text,
            more ? Signed(Change(card, next, 0), "%") : LoadLanguage::gettext("Max"));
    SetFill(skill_image_fill_02, Share(ncNow, ncLast));
    SetText(skill_mejora_NC_text, engine::ToUpperCase(LoadLanguage::gettext("COMBAT LEVEL")));
    SetText(skill_mejora_NC_value_text, l != 0 ? Signed(ncNow) : "-");
    SetText(skill_mejora_NC_next_value_text,
            more ? Signed(CombatLevelAt(card, next)) : LoadLanguage::gettext("Max"));
  } else {
    // No combined record for this card: the labels show the first two levels, and the bars and
    // their texts are not touched.
    SetText(levelcard, level + " 1");
    SetText(levelcard2, level + " 2");
  }
  // The character layout recolours the second bar; put it back.
  if (engine::Image* bg = skill_image_fill_02_bg.get(); bg && bg->color != original_color_bg) {
    bg->color = original_color_bg;
    if (engine::Text* text = skill_mejora_NC_text.get()) text->color = original_color_text;
  }
  SetFace(card_obj_front_image, card->card_jpg_texture_delayed.LoadAsset<engine::TextAsset>());
  // Started from this layout only, which is why skill, weapon and character cards get the mission
  // list while rare and perk cards, which never come through here, do not.
  StartRoutine(&CanvasUICardMissionInfo::FillMissionList);
}

void CanvasUICardMissionInfo::UpdateInfo_Character() {
  // Has to come first: it fills the title, face and mission list, hides the character panel and
  // resets the second bar's colour. Everything below overrides parts of that result, so a later
  // call would undo it.
  UpdateInfo_Habilidad();
  ShowObj(character_obj, true);
  const DataCard* card = mydatacard;
  if (engine::GameObject* tmpl = panelperk_template.get()) {
    engine::Transform* t = tmpl->transform();
    int k = 0;
    if (const DataCharacter* owner = card->character_owned)
      for (const DataPerk* perk : owner->perkability_available) {
        engine::GameObject* copy = engine::Instantiate(tmpl, t->parent(), true);
        engine::Transform* ct = copy->transform();
        // The template is switched off at the end of this block, so a copy made from an inactive
        // one has to be switched on explicitly.
        copy->SetActive(true);
        ct->setLocalScale(engine::Vector3(1, 1, 1));
        // Copies stand 120 units apart, starting on the template's own place: the third one (k =
        // 2) is at +240.
        ct->setLocalPosition(t->localPosition() +
                             engine::Vector3(120.0f * static_cast<float>(k), 0, 0));
        ct->setLocalRotation(t->localRotation());
        // The picture goes on the copy's first child. A null perk, or one whose texture does not
        // load, keeps the template's picture but still takes up its place in the row.
        if (perk && ct->childCount() > 0)
          if (auto* image = ct->GetChild(0)->gameObject()->GetComponent<engine::Image>())
            if (auto picture = perk->image_jpg_texture.LoadAsset<engine::TextAsset>())
              image->setSprite(TextureSpriteManager::GetSpriteFromAsset(picture));
        ++k;
      }
    tmpl->SetActive(false);
  }
  // Clears the level labels and fills that the skill layout has just written, since this layout
  // shows base bonuses without any progress.
  SetText(levelcard, "");
  SetText(levelcard2, "");
  SetFill(skill_image_fill_01, 0);
  SetFill(skill_image_fill_02, 0);
  // The second bar shows a skill here instead of the combat level, so it takes the first bar's
  // colour.
  if (engine::Image* bg = skill_image_fill_02_bg.get())
    if (const engine::Image* first = skill_image_fill_01_bg.get()) bg->color = first->color;
  // The base bonuses: the first two skill changes of level 0.
  auto skillName = [card](size_t j) -> std::string {
    // A missing level, change or skill gives "-", matching what Signed prints for a missing value.
    if (card->nivelesMejora.empty()) return "-";
    const std::vector<DataModifySkill>& changes = card->nivelesMejora[0].SkillModificadas;
    if (j >= changes.size() || !changes[j].habilidadTomodify) return "-";
    return engine::ToUpperCase(LoadLanguage::gettext(changes[j].habilidadTomodify->name));
  };
  SetText(skill_mejora_skill01_text, skillName(0));
  SetText(skill_mejora_NC_text, skillName(1));
  // Read from level 0 whatever level the player's card has, so the numbers belong to the names
  // above them.
  SetText(skill_mejora_skill01_value_text, Signed(Change(card, 0, 0), "%"));
  SetText(skill_mejora_NC_value_text, Signed(Change(card, 0, 1), "%"));
  if (engine::Text* nc = skill_mejora_NC_value_text.get())
    if (const engine::Text* first = skill_mejora_skill01_value_text.get()) nc->color = first->color;
  SetText(skill_mejora_skill01_next_value_text, "");
  SetText(skill_mejora_NC_next_value_text, "");
}

void CanvasUICardMissionInfo::ShowKnownCard(bool perkLayout) {
  const DataCard* card = mydatacard;
  // Known means owned now or flagged as unlocked in the saved data, so a card that is no longer
  // owned can still be shown by name.
  const bool known =
      LoadCartas::FindOwnedCard(card) || SavedData::VAR_GET_BOOL_CARDUNLOCKED(card->id, false);
  if (perkLayout) {
    ShowObj(skill_menu_obj, false);
    ShowObj(character_obj, false);
    ShowObj(perkObj, true);
  } else {
    // A rare card shows its name, description and face only: the skill bars go too, or they
    // would show whatever the popup held.
    ShowObj(skill_menu_obj, false);
    ShowObj(perkObj, false);
    ShowObj(character_obj, false);
  }
  if (known) {
    SetText(titlecard, engine::ToUpperCase(LoadLanguage::gettext(card->name)));
    SetText(descriptioncard, LoadLanguage::gettext(card->description));
  } else {
    // An undiscovered card keeps its name and description hidden, and its face is replaced by
    // kHiddenFace below.
    SetText(titlecard, "UNKNOWN CARD");
    SetText(descriptioncard, "find the card in the game to show more information");
  }
  SetText(levelcard, "");
  SetFace(card_obj_front_image, known
                                    ? card->card_jpg_texture_delayed.LoadAsset<engine::TextAsset>()
                                    : engine::Resources::Load<engine::TextAsset>(kHiddenFace));
}

void CanvasUICardMissionInfo::UpdateInfo_Rara() {
  ShowKnownCard(false);
}

void CanvasUICardMissionInfo::UpdateInfo_Temporal() {
  // Switches to the perk panel and fills the title and face; the charge figures below are written
  // for an undiscovered card as well.
  ShowKnownCard(true);
  const DataCard* card = mydatacard;
  // A fraction, not a percentage: 0.25 reads "25%" in the advice and "+25%" in the value text, and
  // fills a quarter of the bar.
  const float v = card->perkability_valueToApply;
  const DataPerk* perk = card->perkability;
  SetText(perk_consejo, LoadLanguage::gettext("This card increases the charge level by") +
                            " <size=30><color=#BFED2EFF>" + TextFormat::Format("{0:0%;#%}", v) +
                            "</color></size>");
  SetText(perkvalue, TextFormat::Format("{0:+0%;#%}", v) + (perk ? perk->sufijo : std::string()));
  SetFill(perkfillbar, v);
  // The marker is placed between the two reference points in proportion to the perk's minimum.
  // With 0.3 and points at x = -100 and x = 100 it stands at -100 * 0.7 + 100 * 0.3 = -40; without
  // a perk it stands on refmin.
  const float min = perk ? perk->MinporcentajeToApply : 0;
  if (engine::Transform* line = linemin_perk.get())
    if (refmin && refmax)
      line->setLocalPosition(refmin->localPosition() * (1 - min) + refmax->localPosition() * min);
}

engine::Routine<> CanvasUICardMissionInfo::FillMissionList() {
  // The list appears after the popup itself. Each wait hands control back, so the card and the
  // objects can change before the routine goes on.
  co_await engine::WaitSeconds(0.75f);
  if (engine::ScrollRect* scroll = myscrollrect.get()) scroll->gameObject()->SetActive(true);
  canvasui_scrollmisiondetail* tmpl = missiondetail_template.get();
  if (tmpl) tmpl->gameObject()->SetActive(false);
  // The market's entry is filled for every card that gets here, even when no mission lists the
  // card. It opens once the saved objective value is 1.
  if (canvasui_scrollmisiondetail* market = blackmarket_detail.get())
    market->UpdateUI(LoadLanguage::gettext("Black Market"), canvasui_scrollmisiondetail::kMarket,
                     SavedData::LoadInt("mission_7_obj_0", 0) == 1);
  co_await engine::WaitSeconds(0.1f);
  // The card is checked again because it is read only now, after the waits.
  if (!mydatacard) co_return;
  LoadCartas::GetlistCardsMissions();
  std::optional<std::vector<std::string>> missions =
      LoadCartas::GetListMissions_FromCard(mydatacard->id);
  if (tmpl) tmpl->gameObject()->SetActive(false);
  // No list for this card: the market's entry stays the only one and the content keeps its width.
  if (!missions) co_return;
  std::reverse(missions->begin(), missions->end());
  int blocked = kMaxLockedEntries;
  // Counts places in the row. Missions skipped as not yet played use up neither a place nor one of
  // the locked entries.
  int count = 0;
  for (const std::string& m : *missions) {
    if (!SavedData::LoadBool(m + "_isplayed", false)) continue;
    // The short pause makes the entries appear one after another.
    co_await engine::WaitSeconds(0.05f);
    // Looked up again after each wait, because the template may have been destroyed with the popup
    // in the meantime; the routine then ends.
    tmpl = missiondetail_template.get();
    if (!tmpl) co_return;
    engine::Transform* t = tmpl->transform();
    engine::GameObject* copy = engine::Instantiate(tmpl->gameObject(), t->parent(), true);
    copy->setName("Mission_" + m);
    engine::Transform* ct = copy->transform();
    // Entries are 240 units apart, the first on the template's own place and the third at +480.
    ct->setLocalPosition(t->localPosition() +
                         engine::Vector3(240.0f * static_cast<float>(count), 0, 0));
    ct->setLocalScale(t->localScale());
    copy->SetActive(true);
    bool available = true;
    const std::string replays = m + "_numreplaysdisponibles";
    // Only a mission with a saved replay count below 1 can be locked; one that has no such record
    // stays available.
    if (SavedData::HasData(replays) &&
        SavedData::LoadInt(replays, Centinelas::player_MAXreplays()) < 1) {
      const int64_t now = Centinelas::datetime_now();
      // A missing time falls back to now, which counts as no time passed and keeps the mission
      // locked.
      const int64_t last = SavedData::LoadInt(m + "_replaylasttime", static_cast<int>(now));
      // The whole-number division asks whether one full reload period has passed. With a period of
      // 100, 99 elapsed gives 0 and stays locked, while 100 gives 1 and opens the mission.
      if ((now - last) / Centinelas::seconds_newreload <= 0) available = false;
    }
    auto* entry = copy->GetComponent<canvasui_scrollmisiondetail>();
    if (entry) {
      entry->UpdateUI(MLoadMission::Get_Full_Name_Mission(m), m, available);
      listmissions.emplace_back(entry);
    }
    // Tested after the entry is built, so the last permitted locked mission is still shown before
    // the list ends. Available missions do not lower the limit.
    if (!available && --blocked == 0) break;
    ++count;
  }
  if ((tmpl = missiondetail_template.get())) tmpl->gameObject()->SetActive(false);
  if (engine::ScrollRect* scroll = myscrollrect.get())
    if (engine::RectTransform* content = scroll->content.get()) {
      const engine::Vector2 size = content->sizeDelta();
      // Widens the scroll area with the number of entries but never below 892: a count of 2 gives
      // 680 and is raised to 892, a count of 6 gives 1680. The height is kept.
      content->setSizeDelta(
          engine::Vector2(std::max(892.0f, static_cast<float>(count * 250 + 180)), size.y));
    }
}

// The way out used by the upper bar: it takes one off the counter that the bar reads and sets
// through BacksCounter and setBacksCounter. The popup's own button closes without changing it.
void CanvasUICardMissionInfo::OnBack() {
  --counter;
  Close();
}

void CanvasUICardMissionInfo::PressBackButton() {
  Close();
}

void CanvasUICardMissionInfo::Close() {
  // Raised first, so listeners run while the popup still exists and is still shown.
  OnCloseDetail.Invoke();
  if (DestroyOnClose)
    engine::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

// The black market's scene is not in this build: the press is only logged.
void CanvasUICardMissionInfo::GotoBlackMarket() {
  engine::Debug::Log("[CanvasUICardMissionInfo:GotoBlackMarket] the market is not in this build");
}

void CanvasUICardMissionInfo::PressOpenGoldSubscription() {
  // Does nothing until Start or Show has found the upper bar, unless the reference was set from
  // outside.
  if (CanvasUIUpper* bar = UIUpper.get()) bar->OpenGoldSubscriptionGold();
}

// Makes the popup's group opaque and lets it take input again.
void CanvasUICardMissionInfo::CloseViewCharacter() {
  if (engine::CanvasGroup* group = mycanvasgroup.get()) {
    group->alpha = 1;
    group->interactable = true;
  }
}

void CanvasUICardMissionInfo::showVideoRequest() {
  EnableRootCanvas();
}

// Gives input back to the root canvas; reached directly from showVideoRequest and with a delay
// after a video error.
void CanvasUICardMissionInfo::EnableRootCanvas() {
  if (engine::CanvasGroup* group = RootCanvas.get()) group->interactable = true;
}

void CanvasUICardMissionInfo::showVideoError() {
  waitAndCheckVideos(3);
}

void CanvasUICardMissionInfo::waitAndCheckVideos(float time) {
  // The call goes by name, so a rename of EnableRootCanvas has to reach this string and the one in
  // describe.
  Invoke("EnableRootCanvas", time);
}

void CanvasUICardMissionInfo::describe(engine::TypeBuilder<CanvasUICardMissionInfo>& t) {
  using C = CanvasUICardMissionInfo;
  // Registers the options, events, screen objects and button handlers by name. The card, the
  // counter and the list entries are run-time state and are left out.
  t.field("ShowOnStart", &C::ShowOnStart)
      .field("DestroyOnClose", &C::DestroyOnClose)
      .field("HandleBackBt", &C::HandleBackBt)
      .field("OnPressUpgrade", &C::OnPressUpgrade)
      .field("OnCloseDetail", &C::OnCloseDetail)
      .field("mycanvasgroup", &C::mycanvasgroup)
      .field("RootCanvas", &C::RootCanvas)
      .field("titlecard", &C::titlecard)
      .field("descriptioncard", &C::descriptioncard)
      .field("levelcard", &C::levelcard)
      .field("levelcard2", &C::levelcard2)
      .field("skill_menu_obj", &C::skill_menu_obj)
      .field("skill_image_fill_01_bg", &C::skill_image_fill_01_bg)
      .field("skill_image_fill_02_bg", &C::skill_image_fill_02_bg)
      .field("skill_image_fill_01", &C::skill_image_fill_01)
      .field("skill_image_fill_02", &C::skill_image_fill_02)
      .field("skill_mejora_skill01_text", &C::skill_mejora_skill01_text)
      .field("skill_mejora_NC_text", &C::skill_mejora_NC_text)
      .field("skill_mejora_skill01_value_text", &C::skill_mejora_skill01_value_text)
      .field("skill_mejora_NC_value_text", &C::skill_mejora_NC_value_text)
      .field("skill_mejora_skill01_next_value_text", &C::skill_mejora_skill01_next_value_text)
      .field("skill_mejora_NC_next_value_text", &C::skill_mejora_NC_next_value_text)
      .field("card_obj_front_image", &C::card_obj_front_image)
      .field("perkObj", &C::perkObj)
      .field("perkvalue", &C::perkvalue)
      .field("perkfillbar", &C::perkfillbar)
      .field("perk_consejo", &C::perk_consejo)
      .field("refmin", &C::refmin)
      .field("refmax", &C::refmax)
      .field("linemin_perk", &C::linemin_perk)
      .field("character_obj", &C::character_obj)
      .field("panelperk_template", &C::panelperk_template)
      .field("myscrollrect", &C::myscrollrect)
      .field("blackmarket_detail", &C::blackmarket_detail)
      .field("missiondetail_template", &C::missiondetail_template)
      .method("PressBackButton", &C::PressBackButton)
      .method("Close", &C::Close)
      .method("GotoBlackMarket", &C::GotoBlackMarket)
      .method("PressOpenGoldSubscription", &C::PressOpenGoldSubscription)
      .method("CloseViewCharacter", &C::CloseViewCharacter)
      .method("pressViewCharacter", &C::pressViewCharacter)
      .method("RequestVideo", &C::RequestVideo)
      .method("hideVideoRequest", &C::hideVideoRequest)
      .method("EnableRootCanvas", &C::EnableRootCanvas);
}
ENGINE_TYPE(CanvasUICardMissionInfo);

// ---------------------------------------------------------------------------------------------
// One entry of the list.

void canvasui_scrollmisiondetail::UpdateUI(const std::string& fullname,
                                           const std::string& newmissionstring, bool isplayed) {
  SetText(mission_name, fullname);
  missionstring = newmissionstring;
  // Despite its name the argument means "can be pressed": the mission list passes the replay
  // check, the market its saved objective. PressMission relies on this copy.
  isavailable = isplayed;
  engine::Text* name = mission_name.get();
  engine::Text* available = availableText.get();
  engine::Image* bg = bgimage.get();
  // Both branches set the same icons, texts and colours, so an entry can be filled again in the
  // other state without traces of the first. isShop matters only when available, where it picks
  // the name's colour.
  if (isplayed) {
    ShowObj(locked_icon, false);
    ShowObj(arrows, true);
    if (name) name->color = Centinelas::palette(isShop ? Colour::amarillo : Colour::azul, 250);
    if (available) {
      available->text.clear();
      available->color = Centinelas::palette(Colour::azul, 160);
    }
    if (bg) bg->color = Centinelas::palette(Colour::azul, 0);
  } else {
    ShowObj(locked_icon, true);
    ShowObj(arrows, false);
    if (available) {
      available->text.clear();
      available->color = Centinelas::palette(Colour::rojo, 100);
    }
    if (name) name->color = Centinelas::palette(Colour::rojo, 100);
    if (bg) bg->color = Centinelas::palette(Colour::rojo_oscuro, 255);
  }
}

void canvasui_scrollmisiondetail::PressMission() {
  // A locked entry still receives the press, so the refusal has to happen here.
  if (!isavailable) return;
  engine::Debug::Log("missioin Presionada:" + missionstring);
  if (missionstring == kMarket) {
    engine::Debug::Log(
        "[canvasui_scrollmisiondetail:PressMission] the market is not in this build");
    return;
  }
  // Saved before the scene change so that the flag is already there when the campaign map loads. A
  // mission stored as "mission_3" writes "mission_3_forceselect".
  SavedData::SaveBool(missionstring + "_forceselect", true);
  Centinelas::Navigate(Centinelas::SCREENS::battleMap);
  Centinelas::LoadScene("missions", false);
}

void canvasui_scrollmisiondetail::describe(engine::TypeBuilder<canvasui_scrollmisiondetail>& t) {
  using C = canvasui_scrollmisiondetail;
  // The mission id and availability are missing here because UpdateUI supplies them at run time.
  t.field("mission_name", &C::mission_name)
      .field("availableText", &C::availableText)
      .field("bgimage", &C::bgimage)
      .field("locked_icon", &C::locked_icon)
      .field("arrows", &C::arrows)
      .field("isShop", &C::isShop)
      .method("PressMission", &C::PressMission);
}
ENGINE_TYPE(canvasui_scrollmisiondetail);

void canvasuidetail_uimejora::describe(engine::TypeBuilder<canvasuidetail_uimejora>& t) {
  using C = canvasuidetail_uimejora;
  // Only the three labels are registered; the type has no behaviour of its own.
  t.field("habilidadtext", &C::habilidadtext)
      .field("currentvaluetext", &C::currentvaluetext)
      .field("upgradedvaluetext", &C::upgradedvaluetext);
}
ENGINE_TYPE(canvasuidetail_uimejora);
