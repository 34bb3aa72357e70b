#include "meta/cards/carta_ui.h"

#include <string>
#include <utility>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using Rareza = DataCard::_tiposrareza;

CartaUI::Hooks& HooksSlot() {
  static CartaUI::Hooks hooks;
  return hooks;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { HooksSlot() = CartaUI::Hooks(); });
  return true;
}();

void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* go = obj.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}

bool IsToday(int64_t fileTime) {
  const engine::DateTime day = engine::DateTime::FromFileTime(fileTime);
  const engine::DateTime now = engine::DeviceClock::Now();
  return day.Year() == now.Year() && day.DayOfYear() == now.DayOfYear();
}

}  // namespace

CartaUI::Hooks& CartaUI::hooks() {
  return HooksSlot();
}

void CartaUI::ShowKind(const DataCard* newcard, int newcount) {
  isCardMoney = isCardGold = isCardCups = isCardEnergy = isCardTickets = isCardVips = isCardBoost =
      isCardEventTickets = false;
  switch (newcard->rareza) {
    case Rareza::money:
      isCardMoney = true, reward_money = newcount;
      break;
    case Rareza::gold:
      isCardGold = true, reward_gold = newcount;
      break;
    case Rareza::cups:
      isCardCups = true, reward_cups = newcount;
      break;
    case Rareza::energy:
      isCardEnergy = true, reward_energy = newcount;
      break;
    case Rareza::tickets:
      isCardTickets = true, reward_tickets = newcount;
      break;
    case Rareza::vip:
      isCardVips = true, reward_vips = newcount;
      break;
    case Rareza::boosts:
      isCardBoost = true, reward_boost = newcount;
      break;
    case Rareza::eventtickets:
      isCardEventTickets = true, reward_eventtickets = newcount;
      break;
    default:
      break;
  }
}

void CartaUI::UpdateCarta(const DataCard* newcard, bool, int newcount, bool intwotimes, bool) {
  if (!newcard) return;
  card = newcard;
  count = newcount;
  ShowKind(newcard, newcount);
  Show(cardback, false);
  Show(cardfront, true);
  SetText(cardname_text, LoadLanguage::gettext(newcard->name));
  SetText(cardcount_text, "x" + std::to_string(intwotimes ? newcount * 2 : newcount));
  if (LoadCartas::isNewCharacterOrWeaponUnlocked(newcard))
    if (ICardRewardScreen* screen = RewardsUI.get()) screen->NoteNewCharacterOrWeapon(newcard);
}

void CartaUI::ActivateConversionToCash(int gold, int) {
  Show(conversion_obj, true);
  SetText(conversion_text, "+" + std::to_string(gold));
}

void CartaUI::UpdateContenedorMaterial(int idcofre) {
  contenedor = idcofre == 2 ? 2 : idcofre == 1 ? 1 : 0;
}

int CartaUI::GoldPrice() const {
  const ICardRewardScreen* screen = RewardsUI.get();
  return Centinelas::DEFAULT_OPEN_CARD_BYGOLD() * (screen ? screen->GoldPriceMultiplier() : 1);
}

void CartaUI::ShowOpenByGold() {
  ICardRewardScreen* screen = RewardsUI.get();
  if (!screen || !screen->HasEntryLeft()) {
    HideOpenByGold();
    return;
  }
  Show(openbygold_obj, true);
  UpdatePriceOpenByGold();
  offerShownAt_ = engine::Time::realtimeSinceStartupAsDouble();
  ShowVideoRequest();
}

void CartaUI::HideOpenByGold() {
  Show(openbygold_obj, false);
  hideVideoRequest();
}

void CartaUI::UpdatePriceOpenByGold() {
  SetText(openbygold_price_text, std::to_string(GoldPrice()));
}

bool CartaUI::VideosLeftToday() {
  if (!IsToday(SavedData::LoadLong("cardsvpd", 0))) {
    SavedData::SaveLong("cardsvpd", engine::DeviceClock::Now().ToFileTime());
    SavedData::SaveInt("cardsvpdl", CardsVideoPerDay);
  }
  return SavedData::LoadInt("cardsvpdl", CardsVideoPerDay) > 0;
}

void CartaUI::ShowVideoRequest() {
  const ICardRewardScreen* screen = RewardsUI.get();
  const bool ready = hooks().isRewardedVideoReady && hooks().isRewardedVideoReady();
  const bool offered = ready && isActiva && screen && screen->GoldPriceMultiplier() < 2 &&
                       screen->HasEntryLeft() && VideosLeftToday();
  Show(video_obj, offered);
}

void CartaUI::hideVideoRequest() {
  Show(video_obj, false);
}

void CartaUI::AvailableToPressToUpgradeNow() {
  int money = 0;
  Show(upgrade_obj, card && LoadCartas::CheckCardsSuficientesToMejorar(card, money));
}

void CartaUI::Card_Accepted() {
  if (accepted) return;
  accepted = true;
  Show(openbygold_obj, false);
  hideVideoRequest();
  if (!card)
    if (ICardRewardScreen* screen = RewardsUI.get()) StartRoutine(screen->GetSortedCard(this));
}

void CartaUI::ForceOnPointerClick(int) {
  if (!isActiva) return;
  if (ICardRewardScreen* screen = RewardsUI.get()) screen->SelectCard(this);
}

void CartaUI::OpenByGold() {
  if (offerShownAt_ < 0 ||
      engine::Time::realtimeSinceStartupAsDouble() - offerShownAt_ < kOfferGuardSeconds)
    return;
  hideVideoRequest();
  ICardRewardScreen* screen = RewardsUI.get();
  // Gold is never taken for an opening that would reveal nothing.
  if (!screen || !screen->HasEntryLeft()) {
    HideOpenByGold();
    return;
  }
  const int price = GoldPrice();
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  if (Centinelas::gold() < price) {
    if (bar)
      bar->ShowGoldPanel();
    else
      engine::Debug::Log("[CartaUI] " + std::to_string(price - Centinelas::gold()) +
                         " gold missing to open the card");
    return;
  }
  if (goldTaken_) return;
  goldTaken_ = true;
  Show(openbygold_obj, false);
  bar ? bar->QuitaGold(price) : Centinelas::quitagold(price);
  screen->OpenByGold(this);
  Metricas::ConsumeGold("OPEN CARD", price);
}

void CartaUI::RequestVideo() {
  const Hooks& h = hooks();
  if (ICardRewardScreen* screen = RewardsUI.get()) screen->HideButtonsVideo();
  if (!h.isRewardedVideoReady || !h.isRewardedVideoReady() || !h.showRewardedVideo) {
    ShowVideoRequest();
    return;
  }
  SetNativePopup(true);
  engine::Ref<CartaUI> self(this);
  h.showRewardedVideo(kVideoPlacement, [self](int result) {
    SetNativePopup(false);
    CartaUI* widget = self.get();
    if (!widget) return;
    if (result == 2)
      widget->OpenByVideo();
    else
      widget->ShowVideoRequest();
  });
}

void CartaUI::OpenByVideo() {
  SavedData::SaveInt("cardsvpdl", SavedData::LoadInt("cardsvpdl", CardsVideoPerDay) - 1);
  HideOpenByGold();
  if (ICardRewardScreen* screen = RewardsUI.get()) screen->OpenByVideo(this);
}

void CartaUI::describe(engine::TypeBuilder<CartaUI>& t) {
  using C = CartaUI;
  t.field("animCanvasOnUpdate", &C::animCanvasOnUpdate)
      .field("cardback", &C::cardback)
      .field("cardfront", &C::cardfront)
      .field("cardname_text", &C::cardname_text)
      .field("cardcount_text", &C::cardcount_text)
      .field("conversion_obj", &C::conversion_obj)
      .field("conversion_text", &C::conversion_text)
      .field("openbygold_obj", &C::openbygold_obj)
      .field("openbygold_price_text", &C::openbygold_price_text)
      .field("video_obj", &C::video_obj)
      .field("upgrade_obj", &C::upgrade_obj)
      .method("ForceOnPointerClick", &C::ForceOnPointerClick)
      .method("OpenByGold", &C::OpenByGold)
      .method("RequestVideo", &C::RequestVideo);
}
ENGINE_TYPE(CartaUI);
