#pragma once
// PurchaseErrorUI: the upper bar's purchase error panel. It shows the purchaser's error text
// under the title "PURCHASE ERROR" and keeps the product, which its retry buys again through the
// bar (without the video of a buy button).

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/upper_bar/upper_bar_links.h"

namespace engine {
class Text;
}
class CanvasUIUpper;

class PurchaseErrorUI : public engine::Behaviour, public IUpperBarPurchaseError {
 public:
  std::shared_ptr<IPurchaseableProduct> p;  // the product of the failed purchase
  engine::Ref<CanvasUIUpper> UpperUI;       // found in the scene when not set
  engine::Ref<engine::Text> TitleText;
  engine::Ref<engine::Text> ContentText;

  void Show(const std::string& error, std::shared_ptr<IPurchaseableProduct> product) override;
  void Close();
  // Closes the panel and buys the product again.
  void OnRetry();

  void Awake() override;
  static void describe(engine::TypeBuilder<PurchaseErrorUI>& t);
};
