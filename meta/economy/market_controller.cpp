/*
 * Runs the market screen: crates paid with coins or gold, a daily number of crates for watching a
 * video, and a card shop that renews on a countdown. Start prepares the screen and then begins a
 * once-a-second check of that countdown. The crate routes meet in OpenObtenerCartas, which reads
 * the shared tipoPremio and idcofre, so both must be set before it runs. The video route also
 * locks the input and has to unlock it on each way out. CheckFreeCrates, at the end, keeps its own
 * saved times and counters and needs Starting before its other methods.
 */
#include "meta/economy/market_controller.h"

#include <memory>
#include <string>

#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/misc_utils.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/cards/rewarded_videos.h"
#include "meta/economy/canvas_cards_market.h"
#include "meta/economy/canvas_ui_convert_gold_to_cash.h"
#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/crates_data.h"
#include "meta/economy/currency_conversion.h"
#include "meta/economy/reward_screen_factory.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/dialogs/canvas_ui_no_gold.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* o = go.get()) o->SetActive(shown);
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->SetText(text);
}
void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}
// These names go into the analytics, both as they are and as part of longer ones such as
// "crateepic" and "epic_big". Classic falls under the default.
const char* CrateName(MarketController::_tipoPremio kind) {
  switch (kind) {
    case MarketController::_tipoPremio::Rare:
      return "rare";
    case MarketController::_tipoPremio::Epic:
      return "epic";
    default:
      return "classic";
  }
}
// Shifts from the present local position, so a second call would move the object again.
void Move(const engine::Ref<engine::Transform>& t, const engine::Vector3& by) {
  if (engine::Transform* tr = t.get()) tr->setLocalPosition(tr->localPosition() + by);
}
// Compares calendar days, not elapsed time: 23:59 and 00:01 are two minutes apart and still count
// as different days. The year is needed because the day number repeats each year.
bool SameLocalDay(engine::DateTime a, engine::DateTime b) {
  return a.Year() == b.Year() && a.DayOfYear() == b.DayOfYear();
}
// Returns null, with a warning in the log, when the template is missing or has no root; callers
// that use the object check for that.
engine::GameObject* CreateFrom(const char* path) {
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  engine::GameObject* go = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  if (!go) engine::Debug::LogWarning(std::string("[MarketController] no template '") + path + "'");
  return go;
}

}  // namespace

// -----------------------------------------------------------------------------------------
// Entering.

void MarketController::Start() {
  Metricas::AddUIInteraction("blackmarket", Centinelas::CurrentScreenName(), "show");
  if (!UpperUI) UpperUI = CanvasUIUpper::instance();
  // Has to come before ShowFeaturedHero, which looks up the hero and the weapon in the loaded card
  // lists.
  LoadCartas::initializeCards();
  Show(buttonboxcanvas, true);

  SetLabel(price_5_classicpay_text, std::to_string(Centinelas::coste_5_cofre_classic_money()));
  SetLabel(price_5_rarepay_text, std::to_string(Centinelas::coste_5_cofre_rare_gold()));
  SetLabel(price_5_epicpay_text, std::to_string(Centinelas::coste_5_cofre_epic_gold()));
  if (Centinelas::IsPremiumSubscriptionActive()) {
    Show(classic_premiumobj, true);
    Show(rare_premiumobj, true);
    Show(epic_premiumobj, true);
    // The labels of the premium layout come from literals and from saved values with defaults, not
    // from the Centinelas prices used above, so a price change has to be carried over to them by
    // hand.
    SetLabel(price_5_classicpay_text_premiumsim, "30000");
    SetLabel(price_5_epicpay_text_premiumsim, std::to_string(SavedData::LoadInt("cceg", 100)));
    SetLabel(price_5_rarepay_text_premiumsim, std::to_string(SavedData::LoadInt("ccrg", 75)));
    SetLabel(price_5_classicpay_text_premium, "27000");
    SetLabel(price_5_epicpay_text_premium, "90");
    SetLabel(price_5_rarepay_text_premium, "65");
  }
  if (CanvasUIUpper* bar = UpperUI.get()) bar->show_backButton(this);

  if (!SavedData::HasData("nextScrapMarket"))
    SavedData::SaveLong("nextScrapMarket", Centinelas::datetime_now() + kScrapRenewalSeconds);
  TimeStampNextRefresh = SavedData::LoadLong("nextRefreshScrapMarket", 0);
  // With a stamp from a running period the shop's cards are created at once. A stamp of 0 (none
  // saved, or a shop not yet updated to the new store) creates nothing here: it counts as long
  // past, so the countdown check renews the shop.
  if (TimeStampNextRefresh > 0) {
    if (ShopCardsUtils::IsUpdatedToNewStore())
      load_shop_items();
    else
      TimeStampNextRefresh = 0;
  }
  // Starts at once and repeats every second. The stamp must be loaded by now, since the check
  // compares it with the present time.
  InvokeRepeating("CheckCounterRefresh", 0, 1);
  SetLabel(costrefresh, std::to_string(Centinelas::coste_refresh_card_market));

  if (Centinelas::isUserWithABTest_build89() || Centinelas::isUser_build90orgreater()) {
    Move(root_crates, engine::Vector3(0, -124, 0));
    Move(root_cards, engine::Vector3(0, 1000, 0));
  }
  // The scraps stay in the balance until the prize is accepted (the conversion takes them in
  // the reward screen's save); closing the dialog keeps them.
  const int scraps = Centinelas::scrap();
  if (scraps > 0)
    if (CurrencyConversion* conversion = ConversionUI.get()) conversion->Show("scrap", scraps);
  ShowFeaturedHero();
  load_crates();
  checkVideos();
  checkIfHaveScrap();
}

void MarketController::ShowFeaturedHero() {
  // The featured hero needs three things together: the saved mission value at 1, the player in the
  // test group, and a saved hero number.
  if (SavedData::LoadInt("mission_5_obj_0", 0) != 1 ||
      !Centinelas::isUserWithABTest_FeaturedHero() || !SavedData::HasData("feature_idhero"))
    return;
  Show(FeaturedHeroObj, true);
  const int heroNumber = SavedData::LoadInt("feature_idhero", 0);
  const int weaponNumber = SavedData::LoadInt("feature_idweapon", 0);
  const DataCard* hero = nullptr;
  const DataCard* weapon = nullptr;
  // The saved numbers index lists whose length may differ from when they were saved, so they are
  // checked against both ends; a number out of range leaves the card null and its picture
  // unloaded.
  if (const DataCharacters* characters = LoadCartas::mycharacters();
      characters && heroNumber >= 0 &&
      static_cast<size_t>(heroNumber) < characters->characterslist.size())
    hero = characters->characterslist[static_cast<size_t>(heroNumber)].CardLinkedToUnlock;
  if (const DataWeapons* weapons = LoadCartas::myweapons();
      weapons && weaponNumber >= 0 &&
      static_cast<size_t>(weaponNumber) < weapons->weaponslist.size())
    weapon = weapons->weaponslist[static_cast<size_t>(weaponNumber)].CardLinkedToUnlock;
  engine::Image* heroImage = FeaturedHeroImage.get();
  engine::Image* weaponImage = FeaturedWeaponImage.get();
  // Reports whether a picture was really set; a missing card, asset or image gives false and
  // leaves the image as it was.
  auto load = [](const DataCard* card, engine::Image* into) {
    auto asset = card ? card->card_jpg_texture_delayed.LoadAsset<engine::TextAsset>() : nullptr;
    if (!asset || !into) return false;
    into->setSprite(TextureSpriteManager::GetSpriteFromAsset(asset));
    return true;
  };
  if (heroImage) {
    const bool heroLoaded = load(hero, heroImage);
    // The weapon's load stands on the left of && so that it runs in any case; after !heroLoaded it
    // would be skipped whenever the hero had loaded. Both images are hidden only when neither
    // picture could be set.
    if (!load(weapon, weaponImage) && !heroLoaded) {
      heroImage->gameObject()->SetActive(false);
      if (weaponImage) weaponImage->gameObject()->SetActive(false);
    }
  } else if (weaponImage) {
    weaponImage->gameObject()->SetActive(false);
  }
  // Weapon numbers up to 3 show no weapon image, even when its picture was loaded. This includes
  // the default of 0 used when no weapon number is saved.
  if (weaponNumber <= 3 && weaponImage) weaponImage->gameObject()->SetActive(false);
}

void MarketController::load_crates() {
  for (engine::Ref<engine::GameObject>& crate : Crates) Show(crate, false);
  int first = 0, second = 1;
  // The two crates are drawn once and saved, so later visits show the same pair for as long as
  // "s_cs_1" exists. Only that key is tested, which is why both are written together.
  if (!SavedData::HasData("s_cs_1")) {
    // One weight for each crate number, adding up to 1: crate 0 is by far the likeliest, crate 2
    // the rarest.
    const std::vector<float> weights = {0.85f, 0.10f, 0.05f};
    const std::vector<int> picked = MiscUtils::SUS(weights, 2);
    first = picked[0];
    second = picked[1];
    SavedData::SaveInt("s_cs_1", first);
    SavedData::SaveInt("s_cs_2", second);
  } else {
    first = SavedData::LoadInt("s_cs_1", 0);
    second = SavedData::LoadInt("s_cs_2", 1);
  }
  const int shown[2] = {first, second};
  for (int k = 0; k < 2; ++k) {
    // Guards against a saved number that the Crates list of the scene does not have; that place
    // then simply stays empty.
    if (shown[k] < 0 || static_cast<size_t>(shown[k]) >= Crates.size()) continue;
    engine::GameObject* crate = Crates[static_cast<size_t>(shown[k])].get();
    if (!crate) continue;
    crate->SetActive(true);
    // The first drawn crate goes to slot 0 and the second to slot 1. A crate without a slot is
    // still shown, where the scene put it.
    if (static_cast<size_t>(k) < Slots.size())
      if (engine::Transform* slot = Slots[static_cast<size_t>(k)].get())
        crate->transform()->setPosition(slot->position());
  }
}

// -----------------------------------------------------------------------------------------
// The crates.

void MarketController::Select(_tipoPremio kind, const char* control) {
  // The kind decides price and name while idcofre decides the contents handed to the reward
  // screen, so the two are always set as a pair. The crate is only selected here; nothing is paid
  // until Button_Buy_5.
  tipoPremio = kind;
  idcofre = static_cast<int>(kind);
  Show(buttonboxcanvas, false);
  if (CanvasUIUpper* bar = UpperUI.get()) bar->show_backButton(this);
  Metricas::AddUIInteraction(control, Centinelas::CurrentScreenName(), "swapMenu");
}

void MarketController::SelectCrateClassic() {
  Select(_tipoPremio::Classic, "crateclassic");
}
void MarketController::SelectCrateRare() {
  Select(_tipoPremio::Rare, "craterare");
}
void MarketController::SelectCrateEpic() {
  Select(_tipoPremio::Epic, "crateepic");
}

void MarketController::CloseSelectCrate() {
  // Logged before tipoPremio is reset below, or each cancel would be reported as the classic
  // crate.
  Metricas::AddUIInteraction(std::string("crate") + CrateName(tipoPremio),
                             Centinelas::CurrentScreenName(), "cancel");
  Show(buttonboxcanvas, false);
  tipoPremio = _tipoPremio::Classic;
  if (CanvasUIUpper* bar = UpperUI.get()) {
    bar->hide_backButton();
    bar->CleanUI();
  }
  checkIfHaveScrap();
}

// Pays for the crate held in tipoPremio and opens it. Rare and epic cost gold; classic costs
// coins, or one saved free credit. When the balance is too small nothing is taken, no crate opens,
// and a dialog with the missing amount is created instead.
void MarketController::Button_Buy_5() {
  engine::Debug::Log("Press Buy 5!");
  CanvasUIUpper* bar = UpperUI.get();
  if (tipoPremio != _tipoPremio::Classic) {
    const int price = tipoPremio == _tipoPremio::Epic ? Centinelas::coste_5_cofre_epic_gold()
                                                      : Centinelas::coste_5_cofre_rare_gold();
    if (Centinelas::gold() < price) {
      engine::Debug::LogWarning("BUY GOLD!!");
      if (engine::GameObject* go = CreateFrom(kNotGoldTemplate))
        if (canvasuinogold* dialog = go->GetComponent<canvasuinogold>())
          dialog->UpdateInfo(price - Centinelas::gold());
      return;
    }
    // With the upper bar present the payment goes through it; without a bar the balance is reduced
    // directly. The coin payment below follows the same pattern.
    if (bar)
      bar->QuitaGold(price);
    else
      Centinelas::quitagold(price);
    OpenObtenerCartas(CrateOpenType::PAID);
    return;
  }
  int price = Centinelas::coste_5_cofre_classic_money();
  const int credits = SavedData::LoadInt("frc", 0);
  // A credit is used up before the balance is looked at. It sets the price to 0, so the comparison
  // below passes even with no coins, and the zero price later marks the opening as FREE.
  if (credits > 0) {
    SavedData::SaveInt("frc", credits - 1);
    price = 0;
  }
  if (Centinelas::monedas() >= price) {
    if (bar)
      bar->QuitaMoney(price);
    else
      Centinelas::quitacoins(price);
    OpenObtenerCartas(price == 0 ? CrateOpenType::FREE : CrateOpenType::PAID);
    return;
  }
  engine::Debug::LogWarning("BUY MONEY!!");
  if (engine::GameObject* go = CreateFrom(kExchangeTemplate))
    if (auto* exchange = go->GetComponent<canvasuiconvertgoldtocash>()) {
      exchange->SetArea("market");
      exchange->UpdateInfo(price - Centinelas::monedas(), this, 5);
    }
}

void MarketController::Button_Buy_5_DirectClassic() {
  // The direct buttons skip Select, so they set the kind and the crate number themselves before
  // buying: 0 for classic, 1 for rare, 2 for epic.
  tipoPremio = _tipoPremio::Classic;
  idcofre = 0;
  Button_Buy_5();
}
void MarketController::Button_Buy_5_DirectRare() {
  tipoPremio = _tipoPremio::Rare;
  idcofre = 1;
  Button_Buy_5();
}
void MarketController::Button_Buy_5_DirectEpic() {
  tipoPremio = _tipoPremio::Epic;
  idcofre = 2;
  Button_Buy_5();
}

// Draws the crate's cards on a new reward screen and reports the opening according to how it was
// paid. It takes no payment itself; the callers have already settled that.
void MarketController::OpenObtenerCartas(CrateOpenType openType) {
  if (CanvasUIRecompensa* screen = CreateRewardScreen("MarketController")) {
    screen->CreateSorterCardsFromCofre(Data.get(), idcofre, true);
    MyTransaction t;
    // Reads the screen's sorted cards, so it has to follow the call that creates them.
    Metricas::FillTransaction(screen->RandomSortedCards,
                              static_cast<int>(screen->RandomSortedCards.size()), t);
    std::string name = CrateName(tipoPremio);
    switch (openType) {
      case CrateOpenType::PAID:
        if (tipoPremio == _tipoPremio::Classic)
          t.paid = TradeCurrency{"Money", "GRIND", Centinelas::coste_5_cofre_classic_money(), true};
        else
          t.paid =
              TradeCurrency{"Gold", "PREMIUM",
                            tipoPremio == _tipoPremio::Epic ? Centinelas::coste_5_cofre_epic_gold()
                                                            : Centinelas::coste_5_cofre_rare_gold(),
                            true};
        // Only paid crates get the suffix: a paid epic one is reported as "epic_big", a video
        // crate plainly as "classic".
        name += "_big";
        Metricas::AddTransaction(name, "blackmarket", "PURCHASE", t);
        break;
      case CrateOpenType::VIDEO:
        t.paid = TradeCurrency{"Video", "GRIND", 1, true};
        Metricas::AddTransaction(name, "blackmarket", "PURCHASE", t);
        break;
      case CrateOpenType::FREE:
        // A free crate goes out as a reward, with no paid currency filled in.
        Metricas::AddReward("blackmarket", name, t);
        break;
    }
  }
  // Must come last, because it sets tipoPremio back to Classic and the name and price above depend
  // on it.
  CloseSelectCrate();
}

void MarketController::PressContinueRecompensa() {
  Show(buttonboxcanvas, true);
  tipoPremio = _tipoPremio::Classic;
}

// -----------------------------------------------------------------------------------------
// The free video crate.

void MarketController::SetInput(bool accepts) {
  if (engine::CanvasGroup* group = RootCanvas.get()) {
    // The first flag governs the controls, the second whether the group catches touches at all;
    // they are switched together.
    group->interactable = accepts;
    group->blocksRaycasts = accepts;
  }
}

// Brings the daily video allowance up to date and shows the button if a video can be watched now.
// It runs at the start and again after each video attempt, and also hides the "requesting"
// display.
void MarketController::checkVideos() {
  const engine::DateTime today = engine::DeviceClock::Now();
  // On the first visit today becomes the saved day, so the day comparison below finds no change
  // and the full allowance comes from the default of "cvpdl".
  if (!SavedData::HasData("cvpd")) SavedData::SaveLong("cvpd", today.ToFileTime());
  const engine::DateTime last = SavedData::LoadFileTime("cvpd", 0);
  videosLeft = SavedData::LoadInt("cvpdl", VideosPerDay);
  engine::Debug::Log("[OrbisAdsHandler:checkVideos] Last day: " + last.ToString("T") + ", " +
                     last.ToString("D"));
  engine::Debug::Log("[OrbisAdsHandler:checkVideos] Today: " + today.ToString("T") + ", " +
                     today.ToString("D"));
  // A new day refills the allowance. Day and count are saved together, so a later check on the
  // same day keeps the reduced count.
  if (!SameLocalDay(last, today)) {
    videosLeft = VideosPerDay;
    SavedData::SaveLong("cvpd", today.ToFileTime());
    SavedData::SaveInt("cvpdl", videosLeft);
  }
  Show(VideoRequesting, false);
  if (VideoButton) {
    engine::Debug::Log("[checkVideos] Videos left: " + std::to_string(videosLeft));
    IRewardedVideos* videos = IRewardedVideos::Handler();
    // Needs both a remaining video and one ready to play; without a video handler the button stays
    // hidden.
    Show(VideoButton, videosLeft >= 1 && videos && videos->HasVideo());
  }
}

void MarketController::RequestVideo() {
  IRewardedVideos* videos = IRewardedVideos::Handler();
  // The request is dropped while a video is already running, so two quick presses do not start two
  // routines.
  if (!videos || !videos->HasVideo() || videos->IsShowingVideo()) return;
  // The input stays locked from here until the routine ends in failure or waitAndCheckVideos
  // finishes; a new way out of the routine has to unlock it too.
  SetInput(false);
  Show(VideoButton, false);
  Show(VideoRequesting, true);
  StartRoutine(requestVideoCoroutineOrbisAds());
}

engine::Routine<> MarketController::requestVideoCoroutineOrbisAds() {
  SetNativePopup(true);
  // Failure is the starting value, so a missing handler takes the same path as a video that was
  // not completed.
  int result = IRewardedVideos::kFailed;
  if (IRewardedVideos* videos = IRewardedVideos::Handler())
    result = co_await videos->ShowAdCoroutine(IRewardedVideos::kRewardedPlacement);
  if (result == IRewardedVideos::kFinished) {
    // Counted down and saved before the crate opens: with 3 videos left, 2 are stored. Only a
    // finished video costs one.
    SavedData::SaveInt("cvpdl", --videosLeft);
    tipoPremio = _tipoPremio::Classic;
    idcofre = 0;
    resultcards.clear();
    OpenObtenerCartas(CrateOpenType::VIDEO);
    // The button check and the unlocking wait two seconds while the reward screen comes up; this
    // routine itself goes on without waiting.
    StartRoutine(waitAndCheckVideos(2));
  } else {
    // No crate and no count used up: the button returns if a video is still ready, and the input
    // is freed at once.
    checkVideos();
    SetInput(true);
  }
  SetNativePopup(false);
}

engine::Routine<> MarketController::waitAndCheckVideos(float time) {
  co_await engine::WaitSeconds(time);
  checkVideos();
  SetInput(true);
}

void MarketController::showVideoRequest() {
  Show(VideoButton, true);
  SetInput(true);
}

void MarketController::hideVideoRequest() {
  Show(VideoButton, false);
}

void MarketController::showVideoError() {
  Show(VideoNotification, true);
  StartRoutine(hideVideoError());
}

engine::Routine<> MarketController::hideVideoError() {
  co_await engine::WaitSeconds(3);
  Show(VideoNotification, false);
  SetInput(true);
}

// -----------------------------------------------------------------------------------------
// The scrap market.

void MarketController::OpenScrapMarket() {
  CreateFrom(CanvasCardsMarket::kTemplate);
  Show(btn_scrapmarket, false);
}

void MarketController::checkIfHaveScrap() {
  // The button depends on the scrap balance alone, so this is called again wherever a crate
  // selection closes.
  Show(btn_scrapmarket, Centinelas::scrap() > 0);
}

void MarketController::CheckCounterRefresh() {
  const int64_t d = ConvertTime::diference_inseconds_to_timefuture(TimeStampNextRefresh);
  // The card shop renews once the store or a video has answered for one of its offers.
  const CanvasCardsMarket* shop = CardsShop.get();
  // The period is over once the difference is below zero; at exactly 0 the renewal waits for the
  // next tick. While an offer awaits its answer the renewal is put off, and each later tick tries
  // again.
  if (d < 0 && !(shop && shop->AwaitsAnswer())) refresh();
  // The difference is worked out afresh instead of reusing d, because refresh may just have moved
  // the stamp; the label then shows the new period at once.
  SetLabel(counterTime_refresh,
           ConvertTime::convertLongToTimeString(
               ConvertTime::diference_inseconds_to_timefuture(TimeStampNextRefresh)));
}

// Used by the countdown and by the paid renewal alike, so paying also restarts the full waiting
// time. The new stamp is kept in memory as well as in the saved data, since the check each second
// reads the member.
void MarketController::refresh() {
  if (CanvasCardsMarket* shop = CardsShop.get()) shop->generate_new_cards();
  SavedData::SaveLong("nextRefreshScrapMarket", Centinelas::datetime_now() + kScrapRenewalSeconds);
  TimeStampNextRefresh = SavedData::LoadLong("nextRefreshScrapMarket", 0);
  SavedData::saveAllDataLocal();
}

void MarketController::RefreshShop() {
  SetLabel(popup_costrefresh, std::to_string(Centinelas::coste_refresh_card_market));
  Show(popup_confirm, true);
  // The bar is blocked while the question is open; ConfirmNewItems releases it on the ways that
  // close the popup.
  if (CanvasUIUpper* bar = UpperUI.get()) bar->SetNotInteractable();
}

void MarketController::ConfirmNewItems() {
  CanvasUIUpper* bar = UpperUI.get();
  const int price = Centinelas::coste_refresh_card_market;
  // The price is compared again at the moment of confirming, as the popup only displayed it.
  if (Centinelas::gold() >= price) {
    if (bar)
      bar->QuitaGold(price);
    else
      Centinelas::quitagold(price);
    Show(popup_confirm, false);
    if (bar) bar->SetInteractable();
    refresh();
    return;
  }
  engine::Debug::LogWarning("BUY MONEY!!");
  if (bar) {
    // With too little gold the popup closes first and the bar is released, then the gold store
    // opens; the offers and the countdown stay as they were.
    Show(popup_confirm, false);
    bar->SetInteractable();
    bar->OpenGoldProducts();
  }
}

void MarketController::OpenLootInfo() {
  Show(lootinfoobj, true);
}
void MarketController::CloseLootInfo() {
  Show(lootinfoobj, false);
}

void MarketController::load_shop_items() {
  if (CanvasCardsMarket* shop = CardsShop.get()) shop->create_cards();
}

// -----------------------------------------------------------------------------------------
// Leaving.

void MarketController::OnBack() {
  --counter;
  PressBackButton();
}

void MarketController::PressBackButton() {
  if (const auto& show = upperBarServices().showLoadingScreen) show();
  SceneNameLogger* logger = SceneNameLogger::_instance.get();
  // Without a logger the player goes to the main menu, as with any scene name other than the two
  // tested below.
  const std::string last = logger ? logger->getlastscene() : std::string("main");
  if (last == "missions") {
    // Navigate records the target screen before its scene starts loading; "missions" belongs to
    // battleMap and "equipo" to teamCards.
    Centinelas::Navigate(Centinelas::SCREENS::battleMap);
    Centinelas::LoadSceneAsync("missions", false);
  } else if (last == "equipo") {
    Centinelas::Navigate(Centinelas::SCREENS::teamCards);
    Centinelas::LoadSceneAsync("equipo", false);
  } else {
    Centinelas::Navigate(Centinelas::SCREENS::menu);
    Centinelas::LoadSceneAsync("main", false);
  }
}

void MarketController::describe(engine::TypeBuilder<MarketController>& t) {
  using C = MarketController;
  // Registers what the scene can set and call by name. "CheckCounterRefresh" is also the string
  // Start gives to InvokeRepeating, so both have to stay the same.
  t.field("UpperUI", &C::UpperUI)
      .field("Data", &C::Data)
      .field("Crates", &C::Crates)
      .field("Slots", &C::Slots)
      .field("buttonboxcanvas", &C::buttonboxcanvas)
      .field("price_5_classicpay_text", &C::price_5_classicpay_text)
      .field("price_5_rarepay_text", &C::price_5_rarepay_text)
      .field("price_5_epicpay_text", &C::price_5_epicpay_text)
      .field("price_5_classicpay_text_premium", &C::price_5_classicpay_text_premium)
      .field("price_5_rarepay_text_premium", &C::price_5_rarepay_text_premium)
      .field("price_5_epicpay_text_premium", &C::price_5_epicpay_text_premium)
      .field("price_5_classicpay_text_premiumsim", &C::price_5_classicpay_text_premiumsim)
      .field("price_5_rarepay_text_premiumsim", &C::price_5_rarepay_text_premiumsim)
      .field("price_5_epicpay_text_premiumsim", &C::price_5_epicpay_text_premiumsim)
      .field("classic_premiumobj", &C::classic_premiumobj)
      .field("rare_premiumobj", &C::rare_premiumobj)
      .field("epic_premiumobj", &C::epic_premiumobj)
      .field("btn_scrapmarket", &C::btn_scrapmarket)
      .field("VideoButton", &C::VideoButton)
      .field("VideoRequesting", &C::VideoRequesting)
      .field("VideosPerDay", &C::VideosPerDay)
      .field("VideoNotification", &C::VideoNotification)
      .field("RootCanvas", &C::RootCanvas)
      .field("CardsShop", &C::CardsShop)
      .field("popup_confirm", &C::popup_confirm)
      .field("popup_costrefresh", &C::popup_costrefresh)
      .field("costrefresh", &C::costrefresh)
      .field("counterTime_refresh", &C::counterTime_refresh)
      .field("root_crates", &C::root_crates)
      .field("root_cards", &C::root_cards)
      .field("ConversionUI", &C::ConversionUI)
      .field("lootinfoobj", &C::lootinfoobj)
      .field("FeaturedHeroObj", &C::FeaturedHeroObj)
      .field("FeaturedHeroImage", &C::FeaturedHeroImage)
      .field("FeaturedWeaponImage", &C::FeaturedWeaponImage)
      .method("SelectCrateClassic", &C::SelectCrateClassic)
      .method("SelectCrateRare", &C::SelectCrateRare)
      .method("SelectCrateEpic", &C::SelectCrateEpic)
      .method("CloseSelectCrate", &C::CloseSelectCrate)
      .method("Button_Buy_5", &C::Button_Buy_5)
      .method("Button_Buy_5_DirectClassic", &C::Button_Buy_5_DirectClassic)
      .method("Button_Buy_5_DirectRare", &C::Button_Buy_5_DirectRare)
      .method("Button_Buy_5_DirectEpic", &C::Button_Buy_5_DirectEpic)
      .method("RequestVideo", &C::RequestVideo)
      .method("OpenScrapMarket", &C::OpenScrapMarket)
      .method("RefreshShop", &C::RefreshShop)
      .method("ConfirmNewItems", &C::ConfirmNewItems)
      .method("OpenLootInfo", &C::OpenLootInfo)
      .method("CloseLootInfo", &C::CloseLootInfo)
      .method("PressBackButton", &C::PressBackButton)
      .method("CheckCounterRefresh", &C::CheckCounterRefresh);
}
ENGINE_TYPE(MarketController);

// -----------------------------------------------------------------------------------------
// The free-crate schedule.

namespace {
// Moves one kind of crate on after a delivery and saves the result. With inARow at 3 the counter
// runs 0, 1, 2 and back to 0: the first two deliveries are followed by waitAfterDelivery, the
// third by waitAfterLast. The references let the three callers share this with their own members.
void Next(const CheckFreeCrates::Kind& kind, int& counter, int64_t& timestamp) {
  const int64_t now = Centinelas::datetime_now();
  if (counter < kind.inARow - 1) {
    ++counter;
    timestamp = now + kind.waitAfterDelivery;
  } else {
    counter = 0;
    timestamp = now + kind.waitAfterLast;
  }
  SavedData::SaveInt(kind.counterKey, counter);
  SavedData::SaveLong(kind.timestampKey, timestamp);
}
}  // namespace

void CheckFreeCrates::Starting() {
  const int64_t now = Centinelas::datetime_now();
  // A missing time counts as now, so a crate never delivered is free at once. The default is not
  // saved; the first real time is written by Next.
  classicTimestamp = SavedData::LoadLong(kClassic.timestampKey, now);
  rareTimestamp = SavedData::LoadLong(kRare.timestampKey, now);
  epicTimestamp = SavedData::LoadLong(kEpic.timestampKey, now);
  classicCounter = SavedData::LoadInt(kClassic.counterKey, 0);
  rareCounter = SavedData::LoadInt(kRare.counterKey, 0);
  epicCounter = SavedData::LoadInt(kEpic.counterKey, 0);
}

void CheckFreeCrates::chekcFreeCrate() {
  const int64_t now = Centinelas::datetime_now();
  // Below 1 means the moment has come or passed: with a stamp of 100 the crate is not free at 99
  // (difference 1) and is free at 100 (difference 0).
  classicFree = classicTimestamp - now < 1;
  rareFree = rareTimestamp - now < 1;
  epicFree = epicTimestamp - now < 1;
}

void CheckFreeCrates::CalculateNextCofreClassicFree() {
  // Sets the next time only; classicFree keeps its old value until chekcFreeCrate runs again, and
  // the same holds for the rare and epic crates.
  Next(kClassic, classicCounter, classicTimestamp);
}
void CheckFreeCrates::CalculateNextCofreRareFree() {
  Next(kRare, rareCounter, rareTimestamp);
}
void CheckFreeCrates::CalculateNextCofreEpicFree() {
  Next(kEpic, epicCounter, epicTimestamp);
}
