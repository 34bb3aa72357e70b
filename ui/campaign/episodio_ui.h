#pragma once
// EpisodioUI: the card of one chapter on the campaign map: the chapter's picture, number and
// name, the stars and missions gauges, the lock panel with its two requirements (stars; the
// previous chapter), and for a chapter that waits for its unlock time a countdown with the gold
// price of unlocking it now. The details button opens the chapter on the map (its mission
// entries are children of the card), the continue button starts its first mission without
// stars, and the reward button claims the end-of-chapter rewards. The card before a time-locked
// chapter shows a trip bar on which a helicopter travels as the unlock time passes.
//
// The map builds the card and decides its locks: by stars, then by the previous chapter, then by
// time. A chapter stays locked while either its stars fall short or its previous chapter is not
// complete, and its requirements panel shows both. Unlocking (by payment, or at the end of the
// countdown) reloads the scene, which builds the map again.
//
// Every widget is screen data of the map's card template; missing ones are skipped.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "missions/definitions/data_chapters.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class CanvasUIMissions;
class CountdownTimerLabel;
class MissionUI;

class EpisodioUI : public engine::Behaviour {
 public:
  static constexpr float kDetailsAfterLoadSeconds = 1.0f;
  static constexpr float kDetailsRepeatSeconds = 0.5f;
  static constexpr float kClaimedAlpha = 0.3f;
  static constexpr const char* kRewardScreenTemplate = "CentinelasPrefabs/CanvasUIRecompensa";
  static constexpr int kChapterEndCrate = 4;

  // --- screen data ---
  engine::Ref<engine::Text> PreviewNumChapterText;
  engine::Ref<engine::Text> PreviewChapterDescText;
  engine::Ref<engine::Text> PreviewCompletedPercentage;
  engine::Ref<engine::Image> PreviewCompletedPercentageImg;
  engine::Ref<engine::Text> PreviewCompletedPercentage_missions;
  engine::Ref<engine::Image> PreviewCompletedPercentageImg_missions;
  engine::Ref<engine::GameObject> ContinueBt;
  engine::Ref<engine::GameObject> RewardBt;
  engine::Ref<engine::GameObject> PreviewCompletion;
  engine::Ref<engine::Button> DetailsBt;
  engine::Ref<engine::GameObject> Reward_root;
  engine::Ref<engine::CanvasGroup> Reward_Chapter;
  engine::Ref<engine::CanvasGroup> Reward_Stars;
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Description;
  engine::Ref<engine::Text> title_tex;
  engine::Ref<engine::Text> titlenumber_tex;
  engine::Ref<engine::Image> imagebgEpisodio;
  engine::Ref<engine::Image> imagebg;
  engine::Ref<engine::Image> imagebgmask;
  engine::Ref<engine::GameObject> levellocked;
  engine::Ref<engine::GameObject> levellockedRequisites;
  engine::Ref<engine::Image> box_req1, box_req2;
  engine::Ref<engine::GameObject> ok_req1, ok_req2, nok_req1, nok_req2;
  engine::Ref<engine::Text> text_req1, text_req2;
  engine::Ref<engine::GameObject> DetailedView;
  engine::Ref<engine::Transform> MissionsUIRoot;
  engine::Ref<CountdownTimerLabel> TimePanel;
  // How the pay button unlocks: IAP buys the chapter's product, anything else pays gold.
  DataChaptersUtils::UnlockType Unlock = DataChaptersUtils::UnlockType::GOLD;
  engine::Ref<engine::Text> GoldLabel;
  engine::Ref<engine::RectTransform> TimeTripControl, TripBarStart, TripBarEnd, TimeTripHelicopter;
  engine::Ref<CountdownTimerLabel> NextChapterTimeLeft;
  engine::Ref<engine::Text> NextChapterGoldLabel;
  engine::Ref<engine::GameObject> NextChapterGoldPanel;
  // The crate definitions (resource path) whose chapter-end crate a reward opens.
  std::string cratesData;

  // --- state ---
  float perc_stars_actual = 0, perc_missions_actual = 0;
  float perc_stars_target = 0, perc_stars_target_pro = 0;
  float perc_missions_target = 0, perc_missions_target_pro = 0;
  bool detailed_view = false;
  engine::Ref<CanvasUIMissions> CanvasMissions;
  DataChapter data;
  int missions_completed = 0, missions_completed_pro = 0;
  int stars_obstained = 0, stars_obtained_hard = 0;
  engine::Ref<MissionUI> continue_mission;
  float lastPressDetailTime = 0;

  bool Locked() const { return locked; }
  bool Locked_Pro() const { return locked_pro; }
  bool LockedByTime() const { return lockedByTime_; }

  // The gold price of unlocking now with `secondsLeft` of `total` seconds left, for a chapter
  // that costs `gold`: one more than the share of the price still to wait, between 1 and `gold`
  // (single-precision, truncated).
  static int UnlockPrice(int secondsLeft, int total, int gold);

  void FillChapterData(const DataChapter& chapter, int graphicsLevel);
  void LockByStars(int starsLeft);
  void LockByPreviousChapter(bool modenormal, bool modepro);
  // The lock display for the current campaign.
  void RefreshLockUnlock();
  void LockByTime(int seconds_left);
  // On the card before a time-locked chapter: the trip bar and its countdown.
  void NextChapterLockedByTime(int seconds_left, int total, int gold);
  // Adopts an entry of the chapter: a child of the missions root, counted in the gauges.
  void AddMission(MissionUI* entry);
  void DetailsOnClick();
  void ShowDetails();
  void HideDetails(bool resize);
  // Starts the chapter's first mission without stars (the map's Continue).
  void Continue();
  void checkChapterComplete();
  // Claims the next end-of-chapter reward (the chapter's, then the all-stars one): the reward
  // screen opens the chapter-end crate of `cratesData`. The claim is saved only once the screen
  // was made and opened the crate; otherwise nothing is claimed and the button stays.
  void ClaimEndChapterReward();
  // Unlocks a time-locked chapter now: by the chapter's product through the bar (IAP), else for
  // the gold price shown (the store's gold products open when the player has less).
  void UnlockTimeByPayment();
  void onpurchase_cb(const std::string& error);
  void UnlockTimeCallback();
  void ShowNextChapterGoldPanel();
  void SetLast();

  void Awake() override;
  void Update() override;

  static void describe(engine::TypeBuilder<EpisodioUI>& t);

 private:
  engine::Routine<> updateGold();
  engine::Routine<> updateHelicopter(int s, int total, int gold);
  // Mask and background widths to cover the open chapter, `offset` further right.
  void SizeBackground(float offset);
  void ShowRequirement2(bool met);
  void ShowLocked(bool on);
  // Saves the paid unlock, stops the countdown and reloads the scene.
  void UnlockNow();
  std::string ProgressKey(const char* suffix) const;

  bool locked = false;
  bool locked_pro = false;
  bool lockedByTime_ = false;
  bool lockedByStars_ = false;
  bool previousIncomplete_ = false;
  bool previousIncompletePro_ = false;
};
