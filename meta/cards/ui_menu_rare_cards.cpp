/*
 * Builds the card grid once in Start, then keeps the active cards in order while one of them is
 * dragged. CreateAll calls CreateCards for each section, and both sections share one grid cursor
 * (ncards_row, nrows and posY), so the second continues below the first. The local positions
 * recorded for the active cards act as fixed slots, and a card's sibling index decides which slot
 * it takes. DragPerkCard reaches the screen through the static instance and marks itself as
 * dragged; Update then changes the sibling indices, and the release turns them into a new list
 * order.
 */
#include "meta/cards/ui_menu_rare_cards.h"

#include <algorithm>
#include <limits>

#include "core/cards/data_card.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "meta/cards/active_card_list.h"
#include "meta/cards/carta_ui.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace {

// A child that is missing or has no Text is skipped silently, so a template may leave out the
// title or the description.
void SetChildText(engine::GameObject& parent, const char* child, const std::string& text,
                  const engine::Color& colour) {
  engine::Transform* t = parent.transform()->Find(child);
  engine::Text* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
  if (!label) return;
  label->text = text;
  label->color = colour;
}

// The copy goes under the template's own parent and is placed in world space. It is switched on
// explicitly because the card template is already switched off when it is copied.
engine::GameObject* CopyAt(const engine::GameObject& tmpl, const engine::Vector3& world,
                           const engine::Vector3& scale) {
  engine::GameObject* go = engine::Instantiate(&tmpl, tmpl.transform()->parent());
  go->transform()->setPosition(world);
  go->transform()->setRotation(engine::Quaternion::identity());
  go->transform()->setLocalScale(scale);
  go->SetActive(true);
  return go;
}

}  // namespace

void UIMenuRareCards::Awake() {
  instance = this;
}

// The check keeps a newer screen registered if it has set instance before this one is destroyed.
void UIMenuRareCards::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UIMenuRareCards::Start() {
  const float aspect =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // Spacing grows by 0.55 of the difference from the reference aspect. At an aspect of 2.0, a is
  // about 1.122 and a spacing of 95 becomes about 106.6; at the reference, a is 1. The fields are
  // scaled in place, so this must happen once and before CreateAll uses them.
  const float a = (aspect - kReferenceAspect) * 0.55f + 1;
  DistanceBetweenCards *= a;
  DistanceBetweenCardsY *= a;
  instance = this;
  CreateAll();
}

void UIMenuRareCards::CreateAll() {
  LoadCartas::initializeCards();
  createdcards.clear();
  activePerks_cards.clear();
  activePerks_cards_initialLocalPos.clear();
  if (engine::GameObject* t = card_template.get()) t->SetActive(false);

  const std::vector<const DataCard*> active = ActiveCardList::activePerkDatacardlist();
  const int slots = Centinelas::num_max_active_perk_slots;
  // With 3 slots and 1 active card, 2 empty slots are drawn. More active cards than slots gives 0,
  // not a negative count.
  const int empty = std::max(0, slots - static_cast<int>(active.size()));
  CreateCards(
      active, true, empty, true,
      "ACTIVE PERK CARDS (" + std::to_string(active.size()) + "/" + std::to_string(slots) + ")",
      "These temporal abilities will be applied during gameplay. Slots limited!",
      Centinelas::palette(Centinelas::enumcolores::azul_claro));

  // Holds pointers into the loaded card table, used only until CreateCards below returns.
  std::vector<const DataCard*> tofind;
  int found = 0;
  if (const DataCards* all = LoadCartas::allcards())
    for (const DataCard& c : all->cards) {
      if (c.categoria != DataCard::_categoria::carta_temporal &&
          c.categoria != DataCard::_categoria::carta_rara)
        continue;
      tofind.push_back(&c);
      // Unlocked cards only raise the count in the title. They stay in the list, so found and
      // unfound cards are both shown.
      if (SavedData::VAR_GET_BOOL_CARDUNLOCKED(c.id, false)) ++found;
    }
  CreateCards(
      tofind, false, 0, false,
      "CARDS TO BE FOUND (" + std::to_string(found) + "/" + std::to_string(tofind.size()) + ")",
      "FIND THEM IN THE MISSIONS AND BLACK MARKET",
      Centinelas::palette(Centinelas::enumcolores::azul_oscuro));
  // The header and empty-slot templates are hidden once the last section has been copied from
  // them, which leaves only the copies on screen.
  if (engine::GameObject* t = category_template.get()) t->SetActive(false);
  if (engine::GameObject* t = empty_slot.get()) t->SetActive(false);
  // Update does nothing until this is set, so it never works on a half-built grid.
  started_ = true;
}

// Rows go down, so y falls with nrows and posY. With both spacings at 95, column 2 of row 1 at
// posY 60 lies 190 right of the template and 95 + 60 = 155 below it.
engine::Vector3 UIMenuRareCards::NextCell(const engine::GameObject& from) const {
  return from.transform()->position() +
         engine::Vector3(DistanceBetweenCards * static_cast<float>(ncards_row),
                         -static_cast<float>(nrows) * DistanceBetweenCardsY - posY, 0);
}

// With 4 columns, the fourth card of a row sets the column back to 0 and opens the next row, so a
// full row is already counted when a section ends.
void UIMenuRareCards::Advance() {
  ++ncards_total;
  if (++ncards_row >= num_columnas) {
    ncards_row = 0;
    ++nrows;
  }
}

// Neither nrows nor posY is reset here, which is what stacks the sections. Each call adds 10 + 50
// + 10 = 70 to posY: the first header sits at 10 and its cards at 60, the second header at 80 plus
// the rows above it.
void UIMenuRareCards::CreateCards(const std::vector<const DataCard*>& cardslist, bool isactivePerk,
                                  int numslotsvacios, bool showextraslots,
                                  const std::string& categoryname, const std::string& description,
                                  const engine::Color& colortext) {
  // 1. The section's header.
  posY += 10;
  if (engine::GameObject* header = category_template.get()) {
    const engine::Vector3 at =
        header->transform()->position() +
        engine::Vector3(0, -static_cast<float>(nrows) * DistanceBetweenCardsY - posY, 0);
    engine::GameObject* go = CopyAt(*header, at, header->transform()->localScale());
    SetChildText(*go, "title", categoryname, colortext);
    SetChildText(*go, "description", description, colortext);
  }
  posY += 50;
  // 2. The cards.
  if (engine::GameObject* tmpl = card_template.get()) {
    // Card i is paired with record i, so the active card list and its records must be in the same
    // order.
    const std::vector<ActiveCardList::ActivePerkCardInfo>* records =
        isactivePerk ? &ActiveCardList::myactivePerkCards() : nullptr;
    for (size_t i = 0; i < cardslist.size(); ++i) {
      engine::GameObject* go = CopyAt(*tmpl, NextCell(*tmpl), tmpl->transform()->localScale());
      if (isactivePerk) {
        // The parent is changed before the local position is read below, because Update writes
        // that position back in this parent's space.
        if (engine::Transform* parent = activePerksParent.get()) go->transform()->SetParent(parent);
        activePerks_cards.emplace_back(go);
        activePerks_cards_initialLocalPos.push_back(go->transform()->localPosition());
        go->AddComponent<DragPerkCard>();
      }
      // The cell is used up before the CartaUI check, so a copy without that component still keeps
      // its place in the grid.
      Advance();
      CartaUI* card = go->GetComponent<CartaUI>();
      if (!card) continue;
      createdcards.emplace_back(card);
      card->isActiva = true;
      // An active card without a matching record falls back to its plain card data.
      if (records && i < records->size())
        card->UpdateCarta((*records)[i], static_cast<int>(i));
      else
        card->UpdateCarta(cardslist[i], true);
    }
  }
  // 3, 4. The free slots and the hints of extra ones.
  if (engine::GameObject* slot = empty_slot.get())
    for (int i = 0; i < numslotsvacios; ++i) {
      CopyAt(*slot, NextCell(*slot), slot->transform()->localScale());
      Advance();
    }
  // The hints carry on in the same row after the empty slots. Their template is hidden only by the
  // section that shows them.
  if (engine::GameObject* hint = extraslotinfo.get(); hint && showextraslots) {
    for (int i = 0; i < kExtraSlotHints; ++i) {
      CopyAt(*hint, NextCell(*hint), engine::Vector3(1, 1, 1));
      Advance();
    }
    hint->SetActive(false);
  }
  // 5.
  if (ncards_row != 0) ++nrows;
  // The next section starts in the first column. Only a partly filled row had to be closed above:
  // at 4 columns, 4 cards take one row and 5 take two.
  ncards_row = 0;
  posY += 10;
  if (engine::ScrollRect* scroll = scrollrect.get())
    if (engine::RectTransform* content = scroll->content.get()) {
      const engine::Vector2 size = content->sizeDelta();
      // nrows covers all sections so far, so the last call sets the final height: 3 rows give 3 *
      // 300 + 300 = 1200. The width is kept.
      content->setSizeDelta(engine::Vector2(size.x, static_cast<float>(nrows) * 300 + 300));
    }
}

void UIMenuRareCards::Update() {
  if (!started_) return;
  engine::GameObject* dragged = activePerkCardDragged.get();
  const int slots = static_cast<int>(activePerks_cards_initialLocalPos.size());
  for (const auto& ref : activePerks_cards) {
    engine::GameObject* card = ref.get();
    // The dragged card follows the pointer through OnDrag; placing it here as well would pull it
    // back to its slot.
    if (!card || card == dragged) continue;
    const int index = card->transform()->GetSiblingIndex();
    // A sibling index without a recorded slot leaves the card where it is.
    if (index >= 0 && index < slots)
      card->transform()->setLocalPosition(
          activePerks_cards_initialLocalPos[static_cast<size_t>(index)]);
  }
  if (!dragged) return;
  const engine::Vector3 at = dragged->transform()->localPosition();
  float best = 100000;
  int nearest = -1;
  for (int i = 0; i < slots; ++i) {
    // The distance includes the depth that OnDrag adds. For slots at equal depth that changes
    // every distance alike, so the nearest one stays the same. On a tie the lower index wins.
    const float d = (activePerks_cards_initialLocalPos[static_cast<size_t>(i)] - at).magnitude();
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  if (nearest < 0) return;
  engine::Debug::Log("indexDragged:" + std::to_string(nearest));
  // Moving the card among its siblings shifts the others, and the next Update puts them in their
  // new slots. If the first of A, B, C is dragged to slot 2, the order becomes B, C, A, so B goes
  // to slot 0 and C to slot 1.
  dragged->transform()->SetSiblingIndex(nearest);
}

// Pairs each list index with its sibling index, sorts by the latter and keeps the old indices. If
// cards 0, 1 and 2 have sibling indices 2, 0 and 1, the new order is {1, 2, 0}.
void UIMenuRareCards::ReordenaActivePerkList() {
  std::vector<itemorder> order;
  for (size_t i = 0; i < activePerks_cards.size(); ++i) {
    engine::GameObject* card = activePerks_cards[i].get();
    // A card whose object is gone uses its list index as sort key, so every old index still
    // appears in the new order.
    const int sibling = card ? card->transform()->GetSiblingIndex() : static_cast<int>(i);
    order.push_back({static_cast<int>(i), sibling});
    engine::Debug::Log("indiceActual:" + std::to_string(i) +
                       "   nuevoIndice:" + std::to_string(sibling));
  }
  std::stable_sort(order.begin(), order.end(), [](const itemorder& a, const itemorder& b) {
    return a.nuevoIndice < b.nuevoIndice;
  });
  std::vector<int> neworder;
  for (const itemorder& o : order) {
    engine::Debug::Log("indiceActual:" + std::to_string(o.indiceActual) +
                       "   nuevoIndice:" + std::to_string(o.nuevoIndice));
    neworder.push_back(o.indiceActual);
  }
  // Both lists take the same order, which keeps card i on screen matched with entry i of the
  // active list.
  ActiveCardList::ReOrderBy(neworder);
  ReOrderBy(neworder);
}

// The new list is built aside and replaces the old one only when it is complete; an index out of
// range or a different length leaves the cards as they were. The recorded positions are not
// reordered, since they belong to the slots and not to the cards.
void UIMenuRareCards::ReOrderBy(const std::vector<int>& neworderid) {
  std::vector<engine::Ref<engine::GameObject>> reordered;
  for (int index : neworderid) {
    if (index < 0 || index >= static_cast<int>(activePerks_cards.size())) return;
    reordered.push_back(activePerks_cards[static_cast<size_t>(index)]);
  }
  if (reordered.size() == activePerks_cards.size()) activePerks_cards = std::move(reordered);
}

void UIMenuRareCards::GetMorePerks() {
  // The loading screen is an optional service, and it goes up before the scene load begins.
  if (const auto& show = upperBarServices().showLoadingScreen) show();
  Centinelas::Navigate(Centinelas::SCREENS::blackMarket);
  Centinelas::LoadSceneAsync(kMarketScene, false);
}

void UIMenuRareCards::describe(engine::TypeBuilder<UIMenuRareCards>& t) {
  using C = UIMenuRareCards;
  // Registers the templates, the layout settings and the button's method. The card lists and grid
  // counters are left out because the code fills them while it runs.
  t.field("card_template", &C::card_template)
      .field("empty_slot", &C::empty_slot)
      .field("extraslotinfo", &C::extraslotinfo)
      .field("category_template", &C::category_template)
      .field("scrollrect", &C::scrollrect)
      .field("activePerksParent", &C::activePerksParent)
      .field("DistanceBetweenCards", &C::DistanceBetweenCards)
      .field("DistanceBetweenCardsY", &C::DistanceBetweenCardsY)
      .field("num_columnas", &C::num_columnas)
      .method("GetMorePerks", &C::GetMorePerks);
}
ENGINE_TYPE(UIMenuRareCards);

// --- dragging an active card ---

void DragPerkCard::OnBeginDrag(engine::PointerEventData&) {
  engine::Debug::Log("OnBeginDrag");
  // The start position and scale are the base for every drag step and are restored on release.
  startLocalPosition = transform()->localPosition();
  startScale = transform()->localScale();
  offset = engine::Vector3(0, 0, 0);
}

void DragPerkCard::OnDrag(engine::PointerEventData& e) {
  engine::Debug::Log("OnDrag");
  // Only the horizontal movement counts, and each event also lowers z by 1. Two events with x
  // deltas of 12 and 8 put the card 20 to the right and 2 lower in z.
  offset = offset + engine::Vector3(e.delta.x, 0, -1);
  transform()->setLocalPosition(startLocalPosition + offset);
  // Scaling from the saved scale keeps the card at 1.2 times its size however many drag events
  // arrive.
  transform()->setLocalScale(startScale * 1.2f);
  if (UIMenuRareCards* screen = UIMenuRareCards::instance)
    screen->activePerkCardDragged = gameObject();
}

void DragPerkCard::OnEndDrag(engine::PointerEventData&) {
  engine::Debug::Log("OnEndDrag");
  offset = engine::Vector3(0, 0, 0);
  transform()->setLocalScale(startScale);
  // This is only a passing position: the next Update moves the card to the slot of its sibling
  // index.
  transform()->setLocalPosition(startLocalPosition);
  if (UIMenuRareCards* screen = UIMenuRareCards::instance) {
    // Clearing the mark hands the card back to Update. The order is then read from the sibling
    // indices set during the drag, not from the position just restored.
    screen->activePerkCardDragged.reset();
    screen->ReordenaActivePerkList();
  }
}

void DragPerkCard::describe(engine::TypeBuilder<DragPerkCard>& t) {
  (void)t;
}
ENGINE_TYPE(DragPerkCard);
