/*
 * Start launches checkFeatured, which ends in one of two states: an offer tile put up by
 * UpdateManualPack, or the hero view set up by Activate. Activate restores the saved pair or draws
 * one, shows it and starts the countdown, which later rotates the pair on its own, while Update
 * eases the camera towards the point that IsOut selects. The pair on show lives in idhero and
 * idweapon, which are positions in the card lists and not card ids. A purchase copies them to keys
 * of its own, so a rotation during payment cannot change what was bought.
 */
#include "meta/store/featured_hero.h"

#include <vector>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/internet_reachability.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/rewards_helper.h"
#include "meta/store/gold_panel_ui.h"
#include "meta/store/offer_pack.h"
#include "meta/store/purchaseable_pack.h"
#include "meta/store/purchaseable_pack_utils.h"
#include "meta/store/purchaser.h"
#include "services/analytics/metricas.h"
#include "ui/menu_models/anim_character_menu.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/purchaseable_item_ui.h"
#include "ui/upper_bar/upper_bar_links.h"
#include "ui/widgets/canvas_animation.h"

namespace {

// The rotation's single clock: TimeDown is built from it and compared with it, so both sides stay
// in the same unit and time base.
int64_t Now() {
  return ConvertTime::convert_seconds_timenow();
}

// Visibility and input change together, because a group at alpha 0 that still blocked raycasts
// would swallow taps meant for what lies behind it. An unset group is ignored.
void Group(const engine::Ref<engine::CanvasGroup>& g, bool shown) {
  if (engine::CanvasGroup* group = g.get()) {
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
  }
}

// Looks up by list position, not by the character's id. Gives null when the list is not loaded or
// the index is out of range, so a stale saved index or the default -1 is harmless to look up, and
// callers must check the result.
const DataCharacter* Character(int index) {
  const DataCharacters* list = LoadCartas::mycharacters();
  if (!list || index < 0 || static_cast<size_t>(index) >= list->characterslist.size())
    return nullptr;
  return &list->characterslist[static_cast<size_t>(index)];
}

// The weapon counterpart of Character, with the same meaning of index and null.
const DataWeapon* Weapon(int index) {
  const DataWeapons* list = LoadCartas::myweapons();
  if (!list || index < 0 || static_cast<size_t>(index) >= list->weaponslist.size()) return nullptr;
  return &list->weaponslist[static_cast<size_t>(index)];
}

// A uniform index among the candidates; without any, one of [4, count), and with four entries
// or fewer (an empty range) `current` stays.
int Draw(const std::vector<int>& candidates, int count, int current) {
  if (!candidates.empty())
    return candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
  // For example, ten entries without candidates give an index from 4 to 9, while four entries
  // would ask for the empty range from 4 to 4.
  if (count <= 4) return current;
  return engine::Random::Range(4, count);
}

}  // namespace

void canvasuimenupersonaje::Start() {
  if (!UIUpper) UIUpper = engine::FindObjectOfType<CanvasUIUpper>();
  if (SavedData::LoadInt("mission_5_obj_0", 0) == 1 && Centinelas::isUserWithABTest_FeaturedHero())
    StartRoutine(&canvasuimenupersonaje::checkFeatured);
}

// Resizes the main menu, then settles which view the panel gets. The choice must wait for
// UpdateManualPack, as IsOfferActive is only known once the time request has been answered.
engine::Routine<> canvasuimenupersonaje::checkFeatured() {
  if (engine::RectTransform* rect = mainmenuRect.get()) {
    rect->setLocalScale({0.95f, 0.95f, 0.95f});
    // Offset is added to the current position, so running this routine twice on the same menu
    // would shift it twice.
    rect->setLocalPosition(rect->localPosition() + Offset);
  }
  // With this mission objective saved as 1 the offer is not looked up; IsOfferActive keeps its
  // initial false and the hero view follows.
  if (SavedData::LoadInt("mission_trendesierto_5_obj_0", 0) == 1)
    co_await engine::NextFrame();
  else
    co_await UpdateManualPack();
  if (IsOfferActive) {
    // The animation is left to bring the pack group into view; without one the alpha is set
    // directly.
    if (CanvasAnimation* anim = myanimation_packui.get())
      anim->Play();
    else if (engine::CanvasGroup* group = mycanvasuipack.get())
      group->alpha = 1;
    Group(mycanvasui, true);
    if (engine::CanvasGroup* group = mycanvasuipack.get()) group->interactable = true;
    Group(mycanvasuicharacter, false);
    if (engine::Transform* anchor = refPosCharacter.get()) anchor->gameObject()->SetActive(false);
  } else {
    Activate();
  }
}

// Tries to put the offer's tile in place. An early return leaves IsOfferActive false, which makes
// checkFeatured fall back to the hero, so the flag is set last, when the tile is complete and
// listening.
engine::Routine<> canvasuimenupersonaje::UpdateManualPack() {
  const TimeRequestResponse tr = co_await InternetReachability::GetUTCTimeCoroutine();
  const OfferPack* offer = offerPack.get();
  if (!offer || !PurchaseablePackUtils::IsPackUnlocked(*offer) || offer->IsNextPackAvailable())
    co_return;
  // The pack to show comes from ObtainPack and need not be offerPack itself, hence the second null
  // and availability check on the result.
  const OfferPack* shown = offer->ObtainPack(tr.time, tr.internet);
  if (!shown || !PurchaseablePackUtils::IsOfferAvailable(*shown, tr.time, tr.internet) ||
      !shown->PrefabUIItem)
    co_return;
  engine::GameObject* go = engine::Instantiate(shown->PrefabUIItem.get(), infoPackTR.get());
  go->transform()->setLocalScale({1, 1, 1});
  go->transform()->setLocalPosition({0, 0, 0});
  auto* tile = go->GetComponent<PurchaseableItemUI>();
  if (!tile) co_return;
  if (auto* withPopup = dynamic_cast<ITileWithDefaultPopUp*>(tile))
    withPopup->SetDefaultPopUp(offerpopup.get());
  // The shared pointer owns offerPack's holder but points at the pack shown. The tile thereby
  // keeps the asset alive and never deletes the pack itself.
  tile->SetPurchaseableItem(std::shared_ptr<IPurchaseableProduct>(
      offerPack.holder(), static_cast<IPurchaseableProduct*>(const_cast<OfferPack*>(shown))));
  go->transform()->SetAsLastSibling();
  tile->OnPurchase.AddListener([this](PurchaseableItemUI* t) { PurchaseableItem_OnSelected(t); });
  IsOfferActive = true;
}

// Hides the offer's group once its tile reports a purchase. IsOfferActive stays true, so this does
// not bring up the hero.
void canvasuimenupersonaje::PurchaseableItem_OnSelected(PurchaseableItemUI*) {
  Group(mycanvasuipack, false);
}

// Brings up the hero view. The camera is first put at pointOut, and as IsOut is false Update then
// glides it in to pointIn. Saved values are read only after a missing pair has been drawn and
// saved, so the loads below find a pair.
void canvasuimenupersonaje::Activate() {
  if (!SavedData::HasData(kHeroKey)) NewPair();
  if (CanvasAnimation* anim = myanimation_characterui.get()) anim->Play();
  if (engine::Transform* camera = CameraTrans.get())
    if (engine::Transform* out = pointOut.get()) camera->setLocalPosition(out->localPosition());
  Group(mycanvasui, true);
  Group(mycanvasuipack, false);
  // A missing time counts as now, which leaves 0 seconds and draws a new pair. After a fresh draw
  // with the default period about 10800 seconds remain, so the pair is not drawn a second time.
  TimeDown = SavedData::LoadLong(kNextKey, Now());
  if (TimeDown - Now() < 1) NewPair();
  // Read back from the saved data, which covers both cases: a pair kept from an earlier session
  // and one NewPair has just written.
  idhero = SavedData::LoadInt(kHeroKey, 0);
  idweapon = SavedData::LoadInt(kWeaponKey, 0);
  CreateNewHero();
  if (UIUpper) UpdateHeroPack();
}

// Draws the hero first, because the weapon candidates depend on that hero's tipoPlayer. The cards
// are loaded beforehand so that both lists can be read; if a list is still missing, its index
// keeps its old value. The pair and its end time are saved together, so a later start resumes the
// same rotation.
void canvasuimenupersonaje::NewPair() {
  LoadCartas::LoadAllCards();
  const DataCharacters* characters = LoadCartas::mycharacters();
  const DataWeapons* weapons = LoadCartas::myweapons();
  if (characters) {
    std::vector<int> candidates;
    const auto& list = characters->characterslist;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].availableOnFeatured && list[i].id != idhero - 1)
        candidates.push_back(static_cast<int>(i));
    idhero = Draw(candidates, static_cast<int>(list.size()), idhero);
  }
  if (weapons) {
    // Looks up the hero just drawn. If there is none, no weapon becomes a candidate and Draw uses
    // its fallback.
    const DataCharacter* hero = Character(idhero);
    std::vector<int> candidates;
    const auto& list = weapons->weaponslist;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].availableOnFeatured && hero && list[i].modeplayer_() == hero->tipoPlayer)
        candidates.push_back(static_cast<int>(i));
    idweapon = Draw(candidates, static_cast<int>(list.size()), idweapon);
  }
  TimeDown = Now() + TimeToNewHero;
  SavedData::SaveInt(kHeroKey, idhero);
  SavedData::SaveInt(kWeaponKey, idweapon);
  SavedData::SaveLong(kNextKey, TimeDown);
}

// Stops the running countdown before starting another, since two loops would both rotate the pair.
// updateTime calls ShowHero instead of this method, as it would otherwise stop the routine it is
// running in.
void canvasuimenupersonaje::CreateNewHero() {
  ShowHero();
  StopRoutine(countdown_);
  countdown_ = StartRoutine(&canvasuimenupersonaje::updateTime);
}

// Hides the old model first, so it disappears even when the new index has no character. The hero's
// id is passed on because create_character searches by id, while idhero is a position. Clearing
// IsOut lets the camera glide back in.
void canvasuimenupersonaje::ShowHero() {
  if (engine::GameObject* previous = obj_char.get()) previous->SetActive(false);
  const DataCharacter* hero = Character(idhero);
  if (hero && refPosCharacter) create_character(hero->id);
  IsOut = false;
}

// Replaces the hero model, then fills in the name picture and the weapon line, and last puts the
// weapon in the hero's hand. The texts come before the checks on the model, so they are updated
// even when no model or animation component could be loaded.
void canvasuimenupersonaje::create_character(int idnewchar) {
  const DataCharacters* characters = LoadCartas::mycharacters();
  if (!characters) return;
  const DataCharacter* hero = nullptr;
  for (const DataCharacter& c : characters->characterslist)
    if (c.id == idnewchar) hero = &c;
  if (!hero) return;
  if (engine::GameObject* previous = obj_char.get()) engine::Destroy(previous);
  // Cleared at once, because the template below may fail to load and the lookup of the animation
  // component relies on obj_char being either the new model or null.
  obj_char = nullptr;
  if (auto tmpl = hero->formenus_prefab_delayed.LoadAsset<engine::Template>();
      tmpl && tmpl->root()) {
    engine::GameObject* model = engine::Instantiate(tmpl->root(), refPosCharacter.get());
    model->transform()->setLocalPosition({0, 0, 0});
    model->transform()->setLocalScale({0.7f, 0.7f, 0.7f});
    model->transform()->setLocalEulerAngles({0, -221, 0});
    obj_char = model;
  }
  if (engine::Image* image = name_image.get()) {
    // The name artwork is stored as picture bytes, as on the team and new-character screens.
    std::shared_ptr<engine::TextAsset> asset = hero->image_naming.LoadAsset<engine::TextAsset>();
    std::shared_ptr<engine::Sprite> sprite =
        asset ? TextureSpriteManager::GetSpriteFromAsset(asset, 0, 0) : nullptr;
    if (sprite) image->setSprite(sprite);
    // Hidden when there is no sprite, so the previous hero's name does not stay beside the new
    // one.
    image->gameObject()->SetActive(sprite != nullptr);
  }
  const DataWeapon* weapon = Weapon(idweapon);
  // Weapons at positions 0 to 3 are not named: position 3 gives an empty line, position 4 gives a
  // plus sign and the weapon's name.
  if (engine::Text* line = weaponName.get())
    line->SetText(idweapon > 3 && weapon ? "+ " + LoadLanguage::gettext(weapon->weapon_name) : "");
  AnimCharacterMenu* anim =
      obj_char ? obj_char->GetComponentInChildren<AnimCharacterMenu>() : nullptr;
  anim_character = anim;
  if (!anim) return;
  // The run plays at speed 1 only if the model allows it in the menu and the panel asks for it;
  // otherwise the animation stands still at 0.
  anim->SetSpeed(anim->canRunOnMenu && isRunning ? 1.0f : 0.0f);
  if (!weapon || !anim->HandWeaponReference) return;
  auto wt = weapon->formenus_prefab_delayed.LoadAsset<engine::Template>();
  if (!wt || !wt->root()) return;
  engine::Transform* hand = anim->HandWeaponReference.get();
  engine::GameObject* model = engine::Instantiate(wt->root(), hand);
  model->transform()->setLocalPosition({0, 0, 0});
  model->transform()->setLocalScale({1, 1, 1});
  // The grip depends on the hero holding the weapon and on whether the running pose is used.
  // Without an entry for this hero the weapon stays at the hand's origin, as placed above.
  if (const auto* offset = weapon->OffsetFor(hero->id)) {
    if (isRunning) {
      model->transform()->setLocalPosition(offset->detailmenu_pos);
      model->transform()->setLocalEulerAngles(offset->detailmenu_ros);
    } else {
      model->transform()->setLocalPosition(offset->menu_pos);
      model->transform()->setLocalEulerAngles(offset->menu_rot);
    }
  }
  obj_weapon = model;
  anim->UpdateWeaponHandReference(model);
}

void canvasuimenupersonaje::create_weapon(int idweaponToShow) {
  const DataWeapons* weapons = LoadCartas::myweapons();
  if (!weapons) return;
  for (const DataWeapon& w : weapons->weaponslist)
    if (w.id == idweaponToShow)
      if (auto t = w.formenus_prefab_delayed.LoadAsset<engine::Template>(); t && t->root())
        obj_weapon = engine::Instantiate(t->root());
  if (engine::Image* image = name_image.get()) image->gameObject()->SetActive(false);
}

// Runs until it is stopped from outside. TimeDown is read afresh on each pass, so another method
// can end the countdown early by moving it into the past. The label counts down to 1 second; at 0
// the pair changes.
engine::Routine<> canvasuimenupersonaje::updateTime() {
  while (true) {
    const int64_t remaining = TimeDown - Now();
    if (remaining >= 1) {
      if (engine::Text* label = description.get())
        label->SetText(TextFormat::Format(LoadLanguage::gettext("FEATURE_HERO_DESC"),
                                          ConvertTime::convertLongToTimeString(remaining)));
      co_await engine::WaitSeconds(1.0f);
      continue;
    }
    IsOut = true;  // the camera glides out
    // Gives Update a second to move the camera away before the models are swapped. At 60 frames
    // per second it covers about 87 percent of the way in that time.
    co_await engine::WaitSeconds(1.0f);
    IsOut = false;
    NewPair();
    ShowHero();  // this countdown goes on with the new hero
  }
}

// Moves the camera by a share of the remaining distance each frame, so it starts fast and slows
// near the target. Frames of 0.02 seconds cover 4 percent each. Flipping IsOut is enough to turn
// it round, from wherever it is.
void canvasuimenupersonaje::Update() {
  engine::Transform* camera = CameraTrans.get();
  engine::Transform* target = IsOut ? pointOut.get() : pointIn.get();
  if (!camera || !target) return;
  const float t = 2.0f * engine::Time::deltaTime();
  const engine::Vector3 from = camera->localPosition(), to = target->localPosition();
  camera->setLocalPosition(from + (to - from) * t);
}

// Prepares the pack to buy and its price label. Without metadata the price is left blank and a
// listener fills it in later.
void canvasuimenupersonaje::UpdateHeroPack() {
  PurchaseablePack* manual = ManualPack.get();
  if (!manual) return;
  // Shares ownership with the asset's holder while pointing at the pack, so the asset stays alive
  // as long as pack is held.
  pack = std::shared_ptr<IPurchaseableProduct>(ManualPack.holder(), manual);
  if (!manual->metadata) {
    // A handle of 0 or more means the listener is already registered; the check keeps a repeated
    // call from adding a second one.
    if (localizeListener_ < 0)
      localizeListener_ = manual->onLocalizeProduct.AddListener([this] { OnLocalizedProduct(); });
    if (engine::Text* price = PrizeBtText.get()) price->SetText("");
  } else if (engine::Text* price = PrizeBtText.get()) {
    const auto& m = *manual->metadata;
    // The store's own price text is preferred; the number followed by the currency code is used
    // only when that text is empty.
    price->SetText(!m.localizedPriceString.empty()
                       ? m.localizedPriceString
                       : TextFormat::Format("{0} {1}", m.localizedPrice, m.isoCurrencyCode));
  }
  StartRoutine(&canvasuimenupersonaje::connect);
}

// Starts the store connection if the hook is set, then waits one second and at most about five
// more while it still reports that it is connecting.
engine::Routine<> canvasuimenupersonaje::connect() {
  const UpperBarServices& s = upperBarServices();
  if (s.initializePurchasing) s.initializePurchasing();
  co_await engine::WaitSeconds(1.0f);
  for (float waited = 0; waited < 5.0f && s.isPurchaserConnecting && s.isPurchaserConnecting();
       waited += engine::Time::deltaTime())
    co_await engine::NextFrame();
}

// Fills the price that UpdateHeroPack left blank. If the metadata is still absent, the label is
// not touched.
void canvasuimenupersonaje::OnLocalizedProduct() {
  PurchaseablePack* manual = ManualPack.get();
  if (!manual || !manual->metadata) return;
  engine::Debug::Log("[Featured Hero] OnLocalizedProduct:" +
                     std::to_string(manual->metadata->localizedPrice));
  if (engine::Text* price = PrizeBtText.get())
    price->SetText(TextFormat::Format("{0}{1}", manual->metadata->localizedPrice,
                                      manual->metadata->isoCurrencyCode));
}

// The flag is set on the first press and not cleared again here, so repeated taps cannot start the
// scene load twice.
void canvasuimenupersonaje::PressGetHero() {
  if (ispresstoscene) return;
  ispresstoscene = true;
  if (const auto& fade = upperBarServices().showLoadingScreen) fade();
  Centinelas::Navigate(Centinelas::SCREENS::blackMarket);
  Centinelas::LoadSceneAsync("market", false);
  Metricas::AddUIInteraction("openHero", Centinelas::CurrentScreenName(),
                             "heroID" + std::to_string(idhero));
}

// pack is normally set by UpdateHeroPack, which Activate skips when there is no UIUpper, so it is
// built here if needed. With no ManualPack either, PurchaseProduct receives null and stops.
void canvasuimenupersonaje::Purchase_Click() {
  if (!pack)
    if (PurchaseablePack* manual = ManualPack.get())
      pack = std::shared_ptr<IPurchaseableProduct>(ManualPack.holder(), manual);
  PurchaseProduct(pack);
}

// Starts a purchase and leaves the result to Purchase_OnResult. The connecting panel opens before
// the store is checked, which is why a missing store is also reported through that method: it
// closes the panel again.
void canvasuimenupersonaje::PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product) {
  if (!product) {
    engine::Debug::Log("[PurchaseProduct] Product NULL");
    return;
  }
  Metricas::AddUIInteraction(product->GetId(), Centinelas::CurrentScreenName(), "buy");
  Metricas::AddUIInteraction("purchaseH" + std::to_string(idhero) + "W" + std::to_string(idweapon),
                             Centinelas::CurrentScreenName(), "buy");
  const UpperBarServices& s = upperBarServices();
  if (s.showConnectingPanel) s.showConnectingPanel();
  if (s.setNativePopupOnForeground) s.setNativePopupOnForeground(true);
  if (!Purchaser::HasInstance()) {
    Purchase_OnResult(UpperBarServices::kNoStore);
    return;
  }
  // Kept until granted: the purchase may complete when no panel waits for it.
  SavedData::SaveInt(kBuyingHeroKey, idhero);
  SavedData::SaveInt(kBuyingWeaponKey, idweapon);
  // Saved before the store is asked, so the pair is on record by the time an answer can arrive.
  SavedData::saveAllDataLocal();
  Purchaser* purchaser = Purchaser::Instance();
  // The callbacks can run after the panel has been destroyed. They hold this reference, which they
  // check for null, and not a plain this pointer, which would dangle.
  engine::Ref<canvasuimenupersonaje> self(this);
  // A purchase the store defers until its payment is not answered now: its panel goes then.
  if (pendingListener_ < 0)
    pendingListener_ = purchaser->OnPendingPurchase.AddListener([self] {
      if (canvasuimenupersonaje* panel = self.get()) panel->OnPurchaseDeferred();
    });
  // Set before the call, because an answer given from within BuyProductID clears it; set
  // afterwards, it would stay true with nothing left to wait for.
  awaitingStore_ = true;
  purchaser->BuyProductID(product->GetId(), [self](const std::string& e) {
    if (canvasuimenupersonaje* panel = self.get()) {
      panel->Purchase_OnResult(e);
    } else if (e.empty()) {
      // Bought, but the panel went with its scene: the pair waits in the pending rewards.
      const UpperBarServices& s = upperBarServices();
      if (s.hideConnectingPanel) s.hideConnectingPanel();
      if (s.setNativePopupOnForeground) s.setNativePopupOnForeground(false);
      RewardsHelper::AddPendingRewards(TakePairBeingBought());
    }
  });
}

// Reads the pair and removes its keys in one go, so a second call returns an empty list and the
// cards are not handed out twice. Only a card that is linked and has a positive count gets a line:
// a hero with 10 copies and a weapon without a linked card give one line, the hero's card id with
// 10.
std::vector<std::pair<int, int>> canvasuimenupersonaje::TakePairBeingBought() {
  if (!SavedData::HasData(kBuyingHeroKey)) return {};
  const DataCharacter* hero = Character(SavedData::LoadInt(kBuyingHeroKey, -1));
  const DataWeapon* weapon = Weapon(SavedData::LoadInt(kBuyingWeaponKey, -1));
  SavedData::RemoveData(kBuyingHeroKey);
  SavedData::RemoveData(kBuyingWeaponKey);
  std::vector<std::pair<int, int>> cards;
  if (hero && hero->CardLinkedToUnlock && hero->numCardsToUnlock > 0)
    cards.emplace_back(hero->CardLinkedToUnlock->id, hero->numCardsToUnlock);
  if (weapon && weapon->CardLinkedToUnlock && weapon->numCardsToUnlock > 0)
    cards.emplace_back(weapon->CardLinkedToUnlock->id, weapon->numCardsToUnlock);
  return cards;
}

namespace {
// The constant exists to run its initialiser during static initialisation. The pack's extra cards
// are thus registered even if no panel is ever created, and the function is static so that it
// needs none.
const bool kPairAsPackCards = [] {
  PurchaseablePackUtils::SetExtraCards(canvasuimenupersonaje::kPackName,
                                       &canvasuimenupersonaje::TakePairBeingBought);
  return true;
}();
}  // namespace

// The guard is needed because the listener outlives a single purchase and may be called when this
// panel waits for nothing. The buying keys are left in place, so the pair can still be granted
// when the payment completes.
void canvasuimenupersonaje::OnPurchaseDeferred() {
  if (!awaitingStore_) return;
  awaitingStore_ = false;
  const UpperBarServices& s = upperBarServices();
  if (s.hideConnectingPanel) s.hideConnectingPanel();
  if (s.setNativePopupOnForeground) s.setNativePopupOnForeground(false);
}

// Handles the store's answer, where an empty error means success. The bought pair is read before
// its keys are removed; if they are missing, as when no store exists on a first attempt, the pair
// on show stands in. After success TimeDown is set far into the past: with a period of 10800 the
// remaining time becomes -10790, so updateTime rotates on its next pass.
void canvasuimenupersonaje::Purchase_OnResult(const std::string& error) {
  awaitingStore_ = false;
  // The pair paid for: the rotation may have put another one on show while the store answered.
  const int boughtHero = SavedData::LoadInt(kBuyingHeroKey, idhero);
  const int boughtWeapon = SavedData::LoadInt(kBuyingWeaponKey, idweapon);
  const UpperBarServices& s = upperBarServices();
  if (s.hideConnectingPanel) s.hideConnectingPanel();
  if (s.setNativePopupOnForeground) s.setNativePopupOnForeground(false);
  if (!error.empty()) {
    // Nothing was bought. The pair stays kept: the error panel's retry buys the pack, whose
    // cards it is.
    if (CanvasUIUpper* bar = UIUpper.get())
      if (IUpperBarPurchaseError* panel = bar->PErrorUI.get()) panel->Show(error, pack);
    return;
  }
  // Answered: the panel grants the pair itself.
  SavedData::RemoveData(kBuyingHeroKey);
  SavedData::RemoveData(kBuyingWeaponKey);
  const DataCharacter* hero = Character(boughtHero);
  const DataWeapon* weapon = Weapon(boughtWeapon);
  auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIRecompensa::kTemplate);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  if (CanvasUIRecompensa* screen = go ? go->GetComponent<CanvasUIRecompensa>() : nullptr) {
    // The two lists run in parallel, hero first and weapon second. A missing hero or weapon keeps
    // its place as null with count 0, so the other's count still lines up with its card.
    std::vector<const DataCard*> cards{hero ? hero->CardLinkedToUnlock : nullptr,
                                       weapon ? weapon->CardLinkedToUnlock : nullptr};
    std::vector<int> counts{hero ? hero->numCardsToUnlock : 0,
                            weapon ? weapon->numCardsToUnlock : 0};
    screen->CreateSortedCardsFromClosedList(0, 0, 0, 0, 0, 0, 0, 0, 0, cards, counts);
  }
  // The next countdown step rotates to a new hero.
  TimeDown = Now() - TimeToNewHero + 10;
}

// Rotation and purchase state such as idhero, TimeDown and pack is not registered: Activate
// restores it from the saved data and UpdateHeroPack derives pack from ManualPack.
void canvasuimenupersonaje::describe(engine::TypeBuilder<canvasuimenupersonaje>& t) {
  using P = canvasuimenupersonaje;
  t.field("UIUpper", &P::UIUpper)
      .field("mainmenuRect", &P::mainmenuRect)
      .field("Offset", &P::Offset)
      .field("mycanvasui", &P::mycanvasui)
      .field("mycanvasuicharacter", &P::mycanvasuicharacter)
      .field("mycanvasuipack", &P::mycanvasuipack)
      .field("myanimation_characterui", &P::myanimation_characterui)
      .field("myanimation_packui", &P::myanimation_packui)
      .field("TimeToNewHero", &P::TimeToNewHero)
      .field("refPosCharacter", &P::refPosCharacter)
      .field("name_image", &P::name_image)
      .field("weaponName", &P::weaponName)
      .field("description", &P::description)
      .field("combatstyle_text", &P::combatstyle_text)
      .field("isRunning", &P::isRunning)
      .field("CameraTrans", &P::CameraTrans)
      .field("pointIn", &P::pointIn)
      .field("pointOut", &P::pointOut)
      .field("ManualPack", &P::ManualPack)
      .field("PrizeBtText", &P::PrizeBtText)
      .field("offerPack", &P::offerPack)
      .field("offerpopup", &P::offerpopup)
      .field("infoPackTR", &P::infoPackTR)
      .method("PressGetHero", &P::PressGetHero)
      .method("Purchase_Click", &P::Purchase_Click);
}
ENGINE_TYPE(canvasuimenupersonaje);
