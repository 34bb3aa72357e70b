// The card widget's life, refresh, counters, upgrade countdown, selection and motion; the reward
// screen's opening and offers are in carta_ui_reward.cpp.

#include "meta/cards/carta_ui.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;
using Colour = Centinelas::enumcolores;

// An unset reference is skipped silently, so callers pass optional screen objects without testing
// them first.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* go = obj.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// Takes a raw pointer so that texts and images share one helper. The whole colour is replaced,
// alpha included, and alpha runs from 0 to 255.
void Paint(engine::Graphic* g, Colour c, int alpha = 255) {
  if (g) g->color = Centinelas::palette(c, alpha);
}

std::string LongTimeAndDate(const engine::DateTime& d) {
  return d.ToString("T") + ", " + d.ToString("D");
}

// The name colour of a rarity (gris, azul, dorada, morada); none for the others.
std::optional<Colour> NameColour(Rareza r) {
  switch (r) {
    case Rareza::gris:
      return Colour::gris_claro;
    case Rareza::azul:
      return Colour::azul;
    case Rareza::dorada:
      return Colour::dorado;
    case Rareza::morada:
      return Colour::morado;
    default:
      return std::nullopt;
  }
}

// Differs from NameColour in two cases: gris gives blanco and morada gives morado_claro. With no
// value the badge keeps the colour it has.
std::optional<Colour> CopiesBadgeColour(Rareza r) {
  switch (r) {
    case Rareza::gris:
      return Colour::blanco;
    case Rareza::azul:
      return Colour::azul;
    case Rareza::dorada:
      return Colour::dorado;
    case Rareza::morada:
      return Colour::morado_claro;
    default:
      return std::nullopt;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life.

void CartaUI::Start() {
  // A reference set beforehand is kept. Whether RewardsUI is found matters later: the refresh uses
  // it to tell a reward screen from a card list.
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  if (!RewardsUI) RewardsUI = engine::FindObjectOfType<ICardRewardScreen>();
  // The drift begins three seconds later. ActivarFlying returns at once on a widget without
  // isflying, so scheduling it here does no harm to the others.
  Invoke("ActivarFlying", 3);
  hf_enabled = Centinelas::HapticFeedback();
  checkVideo();
}

void CartaUI::OnEnable() {
  Show(root, true);
}

void CartaUI::OnDisable() {
  Show(root, false);
}

// Compares calendar days, not elapsed hours: 23:59 followed by 00:01 is a new day. The year is
// compared too, because the same day number comes back a year later.
void CartaUI::checkVideo() {
  const engine::DateTime today = engine::DeviceClock::Now();
  const engine::DateTime last = SavedData::LoadFileTime(kVideoDayKey, today.ToFileTime());
  engine::Debug::Log("[CartaUI:checkVideos] Last day: " + LongTimeAndDate(last));
  engine::Debug::Log("[CartaUI:checkVideos] Today: " + LongTimeAndDate(today));
  if (last.DayOfYear() != today.DayOfYear() || last.Year() != today.Year()) {
    SavedData::SaveLong(kVideoDayKey, today.ToFileTime());
    SavedData::SaveInt(kVideosLeftKey, CardsVideoPerDay);
  }
}

// isCardPerks is set during UpdateCarta, so for a perk card the answer is right only after that
// step. The flags stay set until ClearData.
bool CartaUI::IsTokenCard() const {
  return isCardMoney || isCardGold || isCardCups || isCardEnergy || isCardTickets ||
         isCardEventTickets || isCardVips || isCardBoost || isCardPerks;
}

// ---------------------------------------------------------------------------------------------
// Refresh.

void CartaUI::UpdateCarta() {
  // Redraws the card already held. With none held yet, the full refresh logs a warning and changes
  // nothing.
  UpdateCarta(mycartadata, false, 0, false, false);
}

void CartaUI::UpdateCarta(bool indicarRareza) {
  UpdateCarta(mycartadata, indicarRareza, 0, false, false);
}

void CartaUI::UpdateCarta(const DataCard* mycarta, bool indicarRareza) {
  UpdateCarta(mycarta, indicarRareza, 0, false, false);
}

void CartaUI::UpdateCarta(const DataCard* mycarta, bool indicarRareza, int numcartasrepes) {
  UpdateCarta(mycarta, indicarRareza, numcartasrepes, false, false);
}

// The index is ignored. The time label is filled after the refresh because the full refresh does
// not touch it.
void CartaUI::UpdateCarta(const ActiveCardList::ActivePerkCardInfo& perkinfo, int) {
  UpdateCarta(perkinfo.datacard, false, 0, false, false);
  Show(timeleft_obj, true);
  SetText(timeleft_text, ConvertTime::convertLongToTimeStringShort(
                             static_cast<int64_t>(perkinfo.activeseconds_left)));
}

// The order of the steps matters, since later ones overwrite earlier ones: the token and hidden
// steps blank texts that steps 5 to 7 have just filled. There are three early exits: no card, a
// hidden card, and a token card, which has no level, copies counter or upgrade state. The unlock
// marks and the hidden overlay are turned on here but not off.
void CartaUI::UpdateCarta(const DataCard* mycarta, bool indicarRareza, int numcartasrepes,
                          bool endostiempos, bool inpremium) {
  if (!mycarta) {
    engine::Debug::LogWarning("[CartaUI:UpdateCarta] no card to show on " + gameObject()->name());
    return;
  }
  // 1-2: the card, the player's record, the unlock mark.
  mycartadata = mycarta;
  // Read again on each refresh, so the level and copies below reflect grants and upgrades made
  // before the call. It may hold no value, hence the tests further down.
  mycombinedcartadata = LoadCartas::GetCombinedDataCard(mycarta);
  const bool unlocked = SavedData::VAR_GET_BOOL_CARDUNLOCKED(mycarta->id, false);
  const Rareza rareza = mycarta->rareza;
  const Categoria categoria = mycarta->categoria;

  // 3: hidden, or the new-card badge of a card never unlocked.
  bool hidden = false;
  if (ShowHiddenIfCardIsLock) {
    // Either an owned record or the saved unlock mark is enough to show the card. In this mode the
    // new-card badge of the other branch is not lit.
    hidden = !LoadCartas::FindOwnedCard(mycarta) && !unlocked;
  } else if (!unlocked && newcard_alpha && rareza != Rareza::money) {
    newcard_alpha->gameObject()->SetActive(true);
    switch (rareza) {
      case Rareza::gris:
        Paint(newcard_text.get(), Colour::negro);
        Paint(newcard_bgimage.get(), Colour::gris);
        Paint(newcard_fximage.get(), Colour::gris, 128);
        break;
      case Rareza::azul:
        Paint(newcard_text.get(), Colour::azul_claro);
        Paint(newcard_bgimage.get(), Colour::azul);
        Paint(newcard_fximage.get(), Colour::azul_claro, 128);
        break;
      case Rareza::dorada:
        Paint(newcard_text.get(), Colour::negro, 200);
        Paint(newcard_bgimage.get(), Colour::amarillo);
        Paint(newcard_fximage.get(), Colour::amarillo, 128);
        break;
      case Rareza::morada:
        Paint(newcard_text.get(), Colour::negro, 200);
        Paint(newcard_bgimage.get(), Colour::morado);
        Paint(newcard_fximage.get(), Colour::morado_claro, 128);
        break;
      default:
        break;  // from roja up: the badge as it is
    }
  }

  // 4: a perk card is a token.
  if (categoria == Categoria::carta_temporal) isCardPerks = true;

  // 5: name and amount.
  if (engine::Text* name = name_text.get()) {
    // The name of a card tied to a character or weapon is shown as stored; other names go through
    // the translation table.
    const bool ownsItem = mycarta->character_owned || mycarta->weapon_owned;
    name->text = ownsItem ? mycarta->name : LoadLanguage::gettext(mycarta->name);
    engine::Text* amount = vnamemoneytext.get();
    if (isCardMoney) {
      Paint(amount, Colour::verde);
      // A doubled reward takes precedence over a premium one. Both counters read reward_money as
      // the final total, so it must be set, bonus included, before this refresh.
      if (endostiempos)
        StartRoutine(&CartaUI::CounterMoneyDoubled);
      else if (inpremium)
        StartRoutine(&CartaUI::CounterMoneyPremium);
      else
        SetAmountTexts(reward_money);
    } else if (isCardGold) {
      Paint(amount, Colour::amarillo);
      SetAmountTexts(reward_gold);
    } else if (isCardCups) {
      Paint(amount, Colour::azul_claro);
      SetAmountTexts(reward_cups);
    } else if (isCardVips) {
      Paint(amount, Colour::azul_claro);
      SetAmountTexts(reward_vips);
    } else if (isCardBoost) {
      // Only the colour changes for a boost: the name and the amount text are left as they are.
      Paint(amount, Colour::azul_claro);
    } else if (isCardEnergy || isCardTickets || isCardEventTickets || isCardPerks) {
      // These cards carry their quantity in the copies badge, so the name is blanked and the
      // amount label is reduced to an "x".
      name->text.clear();
      SetText(vnamemoneytext, "x");
    }
    if (indicarRareza)
      if (std::optional<Colour> c = NameColour(rareza)) {
        // The palette colour brings its own alpha, so the label's current one is saved and put
        // back; otherwise a partly faded name would jump in opacity.
        const float alpha = name->color.a;
        name->color = Centinelas::palette(*c);
        name->color.a = alpha;
      }
  }

  // 6-7: description and face.
  SetText(description_text, LoadLanguage::gettext(mycarta->description));
  ShowFace(hidden);

  // 8: a token shows its name large and no face.
  const bool token = IsTokenCard();
  if (token) {
    if (engine::Text* name = name_text.get()) {
      name->fontSize = 70;
      name->resizeTextMaxSize = 70;
    }
    Show(vnamemoney, false);
    Show(vshort, false);
    SetText(description_text, "");
    Show(card_obj_front, false);
    if (card_obj_front_image) card_obj_front_image->gameObject()->SetActive(false);
  }

  // 9: the appear animation.
  if (CanvasAnimation* anim = animCanvasOnUpdate.get()) anim->setEnabled(true);

  // 10: the copies badge.
  ShowCopiesBadge(numcartasrepes);

  // 11: a hidden card ends here.
  if (hidden) {
    // Undoes the name, description and face set by the steps above, then leaves before the extra
    // model, counters and upgrade state, which would give the card away.
    if (engine::Text* name = name_text.get()) {
      name->text.clear();
      Paint(name, Colour::azul);
    }
    SetText(description_text, "");
    Show(obj_incaseHidden, true);
    Show(card_obj_front, false);
    if (card_obj_front_image) card_obj_front_image->gameObject()->SetActive(false);
    if (mycanvasgroup) mycanvasgroup->alpha = 0.7f;
    return;
  }

  // 12: the extra model.
  if (!mycarta->showaditionalprefab.isEmpty() && AditionalPrefabRef && !aditionalPrefabObj) {
    // The test on aditionalPrefabObj keeps repeated refreshes from stacking models. ClearData must
    // run before another card's model can appear. Token cards get a model too, as their exit comes
    // after this step.
    if (auto model = mycarta->showaditionalprefab.LoadAsset<engine::Template>()) {
      if (engine::GameObject* go = engine::Instantiate(model->root(), AditionalPrefabRef.get())) {
        engine::Transform* t = go->transform();
        t->setLocalRotation(engine::Quaternion::identity());
        t->setLocalPosition(engine::Vector3(0, 0, 0));
        t->setLocalScale(engine::Vector3(1, 1, 1));
        aditionalPrefabObj = go;
      }
    }
  }

  // 13: a token ends here.
  if (token) return;

  // 14-15: the face, and whether the card may be upgraded.
  if (card_obj_front_image) card_obj_front_image->gameObject()->SetActive(true);
  int price = 0;
  const bool enough = LoadCartas::CheckCardsSuficientesToMejorar(mycarta, price);
  const bool teamOpen = SavedData::LoadInt("mission_4_obj_0", 0) != 0;
  const bool upgradable = teamOpen && enough;
  // Reported on each refresh that finds the card upgradable, not once per card.
  if (upgradable && mycombinedcartadata) Metricas::Add_CardAvailableToUpgrade(*mycombinedcartadata);

  // 16: a character or weapon it unlocks.
  const bool newCW = LoadCartas::isNewCharacterOrWeaponUnlocked(mycarta);
  // An available upgrade wins over the unlock mark. Without a newCardUnlock object the whole step
  // is skipped, and then the screen is not told of the new character or weapon either.
  if (newCW && !upgradable && newCardUnlock) {
    if (ICardRewardScreen* screen = RewardsUI.get()) screen->NoteNewCharacterOrWeapon(mycarta);
    Show(newCardUnlock, true);
    SetText(newcardunlocktext,
            LoadLanguage::gettext(mycarta->character_owned ? "NEW CHARACTER!" : "NEW WEAPON!"));
    Show(conversionCash_obj, false);
  }

  // 17: a card new to the collection, asked on every refresh of a reward screen.
  if (RewardsUI) {
    const bool newCard = LoadCartas::isNewCardUnlocked(mycarta);
    // Excluding newCW keeps this text from replacing the "NEW CHARACTER!" or "NEW WEAPON!" set
    // just above.
    if (newCard && !newCW && !upgradable && newCardUnlock &&
        categoria != Categoria::carta_temporal) {
      Show(newCardUnlock, true);
      SetText(newcardunlocktext, LoadLanguage::gettext("NEW CARD!"));
    }
  }

  // 18: the level shown from 1.
  const int level = mycombinedcartadata ? mycombinedcartadata->level : 0;
  // Levels are stored from 0, so a stored 2 reads "3"; a card without a record reads "1".
  SetText(nivel_carta_text, std::to_string(level + 1));

  // 19: the copies counter.
  if (mycombinedcartadata && num_cartas_text) {
    // Cards outside these three categories have no copies to collect towards a level, so their
    // counter is switched off.
    if (categoria != Categoria::carta_habilidad && categoria != Categoria::carta_personaje &&
        categoria != Categoria::carta_weapon) {
      num_cartas_text->setEnabled(false);
    } else if (RewardsUI) {
      // The count-up works back from the record, so the new copies must already be in it when the
      // refresh runs. Card lists, in the other branch, show the figures at once.
      StartRoutine(&CartaUI::AddCounterCards, numcartasrepes, endostiempos);
    } else {
      SetCopiesText(mycombinedcartadata->num_cards_actual_thislevel,
                    mycombinedcartadata->num_cards_needed_thislevel);
    }
  }

  // 20-21.
  ShowUpgradeState(mycombinedcartadata && upgradable && !mycarta->nivelesMejora.empty());
  ShowCategoryLabel();
}

// Needs mycartadata set unless hidden is true. The face goes to the renderer of card_obj_front
// when that object exists, and to the flat image otherwise, never to both. If the asset does not
// load, the previous face stays.
void CartaUI::ShowFace(bool hidden) {
  std::shared_ptr<engine::TextAsset> face =
      hidden ? engine::Resources::Load<engine::TextAsset>(kHiddenFace)
             : mycartadata->card_jpg_texture_delayed.LoadAsset<engine::TextAsset>();
  if (!face) return;
  if (engine::GameObject* front = card_obj_front.get()) {
    auto* renderer = front->GetComponent<engine::Renderer>();
    if (auto texture = TextureSpriteManager::GetTextureFromAsset(face, kFaceWidth, kFaceHeight))
      if (renderer)
        if (engine::Material* m = renderer->material()) m->SetTexture("_MainTex", texture);
    return;
  }
  if (engine::Image* image = card_obj_front_image.get())
    if (auto sprite = TextureSpriteManager::GetSpriteFromAsset(face, kFaceWidth, kFaceHeight))
      image->setSprite(sprite);
}

// A count of zero leaves the badge untouched instead of hiding it; ClearData is what hides it.
// Currencies whose amount is written in the texts, and boosts, get no badge.
void CartaUI::ShowCopiesBadge(int numcartasrepes) {
  if (numcartasrepes <= 0 || isCardMoney || isCardGold || isCardCups || isCardVips || isCardBoost)
    return;
  Show(variascartasobj, true);
  SetText(variascartas_numtext, "x" + std::to_string(numcartasrepes));
  engine::Image* bg = variascartas_bg.get();
  if (std::optional<Colour> c = CopiesBadgeColour(mycartadata->rareza)) Paint(bg, *c, 245);
  // Painted after the rarity colour on purpose of order: for these tokens the kind of token
  // decides the final colour, whatever the rarity.
  if (isCardTickets || isCardEnergy) Paint(bg, Colour::azul, 245);
  if (isCardEventTickets || isCardPerks) Paint(bg, Colour::verde_claro, 245);
}

// Ends in one of three states: copies progress, a running countdown, or the plain upgrade mark.
// The progress group is faded out through its alpha in the last two.
void CartaUI::ShowUpgradeState(bool upgradable) {
  if (!upgradable) {
    if (canvasgroup_progresocards) canvasgroup_progresocards->alpha = 1;
    Show(btnDetailmissions, true);
    Show(upgradeAvailable, false);
    Show(upgradeAvailableOro, false);
    Show(counterdownOro_obj, false);
    return;
  }
  if (CanvasUIUpper* bar = UIUpper.get()) bar->ActivateEquipoNotifications();
  if (canvasgroup_progresocards) canvasgroup_progresocards->alpha = 0;
  const bool waiting = SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(mycartadata->id, mycartadata->id);
  // A waiting upgrade without an upgradeAvailableOro object falls through to the plain mark below.
  if (waiting && upgradeAvailableOro) {
    Show(upgradeAvailableOro, true);
    Show(counterdownOro_obj, true);
    // If the time is already up, this call completes the upgrade and runs a whole nested
    // UpdateCarta before it returns.
    UpdateTimeCountdownOro();
    Show(btnDetailmissions, false);
    return;
  }
  if (!waiting) {
    Show(upgradeAvailableOro, false);
    Show(counterdownOro_obj, false);
  }
  if (upgradeAvailable) {
    // The flag is set on the reward screen as well; there only the mark is held back.
    isupgradeAvailable = true;
    if (!RewardsUI) Show(upgradeAvailable, true);
  }
  Show(btnDetailmissions, false);
}

void CartaUI::ShowCategoryLabel() {
  if (!showPerkorTeamOnUpdate || !perkorteamobj) return;
  const char* key = nullptr;
  switch (mycartadata->categoria) {
    case Categoria::carta_habilidad:
      key = "SKILL";
      break;
    case Categoria::carta_temporal:
      key = "PERK";
      break;
    case Categoria::carta_personaje:
      key = "CHARACTER";
      break;
    case Categoria::carta_weapon:
      key = "WEAPON";
      break;
    case Categoria::carta_rara:
      key = "RARE";
      break;
    default:
      // A category without a label leaves the label object as it was, shown or not.
      return;
  }
  Show(perkorteamobj, true);
  SetText(perkorteamtext, LoadLanguage::gettext(key));
}

// Needed before the widget is reused for another card, because a refresh never clears these flags
// and an old one would make the next card a token. The card itself and the reward amounts are
// kept.
void CartaUI::ClearData() {
  isCardMoney = isCardGold = isCardCups = isCardEnergy = isCardTickets = isCardEventTickets =
      isCardVips = isCardBoost = isCardPerks = false;
  Show(variascartasobj, false);
  if (engine::GameObject* model = aditionalPrefabObj.get()) engine::Destroy(model);
  // Emptied so that the next refresh may create a model again.
  aditionalPrefabObj = {};
}

void CartaUI::UpdateContenedorMaterial(int idcofre) {
  engine::GameObject* container = container_material.get();
  if (!container) return;
  const engine::AssetRef<engine::Material>& chosen = idcofre == 2   ? material_eventozombie
                                                     : idcofre == 1 ? material_torneo
                                                                    : material_default;
  // An unset material leaves the container as it is; there is no fallback to the default one.
  if (!chosen) return;
  // Inactive children are included, so parts shown later match. The shared pointer built here
  // points at the material but shares ownership with the asset's holder, which keeps the asset
  // alive while a renderer uses it.
  for (engine::Renderer* r : container->GetComponentsInChildren<engine::Renderer>(true))
    if (r->sharedMaterial() != chosen.get())
      r->setSharedMaterial(std::shared_ptr<engine::Material>(chosen.holder(), chosen.get()));
}

// Call it after the refresh: a later UpdateCarta can light the new-card badge again while the
// card's unlock mark is unset.
void CartaUI::ActivateConversionToCash(int moneytoconvert, int) {
  if (newcard_alpha) newcard_alpha->gameObject()->SetActive(false);
  Show(conversionCash_obj, true);
  SetText(conversioncash_text, std::to_string(moneytoconvert));
  Show(vshort, false);
}

// ---------------------------------------------------------------------------------------------
// Counters.

void CartaUI::SetAmountTexts(int value) {
  const std::string text = std::to_string(value);
  SetText(name_text, text);
  SetText(vnamemoneytext, text);
}

// With ShowinRed, a held count short of the need is wrapped in a colour tag: 3 of 10 tints the 3,
// while 10 of 10 stays plain. The label must interpret rich text. The tint is a translucent light
// blue, despite the flag's name.
void CartaUI::SetCopiesText(int held, int needed) {
  std::string text = std::to_string(held) + "/" + std::to_string(needed);
  if (ShowinRed && held < needed)
    text = "<color=#94C9FF86>" + std::to_string(held) + "</color>/" + std::to_string(needed);
  SetText(num_cartas_text, text);
}

engine::Routine<> CartaUI::AddCounterCards(int numcards, bool endostiempos) {
  if (!mycombinedcartadata || !num_cartas_text) co_return;
  // This refers into the member record, which a refresh replaces. Everything needed from it is
  // copied out before the first co_await; keep it that way, or the routine could read a changed
  // record.
  const CombinedDataCards& record = *mycombinedcartadata;
  const int needed = record.num_cards_needed_thislevel;
  int target = record.num_cards_actual_thislevel;
  // The record already includes the new copies: with 12 held and 5 just dealt, the count runs from
  // 7 to 12.
  int start = target - numcards;
  if (const DataCharacter* owner = mycartadata->character_owned) {
    // For a character, and likewise a weapon below, the total count is used, capped at the copies
    // that unlock it. With 10 to unlock, a count of 12 and 5 dealt, it runs from 7 to 10.
    start = std::min(owner->numCardsToUnlock, record.count - numcards);
    target = std::min(owner->numCardsToUnlock, record.count);
  }
  if (const DataWeapon* owner = mycartadata->weapon_owned) {
    start = std::min(owner->numCardsToUnlock, record.count - numcards);
    target = std::min(owner->numCardsToUnlock, record.count);
  }
  // Keeps the count-up short: up to 20 copies go one by one, 45 go in steps of 2. Integer division
  // still gives 1 for 39, so that takes 39 ticks.
  const int step = numcards < 21 ? 1 : numcards / 20;
  target_counterCards = target;
  fraccion_counterCards = step;
  temp_counterCards = start;
  SetCopiesText(start, needed);
  co_await engine::WaitRealSeconds(2.25f);
  if (endostiempos) {
    // For a doubled reward the count pauses halfway. From 7 to 12 the midpoint 9.5 rounds up to
    // 10, so 7 to 10 are shown, then the pause and hardrewardobj, and the loop below resumes at
    // 11.
    const int half = static_cast<int>(std::ceil(start + (target - start) * 0.5));
    while (temp_counterCards <= half) {
      SetCopiesText(temp_counterCards, needed);
      co_await engine::WaitRealSeconds(0.1f);
      temp_counterCards += step;
    }
    co_await engine::WaitRealSeconds(1.2f);
    Show(hardrewardobj, true);
  }
  while (temp_counterCards < target) {
    SetCopiesText(temp_counterCards, needed);
    co_await engine::WaitRealSeconds(0.1f);
    temp_counterCards += step;
  }
  // Written apart because the loop stops before showing the target, and a step above 1 may jump
  // past it.
  SetCopiesText(target, needed);
}

engine::Routine<> CartaUI::CounterMoneyDoubled() {
  co_await engine::WaitRealSeconds(1.5f);
  // reward_money is the doubled total, so the first phase climbs to half of it. For 100 it reaches
  // 50 in steps of 2, pauses, then goes on to 100. An odd 101 pauses at 51.
  const int half = static_cast<int>(std::ceil(reward_money * 0.5));
  // The minimum of 1 matters: a half below 20 divides to 0, and the loops would never end.
  const int step = std::max(1, half / 20);
  int value = 0;
  while (value < half) {
    value += step;
    SetAmountTexts(std::min(value, half));
    co_await engine::WaitRealSeconds(0.025f);
  }
  co_await engine::WaitRealSeconds(1);
  Show(hardrewardobj, true);
  while (value < reward_money) {
    SetAmountTexts(std::min(value, reward_money));
    co_await engine::WaitRealSeconds(0.025f);
    value += step;
  }
  SetAmountTexts(reward_money);
}

engine::Routine<> CartaUI::CounterMoneyPremium() {
  // Recovers the amount before the premium factor of 1.5. A total of 150 shows 100 first, then
  // rises in steps of 5 to 150.
  const int base = static_cast<int>(std::ceil(reward_money / 1.5));
  const int step = std::max(1, base / 20);
  SetAmountTexts(base);
  co_await engine::WaitRealSeconds(2.5f);
  int value = base;
  while (value < reward_money) {
    SetAmountTexts(std::min(value, reward_money));
    co_await engine::WaitRealSeconds(0.025f);
    value += step;
  }
  SetAmountTexts(reward_money);
}

// ---------------------------------------------------------------------------------------------
// The upgrade countdown.

void CartaUI::UpdateTimeCountdownOro() {
  if (!mycartadata) return;
  int64_t timeleft = 0;
  // A false result ends the countdown here, since nothing schedules the next tick.
  if (!LoadCartas::UpdateTimeCountdownOro(mycartadata, timeleft)) return;
  if (timeleft < 1) {
    // The upgrade must come before the refresh below, which reads the record again to show the new
    // level.
    LoadCartas::MejoraNivelCartaNow(mycartadata, false, 0, 0);
    Show(counterdownOro_obj, false);
    Show(upgradeAvailable, false);
    // Cleared before the refresh, which may set it again if the copies left are enough for a
    // further upgrade.
    isupgradeAvailable = false;
    Show(upgradeAvailableOro, false);
    Show(obj_OnUpgradeCompleted, true);
    UpdateCarta(mycartadata, true);
    return;
  }
  SetText(counterdownOro_time, LoadLanguage::gettext("RECEIVE NOW") + "\n" +
                                   ConvertTime::convertLongToTimeString(timeleft));
  // One tick schedules the next, so the chain stops at any return above. The method is scheduled
  // by name: renaming it means changing this string too.
  Invoke("UpdateTimeCountdownOro", 1);
}

// ---------------------------------------------------------------------------------------------
// Selection on card lists.

void CartaUI::Selecciona() {
  if (isselected) return;
  Show(cardselected_obj, true);
  isselected = true;
}

// The flag makes repeated calls harmless, as in Selecciona, and must agree with the mark for the
// two to work as a pair.
void CartaUI::Deselecciona() {
  if (!isselected) return;
  Show(cardselected_obj, false);
  isselected = false;
}

// Clears the visual mark whatever isselected says, and leaves that flag alone. While the flag is
// still true Selecciona does nothing, so Deselecciona must run before the card can be marked
// again. The stencil reference is reset on all materials of the front.
void CartaUI::Desmarca() {
  Show(cardselected_obj, false);
  if (engine::GameObject* front = card_obj_front.get())
    if (auto* renderer = front->GetComponent<engine::Renderer>())
      for (engine::Material* m : renderer->materials())
        if (m) m->SetFloat("_StencilRef", 0);
}

// ---------------------------------------------------------------------------------------------
// Motion: cards that drift in the air.

void CartaUI::ActivarFlying() {
  if (!isflying) return;
  activeFlying = true;
  // The current pose becomes the anchor for both drift and shake, so a widget moved after this
  // point is drawn back towards it.
  initialpos = transform()->position();
  initialrot = transform()->eulerAngles();
  // Picks this card's own drift: a furthest offset within 15 units, a pace, and a tilt of up to 5
  // degrees per axis, so that neighbouring cards do not move in step.
  randompos = engine::Random::insideUnitSphere() * 15;
  factorRand = engine::Random::Range(0.35f, 0.55f);
  randomrot =
      engine::Vector3(engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-5.0f, 5.0f),
                      engine::Random::Range(-5.0f, 5.0f));
}

void CartaUI::Update() {
  if (!isflying || !activeFlying) return;
  engine::Transform* t = transform();
  if (tembleque) {
    // The offset is taken from the anchor, not from the current position, so the shake cannot
    // wander away. Rotation is left as it is.
    t->setPosition(initialpos + engine::Random::insideUnitSphere() * 5);
    return;
  }
  const float time = engine::Time::time();
  // Used in two ways below: as a distance it limits the drift to half a unit per second, and as a
  // blend fraction it turns the card slightly each frame, about 0.008 at 60 frames per second.
  const float step = engine::Time::deltaTime() * 0.5f;
  // The noise value scales one fixed offset, so the target slides back and forth along a line from
  // the anchor instead of roaming freely.
  const engine::Vector3 target =
      initialpos + randompos * engine::Mathf::PerlinNoise(time * factorRand, 0);
  t->setPosition(engine::Vector3::MoveTowards(t->position(), target, step));
  const engine::Quaternion rot = engine::Quaternion::Euler(
      initialrot + randomrot * engine::Mathf::PerlinNoise(time * factorRand * 0.5f, 0));
  t->setRotation(engine::Quaternion::Lerp(t->rotation(), rot, step));
}

// The shake shows only once ActivarFlying has run on a flying widget, since Update returns before
// that. After event 5 the card eases back into its drift from wherever the shake left it.
void CartaUI::cardopenEvent(int idevent) {
  tembleque = idevent != 5;
}
