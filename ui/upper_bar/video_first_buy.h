#pragma once
// The road of every real-money buy button of this edition: the press asks the channel's ad
// service for a rewarded video (Sdk::showVideo); only its SUCC goes on (ERROR, SHOW, CLICK and
// CLOSE do nothing). The button then runs its stepwise routine `showvideo`: it waits a second,
// reports the intent (Metricas::AddUIInteraction(product id, current screen, "buy")) and hands
// the product to the upper bar's purchase entry, which buys it through the purchaser and grants
// it on success. The channel answers on the main thread (the hand-off queue), so the routine
// starts there, on the button; a button gone before the answer buys nothing.
//
//   VideoFirstBuy::Buy(*this, pack, [this](bool ok) { Refresh(); });   // in a tile's click

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"

namespace engine {
class Behaviour;
}
class IPurchaseableProduct;

class VideoFirstBuy {
 public:
  static constexpr float kDelaySeconds = 1.0f;

  // The product form (grant by the bar, `callback` told whether it succeeded; may be empty).
  static void Buy(engine::Behaviour& button, std::shared_ptr<IPurchaseableProduct> product,
                  std::function<void(bool)> callback = {});
  // The error-text form (the bar grants nothing; the caller does on an empty text).
  static void BuyWithError(engine::Behaviour& button, std::shared_ptr<IPurchaseableProduct> product,
                           std::function<void(const std::string&)> callback);

  // The button's routine after a successful video.
  static engine::Routine<> showvideo(std::shared_ptr<IPurchaseableProduct> product,
                                     std::function<void(bool)> callback);
  static engine::Routine<> showvideoWithError(std::shared_ptr<IPurchaseableProduct> product,
                                              std::function<void(const std::string&)> callback);

 private:
  VideoFirstBuy() = delete;
};
