#pragma once
// Stand-ins for what the upper bar reaches above ui/: a back handler that records its backs, and
// store panels that record their calls, so that the bar's tests see its protocol alone.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace coverline::testing {

// A screen that joins the back stack; each back it takes is written to `heard`.
class BackScreen : public engine::Behaviour, public IBackButtonHandler {
 public:
  std::string label;
  std::vector<std::string>* heard = nullptr;
  bool refuses = false;

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return !refuses; }
  void OnBack() override {
    --counter;
    if (heard) heard->push_back(label);
  }

 private:
  int counter = 0;
};

// Open while its object is active.
class FakeVipPanel : public engine::Behaviour, public IUpperBarVipPanel {
 public:
  void OpenPanel() override { gameObject()->SetActive(true); }
  void Close() override { gameObject()->SetActive(false); }
};

class FakeBottomMenu : public engine::Behaviour, public IUpperBarVipBottomMenu {
 public:
  int closes = 0;
  void Close() override { ++closes; }
};

// A gold store whose selected product only closes itself on the first Close.
class FakeGoldPanel : public engine::Behaviour, public IUpperBarGoldPanel {
 public:
  bool productSelected = false;
  std::vector<std::string> calls;
  void Open() override {
    calls.push_back("Open");
    gameObject()->SetActive(true);
  }
  bool Close() override {
    calls.push_back("Close");
    if (productSelected) {
      productSelected = false;
      return false;
    }
    gameObject()->SetActive(false);
    return true;
  }
  void SetGoldProducts(std::shared_ptr<const GoldPurchasesList>) override {
    calls.push_back("SetGoldProducts");
  }
  void LoadIAPs(engine::DateTime, bool internetTime) override {
    calls.push_back(internetTime ? "LoadIAPs internet" : "LoadIAPs");
  }
  void GotoGoldProducts() override { calls.push_back("GotoGoldProducts"); }
  void GotoAdvancedUserGold() override { calls.push_back("GotoAdvancedUserGold"); }
  void GotoGoldSubscription() override { calls.push_back("GotoGoldSubscription"); }
};

// The achievements panel: open or not, with a task to claim or not.
class FakeDailyRewards : public engine::Behaviour, public IUpperBarDailyRewards {
 public:
  bool open = false;
  bool pending = false;
  int loads = 0;
  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override {
    --counter;
    Close();
  }
  void LoadRewards() override { ++loads; }
  void Open() override { open = true; }
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  bool HasPendingRewards() override { return pending; }

 private:
  int counter = 0;
};

// A screen controller of the bar's scene; the campaign map also deselects its mission.
class FakeScreen : public engine::Behaviour, public IUpperBarScreen, public IUpperBarMissionMap {
 public:
  UpperBarScreenKind kind = UpperBarScreenKind::MainMenu;
  int deselections = 0;
  UpperBarScreenKind upperBarScreenKind() const override { return kind; }
  void DeSelectMission() override { ++deselections; }
};

// An object with one component, active or not.
template <class T>
T* MakeComponent(const std::string& name, bool active = true) {
  engine::GameObject* go = engine::GameObject::Create(name);
  T* c = go->AddComponent<T>();
  go->SetActive(active);
  return c;
}

}  // namespace coverline::testing
