#pragma once
// UIMenuRareCards: the rare-cards screen (the "perks" scene, the main menu's card gallery). It
// lays out on a grid, below each other, two sections from its templates: the active timed perk
// cards (ActiveCardList) with an empty slot for every free one of
// Centinelas::num_max_active_perk_slots and three hints of extra slots, then every timed and
// rare card still to be found, with how many are found. The active cards can be reordered by
// dragging them sideways (DragPerkCard): the others make room around the dragged one, and the
// release reorders the active list, which the next save writes. The black-market button loads
// the market.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/event_data.h"

namespace engine {
class GameObject;
class ScrollRect;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine
class CartaUI;
class DataCard;
class DragPerkCard;

class UIMenuRareCards : public engine::Behaviour {
 public:
  static constexpr const char* kMarketScene = "market";
  static constexpr int kExtraSlotHints = 3;
  static constexpr float kReferenceAspect = 1.7786666f;  // 1334 / 750

  struct itemorder {
    int indiceActual = 0;  // position in the list
    int nuevoIndice = 0;   // position on screen
  };

  static inline UIMenuRareCards* instance = nullptr;

  engine::Ref<engine::GameObject> card_template, empty_slot, extraslotinfo, category_template;
  engine::Ref<engine::ScrollRect> scrollrect;
  engine::Ref<engine::Transform> activePerksParent;
  std::vector<engine::Ref<CartaUI>> createdcards;
  std::vector<engine::Ref<engine::GameObject>> activePerks_cards;
  std::vector<engine::Vector3> activePerks_cards_initialLocalPos;
  engine::Ref<engine::GameObject> activePerkCardDragged;
  float DistanceBetweenCards = 95, DistanceBetweenCardsY = 95;
  int num_columnas = 4;
  int ncards_row = 0, nrows = 0, ncards_total = 0;
  float posY = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void CreateAll();
  void CreateCards(const std::vector<const DataCard*>& cardslist, bool isactivePerk,
                   int numslotsvacios, bool showextraslots, const std::string& categoryname,
                   const std::string& description, const engine::Color& colortext);
  void ReordenaActivePerkList();
  // The active cards at the given old indices, in that order.
  void ReOrderBy(const std::vector<int>& neworderid);
  void GetMorePerks();

  static void describe(engine::TypeBuilder<UIMenuRareCards>& t);

 private:
  // The world position of the next grid cell, from the template's.
  engine::Vector3 NextCell(const engine::GameObject& from) const;
  void Advance();
  bool started_ = false;
};

// On each active card of the rare-cards screen: it follows the pointer sideways, a little
// larger, while dragged, and tells the screen to reorder when released.
class DragPerkCard : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  engine::Vector3 startLocalPosition, startScale, offset;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  static void describe(engine::TypeBuilder<DragPerkCard>& t);
};
