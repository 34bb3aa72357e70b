// The skill card and the skills screen's controller.

#include "meta/cards/skill_ui.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/convert_time.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/platform/date_time.h"
#include "engine/platform/device_clock.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/active_card_list.h"
#include "meta/cards/canvas_ui_card_mission_info.h"
#include "meta/cards/combat_level_ui.h"
#include "meta/cards/gold_to_cash_exchange.h"
#include "services/analytics/metricas.h"
#include "services/analytics/my_transaction.h"
#include "ui/dialogs/error_ui.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

using Colour = Centinelas::enumcolores;

// A null reference is skipped, so a screen that leaves out one of the card's objects still runs
// the rest of the method.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* go = obj.get()) go->SetActive(shown);
}

// A missing object counts as hidden. The answer is the object's own active flag, which is what
// Show sets, so the two can be used together as a toggle.
bool Shown(const engine::Ref<engine::GameObject>& obj) {
  const engine::GameObject* go = obj.get();
  return go && go->activeSelf();
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// The setter is an optional hook: when nobody has installed it, the flag change is dropped.
void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}

std::string LongTimeAndDate(const engine::DateTime& d) {
  return d.ToString("T") + ", " + d.ToString("D");
}

// The label ends in a space because the callers append the level number straight after it.
std::string LevelLabel() {
  return "<size=20>" + LoadLanguage::gettext("LEVEL") + "</size> ";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The card.

void SkillUI::Awake() {
  // A card assigned before Awake wins over the id from the screen data. An id of 0 or less means
  // no card, and UpdateInfo then stops early with a warning.
  if (!mycartadata && mycartadata_id > 0) mycartadata = LoadCartas::GetCardById(mycartadata_id);
  uads = IRewardedVideos::Handler();
}

void SkillUI::Start() {
  // The resting position has to be taken before UpdateInfo, which ends in PlaceCard, and PlaceCard
  // writes a position computed from it.
  initialposition = transform()->localPosition();
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  UpdateInfo();
}

// Redraws the card from the collection's record: panels are closed first, then the record is read,
// then the labels, the bar and the state-dependent objects are set. It runs at Start and again
// after an upgrade starts or finishes, so it has to give a correct card from whatever state the
// panels were in.
void SkillUI::UpdateInfo() {
  // 1.
  Show(obj_bg_background, false);
  Show(obj_btn_only_info, false);
  Show(obj_btn_upgrade_money, false);
  Show(obj_btn_upgrade_gold, false);
  Show(obj_upgrade_available_gold, false);
  Show(obj_countdown_receive, false);
  Show(obj_info, true);
  // Nothing below can work without card data. By now the panels are closed and obj_info is shown,
  // and that is how a card without data stays.
  if (!mycartadata) {
    engine::Debug::LogWarning("[SkillUI:UpdateInfo] no card on " + gameObject()->name());
    return;
  }
  // 2.
  mycombinedcartadata = LoadCartas::GetCombinedDataCard(mycartadata);
  // A missing record counts as zero copies, which shows the card as locked.
  const int count = mycombinedcartadata ? mycombinedcartadata->count : 0;
  if (count < 1) {
    Show(obj_locked, true);
    Show(obj_info, false);
  } else {
    Show(obj_locked, false);
  }
  // 3-4.
  UpdateImage();
  // The key carries the card's id, so each card remembers its own unlocking. It is saved before
  // the animation is shown, and a later UpdateInfo finds it set and does not play the animation
  // again.
  const std::string unlockKey = "showunlock_" + std::to_string(mycartadata->id);
  if (!SavedData::LoadBool(unlockKey, false) && count >= 1) {
    SavedData::SaveBool(unlockKey, true);
    Show(obj_animation_uncloked, true);
  }
  // 5-6.
  isupgrade = LoadCartas::CheckCardsSuficientesToMejorar(mycartadata, money_needed);
  // Besides telling whether an upgrade runs, this call takes timeleft and originaltime, which
  // Press_Skill and Countdown work from. Without a record it is skipped and both keep their
  // earlier values.
  isupgrading = mycombinedcartadata &&
                LoadCartas::UpdateTimeCountdownOro(*mycombinedcartadata, timeleft, originaltime);
  const int levels = static_cast<int>(mycartadata->nivelesMejora.size());
  const int level = mycombinedcartadata ? mycombinedcartadata->level : 0;
  // The index is capped at the last entry: with 5 entries, a level of 6 reads entry 4. If no entry
  // comes back, the gold price is 0.
  const DataMejora* entry = mycartadata->LevelAt(std::min(level, levels - 1));
  gold_needed = real_gold_needed = entry ? entry->OroNecesario : 0;
  // 7-10.
  SetText(prize_upgrade_money,
          money_needed < 1 ? LoadLanguage::gettext("FREE") : std::to_string(money_needed));
  // Levels are stored from 0 and shown from 1. With 5 entries, level 4 is the top one; level 2 is
  // shown as 3, and the countdown names the next level as 4.
  isLevelMax = level >= levels - 1;
  if (isLevelMax)
    SetText(info_level_txt, "<size=20>" + LoadLanguage::gettext("LEVEL") + " " +
                                LoadLanguage::gettext("MAX") + "</size> ");
  else
    SetText(info_level_txt, LevelLabel() + std::to_string(level + 1));
  SetText(info_cardname, LoadLanguage::gettext(mycartadata->name));
  SetText(countdown_next_level_txt, LevelLabel() + std::to_string(level + 2));
  const int held = mycombinedcartadata ? mycombinedcartadata->num_cards_actual_thislevel : 0;
  const int needed = mycombinedcartadata ? mycombinedcartadata->num_cards_needed_thislevel : 0;
  SetText(info_cards_txt,
          isLevelMax ? std::string() : std::to_string(held) + "/" + std::to_string(needed));
  // 11: the copies bar animates from where it stands to the new fill.
  engine::Image* bar = image_fill_cards.get();
  if (bar) bar->setFillAmount(0);
  // The test avoids a division by zero and leaves the old target when no copies are needed.
  // Holding 3 of 12 gives a target of 0.25; holding 15 of 12 is capped at 1. Resetting
  // running_fill restarts the one-second animation in Update.
  if (needed > 0) {
    target_fill = std::min(1.0f, static_cast<float>(held) / static_cast<float>(needed));
    running_fill = 0;
  }
  // 12.
  if (!isupgrade || isLevelMax) {
    if (bar) bar->color = Centinelas::palette(Colour::azul_claro);
  } else if (isupgrading) {
    Show(obj_countdown_receive, true);
    Show(obj_upgrade_available_gold, true);
    Show(obj_info, false);
    // UpdateInfo can run many times during one upgrade. Starting the routine only when the last
    // one is done keeps a single loop per card; two would both refresh the time and could both
    // reach the finish.
    if (countdown_.done()) countdown_ = StartRoutine(&SkillUI::Countdown);
  } else {
    Show(obj_upgrade_available, true);
    if (bar) bar->color = Centinelas::palette(Colour::verde_claro);
  }
  // 13-14.
  PlaceCard();
  SetText(request_video_text, LoadLanguage::gettext("REDUCE_TIME"));
}

// Needs mycartadata to be set. UpdateInfo, its caller, has already returned when it is null.
void SkillUI::UpdateImage() {
  DelayedAsset& line = mycartadata->card_jpg_texture_line_delayed;
  if (line.isEmpty()) {
    engine::Debug::Log("[SkillUI:UpdateImage] No image" + gameObject()->name());
    return;
  }
  engine::Image* image = imagecard.get();
  auto asset = line.LoadAsset<engine::TextAsset>();
  if (asset) {
    if (image) {
      image->color = engine::Color::white();
      image->setSprite(TextureSpriteManager::GetSpriteFromAsset(asset));
    }
    return;
  }
  // When the asset fails to load the image is made fully transparent, so whatever sprite it held
  // before is not seen. The success path sets white again, which undoes this.
  if (image) image->color = engine::Color(1, 1, 1, 0);
  engine::Debug::Log("[SkillUI:UpdateImage] tmp null" + gameObject()->name());
}

// The offset is added to the stored resting position and not to the current one, so repeated calls
// do not push the card further up. It reads whether the backdrop is shown, so it must run after
// the backdrop has been switched.
void SkillUI::PlaceCard() {
  engine::Vector3 p = initialposition;
  if (Shown(obj_bg_background)) p = p + engine::Vector3(0, 20, 0);
  transform()->setLocalPosition(p);
}

void SkillUI::Update() {
  // Exact comparison works on these floats because the end of the animation copies target_fill
  // into initial_fill. Until then the bar moves for one second: from 0.25 to 0.75, it stands at
  // 0.5 when running_fill is 0.5.
  if (initial_fill == target_fill) return;
  running_fill += engine::Time::deltaTime();
  if (engine::Image* bar = image_fill_cards.get())
    bar->setFillAmount(
        engine::Mathf::Lerp(initial_fill, target_fill, std::min(running_fill, 1.0f)));
  if (running_fill >= 1) initial_fill = target_fill;
}

// ---------------------------------------------------------------------------------------------
// The action panel and the detail.

void SkillUI::Press_Skill() {
  if (Shown(obj_locked)) return;
  transform()->SetAsLastSibling();
  // Read once, before anything changes. The calls below switch the backdrop itself, so asking
  // again halfway would give the opposite answer.
  const bool open = Shown(obj_bg_background);
  // Three panels share this toggle: the money button when an upgrade can start, the gold button
  // and videos while one runs, and the plain info button otherwise. When a running upgrade has no
  // time left nothing is toggled, and the finish is left to Countdown.
  if (isupgrade && !isLevelMax) {
    if (!isupgrading) {
      Show(obj_bg_background, !open);
      Show(obj_btn_upgrade_money, !open);
      Show(obj_info, open);
      Show(obj_upgrade_available, open);
    } else if (timeleft > 0) {
      if (!open) {
        Show(obj_bg_background, true);
        Show(obj_btn_upgrade_gold, true);
        Show(obj_info, false);
        Show(obj_upgrade_available_gold, false);
        // The video offer is worked out each time this panel opens, since the day, the count or
        // the availability of a video may have changed since the last look.
        checkVideos();
      } else {
        Show(obj_bg_background, false);
        Show(obj_btn_upgrade_gold, false);
        // obj_info stays hidden on closing too, because UpdateInfo also keeps it hidden while the
        // countdown is displayed.
        Show(obj_info, false);
        Show(obj_upgrade_available_gold, true);
      }
    }
  } else {
    Show(obj_bg_background, !open);
    Show(obj_btn_only_info, !open);
  }
  // Must follow the branches above, as the card is raised or lowered according to the backdrop
  // they leave.
  PlaceCard();
}

// This is the same toggle as Press_Skill, so it closes an open panel but would open a closed one.
void SkillUI::PressOut_Skill() {
  Press_Skill();
}

void SkillUI::Press_Info() {
  if (!mycartadata) return;
  // Logged before the template is loaded, so the press is counted even when the popup cannot be
  // created.
  Metricas::AddUIInteraction("skill_" + mycartadata->name,
                             Centinelas::ScreenName(Centinelas::CurrentScreen()), "info");
  auto detail = engine::Resources::Load<engine::Template>(kDetailTemplate);
  if (!detail || !detail->root()) {
    engine::Debug::LogWarning(std::string("[SkillUI:Press_Info] no card detail '") +
                              kDetailTemplate + "'");
    return;
  }
  engine::GameObject* popup = engine::Instantiate(detail->root());
  // The popup is given its card before UpdateInfo is called on it, since the freshly created copy
  // has not been told which card to show.
  if (auto* info = popup ? popup->GetComponent<CanvasUICardMissionInfo>() : nullptr) {
    info->mydatacard = mycartadata;
    info->UpdateInfo();
  }
}

// ---------------------------------------------------------------------------------------------
// Starting and finishing an upgrade.

void SkillUI::Press_Upgrade_by_Money() {
  if (!isupgrade || !mycartadata) return;
  // Fires on the press itself, before the limit and the money are checked. Listeners must not take
  // it as a sign that an upgrade has started.
  OnPressUpgrade.Invoke();
  // The limit counts upgrades across the collection, not just this card. It is tested before any
  // money is taken, so a refusal costs the player nothing.
  if (LoadCartas::CheckCardPendingCompleteUpdate() >= Centinelas::NUM_CARDS_TOUPGRADE_ATTIME()) {
    ErrorUI* dialog = menuServices().errorDialog ? menuServices().errorDialog() : nullptr;
    if (dialog)
      dialog->Show(
          LoadLanguage::gettext("LOCKED"),
          LoadLanguage::gettext("THERE IS ANOTHER SKILL UPGRADING. WAIT OR COMPLETE IT NOW"),
          LoadLanguage::gettext("OK"), nullptr);
    else
      engine::Debug::LogWarning("[SkillUI] too many upgrades waiting, and no dialog to say so");
    return;
  }
  // The balance is read before the payment because SetInitialUpgrade is given the amount held
  // beforehand. With 500 coins and a price of 300, it receives 300 and 500. Having exactly the
  // price is enough.
  const int money = Centinelas::monedas();
  if (money >= money_needed) {
    // The collection reports the upgrade and its price when it starts it.
    if (CanvasUIUpper* bar = UIUpper.get())
      bar->QuitaMoney(money_needed);
    else
      Centinelas::quitacoins(money_needed);
    LoadCartas::SetInitialUpgrade(mycartadata, money_needed, money);
    // Rereads the record just changed, which closes the money panel and starts the countdown if
    // the upgrade is now running.
    UpdateInfo();
    return;
  }
  auto exchange = engine::Resources::Load<engine::Template>(IGoldToCashExchange::kTemplate);
  engine::GameObject* dialog =
      exchange && exchange->root() ? engine::Instantiate(exchange->root()) : nullptr;
  IGoldToCashExchange* convert = dialog ? dialog->GetComponent<IGoldToCashExchange>() : nullptr;
  if (!convert) {
    engine::Debug::LogWarning(std::string("[SkillUI] no gold-to-cash exchange '") +
                              IGoldToCashExchange::kTemplate + "'");
    return;
  }
  // The exchange is asked for the shortfall alone: a price of 300 with 180 coins held asks for
  // 120. The card passes itself along so that the upgrade can be taken up again afterwards.
  convert->SetArea("skill");
  convert->UpdateInfo(money_needed - money, this);
}

engine::Routine<> SkillUI::Countdown() {
  if (Centinelas::IsPremiumSubscriptionActive()) Show(obj_countdown_receive_premium, true);
  for (;;) {
    // The time is tested before it is refreshed, so the pass that reads zero still draws a full
    // bar and the finish comes one step later, about a second on. With isupgrading false the loop
    // just ends, so no level is granted for an upgrade that is no longer running.
    if (timeleft < 1) {
      if (isupgrading) {
        MejoraNivelCartaNow(CardUpgradeType::TIME, 0, 0);
        UpdateInfo();
      }
      co_return;
    }
    if (mycombinedcartadata)
      isupgrading =
          LoadCartas::UpdateTimeCountdownOro(*mycombinedcartadata, timeleft, originaltime);
    const float total = static_cast<float>(originaltime);
    const float left = static_cast<float>(timeleft);
    // The fill is the elapsed share: 900 left of 3600 gives 0.75. More time left than the whole
    // wait is clamped to an empty bar, and a total of 0 shows a full one.
    if (engine::Image* fill = countdown_time_image_fill.get())
      fill->setFillAmount(total > 0 ? std::clamp((total - left) / total, 0.0f, 1.0f) : 1.0f);
    // Checked on each step, so the labels follow a subscription that starts or ends during the
    // wait. With 600 seconds left, a subscriber sees 1200 in the first label and 600 in the
    // premium one.
    if (Centinelas::IsPremiumSubscriptionActive()) {
      // The time it would take without the subscription, and the real one.
      SetText(countdown_time_receive_txt, ConvertTime::convertLongToTimeString(
                                              static_cast<int64_t>(std::floor(timeleft * 2.0))));
      SetText(countdown_time_receive_premium_txt, ConvertTime::convertLongToTimeString(timeleft));
    } else {
      SetText(countdown_time_receive_txt, ConvertTime::convertLongToTimeString(timeleft));
    }
    // The finish-now price falls with the time left, never below 2. A device clock set back
    // after the upgrade began leaves more than the whole wait: it is priced as the whole wait.
    const float share = total > 0 ? static_cast<float>(gold_needed) * std::min(left, total) / total
                                  : static_cast<float>(0);
    // With a full price of 40 and 900 left of 3600, the share is 10 and the price 11. At the very
    // end the share is 0, which would give 1, and the minimum lifts it to 2.
    real_gold_needed = std::max(2, static_cast<int>(std::floor(share)) + 1);
    SetText(prize_upgrade_gold, std::to_string(real_gold_needed));
    co_await engine::WaitSeconds(1);
  }
}

void SkillUI::Press_Upgrade_by_Gold() {
  // Countdown keeps real_gold_needed current, so the player is charged the price on display. The
  // level's full price is the fallback when that value is below 1.
  const int price = real_gold_needed >= 1 ? real_gold_needed : gold_needed;
  // Taken before the payment, for the same reason as the coins: the finish is reported with the
  // balance held beforehand.
  const int goldbefore = Centinelas::gold();
  CanvasUIUpper* bar = UIUpper.get();
  if (goldbefore >= price) {
    if (bar)
      bar->QuitaGold(price);
    else
      Centinelas::quitagold(price);
    MejoraNivelCartaNow(CardUpgradeType::GOLD, price, goldbefore);
    UpdateInfo();
    return;
  }
  // Too little gold opens the bar's gold panel and leaves the upgrade running; without a bar the
  // press has no effect.
  if (bar) bar->ShowGoldPanel();
}

// The common end of an upgrade, reached from Countdown with TIME and from the gold button with
// GOLD. It neither charges the player nor redraws the card: the gold caller pays first, and both
// callers run UpdateInfo afterwards.
void SkillUI::MejoraNivelCartaNow(CardUpgradeType upgradetype, int goldneeded, int goldbefore) {
  if (!mycartadata) return;
  // Raised before the collection applies the new level, so a listener that reads the record here
  // still finds the old one.
  OnUpgradeCompleted.Invoke();
  LoadCartas::MejoraNivelCartaNow(mycartadata, upgradetype == CardUpgradeType::GOLD, goldneeded,
                                  goldbefore);
  MyTransaction t;
  t.items.push_back({mycartadata->name, "recolect", 1});
  // A gold finish is reported as a purchase and a timed one as a reward, with the same item in
  // both. VIDEO would send neither.
  if (upgradetype == CardUpgradeType::GOLD) {
    t.paid = TradeCurrency{"Gold", "PREMIUM", goldneeded, true};
    Metricas::AddTransaction("recolect", "skill", "PURCHASE", t);
  } else if (upgradetype == CardUpgradeType::TIME) {
    Metricas::AddReward("skill", "recolect", t);
  }
  Show(obj_upgrade_gold_completed, true);
  // The bar and the combat level are refreshed after the collection call, so that they can take
  // the new level into account.
  if (CanvasUIUpper* bar = UIUpper.get()) bar->UpdateValues();
  if (CombatLevelUI* combat = mycombatlevelui.get()) combat->UpdateLevelCombat();
  if (const auto& add = upperBarServices().addDailyValue) add("DAILY_REWARDS_UPGRADE", 1);
}

// ---------------------------------------------------------------------------------------------
// Videos that shorten a running upgrade.

void SkillUI::checkVideos() {
  const engine::DateTime today = engine::DeviceClock::Now();
  // On first use today is stored as the day of the count, so the comparison below finds no change
  // and the count falls back to MaxVideos.
  if (!SavedData::HasData(kVideoDayKey)) SavedData::SaveLong(kVideoDayKey, today.ToFileTime());
  const engine::DateTime last = SavedData::LoadFileTime(kVideoDayKey, today.ToFileTime());
  int left = SavedData::LoadInt(kVideosLeftKey, MaxVideos);
  engine::Debug::Log("[OrbisAdsHandler:checkVideos] Last day: " + LongTimeAndDate(last));
  engine::Debug::Log("[OrbisAdsHandler:checkVideos] Today: " + LongTimeAndDate(today));
  // Both parts are needed: day 10 of one year and day 10 of the next differ in the year alone. Day
  // and count are saved together, so the count is not restored again on the same day.
  if (last.DayOfYear() != today.DayOfYear() || last.Year() != today.Year()) {
    left = MaxVideos;
    SavedData::SaveLong(kVideoDayKey, today.ToFileTime());
    SavedData::SaveInt(kVideosLeftKey, left);
  }
  // The daily reset above is done even for a card without a video button, because the count is
  // shared by all cards through the saved keys.
  if (!request_video_obj) return;
  engine::Debug::Log("[checkVideos] Videos left: " + std::to_string(left));
  IRewardedVideos* videos = uads.get();
  // Needs a video left today, a handler, and a video ready to play. The info object is shown in
  // exactly the opposite case, so one of the two takes the place of the other.
  const bool offered = left >= 1 && videos && videos->HasVideo();
  Show(request_video_obj, offered);
  Show(request_video_info_obj, !offered);
  if (offered && request_video_text) CheckTextVideoTime();
}

void SkillUI::CheckTextVideoTime() {
  // A local variable takes the result, so the timeleft that Countdown works from is not touched.
  // The threshold is the one VideoCallback uses, which keeps the label true to what the video will
  // do.
  int64_t left = 0;
  if (!mycartadata || !LoadCartas::UpdateTimeCountdownOro(mycartadata, left)) return;
  SetText(
      request_video_text,
      LoadLanguage::gettext(left > Centinelas::SECONDS_COMPLETE_UPDATE_BY_VIDEO ? "REDUCE_TIME_25"
                                                                                : "REDUCE_TIME"));
}

void SkillUI::RequestVideo() {
  SetText(request_video_text, LoadLanguage::gettext("REQUESTING VIDEO"));
  IRewardedVideos* videos = uads.get();
  if (videos && videos->HasVideo())
    engine::Runtime::StartGlobalRoutine(PlayVideo(engine::Ref<SkillUI>(this)));
}

// The video runs on its own, so that the native pop-up flag is cleared when it ends even when
// the card went meanwhile; the card hears the result only while it lives.
engine::Routine<> SkillUI::PlayVideo(engine::Ref<SkillUI> card) {
  SetNativePopup(true);
  // Starting from failure means that a missing handler reaches the callback as an unsuccessful
  // video, and no reward is given.
  int result = IRewardedVideos::kFailed;
  if (SkillUI* self = card.get())
    if (IRewardedVideos* videos = self->uads.get())
      result = co_await videos->ShowAdCoroutine(IRewardedVideos::kRewardedPlacement);
  // The card is looked up again because it may have been destroyed while the routine was
  // suspended; the pointer from before the wait must not be used here.
  if (SkillUI* self = card.get()) self->VideoCallback(result == IRewardedVideos::kFinished, "");
  SetNativePopup(false);
}

void SkillUI::VideoCallback(bool success, const std::string&) {
  if (!success) {
    // A failed or abandoned video takes nothing from the daily count, and the offer is evaluated
    // again.
    showVideoRequest();
    return;
  }
  SavedData::SaveInt(kVideosLeftKey, SavedData::LoadInt(kVideosLeftKey, 5) - 1);
  int64_t left = 0;
  if (mycartadata && LoadCartas::UpdateTimeCountdownOro(mycartadata, left)) {
    const int id = mycartadata->id;
    // An upgrade is shortened by moving its start back; its total length is left alone. With a
    // start of 10000 and 4000 left, above the threshold, the start becomes 9000 and 3000 remain.
    // At or below the threshold the start moves back by all that is left.
    const int64_t start = SavedData::VAR_GET_LONG_CARD_UPGRADENITIALTIMESTAMP(id, id);
    if (left > Centinelas::SECONDS_COMPLETE_UPDATE_BY_VIDEO) {
      MyTransaction t;
      t.paid = TradeCurrency{"Video", "GRIND", 1, true};
      t.items.push_back({mycartadata->name, "upgrade_time", 1});
      Metricas::AddTransaction("recolect", "skill", "PURCHASE", t);
      // A quarter of the time left goes.
      SavedData::VAR_SET_LONG_CARD_UPGRADENITIALTIMESTAMP(
          id, id, start - static_cast<int64_t>(static_cast<double>(left) * 0.25));
      ActiveCardList::SaveInfoToDisk();
      SavedData::saveAllDataRemote();
      LoadCartas::Save_TusCartas();
    } else {
      // Due at once: the countdown finishes it at its next step.
      SavedData::VAR_SET_LONG_CARD_UPGRADENITIALTIMESTAMP(id, id, start - left);
    }
  }
  // The refresh is delayed and looked up by name, so renaming the method means changing this
  // string and the one in describe.
  Invoke("checkVideos", 2);
}

void SkillUI::showVideoRequest() {
  // Goes first because it may restore the count on a new day, and the test below reads the saved
  // count.
  checkVideos();
  IRewardedVideos* videos = uads.get();
  if (SavedData::LoadInt(kVideosLeftKey, 5) > 0 && videos && videos->HasVideo())
    Show(request_video_obj, true);
}

void SkillUI::hideVideoRequest() {
  Show(request_video_obj, false);
}

void SkillUI::describe(engine::TypeBuilder<SkillUI>& t) {
  using C = SkillUI;
  // The name "mycartadata" is bound to the integer id, not to the pointer, which Awake fills from
  // it. The strings are the names the screen data uses, so changing one breaks the link to
  // existing data.
  t.field("mycartadata", &C::mycartadata_id)
      .field("MaxVideos", &C::MaxVideos)
      .field("mycombatlevelui", &C::mycombatlevelui)
      .field("OnPressUpgrade", &C::OnPressUpgrade)
      .field("OnUpgradeCompleted", &C::OnUpgradeCompleted)
      .field("imagecard", &C::imagecard)
      .field("obj_info", &C::obj_info)
      .field("info_level_txt", &C::info_level_txt)
      .field("info_cards_txt", &C::info_cards_txt)
      .field("image_fill_cards", &C::image_fill_cards)
      .field("info_cardname", &C::info_cardname)
      .field("obj_locked", &C::obj_locked)
      .field("obj_animation_uncloked", &C::obj_animation_uncloked)
      .field("obj_bg_background", &C::obj_bg_background)
      .field("obj_btn_only_info", &C::obj_btn_only_info)
      .field("obj_upgrade_available", &C::obj_upgrade_available)
      .field("obj_btn_upgrade_money", &C::obj_btn_upgrade_money)
      .field("prize_upgrade_money", &C::prize_upgrade_money)
      .field("obj_upgrade_available_gold", &C::obj_upgrade_available_gold)
      .field("obj_btn_upgrade_gold", &C::obj_btn_upgrade_gold)
      .field("prize_upgrade_gold", &C::prize_upgrade_gold)
      .field("obj_countdown_receive", &C::obj_countdown_receive)
      .field("countdown_time_receive_txt", &C::countdown_time_receive_txt)
      .field("countdown_next_level_txt", &C::countdown_next_level_txt)
      .field("countdown_time_image_fill", &C::countdown_time_image_fill)
      .field("obj_countdown_receive_premium", &C::obj_countdown_receive_premium)
      .field("countdown_time_receive_premium_txt", &C::countdown_time_receive_premium_txt)
      .field("obj_upgrade_gold_completed", &C::obj_upgrade_gold_completed)
      .field("request_video_obj", &C::request_video_obj)
      .field("request_video_text", &C::request_video_text)
      .field("request_video_info_obj", &C::request_video_info_obj)
      .field("button_generic", &C::button_generic)
      .field("button_back_bg", &C::button_back_bg)
      .field("button_moreinfo", &C::button_moreinfo)
      .field("indexId", &C::indexId)
      .method("UpdateInfo", &C::UpdateInfo)
      .method("Press_Skill", &C::Press_Skill)
      .method("PressOut_Skill", &C::PressOut_Skill)
      .method("Press_Info", &C::Press_Info)
      .method("Press_Upgrade_by_Money", &C::Press_Upgrade_by_Money)
      .method("Press_Upgrade_by_Gold", &C::Press_Upgrade_by_Gold)
      .method("RequestVideo", &C::RequestVideo)
      .method("checkVideos", &C::checkVideos)
      .method("showVideoRequest", &C::showVideoRequest)
      .method("hideVideoRequest", &C::hideVideoRequest);
}
ENGINE_TYPE(SkillUI);

// ---------------------------------------------------------------------------------------------
// The skills screen.

void SkillMenuController::Start() {
  if (!UIUpper) UIUpper = CanvasUIUpper::instance();
  // Back leaves the screen.
  if (CanvasUIUpper* bar = UIUpper.get()) bar->show_backButton(this);
  // The check depends on objects that the cards switch on in their own Start, and the short delay
  // lets those run first. It is made only once the saved mission value is 1.
  if (SavedData::LoadInt("mission_5_obj_0", 0) == 1) Invoke("CheckNeedMoreCards", 0.1f);
}

// Counts cards whose upgrade badge is visible. Cards with a running upgrade that show the gold
// badge instead are not counted, and empty entries in the list are skipped. The hint appears when
// the count is 0 and there is a bar to carry the tag.
void SkillMenuController::CheckNeedMoreCards() {
  int n = 0;
  for (const engine::Ref<SkillUI>& card : skill_list)
    if (const SkillUI* c = card.get(); c && Shown(c->obj_upgrade_available)) ++n;
  engine::Debug::Log("[SkillMenuController] counter_cards_to_upgrade: " + std::to_string(n));
  if (n == 0)
    if (CanvasUIUpper* bar = UIUpper.get()) {
      bar->Show_Tag_More_Cards();
      Show(showMoreCardsOBJ, true);
    }
}

void SkillMenuController::OnBack() {
  // Lowered even when HandleBackBt is false and PressBackButton then does nothing.
  --counter;
  PressBackButton();
}

void SkillMenuController::PressBackButton() {
  if (!HandleBackBt) return;
  const SceneNameLogger* logger = SceneNameLogger::_instance.get();
  const std::string last = logger ? logger->getlastscene() : std::string();
  using Screen = Centinelas::SCREENS;
  // The menu is the fallback for any other previous scene, and for a missing logger, which gives
  // an empty name. Screen and scene are chosen as a pair: coming from "equipo" gives teamCards
  // with "equipo", and changing one without the other would leave the recorded screen out of step
  // with the loaded scene.
  Screen screen = Screen::menu;
  std::string scene = "main";
  if (last == "missions") {
    screen = Screen::battleMap;
    scene = "missions";
  } else if (last == "equipo") {
    screen = Screen::teamCards;
    scene = "equipo";
  }
  Centinelas::Navigate(screen);
  Centinelas::LoadSceneAsync(scene, false);
}

void SkillMenuController::describe(engine::TypeBuilder<SkillMenuController>& t) {
  using C = SkillMenuController;
  // UIUpper and counter are not bound here: the first is looked up in Start and the second is
  // changed at run time.
  t.field("skill_list", &C::skill_list)
      .field("combat_ui", &C::combat_ui)
      .field("HandleBackBt", &C::HandleBackBt)
      .field("showMoreCardsOBJ", &C::showMoreCardsOBJ)
      .method("PressBackButton", &C::PressBackButton)
      .method("CheckNeedMoreCards", &C::CheckNeedMoreCards);
}
ENGINE_TYPE(SkillMenuController);
