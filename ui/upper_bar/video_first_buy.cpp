/*
 * Puts a rewarded video in front of a purchase: the press starts the video, its success starts a
 * routine on the button, and the routine hands the product to the upper bar. The two forms differ
 * only in the callback they pass, and that type selects the PurchaseProduct overload.
 */
#include "ui/upper_bar/video_first_buy.h"

#include <utility>

#include "core/centinelas.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/log/debug.h"
#include "services/analytics/metricas.h"
#include "services/platform/sdk.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/purchaseable_product.h"

namespace {

void ReportBuy(const IPurchaseableProduct& product) {
  Metricas::AddUIInteraction(product.GetId(), Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "buy");
}

CanvasUIUpper* Bar(const IPurchaseableProduct& product) {
  CanvasUIUpper* bar = CanvasUIUpper::instance();
  if (!bar)
    engine::Debug::LogWarning("[VideoFirstBuy] no upper bar to buy '" + product.GetId() + "'");
  return bar;
}

}  // namespace

void VideoFirstBuy::Buy(engine::Behaviour& button, std::shared_ptr<IPurchaseableProduct> product,
                        std::function<void(bool)> callback) {
  if (!product) return;
  // The answer can come after the button is destroyed, so the closure holds a Ref, which then
  // yields null, instead of the raw reference.
  engine::Ref<engine::Behaviour> owner(&button);
  Sdk::showVideo(
      [owner, product = std::move(product), callback = std::move(callback)](AdState state) {
        if (state != AdState::SUCC) return;
        // The routine is given copies, so the closure still owns its product and callback if
        // another state is reported.
        if (engine::Behaviour* b = owner.get()) b->StartRoutine(showvideo(product, callback));
      });
}

void VideoFirstBuy::BuyWithError(engine::Behaviour& button,
                                 std::shared_ptr<IPurchaseableProduct> product,
                                 std::function<void(const std::string&)> callback) {
  if (!product) return;
  engine::Ref<engine::Behaviour> owner(&button);
  Sdk::showVideo(
      [owner, product = std::move(product), callback = std::move(callback)](AdState state) {
        if (state != AdState::SUCC) return;
        if (engine::Behaviour* b = owner.get())
          b->StartRoutine(showvideoWithError(product, callback));
      });
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle during the wait.
engine::Routine<> VideoFirstBuy::showvideo(std::shared_ptr<IPurchaseableProduct> product,
                                           std::function<void(bool)> callback) {
  co_await engine::WaitRealSeconds(kDelaySeconds);
  // The report precedes the search for the bar, so the intent is counted even when no bar exists.
  // In that case only the warning follows and the callback is not called.
  ReportBuy(*product);
  if (CanvasUIUpper* bar = Bar(*product)) bar->PurchaseProduct(product, std::move(callback));
}

engine::Routine<> VideoFirstBuy::showvideoWithError(
    std::shared_ptr<IPurchaseableProduct> product,
    std::function<void(const std::string&)> callback) {
  co_await engine::WaitRealSeconds(kDelaySeconds);
  ReportBuy(*product);
  if (CanvasUIUpper* bar = Bar(*product)) bar->PurchaseProduct(product, std::move(callback));
}
