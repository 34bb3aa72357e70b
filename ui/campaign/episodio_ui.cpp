/*
 * Drives one chapter card of the campaign map: its texts and pictures, its locks, its progress
 * bars, its end reward and its unlocking by payment. FillChapterData comes first, because it
 * stores the chapter's data that the other methods read and resets the requirement boxes that the
 * lock methods then change. The locks should be set before the missions are added, since
 * AddMission offers the continue button on an unlocked card. AddMission adds up the progress
 * targets, and Update lets the shown bars grow towards those of the current mode. Opening and
 * closing go through the map, which moves the neighbouring cards; an unlock ends in a scene
 * reload.
 */
#include "ui/campaign/episodio_ui.h"

#include <string>

#include "core/centinelas.h"
#include "core/delayed_asset.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/vector.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_case.h"
#include "missions/runtime/mission_temp_data.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/campaign/countdown_timer_label.h"
#include "ui/campaign/mission_ui.h"
#include "ui/menu_links.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {

using Colour = Centinelas::enumcolores;

// This helper and the ones below do nothing when the reference is empty, so a card may lack some
// of its parts.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void Paint(const engine::Ref<engine::Image>& image, Colour colour) {
  if (engine::Image* i = image.get()) i->color = Centinelas::palette(colour);
}

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
  if (engine::CanvasGroup* g = group.get()) g->alpha = alpha;
}

// The fixed texts of the chapter numbers and names that the table does not translate.
std::string NumberText(const std::string& title) {
  // The whole text must match: "Episode 8" becomes "章节8", while "Episode 12" passes unchanged.
  for (const char* n : {"8", "9", "10", "11"})
    if (title == std::string("Episode ") + n) return std::string("章节") + n;
  return title;
}

std::string NameText(const std::string& name) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"Al-Shaddar Ruins", "沙达尔遗址"}, {"Winter Road", "冬季之路"},
      {"Cold Fortress", "寒冷堡垒"},      {"The Awakening", "觉醒"},
      {"Experiment Eve", "实验前夕"},     {"Hangar", "机库"},
      {"Ocean Platform", "海洋平台"}};
  for (const auto& [from, to] : kNames)
    if (name == from) return to;
  return name;
}

void SetWidth(engine::Image* image, float width) {
  if (!image) return;
  if (engine::RectTransform* rt = image->rectTransform())
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
}

}  // namespace

// The price falls with the time left and stays between 1 and `gold`. With 100 gold and 1800 of
// 3600 seconds left it is 50 + 1 = 51; with the full time left 101 is cut to 100; with no time
// left it is 1. A total of 0 or less gives the full price and avoids the division.
int EpisodioUI::UnlockPrice(int secondsLeft, int total, int gold) {
  if (total <= 0) return gold;
  // The product is formed in float because it can exceed an int: 604800 seconds times 5000 gold is
  // over three thousand million.
  const float share =
      static_cast<float>(secondsLeft) * static_cast<float>(gold) / static_cast<float>(total);
  const int price = static_cast<int>(share) + 1;
  return std::min(std::max(price, 1), gold);
}

// The prefix is the same one that the chapter's mission ids start with, so the claims of different
// chapters are kept apart by it. Changing a suffix would lose sight of claims already saved.
std::string EpisodioUI::ProgressKey(const char* suffix) const {
  return data.preIndicesMission + suffix;
}

void EpisodioUI::Awake() {
  if (engine::Image* i = PreviewCompletedPercentageImg.get()) i->setFillAmount(0);
  if (engine::Image* i = PreviewCompletedPercentageImg_missions.get()) i->setFillAmount(0);
}

// The offsets are world units but a width is in local units, so a world point to the right of the
// card is converted into the card's space. On an unrotated card with scale 0.5, an offset of 300
// plus 25 between chapters gives a width of 650 for the mask and 910 for the picture behind it.
void EpisodioUI::SizeBackground(float offset) {
  const CanvasUIMissions* map = CanvasMissions.get();
  const float between = map ? map->offset_between_capitulos : 0.0f;
  const engine::Vector3 p = transform()->position();
  const float w =
      transform()->InverseTransformPoint(engine::Vector3(p.x + offset + between, p.y, p.z)).x;
  SetWidth(imagebgmask.get(), w);
  SetWidth(imagebg.get(), w * 1.4f);
}

void EpisodioUI::FillChapterData(const DataChapter& chapter, int graphicsLevel) {
  // 1-4. The texts.
  data = chapter;
  const std::string title = LoadLanguage::gettext(chapter.Title);
  const std::string name = LoadLanguage::gettext(chapter.Description);
  SetText(PreviewNumChapterText, NumberText(title));
  SetText(PreviewChapterDescText, NameText(name));
  SetText(Title, title);
  SetText(title_tex, name);
  SetText(Description, name);

  // 5. The chapter's background, wide enough for its open row.
  if (engine::Image* bg = imagebg.get()) {
    // Any graphics level other than 0 takes the `_m` picture.
    const std::string& path =
        graphicsLevel != 0 ? chapter.image_bgchapter_m : chapter.image_bgchapter;
    bg->setSprite(TextureSpriteManager::GetSpriteFromAsset(
        engine::Resources::Load<engine::TextAsset>(path), 1, 1));
    // A force-locked chapter cannot be opened, so its background needs no room for a row. For the
    // others the width is that of a plain opening; NextChapterLockedByTime sets it again when the
    // time panel follows the row.
    if (!chapter.ForceLocked) {
      CanvasUIMissions* map = CanvasMissions.get();
      // Chapter ids count from 1 and the map's offsets from 0.
      SizeBackground(map ? map->OffsetDetails(chapter.id - 1) : 0.0f);
    }
  }

  // 6. The card's picture, loaded now and released with the other delayed assets.
  if (engine::Image* picture = imagebgEpisodio.get()) {
    DelayedAsset asset(chapter.image_bgchapter_ficha);
    // When the picture's bytes cannot be loaded, the image is painted black.
    if (std::shared_ptr<engine::TextAsset> bytes = asset.LoadAsset<engine::TextAsset>())
      picture->setSprite(TextureSpriteManager::GetSpriteFromAsset(bytes));
    else
      picture->color = engine::Color::black();
  }

  // 7. Requirements reset.
  Paint(box_req1, Colour::rojo);
  if (engine::Text* t = text_req1.get()) {
    t->color = Centinelas::palette(Colour::blanco);
    t->text = LoadLanguage::gettext("STARS COMPLETED!");
  }
  Show(ok_req1, true);
  Show(nok_req1, false);
  Paint(box_req2, Colour::rojo);
  SetText(text_req2, "");
  Show(ok_req2, true);
  Show(nok_req2, false);
  Show(levellockedRequisites, false);
  Show(levellocked, false);
  Show(ContinueBt, false);

  // 8.
  if (chapter.ForceLocked) {
    Show(levellocked, true);
    Show(PreviewCompletion, false);
    if (engine::Button* b = DetailsBt.get()) b->interactable = false;
  }
}

// Swaps the progress preview for the lock panels and blocks the details button. Unlocking leaves
// the reward root as it is, because its visibility also depends on what checkChapterComplete
// found.
void EpisodioUI::ShowLocked(bool on) {
  Show(PreviewCompletion, !on);
  Show(levellockedRequisites, on);
  Show(levellocked, on);
  if (engine::Button* b = DetailsBt.get()) b->interactable = !on;
  if (on) Show(Reward_root, false);
}

// Locks the normal campaign only: locked_pro is left alone. The separate lockedByStars_ flag
// survives a later LockByPreviousChapter, which assigns `locked` anew.
void EpisodioUI::LockByStars(int starsLeft) {
  SetText(titlenumber_tex, TextFormat::Format(LoadLanguage::gettext("CHAPTER_LOCKED"), data.id));
  SetText(text_req1, TextFormat::Format("{0} {1}", starsLeft, LoadLanguage::gettext("STARS LEFT")));
  Paint(box_req1, Colour::rojo_oscuro);
  Show(ok_req1, false);
  Show(nok_req1, true);
  ShowLocked(true);
  lockedByStars_ = true;
  locked = true;
}

// Takes one "previous chapter incomplete" flag per mode. `locked` is assigned here, not added to,
// so a time lock must be put on afterwards or it would be lost.
void EpisodioUI::LockByPreviousChapter(bool modenormal, bool modepro) {
  previousIncomplete_ = modenormal;
  previousIncompletePro_ = modepro;
  // A star shortfall keeps the chapter locked even once its previous chapter is complete.
  locked = modenormal || lockedByStars_;
  locked_pro = modepro;
  RefreshLockUnlock();
}

// The chapter to complete is the one before this card's: card 4 asks for episode 3. A force-locked
// chapter has no condition the player can meet and gets the "Coming soon" text instead.
void EpisodioUI::ShowRequirement2(bool met) {
  if (data.ForceLocked)
    SetText(text_req2, engine::ToUpperCase(LoadLanguage::gettext("Coming soon")));
  else
    SetText(text_req2, TextFormat::Format(
                           "{0}\n{1} {2}", engine::ToUpperCase(LoadLanguage::gettext("COMPLETE")),
                           engine::ToUpperCase(LoadLanguage::gettext("Episode")), data.id - 1));
  Paint(box_req2, met ? Colour::rojo : Colour::rojo_oscuro);
  Show(ok_req2, met);
  Show(nok_req2, !met);
}

// Derives the lock display from the stored flags for the mode now in force, so it can be called
// again after a mode change. Setting the shown percentages to 0 makes Update grow the bars afresh
// towards that mode's targets.
void EpisodioUI::RefreshLockUnlock() {
  perc_missions_actual = 0;
  perc_stars_actual = 0;
  const bool hard = MissionTempData::isModeHard;
  if (hard ? locked_pro : locked) {
    SetText(titlenumber_tex, TextFormat::Format(LoadLanguage::gettext("CHAPTER_LOCKED"), data.id));
    // The second requirement is judged by the previous chapter alone. A card locked just for
    // missing stars therefore stays locked while this requirement shows as met.
    ShowRequirement2(!(hard ? previousIncompletePro_ : previousIncomplete_));
    ShowLocked(true);
  } else {
    Show(ok_req2, true);
    Show(nok_req2, false);
    ShowLocked(false);
  }
  // This stands last because the unlocked branch above has just enabled the details button and
  // shown the preview.
  if (data.ForceLocked) {
    Show(levellocked, true);
    Show(PreviewCompletion, false);
    if (engine::Button* b = DetailsBt.get()) b->interactable = false;
  }
}

// Without a time panel the card is still locked, but no countdown runs and no price is shown.
void EpisodioUI::LockByTime(int seconds_left) {
  if (CountdownTimerLabel* countdown = TimePanel.get()) {
    lockedByTime_ = true;
    // The countdown starts in the label's Awake from the value of Seconds, so it must be set
    // before the object is activated.
    countdown->Seconds = seconds_left;
    countdown->Callback = [this] { UnlockTimeCallback(); };
    countdown->gameObject()->SetActive(true);
    SetText(GoldLabel,
            std::to_string(UnlockPrice(seconds_left, data.TimeToUnlockSeconds, data.GoldToUnlock)));
    StartRoutine(updateGold());
  }
  Show(ok_req2, false);
  ShowLocked(true);
  locked = true;
}

// Refreshes the price from the label's own countdown, so the two cannot drift apart. Seconds is
// the start value and does not run down; the test on it catches a countdown that could not start,
// not one that has ended.
engine::Routine<> EpisodioUI::updateGold() {
  for (;;) {
    const CountdownTimerLabel* countdown = TimePanel.get();
    if (!countdown || countdown->Seconds <= 0) co_return;
    SetText(GoldLabel, std::to_string(UnlockPrice(countdown->TimeLeft(), data.TimeToUnlockSeconds,
                                                  data.GoldToUnlock)));
    co_await engine::WaitSeconds(1);
  }
}

// Called on the card before the time-locked one: it widens this card's background and puts the
// travel bar after its last mission.
void EpisodioUI::NextChapterLockedByTime(int seconds_left, int total, int gold) {
  engine::RectTransform* trip = TimeTripControl.get();
  if (!trip) return;
  CanvasUIMissions* map = CanvasMissions.get();
  SizeBackground(map ? map->OffsetDetailsLockedByTime(data.id - 1) : 0.0f);
  trip->gameObject()->SetActive(true);
  if (engine::Transform* root = MissionsUIRoot.get()) {
    const float between = map ? map->offset_between_missions : 0.0f;
    const engine::Vector3 p = root->position();
    // The bar is one mission step wide, converted from world to local units.
    trip->SetSizeWithCurrentAnchors(
        engine::RectTransform::Axis::Horizontal,
        root->InverseTransformPoint(p + engine::Vector3(between, 0, 0)).x);
    // With 10 missions 29 units apart the bar is placed 10 * 29 - 7 = 283 world units right of the
    // row's root.
    trip->setLocalPosition(root->InverseTransformPoint(
        p + engine::Vector3(static_cast<float>(data.num_missions) * between - 7, 0, 0)));
  }
  if (seconds_left >= 1) {
    StartRoutine(updateHelicopter(seconds_left, total, gold));
    if (CountdownTimerLabel* countdown = NextChapterTimeLeft.get()) {
      // As in LockByTime, the value goes in before the activation that starts the countdown.
      countdown->Seconds = seconds_left;
      countdown->gameObject()->SetActive(true);
    }
  }
}

// Counts with its own s, apart from the label. With 900 of 3600 seconds left i is 0.25: the
// helicopter stands three quarters along the bar, and a price of 100 gold has fallen to 26. Unlike
// UnlockPrice, a total of 0 gives i = 0, so the helicopter is at the end and the price at its
// lowest.
engine::Routine<> EpisodioUI::updateHelicopter(int s, int total, int gold) {
  while (s >= 1) {
    const float i = total > 0 ? static_cast<float>(s) / static_cast<float>(total) : 0.0f;
    // The ends of the bar are read again for each step because they are world positions, which
    // change when the map scrolls.
    engine::RectTransform* heli = TimeTripHelicopter.get();
    const engine::RectTransform* start = TripBarStart.get();
    const engine::RectTransform* end = TripBarEnd.get();
    if (heli && start && end)
      heli->setPosition(engine::Vector3::Lerp(start->position(), end->position(), 1 - i));
    const int price =
        std::min(std::max(static_cast<int>(static_cast<float>(gold) * i) + 1, 1), gold);
    SetText(NextChapterGoldLabel, std::to_string(price));
    co_await engine::WaitSeconds(1);
    --s;
  }
}

// The sums grow with each call, so an entry must be added once. Stars and completed missions are
// kept per mode.
void EpisodioUI::AddMission(MissionUI* entry) {
  if (!entry) return;
  entry->transform()->SetParent(MissionsUIRoot.get(), true);
  entry->Episode = this;
  stars_obstained += entry->stars_obtained;
  stars_obtained_hard += entry->stars_hard_obtained;
  // The targets are shares of the chapter's declared mission count, not of the entries added so
  // far. At three stars a mission, 24 stars in a chapter of 10 give 24 / 30 = 0.8. A count of 0
  // leaves the targets unchanged and avoids the division.
  const float n = static_cast<float>(data.num_missions);
  if (n > 0) {
    perc_stars_target = static_cast<float>(stars_obstained) / (3 * n);
    perc_stars_target_pro = static_cast<float>(stars_obtained_hard) / (3 * n);
  }
  // One star is enough for a mission to count as completed.
  if (entry->stars_obtained > 0) ++missions_completed;
  if (entry->stars_hard_obtained > 0) ++missions_completed_pro;
  if (n > 0) {
    perc_missions_target = static_cast<float>(missions_completed) / n;
    perc_missions_target_pro = static_cast<float>(missions_completed_pro) / n;
  }
  // The first entry added without a normal-campaign star becomes the one to continue with, so
  // entries have to arrive in playing order. The test on `locked` is made at this moment; a lock
  // set later would not hide the button here.
  if (entry->stars_obtained == 0 && !locked) {
    Show(ContinueBt, true);
    if (!continue_mission) continue_mission = entry;
  }
}

void EpisodioUI::DetailsOnClick() {
  const float now = engine::Time::timeSinceLevelLoad();
  // Drops presses right after the scene has loaded and presses that follow an accepted one too
  // quickly, which would start overlapping chapter moves. A dropped press does not restart the
  // waiting time.
  if (now < kDetailsAfterLoadSeconds || now - lastPressDetailTime < kDetailsRepeatSeconds) return;
  lastPressDetailTime = now;
  if (detailed_view)
    HideDetails(true);
  else
    ShowDetails();
}

void EpisodioUI::ShowDetails() {
  detailed_view = true;
  // The map may first close another open card, which it does by calling that card's HideDetails.
  if (CanvasUIMissions* map = CanvasMissions.get()) map->ShowChapterDetails(data.id - 1);
  Show(DetailedView, true);
}

// Reached from a press on the card and from the map when another chapter opens. HideChapterDetails
// does not call back into the card, so there is no loop.
void EpisodioUI::HideDetails(bool resize) {
  detailed_view = false;
  if (CanvasUIMissions* map = CanvasMissions.get()) map->HideChapterDetails(data.id - 1, resize);
  Show(DetailedView, false);
}

void EpisodioUI::Continue() {
  // continue_mission is empty when no entry qualified; the map's Continue ignores a null entry.
  if (CanvasUIMissions* map = CanvasMissions.get()) map->Continue(continue_mission.get());
}

// Needs the missions to have been added, since perc_stars_target decides on the stars reward, and
// the locks to be set, since a locked card hides the reward root.
void EpisodioUI::checkChapterComplete() {
  // The rewards show for players who meet both conditions. For the others the preview is moved to
  // a fixed place on the card.
  if (!Centinelas::isUserWithChapterRewards() || !Centinelas::isUserWithABTest_GroupB()) {
    Show(Reward_root, false);
    Show(RewardBt, false);
    if (engine::GameObject* preview = PreviewCompletion.get())
      preview->transform()->setLocalPosition(engine::Vector3(-50, 51, 0));
    return;
  }
  // The chapter counts as complete when the main objective of its last mission is met. The key is
  // built from prefix, mission count and suffix, so it ends in "10_obj_0" for 10 missions.
  const std::string last = data.preIndicesMission + std::to_string(data.num_missions);
  if (SavedData::LoadInt(last + "_obj_0", 0) == 1) {
    const bool a = SavedData::LoadBool(ProgressKey("reward_chapter"), false);
    if (a)
      SetAlpha(Reward_Chapter, kClaimedAlpha);
    else
      Show(RewardBt, true);
    const bool b = SavedData::LoadBool(ProgressKey("reward_stars"), false);
    // A target of 1 means three stars in each mission of the normal campaign; hard stars do not
    // count. The button shows while at least one earned reward is unclaimed.
    if (perc_stars_target >= 1) {
      if (b)
        SetAlpha(Reward_Stars, kClaimedAlpha);
      else
        Show(RewardBt, true);
    }
    if (a && b) Show(Reward_root, false);
  }
  if (levellocked && levellocked->activeSelf()) Show(Reward_root, false);
}

// Hands out one reward per call, the chapter's first and the stars' on a later call. The button is
// hidden at once, so a second press cannot claim while the screen opens.
void EpisodioUI::ClaimEndChapterReward() {
  Show(RewardBt, false);
  const std::string chapterKey = ProgressKey("reward_chapter");
  const std::string starsKey = ProgressKey("reward_stars");
  const bool chapterClaimed = SavedData::LoadBool(chapterKey, false);
  if (chapterClaimed && SavedData::LoadBool(starsKey, false)) return;
  // The claim is saved only once the reward screen holds the crate.
  auto tmpl = engine::Resources::Load<engine::Template>(kRewardScreenTemplate);
  engine::GameObject* screen = tmpl && tmpl->root() ? engine::Instantiate(tmpl->root()) : nullptr;
  IRewardScreen* rewards = screen ? screen->GetComponent<IRewardScreen>() : nullptr;
  // A screen that cannot show the crate is destroyed again and the button comes back, so the
  // reward can be tried once more.
  if (!rewards || !rewards->CreateSorterCardsFromCofre(cratesData, kChapterEndCrate, false)) {
    if (screen) engine::Destroy(screen);
    engine::Debug::LogWarning("EpisodioUI: chapter " + std::to_string(data.id) +
                              " could not open its reward's crate from '" + cratesData +
                              "'; the reward stays to claim");
    Show(RewardBt, true);
    return;
  }
  // chapterClaimed was read before the screen opened and picks both the key and the picture to
  // fade, so the two agree.
  SavedData::SaveBool(chapterClaimed ? starsKey : chapterKey, true);
  SetAlpha(chapterClaimed ? Reward_Stars : Reward_Chapter, kClaimedAlpha);
}

void EpisodioUI::UnlockTimeByPayment() {
  if (!locked) return;
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  if (Unlock == DataChaptersUtils::UnlockType::IAP) {
    if (!bar) return;
    engine::Ref<EpisodioUI> self(this);
    // The answer may come after the card is gone, for instance after a change of scene. The
    // callback holds a Ref, which is then empty, instead of a bare `this`.
    bar->PurchaseProduct(data.IAP, [self](const std::string& error) {
      if (EpisodioUI* card = self.get()) card->onpurchase_cb(error);
    });
    return;
  }
  const CountdownTimerLabel* countdown = TimePanel.get();
  // The price is worked out at the moment of payment and not taken from the label, which is
  // refreshed once a second. Without a countdown the full time counts as left, which gives the
  // full price.
  const int price = UnlockPrice(countdown ? countdown->TimeLeft() : data.TimeToUnlockSeconds,
                                data.TimeToUnlockSeconds, data.GoldToUnlock);
  if (Centinelas::gold() < price) {
    if (bar) bar->OpenGoldProducts();
    return;
  }
  Centinelas::quitagold(price);
  UnlockNow();
}

void EpisodioUI::onpurchase_cb(const std::string& error) {
  // An empty error text means that the purchase went through.
  if (error.empty()) UnlockNow();
}

void EpisodioUI::UnlockNow() {
  // The unlock is registered before the reload, because the map is built again from saved state
  // and would otherwise lock the chapter once more.
  DataChaptersUtils::UnlockByPayment(data.id);
  if (CountdownTimerLabel* countdown = TimePanel.get()) {
    // Stopping the countdown keeps its callback from asking for a second reload; clearing `locked`
    // guards UnlockTimeCallback in the same way.
    countdown->StopAllRoutines();
    countdown->gameObject()->SetActive(false);
  }
  locked = false;
  Centinelas::ReloadScene();
}

// The time has run out by itself, so nothing is registered: the rebuilt map checks the time again.
// The test on `locked` skips the reload when a payment was quicker.
void EpisodioUI::UnlockTimeCallback() {
  if (!locked) return;
  locked = false;
  Centinelas::ReloadScene();
}

void EpisodioUI::ShowNextChapterGoldPanel() {
  if (engine::GameObject* panel = NextChapterGoldPanel.get())
    if (!panel->activeSelf()) panel->SetActive(true);
}

void EpisodioUI::SetLast() {
  transform()->SetAsLastSibling();
}

void EpisodioUI::Update() {
  const bool hard = MissionTempData::isModeHard;
  engine::Image* stars = PreviewCompletedPercentageImg.get();
  engine::Image* missions = PreviewCompletedPercentageImg_missions.get();
  if (stars) stars->color = Centinelas::palette(hard ? Colour::morado : Colour::azul);
  if (missions)
    missions->color = Centinelas::palette(hard ? Colour::morado_claro : Colour::gris_azulado);
  const float dt = engine::Time::deltaTime();
  // Steps towards the target and stops on it. A shown value above its target, as after a change of
  // mode, drops to it at once.
  auto grow = [](float& shown, float target, float step) {
    if (shown < target) shown += step;
    if (shown >= target) shown = target;
  };
  // The stars bar gains 1.0 per second and the missions bar a quarter of that, so a target of 0.8
  // takes 0.8 and 3.2 seconds.
  grow(perc_stars_actual, hard ? perc_stars_target_pro : perc_stars_target, dt);
  grow(perc_missions_actual, hard ? perc_missions_target_pro : perc_missions_target, 0.25f * dt);
  SetText(PreviewCompletedPercentage,
          std::to_string(static_cast<int>(perc_stars_actual * 100)) + "%");
  SetText(PreviewCompletedPercentage_missions,
          std::to_string(static_cast<int>(perc_missions_actual * 100)) + "%");
  if (stars) stars->setFillAmount(perc_stars_actual);
  if (missions) missions->setFillAmount(perc_missions_actual);
}

void EpisodioUI::describe(engine::TypeBuilder<EpisodioUI>& t) {
  using E = EpisodioUI;
  // The compiler does not check these strings against the members, so a renamed member needs its
  // string looked at too. CanvasMissions is not registered and has to be set from code before
  // FillChapterData, which takes the background's offsets from it and uses 0 without it.
  t.field("PreviewNumChapterText", &E::PreviewNumChapterText)
      .field("PreviewChapterDescText", &E::PreviewChapterDescText)
      .field("PreviewCompletedPercentage", &E::PreviewCompletedPercentage)
      .field("PreviewCompletedPercentageImg", &E::PreviewCompletedPercentageImg)
      .field("PreviewCompletedPercentage_missions", &E::PreviewCompletedPercentage_missions)
      .field("PreviewCompletedPercentageImg_missions", &E::PreviewCompletedPercentageImg_missions)
      .field("ContinueBt", &E::ContinueBt)
      .field("RewardBt", &E::RewardBt)
      .field("PreviewCompletion", &E::PreviewCompletion)
      .field("DetailsBt", &E::DetailsBt)
      .field("Reward_root", &E::Reward_root)
      .field("Reward_Chapter", &E::Reward_Chapter)
      .field("Reward_Stars", &E::Reward_Stars)
      .field("Title", &E::Title)
      .field("Description", &E::Description)
      .field("title_tex", &E::title_tex)
      .field("titlenumber_tex", &E::titlenumber_tex)
      .field("imagebgEpisodio", &E::imagebgEpisodio)
      .field("imagebg", &E::imagebg)
      .field("imagebgmask", &E::imagebgmask)
      .field("levellocked", &E::levellocked)
      .field("levellockedRequisites", &E::levellockedRequisites)
      .field("box_req1", &E::box_req1)
      .field("box_req2", &E::box_req2)
      .field("ok_req1", &E::ok_req1)
      .field("ok_req2", &E::ok_req2)
      .field("nok_req1", &E::nok_req1)
      .field("nok_req2", &E::nok_req2)
      .field("text_req1", &E::text_req1)
      .field("text_req2", &E::text_req2)
      .field("DetailedView", &E::DetailedView)
      .field("MissionsUIRoot", &E::MissionsUIRoot)
      .field("TimePanel", &E::TimePanel)
      .field("Unlock", &E::Unlock)
      .field("GoldLabel", &E::GoldLabel)
      .field("TimeTripControl", &E::TimeTripControl)
      .field("TripBarStart", &E::TripBarStart)
      .field("TripBarEnd", &E::TripBarEnd)
      .field("TimeTripHelicopter", &E::TimeTripHelicopter)
      .field("NextChapterTimeLeft", &E::NextChapterTimeLeft)
      .field("NextChapterGoldLabel", &E::NextChapterGoldLabel)
      .field("NextChapterGoldPanel", &E::NextChapterGoldPanel)
      .field("cratesData", &E::cratesData)
      .method("DetailsOnClick", &E::DetailsOnClick)
      .method("Continue", &E::Continue)
      .method("UnlockTimeByPayment", &E::UnlockTimeByPayment)
      .method("checkChapterComplete", &E::checkChapterComplete)
      .method("ClaimEndChapterReward", &E::ClaimEndChapterReward)
      .method("UnlockTimeCallback", &E::UnlockTimeCallback)
      .method("ShowNextChapterGoldPanel", &E::ShowNextChapterGoldPanel)
      .method("SetLast", &E::SetLast);
}
ENGINE_TYPE(EpisodioUI);
