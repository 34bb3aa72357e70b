// Perk cards in play: the perks the character may use, the row of perk buttons, a perk's start,
// its per-frame effect and end, the instant-kill pick, and the upgrade summary shown at the start.

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/camera_player_links.h"
#include "combat/player/finalshot/instant_kill.h"
#include "combat/player/player_control.h"
#include "combat/player/weapon/player_weapon.h"
#include "core/cards/combined_data_cards.h"
#include "core/cards/data_character.h"
#include "core/cards/data_perks.h"
#include "core/cards/data_skills.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "meta/cards/barra_ui_skill_modified.h"
#include "meta/cards/perk_card_game_ui.h"
#include "meta/cards/perk_factor.h"
#include "meta/economy/daily_reward_utils.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/scene_controller.h"
#include "missions/runtime/timescaling.h"
#include "services/analytics/metricas.h"
#include "ui/in_game_hud.h"

namespace {
constexpr const char* kHealthParticles = "CentinelasPrefabs/PerkSaludParticles";
constexpr const char* kInstantKill = "CentinelasPrefabs/Instantkill";
constexpr float kPerkCardStep = 125;

enum PerkId { kHealth = 1, kDamage = 2, kInstantKillPerk = 3, kSlowMotion = 4, kGrenade = 5 };

// Builds the save key of a perk's charge, so id 3 gives "perkvalue3". The row, the activation and
// the end of a perk all read the charge through this key, and a change to its form would leave
// saved charges behind.
std::string PerkKey(int id) {
  return "perkvalue" + std::to_string(id);
}

std::string Upper(std::string s) {
  // The cast to unsigned char matters: passing toupper a negative char is undefined, and bytes
  // above 127 are negative where char is signed.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A copy of `tmpl` under its parent, at its local position moved by `offset`, scale 1.
engine::GameObject* CopyTemplate(engine::GameObject* tmpl, const engine::Vector3& offset) {
  engine::Transform* parent = tmpl->transform()->parent();
  engine::GameObject* copy = engine::Instantiate(tmpl, parent, true);
  if (!copy) return nullptr;
  copy->transform()->setLocalScale(engine::Vector3(1, 1, 1));
  // The offset is subtracted, so a positive x moves the copy towards lower x. With a step of 125,
  // the third card sits 250 below the template's x.
  copy->transform()->setLocalPosition(tmpl->transform()->localPosition() - offset);
  copy->SetActive(true);
  return copy;
}

// Prefers the controller's own reference and falls back to the global instance when that reference
// is empty. Both may be null, so callers test the result.
TIMESCALING* TimeScaler(const engine::Ref<TIMESCALING>& own) {
  if (TIMESCALING* t = own.get()) return t;
  return TIMESCALING::_instance;
}

// Accepts null and answers false for it, so list entries whose enemy is gone can be passed
// straight in.
bool Eligible(const EnemyController* e) {
  return e && !e->isDead && !e->isBoss && e->isActivo;
}
}  // namespace

// Rebuilds perksList from nothing and publishes the same list in Centinelas::CurrentPerks. When
// the player, his character or a table is missing, both end up empty. The list holds pointers into
// the perk table's own elements, so it is valid only while that table stays in place.
void SceneController::fillPerkCards() {
  PerkFactor::ResetPerkValues();
  perksList.clear();
  const PlayerControl* player = myplayercontrol.get();
  const DataCharacters* characters = LoadCartas::mycharacters();
  const DataPerks* perks = LoadCartas::myperks();
  const DataCharacter* character = nullptr;
  if (player && characters)
    for (const DataCharacter& c : characters->characterslist)
      if (c.id == player->characterPlayerID) {
        character = &c;
        break;
      }
  if (character && perks) {
    const std::vector<int>& ids = character->perkability_available_ids;
    // The walk is over the table, not over the character's ids: ids {4, 1} give perks 1 and 4 in
    // table order, and an id listed twice still adds its perk once.
    for (const DataPerk& p : perks->perkslist)
      if (std::find(ids.begin(), ids.end(), p.id) != ids.end()) perksList.push_back(&p);
  }
  Centinelas::CurrentPerks = perksList;
}

void SceneController::ShowPerkCards() {
  // The tutorial's perk step and the start may both build the row: one row stays.
  for (auto& ref : perkCardObjects_)
    if (engine::GameObject* go = ref.get()) engine::Destroy(go);
  perkCardObjects_.clear();
  perkcardUIlist.clear();
  InGameHUD* hud = Hud.get();
  engine::GameObject* tmpl = hud ? hud->PerkCardTemplate.get() : nullptr;
  // By this point the old row is already gone, so a HUD without a template leaves no cards at all
  // and keeps isPerkApplied as it was.
  if (!tmpl) return;
  bool made = false;
  for (size_t i = 0; i < perksList.size(); ++i) {
    const DataPerk* perk = perksList[i];
    const float charge = SavedData::LoadFloat(PerkKey(perk->id), 0);
    engine::GameObject* copy =
        CopyTemplate(tmpl, engine::Vector3(kPerkCardStep * static_cast<float>(i), 0, 0));
    // The position comes from i, so a perk whose copy fails leaves a gap in the row instead of
    // shifting the later cards.
    if (!copy) continue;
    perkCardObjects_.emplace_back(copy);
    made = true;
    PerkCardGameUI* card = copy->GetComponent<PerkCardGameUI>();
    if (!card) continue;
    card->myscenecontroller = this;
    card->UpdateInfo(perk, std::trunc(charge), static_cast<int>(i));
    perkcardUIlist.emplace_back(card);
    // The card shows the whole part of the charge, but readiness is judged on the exact value: a
    // charge of 2.6 shows 2 and passes a minimum of 2.5. A charge of 0 is never ready, even with a
    // minimum of 0.
    const bool ready = charge > 0 && charge >= perk->MinporcentajeToApply;
    // Readiness is also published in MissionTempData by position in the row, not by perk id.
    if (!ready) card->Temporal_deactivate();
    (i == 0   ? MissionTempData::Perk1Ready
     : i == 1 ? MissionTempData::Perk2Ready
              : MissionTempData::Perk3Ready) = ready;
  }
  if (made) {
    if (engine::CanvasGroup* g = hud->PerkCardsCanvasGroup.get()) {
      g->gameObject()->SetActive(true);
      g->alpha = 1;
    }
  }
  // The template is hidden after the copying; each copy was switched on by CopyTemplate and stays
  // visible.
  tmpl->SetActive(false);
  isPerkApplied = false;
}

void SceneController::RefreshPerkCards() {
  for (auto& ref : perkcardUIlist)
    if (PerkCardGameUI* card = ref.get()) card->RefreshInfo();
}

// Starts the perk of the pressed card. isPerkApplied lets one perk run at a time: it is set here
// and cleared when CheckPerkApplied ends the perk or ShowPerkCards rebuilds the row. The early
// returns come before any state or saved value changes, so a refused press costs no charge.
void SceneController::ActivatePerkCard(PerkCardGameUI* card) {
  PlayerControl* player = myplayercontrol.get();
  if (player && player->isDead) return;
  if (!card) return;
  engine::Debug::Log("Press Activate Perk:  " + card->gameObject()->name());
  if (isPerkApplied) return;
  const DataPerk* perk = card->mydataperkcardinfo;
  if (!perk) return;
  // The count is read before it is raised, so 0 marks the first use and 5 the sixth.
  const int uses = SavedData::LoadInt("perk_uses", 0);
  if (uses == 0) Metricas::AddTutorialEvent("perk_tutorial", 3);
  if (uses == 5) Metricas::AddTutorialEvent("perk_tutorial", 4);
  SavedData::SaveInt("perk_uses", uses + 1);
  dataperkactive = card;
  isPerkApplied = true;
  PerkFactor::ResetPerkValues();
  if (perk->id == kInstantKillPerk) totalenemiestodie = 1;
  if (perk->id == kHealth && player) {
    // Remembers the life at the start and what is missing to the full: 40 of 100 stores 40 and 60,
    // which CheckPerkApplied then blends by the consumed share.
    startlife = player->actual_life;
    addedlife = player->initial_life - player->actual_life;
  }
  // Update calls CheckPerkApplied only while this flag is set, so a perk without a consumption
  // time gets no per-frame effect from there.
  if (perk->tiempoConsumo > 0) isPerkTimeActive = true;
  const float charge = SavedData::LoadFloat(PerkKey(perk->id), 0);
  // A use takes one whole charge and stops at zero: 2.6 becomes 1.6, and 0.5 becomes 0.
  SavedData::SaveFloat(PerkKey(perk->id), std::max(0.0f, charge - 1), false);
  // The other cards stay off until CheckPerkApplied ends this perk and switches back those with
  // enough charge.
  for (auto& ref : perkcardUIlist)
    if (PerkCardGameUI* other = ref.get(); other && other != card) other->Temporal_deactivate();
  UpdateMensajeUpper(Upper(perk->name), 2,
                     static_cast<engine::Color>(Centinelas::_color(Centinelas::enumcolores::negro)),
                     true);
  DailyRewardUtils::AddDailyValue("DAILY_REWARDS_PERKS", 1);
  MissionTempData::idPerksUsed = Upper(perk->name);
  MissionTempData::batteryLevelPerkUsed = card->valorPerk;
}

// Works in two steps: first it applies the effect for this frame, then it decides whether the perk
// is over and undoes what it changed. The effect can run in the same call that ends the perk, for
// instance when the mission enters its final states.
void SceneController::CheckPerkApplied() {
  PerkCardGameUI* card = dataperkactive.get();
  const DataPerk* perk = card ? card->mydataperkcardinfo : nullptr;
  // The active card may have been destroyed, as when the row is rebuilt. Clearing both flags stops
  // the per-frame calls and lets another perk start.
  if (!perk) {
    isPerkTimeActive = false;
    isPerkApplied = false;
    return;
  }
  PlayerControl* player = myplayercontrol.get();
  const float p = card->porcentagePerkConsumedTime;
  // A dead player is not healed back to life.
  const bool healthOfDead = perk->id == kHealth && player && player->isDead;
  if (p < 1 && !card->isPerkConsumedTime && !healthOfDead) {
    switch (perk->id) {
      case kHealth:
        if (player) {
          // Life is computed from the stored start values, not added to, so the result does not
          // depend on the frame rate. With 40 and 60 stored, a consumed share of 0.5 gives 70.
          player->actual_life = startlife + addedlife * p;
          if (!isPArticlesHealthApplied) {
            // Set before the load, so a missing resource is not looked up again on each frame.
            isPArticlesHealthApplied = true;
            auto particles = engine::Resources::Load<engine::Template>(kHealthParticles);
            if (particles && particles->root())
              engine::Instantiate(particles->root(), player->transform()->position(),
                                  engine::Quaternion::identity());
          }
        }
        break;
      case kDamage:
        // Written again on each frame of the perk; ResetPerkValues at the end takes it back.
        PerkFactor::PerkFactorDamage = 1.5f;
        break;
      case kInstantKillPerk:
        // The draw happens while less than a fifth of the time is consumed. enemiesdied is raised
        // before the draw and acts as a latch, so a draw that finds nobody is not repeated on the
        // next frame.
        if (1 - p > 0.8f && enemiesdied == 0) {
          enemiesdied = 1;
          DamageToEnemyRandom();
        }
        break;
      case kSlowMotion:
        if (Nadir_LookupFilter* filter = mymegafilter.get()) filter->isMotionBlur = true;
        if (TIMESCALING* t = TimeScaler(mytimescaling)) t->ActivateSlowMotion(0.2f, 0, 15);
        if (player) player->SlowMotionSpeed = 5;
        break;
      case kGrenade:
        if (player) player->Action_Grenade();
        card->ActivateLaunchGrenade();
        break;
      default:
        break;
    }
  }
  // A consumed share of 1 stops the effect above, but the perk stays in use until the card reports
  // its time as consumed, the player dies during a health perk, or the mission reaches prefinal or
  // finalmision.
  const bool consumed = card->isPerkConsumedTime || healthOfDead;
  if (!consumed && estadoescena != EstadosEscena::prefinal &&
      estadoescena != EstadosEscena::finalmision)
    return;
  // The frames before only called Action_Grenade; StartGrenade comes once, here, when the time is
  // up or the mission is ending.
  if (perk->id == kGrenade) {
    if (player) player->StartGrenade();
    card->DeactivateLaunchGrenade();
  }
  isPerkTimeActive = false;
  // Stops any slow motion that is running, whichever perk was in use, and gives the player his
  // normal speed with it.
  if (TIMESCALING* t = TimeScaler(mytimescaling); t && t->isSlowMotion) {
    t->StopSlowMotion();
    if (player) player->SlowMotionSpeed = 1;
  }
  if (Nadir_LookupFilter* filter = mymegafilter.get()) filter->isMotionBlur = false;
  PerkFactor::ResetPerkValues();
  // The card just used is skipped and keeps its state. The others are judged on the saved charge,
  // not on the number they display.
  for (auto& ref : perkcardUIlist) {
    PerkCardGameUI* other = ref.get();
    if (!other || other == card || !other->mydataperkcardinfo) continue;
    const DataPerk* o = other->mydataperkcardinfo;
    if (SavedData::LoadFloat(PerkKey(o->id), 0) >= o->MinporcentajeToApply)
      other->Temporal_activate();
  }
  isPerkApplied = false;
}

EnemyController* SceneController::DamageToEnemyRandom() {
  const auto& list = map_enemies_OleadaActual;
  if (list.empty()) return nullptr;
  EnemyController* chosen = nullptr;
  // Up to 11 random draws come first, then a scan in list order, so an eligible enemy is always
  // found if there is one. With one eligible enemy among ten, the draws all miss about 31% of the
  // time and the scan picks it.
  for (int draw = 0; draw < 11 && !chosen; ++draw) {
    EnemyController* e =
        list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].get();
    if (Eligible(e)) chosen = e;
  }
  for (size_t i = 0; i < list.size() && !chosen; ++i)
    if (Eligible(list[i].get())) chosen = list[i].get();
  if (!chosen) return nullptr;
  auto effect = engine::Resources::Load<engine::Template>(kInstantKill);
  if (effect && effect->root()) {
    engine::GameObject* go = engine::Instantiate(effect->root());
    if (auto* kill = go->GetComponent<InstantKill>()) {
      // The enemy itself is not changed here; the effect receives the target, the player and the
      // camera.
      kill->target = chosen;
      kill->myplayer = myplayercontrol;
      if (CameraPlayerLinks* links = CameraPlayerLinks::_instance)
        kill->playercam = links->CamaraPlayerLocal;
      kill->timetoAction = 2.5f;
    }
  } else {
    engine::Debug::LogWarning(std::string("DamageToEnemyRandom: no instant-kill effect '") +
                              kInstantKill + "'");
  }
  // The enemy is returned even when the effect could not be made, so a non-null result means
  // picked, not killed.
  return chosen;
}

SceneController::SkillText SceneController::SkillBarText(int skillId, float multiplier) const {
  const PlayerControl* player = myplayercontrol.get();
  const PlayerWeapon* weapon = player ? player->CurrentWeapon : nullptr;
  // The weapon in hand comes first, then the player's myweapon. With neither, the weapon skills
  // show zero.
  if (!weapon && player) weapon = player->myweapon.get();
  const auto fmt = [](const char* format, auto value) { return TextFormat::Format(format, value); };
  switch (skillId) {
    case 1:
      return {fmt("{0:0;#}", weapon ? weapon->CalculateClipSize() : 0), true};
    case 2:
      // The one case where a lower value is better, hence false: a shorter reload is an
      // improvement.
      return {fmt("{0:0.0s;#.#s}", weapon ? weapon->CalculateReloadTime() : 0.0f), false};
    case 3:
      return {fmt("{0:0.0m;#.#m}", weapon ? weapon->CalculatePiercingDistance() : 0.0f), true};
    case 4:
      return {fmt("{0:0;#}", weapon ? weapon->CalculateDamage() : 0.0f), true};
    case 5:
      return {fmt("{0:0%;#%}", weapon ? weapon->CalculateCriticalRate() : 0.0f), true};
    case 6:
    case 7:
    case 8:
    case 9:
      // The multiplier is shown as its change from 1, so 1.25 appears as 25%.
      return {fmt("{0:0%;#%}", multiplier - 1), true};
    case 10:
      return {fmt("{0:0;#}", player ? player->initial_life : 0.0f), true};
    default:
      return {fmt("{0:0.##;#.##}", multiplier), true};
  }
}

void SceneController::ShowMejorasUI() {
  InGameHUD* hud = Hud.get();
  if (!hud) return;
  if (engine::GameObject* panel = hud->PanelUISkills.get()) panel->SetActive(true);
  engine::GameObject* tmpl = hud->skillUItemplate.get();
  if (!tmpl) return;
  for (const AcumulatedSkillMejora& s : LoadCartas::skillmejoras_Acumulated_global()) {
    // The accumulated value carries one base of 1 for each contribution, and all but one are taken
    // off: 3.4 from 3 contributions gives 3.4 - 2 = 1.4.
    const float multiplier =
        s.valortomodify_Acumulated - static_cast<float>(s.counter_acumulated - 1);
    if (multiplier == 1) continue;
    engine::GameObject* copy = CopyTemplate(tmpl, engine::Vector3(0, 0, 0));
    if (!copy) continue;
    mejorasOBJlist.emplace_back(copy);
    const SkillText text = SkillBarText(s.skill_id, multiplier);
    if (barraUISkillModified* bar = copy->GetComponent<barraUISkillModified>())
      bar->UpdateBarGame(s.skill ? s.skill->name : std::string(), multiplier, text.text,
                         text.positiveIsUp);
  }
  tmpl->SetActive(false);
  // Must follow the loop above, since it hides all the new bars and shows one.
  ShowLoopSkillsUI();
}

// Shows one bar and schedules itself for the next. Three bars appear at 0, 2 and 4 seconds; the
// last one stays visible, and the index returns to 0 so a later call starts over.
void SceneController::ShowLoopSkillsUI() {
  if (mejorasOBJlist.empty()) return;
  for (auto& ref : mejorasOBJlist)
    if (engine::GameObject* go = ref.get()) go->SetActive(false);
  // The index outlives a call, so it is checked against the current list before it is used to read
  // it.
  if (index_showskill >= static_cast<int>(mejorasOBJlist.size())) index_showskill = 0;
  if (engine::GameObject* go = mejorasOBJlist[static_cast<size_t>(index_showskill)].get())
    go->SetActive(true);
  ++index_showskill;
  if (index_showskill < static_cast<int>(mejorasOBJlist.size()))
    Invoke("ShowLoopSkillsUI", 2);
  else
    index_showskill = 0;
}

engine::Routine<> SceneController::waitAndCall(float time, void (SceneController::*f)()) {
  co_await engine::WaitSeconds(time);
  // A null method makes this a plain wait.
  if (f) (this->*f)();
}
