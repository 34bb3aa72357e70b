#pragma once
// DailyBonusUIItem: one cell of the daily bonus popup, a regular day or the final prize. It shows
// the day's label, the quantity of a one-entry prize, the claimed sign, the next-day panel, the
// claim button and a cover over days still to come; the final cell shows each candidate's card
// in its picture carousel. Every object it touches is optional. Its gallery of fading pictures
// runs when the layout starts it: it cycles one picture into the next.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine
struct DailyBonusItem;

// A picture of the cell shown for one kind of reward.
struct RewardElement {
  int id = 0;
  engine::Ref<engine::GameObject> Control;

  static void describe(engine::TypeBuilder<RewardElement>& t);
};

class DailyBonusUIItem : public engine::Behaviour {
 public:
  std::vector<RewardElement> VisualRewards;
  RewardElement Default;
  engine::Ref<engine::Text> DayLabel, QuantityLabel;
  engine::Ref<engine::GameObject> ClaimedSign;
  const DailyBonusItem* data = nullptr;  // the prize shown (the ladder's, kept by its asset)
  engine::Ref<engine::Image> Carousel;   // shows one picture of CarouselPictures
  std::vector<std::shared_ptr<engine::Sprite>> CarouselPictures;
  engine::Ref<engine::Button> ClaimBt;
  engine::Ref<engine::GameObject> NextDayPanel, HideContentObj;
  std::vector<engine::Ref<engine::CanvasGroup>> Gallery;
  float ChangeTime = 2;
  float BlendTime = 1;
  int StartIdx = 0;
  int currentIdx = 0;
  float Delay = 1;
  bool Randomize = false;
  engine::Ref<engine::GameObject> random;  // the marker of a prize drawn at random

  int dayIdx() const { return _dayIdx; }

  void ShowDailyBonus(const DailyBonusItem& dbi, int day);
  void ShowFinalDailyBonus(const DailyBonusItem& finalPrize, int day);
  void SetClaimed(bool claimed);
  void SetPending(bool pending);
  void SetActive(bool active);
  void HideContent(bool hide);
  void ClearData();
  // Starts the gallery: one picture shown, then after a random wait the cycle.
  void StartCarousel();

  static void describe(engine::TypeBuilder<DailyBonusUIItem>& t);

 private:
  engine::Routine<> startAfterDelay(float wait);
  engine::Routine<> update();
  engine::Routine<> blend(int current, int next);
  void ShowOnly(int idx);

  int _dayIdx = 0;
  std::vector<engine::Ref<engine::CanvasGroup>> gallery;
};
