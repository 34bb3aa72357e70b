/*
 * Fills and repaints one mission entry of the campaign map. updateInfo stores the mission's record
 * and progress in the entry, uses up the one-shot saved flags and paints the normal look.
 * RefreshInfo later repaints from those stored fields for the campaign that
 * MissionTempData::isModeHard selects, so it depends on updateInfo having run. A tap goes through
 * OnPointerClick to SelectThis, which tells the map and MLoadMission. The map reference is set
 * from outside, and a missing one is tolerated.
 */
#include "ui/campaign/mission_ui.h"

#include <array>

#include "core/cards/combined_data_cards.h"
#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using Colour = Centinelas::enumcolores;
using Mode = MissionConfigData::list_modes_player;

// The number of the last mission of chapters 1 to 11: their last entry keeps its icon's size.
constexpr std::array<int, 11> tempIntA = {11, 12, 12, 12, 15, 12, 12, 12, 11, 10, 12};

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}

void SetScale(engine::Transform* t, float s) {
  const engine::Vector3 scale(s, s, s);
  if (t->localScale() != scale) t->setLocalScale(scale);
}

void Paint(const engine::Ref<engine::Image>& image, Colour colour, int alpha) {
  if (engine::Image* i = image.get()) i->color = Centinelas::palette(colour, alpha);
}

// Reads a one-shot flag and removes its key.
bool TakeFlag(const std::string& key) {
  // An absent key reads as false, so a flag answers true once and then false until something saves
  // it again.
  if (!SavedData::LoadBool(key, false)) return false;
  SavedData::RemoveData(key);
  return true;
}

// True for entries whose icon must keep the size laid out in the template; updateInfo gives the
// others the sprite's native size.
bool KeepsIconSize(const MissionData& data) {
  if (data.Chapter == 9 || data.Chapter == 11) return true;
  if (data.Chapter == 7 && data.ID == 6) return true;
  const int c = data.Chapter - 1;
  // Chapter numbers start at 1 and the table at 0: chapter 5 reads index 4, so its mission 15
  // keeps its size. Chapter 12 gives index 11, past the end, and the range test turns it down
  // before the table is read.
  return c >= 0 && c < static_cast<int>(tempIntA.size()) &&
         data.ID == tempIntA[static_cast<size_t>(c)];
}

}  // namespace

// The order matters: isActivePlay is stored before NearUpgrade reads it, and ShowNormalLook, which
// sets the scale to 1, runs before the boss and special sizes are applied.
void MissionUI::updateInfo(const std::string& id, const MissionData& data, bool isplayed,
                           bool isplayedpro, int starscompleted, int starscompletedhard,
                           bool isAvailableForPlay, bool isAvailableForPlay_Pro, bool isnewspecial,
                           bool islastselected) {
  // 1. Own parts and the record.
  if (!myrect) myrect = engine::RectTransform::Cast(transform());
  if (!mycanvas) mycanvas = gameObject()->GetComponent<engine::CanvasGroup>();
  if (!active_rect && active_obj)
    active_rect = engine::RectTransform::Cast(active_obj->transform());
  missionData = data;
  missionstring = id;
  stars_obtained = starscompleted;
  stars_hard_obtained = starscompletedhard;

  // 2. The one-shot flags, read once.
  isnewunlocked = TakeFlag(id + "_actionunlock");
  if (isnewunlocked) engine::Debug::Log("ACTION UNLOCKE:" + id);
  isnewunlocked_pro = TakeFlag(id + "_actionunlock_pro");
  if (isnewunlocked_pro) engine::Debug::Log("ACTION UNLOCKED PRO:" + id);
  isnewcompleted = TakeFlag(id + "_actioncompleted");
  isnewcompleted_pro = TakeFlag(id + "_actioncompleted_pro");
  if (isnewunlocked || isnewcompleted) SavedData::saveAllDataLocal();

  // 3. The last selected mark.
  Show(last_selected_obj, islastselected);

  // 4. The icon index: the player mode, then the ride and the boss.
  switch (static_cast<Mode>(data.Player)) {
    case Mode::sniper:
      idicon = kIconSniper;
      break;
    case Mode::bazooka:
      idicon = kIconBazooka;
      break;
    case Mode::submachinegun:
      idicon = kIconSubmachinegun;
      break;
    case Mode::drone:
      idicon = kIconDrone;
      break;
    // Modes without a case of their own leave idicon as it stands.
    default:
      break;
  }
  // These tests run in rising priority, as a later one overwrites the earlier: a sniper mission in
  // a jeep shows the jeep, and a final boss replaces either.
  if (data.Helicopter) idicon = kIconHelicopter;
  if (data.Jeep) idicon = kIconJeep;
  if (data.FinalBossMission) idicon = kIconFinalBoss;

  // 5, 6. The mission's own picture, else the built-in icon; then its size.
  if (engine::Image* image = icon.get()) {
    std::shared_ptr<engine::TextAsset> picture;
    if (!data.IconName.empty())
      picture = engine::Resources::Load<engine::TextAsset>(kImagesFolder + data.IconName);
    if (picture) {
      image->setSprite(TextureSpriteManager::GetSpriteFromAsset(picture, 100, 100));
    } else if (idicon >= 0 && idicon < static_cast<int>(icons.size())) {
      image->sprite = icons[static_cast<size_t>(idicon)];
    }
    // Native size depends on the sprite, so it is taken after the sprite is chosen.
    if (!KeepsIconSize(data)) image->SetNativeSize();
  }

  // 7-9. Availability, marks and look.
  isActivePlay_Pro = isAvailableForPlay_Pro;
  isActivePlay = isAvailableForPlay;
  isPlayed = isplayed;
  isPlayedPro = isplayedpro;
  ShowMarks(isplayed, starscompleted, isAvailableForPlay);
  ShowNormalLook(isplayed, isAvailableForPlay);
  // ShowNormalLook has already dimmed the icon of an unavailable entry to alpha 100; this sets the
  // full alpha for an available one.
  if (isAvailableForPlay) Paint(icon, Colour::azul_claro, 255);

  // 10. Stars: the hard ones when any, else the normal ones.
  if (starscompletedhard >= 1 && starscompletedhard <= 3)
    ShowStars(starscompletedhard, static_cast<int>(Colour::morado_intenso));
  else if (starscompletedhard == 0 && starscompleted >= 0 && starscompleted <= 3)
    ShowStars(starscompleted, static_cast<int>(Colour::azul_claro));

  // 11. A secondary mission shows one star, in the middle.
  if (data.SecondaryMission && stars_images.size() >= 3) {
    // ShowStars lights stars from index 0, so a single star won has its colour there: index 0 gets
    // alpha 220 and index 1 gets 60. The middle star takes over the first one's colour before the
    // outer two are switched off.
    if (engine::Image* middle = stars_images[1].get())
      if (const engine::Image* first = stars_images[0].get()) middle->color = first->color;
    if (engine::Image* s = stars_images[0].get()) s->setEnabled(false);
    if (engine::Image* s = stars_images[2].get()) s->setEnabled(false);
  }

  // 12, 13. Sizes of a final boss and of a new special mission.
  if (data.FinalBossMission) SetScale(transform(), 1.25f);
  if (isnewspecial && newspecial_obj) {
    // Comes after the boss size, so a final boss that is also a new special mission ends at 0.75
    // and not 1.25.
    SetScale(transform(), 0.75f);
    Show(newspecial_obj, true);
  }

  // 14. The combat level asked for.
  ShowCombatRequired(data.CombatLevel, isAvailableForPlay);

  // 15. A reward card close to its next level.
  Show(icon_cardnearupgrade, NearUpgrade());

  // 16.
  associatedCharacter = nullptr;
  // SelectThis hands both pointers to MLoadMission, so a selection passes null unless something
  // binds them after this fill.
  associatedWeapon = nullptr;
}

// A mission that was played without a star shows neither mark, and so does one not yet played that
// is unavailable.
void MissionUI::ShowMarks(bool played, int stars, bool available) {
  if (played) {
    Show(replayed_obj, stars > 0);
    Show(noplayed_obj, false);
  } else {
    Show(noplayed_obj, available);
    Show(replayed_obj, false);
  }
}

// Also used by RefreshInfo, so it sets the alpha and scale in both branches; a value left over
// from the hard look would otherwise stay.
void MissionUI::ShowNormalLook(bool played, bool available) {
  engine::CanvasGroup* group = mycanvas.get();
  if (available) {
    Paint(circle, Colour::azul_oscuro, 255);
    if (group) group->alpha = played ? 0.8f : 1.0f;
    SetScale(transform(), 1);
  } else {
    if (group) group->alpha = 0.5f;
    Paint(circle, Colour::negro, 170);
    SetScale(transform(), 1);
    Show(newspecial_obj, false);
    Paint(icon, Colour::azul_claro, 100);
  }
  Show(active_obj, available);
}

// Count 0 hides all the stars. With count 2 and three stars the alphas are 220, 220 and 60: won
// stars are strong and open ones faint.
void MissionUI::ShowStars(int count, int colour) {
  for (size_t k = 0; k < stars_images.size(); ++k) {
    engine::Image* star = stars_images[k].get();
    if (!star) continue;
    const int alpha =
        count == 0 ? 0 : (static_cast<int>(k) < count ? kStarAlphaWon : kStarAlphaOpen);
    star->color = Centinelas::_color(colour, alpha).ToColor();
  }
}

// The badge appears only while the player is below the level needed: with 30 needed, an own level
// of 29 shows "30" and 30 hides it. The record's ShowCombatLevel can switch it off altogether. The
// map's own figure is preferred, and LoadCartas gives it when there is no map.
void MissionUI::ShowCombatRequired(int level, bool available) {
  const int needed = Centinelas::finalCombatLevelRequired(level);
  const int own =
      mycanvasmissions ? mycanvasmissions->ActualLevelCombat : LoadCartas::ActualLevelCombat();
  const bool show = own < needed && available && missionData.ShowCombatLevel;
  Show(CombatRequired, show);
  if (show)
    if (engine::Text* t = textCombatRequired.get()) t->text = std::to_string(needed);
}

// True when at least one reward skill card that the player owns has from 60 to just under 100
// percent of the cards its level needs. An empty reward list, fewer than 4000 rank points or an
// entry that is not playable answers false at once.
bool MissionUI::NearUpgrade() const {
  std::vector<int> ids = missionData.PotentialRewards;
  if (MissionTempData::isModeHard)
    ids.insert(ids.end(), missionData.HardPotentialRewards.begin(),
               missionData.HardPotentialRewards.end());
  if (ids.empty() || SavedData::LoadInt("rankpoints", 0) < 4000 || !isActivePlay) return false;
  bool near = false;
  for (int id : ids) {
    const DataCard* card = LoadCartas::GetCardById(id);
    if (!card || card->categoria != DataCard::_categoria::carta_habilidad) continue;
    const std::optional<CombinedDataCards> owned = LoadCartas::GetCombinedDataCard(card);
    // A needed count of 0 would divide by zero below, so such cards are skipped, as are cards the
    // player does not own.
    if (!owned || owned->num_cards_needed_thislevel <= 0) continue;
    const float r = static_cast<float>(owned->num_cards_actual_thislevel) /
                    static_cast<float>(owned->num_cards_needed_thislevel);
    // 7 of 10 cards gives 0.7 and counts; 5 of 10 is too far off, and 10 of 10 is already enough
    // for the level.
    if (r >= 0.6f && r < 1.0f) near = true;
  }
  return near;
}

void MissionUI::RefreshInfo() {
  const bool hard = MissionTempData::isModeHard;
  if (hard) {
    ShowMarks(isPlayedPro, stars_hard_obtained, isActivePlay_Pro);
    engine::CanvasGroup* group = mycanvas.get();
    if (isActivePlay_Pro) {
      Paint(circle, Colour::morado, 255);
      if (group) group->alpha = isPlayedPro ? 0.8f : 1.0f;
      SetScale(transform(), 1);
    } else {
      if (group) group->alpha = 0.5f;
      Paint(circle, Colour::negro, 170);
      SetScale(transform(), 1);
      Show(newspecial_obj, false);
      Paint(icon, Colour::azul_claro, 100);
    }
    Show(active_obj, isActivePlay_Pro);
    ShowStars(stars_hard_obtained, static_cast<int>(Colour::morado_intenso));
  } else {
    ShowMarks(isPlayed, stars_obtained, isActivePlay);
    ShowNormalLook(isPlayed, isActivePlay);
    ShowStars(stars_obtained, static_cast<int>(Colour::azul_claro));
  }
  if (hard ? isnewcompleted_pro : isnewcompleted) {
    Show(glow_newCompleted, true);
    for (const engine::Ref<CanvasAnimation>& a : stars_animation)
      if (CanvasAnimation* anim = a.get()) anim->Starting();
  }
  if (isActivePlay && (hard ? isnewunlocked_pro : isnewunlocked)) {
    Show(glow_newUnlocked, true);
    // The circle gets its final unlocked look one second after the glow appears. The string has to
    // match the name registered in describe.
    Invoke("newunlocked", 1.0f);
  }
  ShowCombatRequired(hard ? missionData.CombatLevelPro : missionData.CombatLevel, isActivePlay);
}

void MissionUI::OnPointerClick(engine::PointerEventData& /*e*/) {
  if (MissionTempData::isModeHard ? isActivePlay_Pro : isActivePlay) SelectThis(!isselected);
}

void MissionUI::SelectThis(bool selectTo) {
  CanvasUIMissions* map = mycanvasmissions.get();
  // The map can lock selection, and that blocks deselecting too. Without a map the entry still
  // changes its own state.
  if (map && !map->AllowSelectMissions) return;
  if (selectTo) {
    MLoadMission::SelectedCharacter = const_cast<DataCharacter*>(associatedCharacter);
    MLoadMission::SelectedWeapon = const_cast<DataWeapon*>(associatedWeapon);
    isselected = true;
    if (map) map->SelectMission(this);
    if (CanvasAnimation* a = AnimationOnSelect.get()) a->Starting();
    if (CanvasAnimation* a = AnimationOnDeSelect.get()) a->Pause();
    Show(glow_destacado, true);
  } else {
    isselected = false;
    if (map) map->DeSelectMission(this);
    Show(glow_destacado, false);
    if (CanvasAnimation* a = AnimationOnSelect.get()) a->Pause();
    if (CanvasAnimation* a = AnimationOnDeSelect.get()) a->Starting();
  }
}

// Unlike SelectThis, this ignores the map's AllowSelectMissions lock and leaves MLoadMission's
// character and weapon as they are.
void MissionUI::ForceSelectThis() {
  isselected = true;
  if (CanvasAnimation* a = AnimationOnSelect.get()) a->Starting();
  if (CanvasAnimation* a = AnimationOnDeSelect.get()) a->Pause();
  Show(glow_destacado, true);
  if (CanvasUIMissions* map = mycanvasmissions.get()) map->ForceSelectActualMission(this);
}

void MissionUI::newunlocked() {
  Paint(circle, Colour::azul_oscuro, 255);
  if (engine::CanvasGroup* group = mycanvas.get()) group->alpha = 1;
  SetScale(transform(), 1);
}

void MissionUI::newunlocked_step2() {
  ForceSelectThis();
}

void MissionUI::MoveScrollToThis() {
  CanvasUIMissions* map = mycanvasmissions.get();
  if (!map) return;
  engine::GameObject* tmpl = map->MissionUI_template.get();
  engine::RectTransform* content = map->contentRect.get();
  if (!tmpl || !content) return;
  const float width = content->rect().width;
  // A content rect without a width would give no usable scroll fraction, so no scroll is asked
  // for.
  if (width == 0) return;
  // The entry's distance from the template entry, as a share of the content width, plus a small
  // margin: 500 to the right in a content 2000 wide gives 0.25 + 0.05 = 0.30.
  map->MoveScrollTo((transform()->position().x - tmpl->transform()->position().x) / width + 0.05f);
}

void MissionUI::ShowGlowDestacado() {
  Show(glow_destacado, true);
}

void MissionUI::Update() {
  if (!active_obj || !active_obj->activeInHierarchy()) return;
  if (engine::RectTransform* ring = active_rect.get()) ring->Rotate(engine::Vector3(0, 0, -0.5f));
}

// These strings tie the fields to the screen data and let methods be called by name. The map
// reference, the progress fields and the one-shot flags are not registered, so code has to set
// them.
void MissionUI::describe(engine::TypeBuilder<MissionUI>& t) {
  using M = MissionUI;
  t.field("noplayed_obj", &M::noplayed_obj)
      .field("replayed_obj", &M::replayed_obj)
      .field("newspecial_obj", &M::newspecial_obj)
      .field("circle", &M::circle)
      .field("icon", &M::icon)
      .field("icons", &M::icons)
      .field("stars_images", &M::stars_images)
      .field("stars_animation", &M::stars_animation)
      .field("active_obj", &M::active_obj)
      .field("active_rect", &M::active_rect)
      .field("glow_destacado", &M::glow_destacado)
      .field("glow_newCompleted", &M::glow_newCompleted)
      .field("glow_newUnlocked", &M::glow_newUnlocked)
      .field("last_selected_obj", &M::last_selected_obj)
      .field("icon_cardnearupgrade", &M::icon_cardnearupgrade)
      .field("idicon", &M::idicon)
      .field("AnimationOnSelect", &M::AnimationOnSelect)
      .field("AnimationOnDeSelect", &M::AnimationOnDeSelect)
      .field("CombatRequired", &M::CombatRequired)
      .field("textCombatRequired", &M::textCombatRequired)
      .method("newunlocked", &M::newunlocked)
      .method("newunlocked_step2", &M::newunlocked_step2)
      .method("newunlocked_step3", &M::newunlocked_step3)
      .method("MoveScrollToThis", &M::MoveScrollToThis)
      .method("ShowGlowDestacado", &M::ShowGlowDestacado)
      .method("ForceSelectThis", &M::ForceSelectThis);
}
ENGINE_TYPE(MissionUI);
