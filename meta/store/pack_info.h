#pragma once
// PackInfo: the contents panel of a pack or offer inside the offer popup: title ("黑色星期五" for
// the description "BLACK FRIDAY"), the price, what the contents cost bought separately (three
// times the price, or a set gold amount), one label and picture per card of the pack, and for an
// offer the exclusive marker, the last-chance marker and a live "Available" countdown that turns
// the popup into its last-chance showing when it reaches zero.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class IPurchaseablePack;
class OfferPack;

class PackInfo : public engine::Behaviour {
 public:
  static constexpr const char* kBlackFriday = "BLACK FRIDAY";
  static constexpr const char* kBlackFridayTitle = "黑色星期五";

  engine::Ref<engine::Text> PrizeText;
  engine::Ref<engine::Text> ProductTitle;
  engine::Ref<engine::Text> PreviousFakePrize;
  bool FakePrize_isGold = false;
  int FakePrize_Gold = 0;
  std::vector<engine::Ref<engine::Text>> CardsLbls;
  std::vector<engine::Ref<engine::Image>> CardsImg;
  engine::Ref<engine::GameObject> LastChanceObj;
  engine::Ref<engine::GameObject> OfertaExclusivaObj;
  engine::Ref<engine::GameObject> AvailableObj;
  engine::Ref<engine::Text> TimeExpired;
  engine::TimeSpan mytimespan;

  IPurchaseablePack* pack() const { return pack_; }

  void FillPackInfo(IPurchaseablePack& p, const OfferPack* offerpack);
  void OnLocalizedProduct();

  void Start() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<PackInfo>& t);

 private:
  engine::Routine<> updateCounterTime(engine::TimeSpan timecounter);
  void Detach();

  IPurchaseablePack* pack_ = nullptr;
  int listener_ = -1;
};
