#pragma once
// IBackButtonHandler: the back protocol of menu screens and popups. A screen that opens a view
// that back should close pushes itself on the upper bar (CanvasUIUpper::show_backButton), which
// raises its BacksCounter by one, and closes a pushed view through the bar's back
// (Press_backButton or Back), so that the counter and the bar's stack stay in step.
//
// An implementer keeps its counter in a private int `counter` (0 when created) behind
// BacksCounter, and implements OnBack as: lower `counter` by 1, then close the innermost view it
// opened. CanHandleBack answers true, except in the screens the menu tutorial guides, which
// answer their flag HandleBackBt. The bar pops a handler once its counter is back to 0.
//
//   class OptionsMenu : public engine::Behaviour, public IBackButtonHandler {
//     int BacksCounter() const override { return counter; }
//     void setBacksCounter(int value) override { counter = value; }
//     bool CanHandleBack() override { return true; }
//     void OnBack() override { --counter; HideOptions(); }
//    private:
//     int counter = 0;
//   };
//
// The bar holds its handlers through engine::InterfaceRef, so an implementer must be an engine
// component; a handler destroyed while stacked is dropped unheard.

class IBackButtonHandler {
 public:
  virtual ~IBackButtonHandler() = default;
  virtual int BacksCounter() const = 0;
  virtual void setBacksCounter(int value) = 0;
  virtual bool CanHandleBack() = 0;
  virtual void OnBack() = 0;
};
