#pragma once
// What the store screens of the pass, the subscriptions, the gold and the offers share: the
// listener a tile or popup keeps on its product's localisation until the store has described the
// product, a popup's close report, and the catalogue's descriptions with their written line
// breaks.

#include <functional>
#include <string>

namespace engine {
template <class... Args>
class Event;
}  // namespace engine

// A listener on a product's localisation event, kept by the widget that shows the product. Listen
// drops the one kept before; Drop removes it, when the widget takes another product and when it
// goes. The widget holds the product, so the event outlives the listener.
class ProductLocalizeListener {
 public:
  void Listen(engine::Event<>& event, std::function<void()> onLocalized);
  void Drop();

 private:
  engine::Event<>* event_ = nullptr;
  int id_ = -1;
};

// A popup closed by the player: "cancel" reported for the product (`productId`, empty when the
// popup shows none) on the current screen, then the close callback, run once and cleared.
void ReportPopupCancel(const std::string& productId, std::function<void()>& onClose);

// The catalogue writes a description's line breaks as the two characters "\n".
std::string WithLineBreaks(std::string text);
