#pragma once
// CanvasTournamentMarket: the cups market, a panel of the tournament screen. It sells five card
// offers for cups, drawn from "Data/tournamentstoreitems_list" (each entry a card, its copies
// and its price); the draw is renewed every 28800 s ("nextRefreshTournamentMarket") or for 10
// gold, and clears the bought flags. The offers are saved as indexes of the list
// ("TournamentStoreItemId_<p>", "TournamentStoreItemId_<p>_sold"). A list of fewer than five
// entries offers each once; a saved index outside the list (the list grew shorter) draws the
// offers again. A bought card goes straight into the collection, written with the saved store
// (the store records the copies it must reach, so a stop between the two writes loses nothing).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine
class CanvasUIUpper;
struct DataTournamentItems;
struct DataTournametItemsList;

class CanvasTournamentMarket : public engine::Behaviour {
 public:
  static constexpr int kOffers = 5;
  static constexpr int kRenewalSeconds = 28800;
  static constexpr float kTilePitch = 190;
  static constexpr const char* kRefreshKey = "nextRefreshTournamentMarket";

  engine::Ref<CanvasUIUpper> UIUpper;
  engine::Ref<engine::GameObject> item_template, popup_confirm;
  engine::Ref<engine::Text> popup_costrefresh, counterTime_refresh;
  std::shared_ptr<const DataTournametItemsList> items_list_data;
  std::vector<engine::Ref<engine::GameObject>> items_generated_obj;
  std::vector<const DataTournamentItems*> items_generated;
  int64_t TimeStampNextRefresh = 0;

  void Start() override;
  void CheckCounterRefreshItems();
  void CreateItems();
  void GenerateNewList();
  void MarkAsSold(int i);
  void PressThisItem(int indexpress);
  void PressNewItems();
  void ConfirmNewItems();
  void HideConfirm();

  static void describe(engine::TypeBuilder<CanvasTournamentMarket>& t);

 private:
  int Offers() const;
  engine::Routine<> showitems();
};
