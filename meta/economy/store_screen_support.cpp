/*
 * Gives store widgets a replaceable event listener, a popup's cancel report and a line break
 * conversion.
 */
#include "meta/economy/store_screen_support.h"

#include "core/centinelas.h"
#include "engine/core/event.h"
#include "services/analytics/metricas.h"

void ProductLocalizeListener::Listen(engine::Event<>& event, std::function<void()> onLocalized) {
  // The old listener leaves its event first, so one object never holds two.
  Drop();
  event_ = &event;
  id_ = event.AddListener(std::move(onLocalized));
}

void ProductLocalizeListener::Drop() {
  if (event_ && id_ >= 0) event_->RemoveListener(id_);
  event_ = nullptr;
  id_ = -1;
}

void ReportPopupCancel(const std::string& productId, std::function<void()>& onClose) {
  Metricas::AddUIInteraction(productId, Centinelas::ScreenName(Centinelas::CurrentScreen()),
                             "cancel");
  if (!onClose) return;
  // Moved out and cleared before the call, so a callback that closes again or destroys the popup
  // cannot run twice or leave a dead reference to be written.
  std::function<void()> callback = std::move(onClose);
  onClose = nullptr;
  callback();
}

std::string WithLineBreaks(std::string text) {
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}
