#pragma once
// canvasuimenupersonaje: the main menu's featured hero panel. For players of the featured-hero
// test group who won the fifth mission it features one hero with one weapon for a few hours at a
// time ("feature_idhero", "feature_idweapon", "next_feature_hero", three hours by default): the
// hero's menu model holding the weapon, a countdown to the next rotation, a button to the black
// market, and a buy button that buys its pack straight through the purchaser (no video) and
// grants the hero's and the weapon's unlock cards on the reward screen. A manual offer that is
// running takes the hero's place with its tile. A rotation draws among the characters flagged
// for it (not the one before) and a weapon of the new hero's kind; without candidates it draws
// from index 4 up, and with four or fewer entries it keeps what it had.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/registry/asset_ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class AnimCharacterMenu;
class CanvasAnimation;
class CanvasUIUpper;
class IPurchaseableProduct;
class OfferPack;
class PurchaseableItemUI;
class PurchaseablePack;

class canvasuimenupersonaje : public engine::Behaviour {
 public:
  static constexpr const char* kHeroKey = "feature_idhero";
  static constexpr const char* kWeaponKey = "feature_idweapon";
  static constexpr const char* kNextKey = "next_feature_hero";
  // The hero and weapon being bought, kept until they are granted: a purchase that completes
  // with no panel waiting (a payment that came later, the panel gone before the answer, a
  // purchase the store reports again at the next start) gives them through the pending rewards,
  // as the featured pack's extra cards ("featured_hero" has no lines of its own); a failed
  // payment keeps them too, for the error panel's retry, which buys the pack.
  static constexpr const char* kBuyingHeroKey = "feature_buy_hero";
  static constexpr const char* kBuyingWeaponKey = "feature_buy_weapon";
  static constexpr const char* kPackName = "featured_hero";
  // The unlock cards of the pair being bought (card id, copies), the keys removed; none when
  // no purchase waits.
  static std::vector<std::pair<int, int>> TakePairBeingBought();

  engine::Ref<CanvasUIUpper> UIUpper;  // found in the scene when not set
  engine::Ref<engine::RectTransform> mainmenuRect;
  engine::Vector3 Offset{0, 0, 0};
  engine::Ref<engine::CanvasGroup> mycanvasui, mycanvasuicharacter, mycanvasuipack;
  engine::Ref<CanvasAnimation> myanimation_characterui, myanimation_packui;
  int TimeToNewHero = 10800;
  int idhero = 0, idweapon = 0;
  int64_t TimeDown = 0;  // local seconds since 1970
  engine::Ref<engine::Transform> refPosCharacter;
  engine::Ref<engine::GameObject> obj_char, obj_weapon;
  engine::Ref<engine::Image> name_image;
  engine::Ref<engine::Text> weaponName, description, combatstyle_text;
  engine::Ref<AnimCharacterMenu> anim_character;
  bool isRunning = true;
  engine::Ref<engine::Transform> CameraTrans, pointIn, pointOut;
  bool IsOut = false;
  std::shared_ptr<IPurchaseableProduct> pack;
  engine::AssetRef<PurchaseablePack> ManualPack;
  engine::Ref<engine::Text> PrizeBtText;
  bool IsOfferActive = false;
  engine::AssetRef<OfferPack> offerPack;
  engine::Ref<engine::Behaviour> offerpopup;
  engine::Ref<engine::Transform> infoPackTR;
  bool ispresstoscene = false;

  void Start() override;
  void Update() override;

  void PressGetHero();
  void Purchase_Click();
  void PurchaseableItem_OnSelected(PurchaseableItemUI* item);

  engine::Routine<> checkFeatured();
  engine::Routine<> UpdateManualPack();
  void Activate();
  // A new hero and weapon, saved with the next rotation's time.
  void NewPair();
  void CreateNewHero();
  void create_character(int idnewchar);
  void create_weapon(int idweaponToShow);
  engine::Routine<> updateTime();
  void UpdateHeroPack();
  engine::Routine<> connect();
  void OnLocalizedProduct();
  void PurchaseProduct(std::shared_ptr<IPurchaseableProduct> product);
  void Purchase_OnResult(const std::string& error);

  static void describe(engine::TypeBuilder<canvasuimenupersonaje>& t);

 private:
  void ShowHero();
  engine::RoutineHandle countdown_;
  int localizeListener_ = -1;
  int pendingListener_ = -1;
  bool awaitingStore_ = false;
  // The store deferred the purchase under way: its connecting panel goes.
  void OnPurchaseDeferred();
};
