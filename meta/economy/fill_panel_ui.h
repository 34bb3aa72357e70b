#pragma once
// FillPanelUI: a refill panel of the upper bar (energy, tournament tickets or event tickets, by
// its ElementToFill). Open shows it with the refill price (free for the first energy refill of a
// new game, "fef") and a countdown to the next unit restored over time, which closes the panel
// when it runs out; the refill button fills the resource up to its current maximum for gold
// through the bar, or opens the gold store when the gold is short. Closing runs the callback it
// was opened with, once.

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class CanvasUIUpper;

class FillPanelUI : public engine::Behaviour, public IUpperBarFillPanel {
 public:
  enum class FillType { ENERGY = 0, TICKETS = 1, EVENTTICKETS = 2 };

  FillType ElementToFill = FillType::ENERGY;
  engine::Ref<CanvasUIUpper> UIUpper;  // found in the scene when not set
  engine::Ref<engine::Text> GoldText;  // the price, or the free label
  engine::Ref<engine::Text> FillText;  // countdown to the next unit
  engine::Ref<engine::Text> fullenergttxt;
  engine::Ref<engine::GameObject> panel_nofull, panel_full, FullPanel;
  engine::Ref<engine::Button> FillBt;
  int gold = 0;  // the price of the refill on show

  void Open(std::function<void()> callback) override;
  // Stops the countdown, hides the panel, reports the cancel and runs the callback once.
  void Close() override;
  bool isOpened() const override;
  void Refresh();
  void Cancel();
  // The refill button.
  void Purchase();
  void CheckEnergy();
  void CheckTickets();
  void CheckeventTickets();

  void Awake() override;
  static void describe(engine::TypeBuilder<FillPanelUI>& t);

 private:
  const char* MetricName() const;
  void Countdown(int64_t stamp, int period);
  std::function<void()> _callback;
};
