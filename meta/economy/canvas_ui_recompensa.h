#pragma once
// The reward screen ("CentinelasPrefabs/CanvasUIRecompensa") as far as the menus use it today:
// a closed list of amounts and cards, shown and granted at once. The entries are the first
// catalogue card of each currency code with its amount above 0 (money, the three golds, cups,
// energy, tickets, event tickets, VIP points, in this order), then the extra cards with their
// counts; each is granted when the list is made (currencies through the upper bar's counters when
// the scene has one, else to the balances; other cards to the collection) and the game is saved,
// so that closing the screen loses nothing. The bar is greyed while the screen shows; continue
// gives it back. The card picks, openings and their continue route come with the rewards.
//
// When it starts it opens the menu tutorial ("CentinelasPrefabs/CanvasUITutMenus") unless that
// tutorial is complete (saved "tutorialMenuActivated" 999); a missing template is logged once.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "services/analytics/my_transaction.h"
#include "ui/menu_links.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CanvasUIUpper;

class CanvasUIRecompensa : public engine::Behaviour, public IRewardScreen {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUIRecompensa";
  static constexpr const char* kMenuTutorial = "CentinelasPrefabs/CanvasUITutMenus";

  int totalstars = 0;                  // the entries on show
  engine::Ref<CanvasUIUpper> UpperUI;  // the scene's bar, when it has one
  std::vector<SortedCards> RandomSortedCards;
  engine::Ref<engine::GameObject> buttoncontinue;
  engine::Ref<engine::Text> rewards_text;  // one line per entry: its count and its card's name

  void CreateSortedCardsFromClosedList(int money, int gold, int gold2, int gold3, int cups,
                                       int energy, int tickets, int eventtickets, int vippoints,
                                       const std::vector<const DataCard*>& cards,
                                       const std::vector<int>& quantities) override;
  // Leaves the screen.
  void PressContinue();

  void Start() override;

  static void describe(engine::TypeBuilder<CanvasUIRecompensa>& t);

 private:
  void Grant(const SortedCards& entry);
};
