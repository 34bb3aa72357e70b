// The card widget on the reward screen: the opening, the gold and video offers, the buttons and
// the widget's registration.

#include <string>

#include "core/cards/data_card.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/haptics.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/cards/carta_ui.h"
#include "meta/cards/rewarded_videos.h"
#include "services/analytics/metricas.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"
#include "ui/widgets/canvas_animation.h"

namespace {

using Rareza = DataCard::_tiposrareza;
using Categoria = DataCard::_categoria;
using Colour = Centinelas::enumcolores;

// A reference that yields null is skipped, so optional parts of the card can be passed without a
// check at the call.
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* go = obj.get()) go->SetActive(shown);
}

// Reads the object's own active flag and ignores its parents; a null reference counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& obj) {
  const engine::GameObject* go = obj.get();
  return go && go->activeSelf();
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

// The service is a callable that may be unset, and in that case the call does nothing.
void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}

// Separates rarities that stand for a currency or consumable from card tiers. Note that gold here
// is the currency, while dorada is the gold tier of cards and yields false.
bool IsCurrencyRarity(Rareza r) {
  switch (r) {
    case Rareza::money:
    case Rareza::gold:
    case Rareza::cups:
    case Rareza::energy:
    case Rareza::tickets:
    case Rareza::vip:
    case Rareza::boosts:
    case Rareza::eventtickets:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Loads the effect only when it is needed and places a copy under parent. An empty asset or a
// failed load simply leaves the effect out, so an opening never depends on its particles. The
// instance is not kept, so this class has no handle to stop it later.
void CartaUI::SpawnEffect(DelayedAsset& asset, engine::Transform* parent) {
  if (asset.isEmpty()) return;
  if (auto effect = asset.LoadAsset<engine::Template>())
    engine::Instantiate(effect->root(), parent, false);
}

// ---------------------------------------------------------------------------------------------
// The opening.

void CartaUI::Card_Accepted() {
  // Makes the opening a one-time step: a repeated call returns before it can trigger the
  // animation, ask for another reward or schedule the second step again.
  if (iscardacepted) return;
  if (engine::GameObject* container = containercard.get())
    if (auto* animator = container->GetComponent<engine::Animator>())
      animator->SetTrigger(kOpenTrigger);
  // The animation component is switched on rather than told to play; Card_ActivateAnimation does
  // the same without opening the card.
  if (CanvasAnimation* anim = animCanvasOnClick.get()) anim->setEnabled(true);
  // Set before the deal starts, because the routine's first step runs inside that call and a
  // re-entry from the screen must already find the card accepted.
  iscardacepted = true;
  // The screen deals its next reward into this widget; its first step runs now.
  if (!mycartadata)
    if (ICardRewardScreen* screen = RewardsUI.get()) StartRoutine(screen->GetSortedCard(this));
  // Tested afresh instead of in an else, since the routine's first step may just have filled
  // mycartadata. If it is still null, effect, haptics and sound are left out, and the second step
  // has until its delay ends to find a reward.
  if (mycartadata) {
    // Light is the level kept by azul and by the rarities without a case of their own; dorada
    // raises it to Medium and morada to Heavy.
    engine::HapticImpact impact = engine::HapticImpact::Light;
    switch (mycartadata->rareza) {
      case Rareza::azul:
        SpawnEffect(ParticlesOnOpenCardBlueAsset, ParticlesOnOpenCardRoot.get());
        break;
      case Rareza::dorada:
        SpawnEffect(ParticlesOnOpenCardGoldAsset, ParticlesOnOpenCardRoot.get());
        impact = engine::HapticImpact::Medium;
        break;
      case Rareza::morada:
        SpawnEffect(ParticlesOnOpenCardMoradaAsset, ParticlesOnOpenCardRoot.get());
        impact = engine::HapticImpact::Heavy;
        break;
      default:
        break;
    }
    if (hf_enabled) engine::Haptics::Impact(impact);
  }
  // The method is named by a string, so a rename has to cover this literal and its entry in
  // describe too. The second of delay keeps labels and borders back while the opening plays.
  Invoke("Card_Accepted_step2", 1);
  if (engine::AudioSource* source = myaudiosource.get(); source && mycartadata) {
    // Both upper tiers share one clip, unlike their particles and haptics, which differ.
    const bool special =
        mycartadata->rareza == Rareza::dorada || mycartadata->rareza == Rareza::morada;
    const engine::AssetRef<engine::AudioClip>& clip =
        special ? audio_cardpack_special : audio_cardpack_normal;
    // With no clip assigned, the source keeps the one it already holds and Play uses that.
    if (clip) source->clip = clip;
    source->Play();
  }
}

// Second half of the opening. The category picks label and border, then the isCard flags correct
// what is visible, then the rarity picks colour and particles; the later stages depend on the
// earlier ones, so the order matters. With no screen or no reward it returns at once and leaves
// the card as it was, isActiva included.
void CartaUI::Card_Accepted_step2() {
  if (!RewardsUI || !mycartadata) return;
  // Shows the category tag and fills it with the text for the key in the player's language. The
  // flag checks further down may hide the tag again.
  auto label = [this](const char* key) {
    Show(perkorteamobj, true);
    SetText(perkorteamtext, LoadLanguage::gettext(key));
  };
  switch (mycartadata->categoria) {
    case Categoria::carta_habilidad:
      label("SKILL");
      Show(borde_card_skill, true);
      break;
    // The one labelled category without a border.
    case Categoria::carta_temporal:
      label("PERK");
      break;
    case Categoria::carta_personaje:
      label("CHARACTER");
      Show(borde_card_team, true);
      break;
    case Categoria::carta_weapon:
      label("WEAPON");
      Show(borde_card_team, true);
      break;
    case Categoria::carta_rara:
      label("RARE");
      Show(borde_card_team, true);
      break;
    // Other categories leave the tag and both borders in whatever state they had.
    default:
      break;
  }
  // The short text is not raised over a cash conversion that is already showing, nor on a money
  // card.
  if (vshort && !Shown(conversionCash_obj) && !isCardMoney) Show(vshort, true);
  // These flags outrank the category switch. A card of category carta_rara with isCardGold set
  // first gets its "RARE" tag and is then stripped of it here, while the border shown by the
  // switch stays.
  if (isCardMoney || isCardGold || isCardCups || isCardVips) {
    Show(vnamemoney, true);
    Show(perkorteamobj, false);
    Show(vshort, false);
  } else if (isCardEnergy || isCardEventTickets || isCardTickets || isCardPerks) {
    Show(vnamemoney, false);
    Show(perkorteamobj, false);
    Show(vshort, false);
  } else if (isCardBoost) {
    // A boost loses only its count; the tag and the short text keep the state set above.
    if (num_cartas_text) num_cartas_text->gameObject()->SetActive(false);
  }
  Card_EndAnimation();
  SpawnEffect(ParticlesOnFireAsset, ParticlesCardRoot.get());
  // Read after the flag checks, because they may have hidden the tag again. A hidden tag keeps its
  // background colour, whatever the rarity.
  const bool bgShown = Shown(perkorteamobj);
  engine::Image* bg = perkorteambg.get();
  // Takes the pointer and the flag by value, so it works with the state read just above even if
  // something is shown or hidden later in this method.
  auto paint = [bg, bgShown](Colour c) {
    if (bg && bgShown) bg->color = Centinelas::palette(c);
  };
  switch (mycartadata->rareza) {
    case Rareza::azul:
      paint(Colour::azul);
      SpawnEffect(ParticlesCardBlueAsset, ParticlesCardRoot.get());
      break;
    case Rareza::dorada:
      paint(Colour::dorado);
      SpawnEffect(ParticlesCardGoldAsset, ParticlesCardRoot.get());
      break;
    case Rareza::morada:
      paint(Colour::morado);
      SpawnEffect(ParticlesCardMoradaAsset, ParticlesCardRoot.get());
      break;
    default:
      // Grey marks a card tier without a colour of its own. A currency rarity such as cups is left
      // unpainted even when its tag is visible, and neither kind gets tier particles.
      if (!IsCurrencyRarity(mycartadata->rareza)) paint(Colour::gris);
      break;
  }
  // Closes the card to further input: ForceOnPointerClick ignores it from now on, and
  // ShowVideoRequest keeps its video button hidden.
  isActiva = false;
}

// Unlike the opening effects, this one has a fallback: a missing reward or a rarity outside the
// three upper tiers gets the grey particles.
void CartaUI::Card_EndAnimation() {
  const Rareza r = mycartadata ? mycartadata->rareza : Rareza::gris;
  // Bound by reference, so the load in SpawnEffect works on the member itself and not on a copy of
  // the delayed asset.
  DelayedAsset& particles = r == Rareza::azul     ? ParticlesOnEndAnimationBlueAsset
                            : r == Rareza::dorada ? ParticlesOnEndAnimationGoldAsset
                            : r == Rareza::morada ? ParticlesOnEndAnimationMoradaAsset
                                                  : ParticlesOnEndAnimationGreyAsset;
  SpawnEffect(particles, ParticlesCardRoot.get());
}

void CartaUI::Card_ActivateAnimation() {
  if (CanvasAnimation* anim = animCanvasOnClick.get()) anim->setEnabled(true);
}

// Can only switch the marker on; a false flag does not hide one that is already up.
// PressToUpgradeNow uses the marker's visibility as its permission.
void CartaUI::AvailableToPressToUpgradeNow() {
  if (isupgradeAvailable) Show(upgradeAvailable, true);
}

// A press alone has no effect; selection waits for the completed click.
void CartaUI::OnPointerDown(engine::PointerEventData&) {}

void CartaUI::OnPointerClick(engine::PointerEventData& eventData) {
  ForceOnPointerClick(eventData.clickCount);
}

// The click count is ignored, so single and double clicks act alike. Selection itself belongs to
// the screen: nothing is marked here, and clicks keep being forwarded until isActiva is cleared at
// the end of the opening.
void CartaUI::ForceOnPointerClick(int) {
  if (!isActiva) return;
  if (ICardRewardScreen* screen = RewardsUI.get()) screen->SelectCard(this);
}

// ---------------------------------------------------------------------------------------------
// The gold and video offers on an unpicked card.

int CartaUI::GoldPrice() const {
  // The base price times the screen's multiplier, or times 1 without a screen. With a base of 100
  // and a multiplier of 2 the result is 200. It is worked out at each call, so the label shows the
  // price as of the last UpdatePriceOpenByGold, while OpenByGold computes its own.
  const ICardRewardScreen* screen = RewardsUI.get();
  return Centinelas::DEFAULT_OPEN_CARD_BYGOLD() * (screen ? screen->GoldPriceMultiplier() : 1);
}

// Has three outcomes: blocked by the tutorial, withdrawn because no entry is left to reveal, or
// offered. In the last case the gold button appears at once, while the video button still has to
// pass its own conditions in ShowVideoRequest.
void CartaUI::ShowOpenByGold() {
  // No extra opening while the first lessons run (the in-mission tutorial before its third
  // lesson). The menu tutorial's own check waits for its controller.
  if (SavedData::LoadInt("tutorialActivated", -1) < 2) {
    // A save without the key reads as -1 and is blocked too, just like 0 and 1; from 2 on the
    // offer goes ahead.
    Show(blocked_obj, true);
    return;
  }
  if (const ICardRewardScreen* screen = RewardsUI.get(); screen && !screen->HasEntryLeft()) {
    HideOpenByGold();
    return;
  }
  Show(openbygold_obj, true);
  ShowVideoRequest();
  UpdatePriceOpenByGold();
  // Starts the guard time that OpenByGold checks. Real time is used so that a paused or slowed
  // game clock does not stretch it.
  countertimeuntipress = engine::Time::realtimeSinceStartup();
}

void CartaUI::HideOpenByGold() {
  Show(openbygold_obj, false);
  hideVideoRequest();
}

void CartaUI::UpdatePriceOpenByGold() {
  SetText(openbygold_price, std::to_string(GoldPrice()));
}

// The checks run from cheapest to final: guard time, entry left, balance, then the once-only
// latch. Gold is touched only after all four have passed.
void CartaUI::OpenByGold() {
  // Drops a press that comes too soon after the offer appeared, so a tap already under way when
  // the button shows up cannot spend gold.
  if (engine::Time::realtimeSinceStartup() - countertimeuntipress < kGoldOfferGuardSeconds) return;
  hideVideoRequest();
  // Taken once, so the amount tested, charged and reported stays the same even if the screen's
  // multiplier changes in between.
  const int price = GoldPrice();
  ICardRewardScreen* screen = RewardsUI.get();
  // Gold is never taken for an opening that would reveal nothing.
  if (screen && !screen->HasEntryLeft()) {
    HideOpenByGold();
    return;
  }
  CanvasUIUpper* bar = screen ? screen->UpperBar() : nullptr;
  // Having exactly the price is enough: at a price of 200, a balance of 199 is turned away and 200
  // goes on.
  if (Centinelas::gold() < price) {
    if (bar)
      bar->ShowGoldPanel();
    else
      engine::Debug::Log("[CartaUI:OpenByGold] " + std::to_string(price - Centinelas::gold()) +
                         " gold missing to open the card");
    return;
  }
  // Comes after the balance test, so a press refused for lack of gold can be repeated once there
  // is enough. After it is set, a second press cannot charge again.
  if (openbygold_once) return;
  openbygold_once = true;
  Show(openbygold_obj, false);
  // Exactly one of the two branches takes the gold; calling both would charge twice. The charge
  // comes before the screen is asked to open the card.
  if (bar)
    bar->QuitaGold(price);
  else
    Centinelas::quitagold(price);
  if (screen) screen->OpenByGold(this);
  Metricas::ConsumeGold("OPEN CARD", price);
}

// Works out the video button from scratch at each call, so it serves both the first offer and the
// return after a video that did not finish.
void CartaUI::ShowVideoRequest() {
  checkVideo();
  // With no saved count the full daily allowance applies.
  const int left = SavedData::LoadInt(kVideosLeftKey, CardsVideoPerDay);
  engine::Debug::Log("[ShowVideoRequest]");
  Show(VideoRequesting, false);
  IRewardedVideos* videos = IRewardedVideos::Handler();
  // Without a video handler all three values are false, which is enough to keep the button hidden.
  const bool available = videos && videos->IsVideoAvailable();
  const bool showing = videos && videos->IsShowingVideo();
  const bool hasVideo = videos && videos->HasVideo();
  const ICardRewardScreen* screen = RewardsUI.get();
  // A missing screen does not hold the offer back: it counts as multiplier 1 with an entry left.
  const int multiplier = screen ? screen->GoldPriceMultiplier() : 1;
  const bool entryLeft = !screen || screen->HasEntryLeft();
  engine::Debug::Log(TextFormat::Format(
      "[CartaUI:ShowVideoRequest] isActiva={0} IsVideoAvailable={1} isShowingVideo={2} "
      "HasVideo={3} MultiplierOpenedByGold={4}",
      {isActiva, available, showing, hasVideo, multiplier}));
  // Every condition has to hold. With one video left and a multiplier of 1 the button can show;
  // once the multiplier reaches 2 it stays hidden, although the gold offer may still be made at
  // the higher price.
  Show(buttonvideo,
       isActiva && available && hasVideo && !showing && left >= 1 && multiplier <= 1 && entryLeft);
}

void CartaUI::hideVideoRequest() {
  Show(buttonvideo, false);
}

void CartaUI::RequestVideo() {
  IRewardedVideos* videos = IRewardedVideos::Handler();
  // The handler may be absent or have nothing loaded, and then no video starts and VideoCallback
  // is not called.
  if (videos && videos->HasVideo()) engine::Runtime::StartGlobalRoutine(PlayVideo(this));
  // Done whether or not a video started, and for the screen's buttons as a whole. ShowVideoRequest
  // can bring this card's button back after a failure.
  if (ICardRewardScreen* screen = RewardsUI.get()) screen->HideButtonsVideo();
}

// The video runs on its own, so that the native pop-up flag is cleared when it ends even when
// the widget went meanwhile; the widget hears the result only while it lives.
engine::Routine<> CartaUI::PlayVideo(engine::Ref<CartaUI> widget) {
  SetNativePopup(true);
  // Failure is the starting assumption: if the handler is gone by now, the widget is told the
  // video failed and re-evaluates its offer.
  int result = IRewardedVideos::kFailed;
  if (IRewardedVideos* videos = IRewardedVideos::Handler())
    result = co_await videos->ShowAdCoroutine(IRewardedVideos::kRewardedPlacement);
  SetNativePopup(false);
  if (CartaUI* self = widget.get()) self->VideoCallback(result == IRewardedVideos::kFinished, "");
}

// Only a finished video opens the card. Any other result costs the player nothing and leads back
// to the offer.
void CartaUI::VideoCallback(bool success, const std::string&) {
  if (success)
    OpenByVideo();
  else
    ShowVideoRequest();
}

void CartaUI::OpenByVideo() {
  // The allowance shrinks only here, after a finished video. On the first one the missing key
  // reads as CardsVideoPerDay, so an allowance of 3 is saved as 2.
  SavedData::SaveInt(kVideosLeftKey, SavedData::LoadInt(kVideosLeftKey, CardsVideoPerDay) - 1);
  Show(buttonvideo, false);
  // The gold offer goes as well, since the card is now being opened and must not be paid for on
  // top.
  Show(openbygold_obj, false);
  if (ICardRewardScreen* screen = RewardsUI.get()) screen->OpenByVideo(this);
}

// The notice takes itself down after three seconds through a call by name, which is why
// hideVideoNotification is registered in describe.
void CartaUI::showVideoError() {
  Show(VideoNotification, true);
  Invoke("hideVideoNotification", 3);
}

void CartaUI::hideVideoNotification() {
  Show(VideoNotification, false);
}

// ---------------------------------------------------------------------------------------------
// Buttons of the card lists.

void CartaUI::PressToUpgradeNow() {
  // Set at the end of the first accepted press, so repeated taps cannot schedule the scene change
  // twice.
  if (ispressungradenow) return;
  // Either marker is enough, but one must be switched on; this is checked before the latch, so a
  // refused press does not use it up.
  if (!Shown(upgradeAvailable) && !Shown(upgradeAvailableOro)) return;
  engine::Debug::Log("Press Direct Upgrade Card:" + (mycartadata ? mycartadata->name : ""));
  if (const auto& loading = upperBarServices().showLoadingScreen) loading();
  // The short delay gives the loading screen, if one is installed, time to appear before the scene
  // load begins.
  Invoke("OpenEquipo_step2", 0.31f);
  ispressungradenow = true;
}

// Second half of PressToUpgradeNow, reached through its delayed call.
void CartaUI::OpenEquipo_step2() {
  Centinelas::Navigate(Centinelas::SCREENS::teamCards);
  Centinelas::LoadSceneAsync("equipo", false);
}

void CartaUI::PressToUnlockNow() {
  engine::Debug::Log("Press Unlock Card:" + (mycartadata ? mycartadata->name : ""));
}

void CartaUI::ShowDetailCardMissions() {
  if (OnOpenDetail.listenerCount() > 0) OnOpenDetail.Invoke();
}

// ---------------------------------------------------------------------------------------------

void CartaUI::describe(engine::TypeBuilder<CartaUI>& t) {
  using C = CartaUI;
  // Members are registered under string names, which screen data and calls by name rely on, so a
  // string should stay as it is when only the C++ member is renamed. The latches iscardacepted,
  // openbygold_once and ispressungradenow are left out on purpose of scope: they are run-time
  // state.
  t.field("isActiva", &C::isActiva)
      .field("CardsVideoPerDay", &C::CardsVideoPerDay)
      .field("isflying", &C::isflying)
      .field("ShowHiddenIfCardIsLock", &C::ShowHiddenIfCardIsLock)
      .field("ShowinRed", &C::ShowinRed)
      .field("showPerkorTeamOnUpdate", &C::showPerkorTeamOnUpdate)
      .field("OnOpenDetail", &C::OnOpenDetail)
      .field("name_text", &C::name_text)
      .field("description_text", &C::description_text)
      .field("vnamemoneytext", &C::vnamemoneytext)
      .field("num_cartas_text", &C::num_cartas_text)
      .field("nivel_carta_text", &C::nivel_carta_text)
      .field("variascartas_numtext", &C::variascartas_numtext)
      .field("perkorteamtext", &C::perkorteamtext)
      .field("timeleft_text", &C::timeleft_text)
      .field("newcard_text", &C::newcard_text)
      .field("conversioncash_text", &C::conversioncash_text)
      .field("counterdownOro_time", &C::counterdownOro_time)
      .field("newcardunlocktext", &C::newcardunlocktext)
      .field("openbygold_price", &C::openbygold_price)
      .field("root", &C::root)
      .field("vshort", &C::vshort)
      .field("vnamemoney", &C::vnamemoney)
      .field("perkorteamobj", &C::perkorteamobj)
      .field("perkorteambg", &C::perkorteambg)
      .field("variascartasobj", &C::variascartasobj)
      .field("variascartas_bg", &C::variascartas_bg)
      .field("obj_incaseHidden", &C::obj_incaseHidden)
      .field("borde_card_skill", &C::borde_card_skill)
      .field("borde_card_team", &C::borde_card_team)
      .field("cardselected_obj", &C::cardselected_obj)
      .field("card_obj_front", &C::card_obj_front)
      .field("card_obj_front_image", &C::card_obj_front_image)
      .field("btnDetailmissions", &C::btnDetailmissions)
      .field("timeleft_obj", &C::timeleft_obj)
      .field("conversionCash_obj", &C::conversionCash_obj)
      .field("containercard", &C::containercard)
      .field("upgradeAvailable", &C::upgradeAvailable)
      .field("upgradeAvailableOro", &C::upgradeAvailableOro)
      .field("counterdownOro_obj", &C::counterdownOro_obj)
      .field("obj_OnUpgradeCompleted", &C::obj_OnUpgradeCompleted)
      .field("newCardUnlock", &C::newCardUnlock)
      .field("blocked_obj", &C::blocked_obj)
      .field("openbygold_obj", &C::openbygold_obj)
      .field("buttonvideo", &C::buttonvideo)
      .field("VideoRequesting", &C::VideoRequesting)
      .field("VideoNotification", &C::VideoNotification)
      .field("hardrewardobj", &C::hardrewardobj)
      .field("AditionalPrefabRef", &C::AditionalPrefabRef)
      .field("container_material", &C::container_material)
      .field("material_default", &C::material_default)
      .field("material_torneo", &C::material_torneo)
      .field("material_eventozombie", &C::material_eventozombie)
      .field("mycanvasgroup", &C::mycanvasgroup)
      .field("canvasgroup_progresocards", &C::canvasgroup_progresocards)
      .field("newcard_alpha", &C::newcard_alpha)
      .field("newcard_bgimage", &C::newcard_bgimage)
      .field("newcard_fximage", &C::newcard_fximage)
      .field("animCanvasOnUpdate", &C::animCanvasOnUpdate)
      .field("animCanvasOnClick", &C::animCanvasOnClick)
      .field("ParticlesOnOpenCardBlueAsset", &C::ParticlesOnOpenCardBlueAsset)
      .field("ParticlesOnOpenCardGoldAsset", &C::ParticlesOnOpenCardGoldAsset)
      .field("ParticlesOnOpenCardMoradaAsset", &C::ParticlesOnOpenCardMoradaAsset)
      .field("ParticlesOnFireAsset", &C::ParticlesOnFireAsset)
      .field("ParticlesCardBlueAsset", &C::ParticlesCardBlueAsset)
      .field("ParticlesCardGoldAsset", &C::ParticlesCardGoldAsset)
      .field("ParticlesCardMoradaAsset", &C::ParticlesCardMoradaAsset)
      .field("ParticlesOnEndAnimationGreyAsset", &C::ParticlesOnEndAnimationGreyAsset)
      .field("ParticlesOnEndAnimationBlueAsset", &C::ParticlesOnEndAnimationBlueAsset)
      .field("ParticlesOnEndAnimationGoldAsset", &C::ParticlesOnEndAnimationGoldAsset)
      .field("ParticlesOnEndAnimationMoradaAsset", &C::ParticlesOnEndAnimationMoradaAsset)
      .field("ParticlesOnOpenCardRoot", &C::ParticlesOnOpenCardRoot)
      .field("ParticlesCardRoot", &C::ParticlesCardRoot)
      .field("myaudiosource", &C::myaudiosource)
      .field("audio_cardpack_normal", &C::audio_cardpack_normal)
      .field("audio_cardpack_special", &C::audio_cardpack_special)
      .method("Card_Accepted", &C::Card_Accepted)
      .method("Card_Accepted_step2", &C::Card_Accepted_step2)
      .method("Card_EndAnimation", &C::Card_EndAnimation)
      .method("ActivarFlying", &C::ActivarFlying)
      .method("UpdateTimeCountdownOro", &C::UpdateTimeCountdownOro)
      .method("ForceOnPointerClick", &C::ForceOnPointerClick)
      .method("RequestVideo", &C::RequestVideo)
      .method("OpenByGold", &C::OpenByGold)
      .method("PressToUpgradeNow", &C::PressToUpgradeNow)
      .method("OpenEquipo_step2", &C::OpenEquipo_step2)
      .method("PressToUnlockNow", &C::PressToUnlockNow)
      .method("ShowDetailCardMissions", &C::ShowDetailCardMissions)
      .method("Selecciona", &C::Selecciona)
      .method("Deselecciona", &C::Deselecciona)
      .method("Desmarca", &C::Desmarca)
      .method("showVideoError", &C::showVideoError)
      .method("hideVideoNotification", &C::hideVideoNotification)
      .method("cardopenEvent", &C::cardopenEvent);
}
ENGINE_TYPE(CartaUI);
