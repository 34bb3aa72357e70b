#pragma once
// The piggy bank panel of the result screen. The result screen wakes it with the mission's stars
// (clamped to 0..4) once "mission_9_obj_0" is 1: the bank collects 10 gold a star in the saved
// "piggy", up to the cap of the piggy pack on offer (MaxOro by the pack's place in listPacks),
// counts its label up, and once full shows the time left of its 24-hour window ("piggy_lastime",
// local seconds since 1970). The bank is sold as its pack: the buy button takes the video-first
// road (the channel's video, a second later the bar's purchase), and the pack's content line of
// variable quantity "piggy" pays the bank and empties it in the grant's own save.
//
// The piggy packs are the store's (meta/store); the bank reaches them through PiggyBankStore,
// which the store installs: listPacks names each pack by its resource path.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/menu_links.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class CanvasAnimation;
class CanvasUIUpper;
class IPurchaseableProduct;
class coinsfollow;

// What the bank asks of the store's packs (installed by meta/store; unset: no pack on offer).
struct PiggyBankStore {
  // Unlocks the packs of `packs` that became available, then answers the index of the first one
  // on offer (unlocked, and sold more than once or not bought yet), -1 for none.
  std::function<int(const std::vector<std::string>& packs)> selectPack;
  // The pack at `path` as a product to buy; null when it does not load.
  std::function<std::shared_ptr<IPurchaseableProduct>(const std::string& path)> product;
};
PiggyBankStore& piggyBankStore();

class piggybank : public engine::Behaviour, public IResultScreenOffer {
 public:
  static constexpr int kMaxStars = 4;
  static constexpr int kGoldPerStar = 10;
  static constexpr const char* kBankKey = "piggy";
  static constexpr const char* kWindowKey = "piggy_lastime";
  static constexpr int64_t kWindowSeconds = 86400;
  static constexpr const char* kCaption = "看视频得奖励";

  std::vector<std::string> listPacks;  // the piggy packs' resource paths, in offer order
  std::shared_ptr<IPurchaseableProduct> pack;
  int indiceSelectedPack = -1;
  std::vector<int> MaxOro{250, 2500, 5000};
  int cantidadOro = 0;
  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<engine::CanvasGroup> rootobj;
  engine::Ref<CanvasAnimation> myanimation;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Text> PrizeBtText;
  engine::Ref<engine::Text> TimeLeftText;
  engine::Ref<engine::GameObject> timeobj;
  std::vector<engine::Ref<coinsfollow>> particlesfollows;
  int cantidadincremental = 0;

  int stars = 0;  // of the last mission

  void Activate(int multiplier) override;
  void UpdatePack();
  void OnLocalizedProduct();
  void Purchase_Click();
  void PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product);
  void purchase_callback(bool success);

  static void describe(engine::TypeBuilder<piggybank>& t);

 private:
  engine::Routine<> CountUp(int from, int to);
  engine::Routine<> CountDown();
  engine::Routine<> showvideo();
  void ShowPanel();
};
