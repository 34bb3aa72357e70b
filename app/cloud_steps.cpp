/*
 * Awaits a dialog or a remote load on the owner's behalf and turns a missing result into an
 * ordinary value, so that callers test a bool or an rc and never a pointer.
 */
#include "app/cloud_steps.h"

#include <utility>

#include "core/cards/load_cartas.h"
#include "core/coroutine_wrapper.h"
#include "ui/dialogs/dialog_modal.h"

namespace cloudsteps {

engine::Routine<bool> Ask(engine::Behaviour* owner, DialogModal* dialog, std::string title,
                          std::string text, std::string first, std::string second) {
  if (!dialog) co_return false;
  CoroutineWrapper<bool> answer(
      dialog->ShowDialog(std::move(title), std::move(text), std::move(first), std::move(second)),
      owner);
  co_await answer;
  // A dialog that ends without a result counts as a refusal, the same as the second button.
  co_return answer.Result() && *answer.Result();
}

engine::Routine<SavedDataRequest> DownloadProgress(engine::Behaviour* owner) {
  CoroutineWrapper<SavedDataRequest> load(SavedData::LoadRemoteData(owner), owner);
  co_await load;
  SavedDataRequest req;
  // The result is copied out of the wrapper, which is local and ends with this routine.
  if (const SavedDataRequest* r = load.Result())
    req = *r;
  else
    req.rc = -2;
  co_return req;
}

engine::Routine<DataCardsLoadingResult> DownloadCards(engine::Behaviour* owner) {
  CoroutineWrapper<DataCardsLoadingResult> load(LoadCartas::LoadRemoteData(owner), owner);
  co_await load;
  DataCardsLoadingResult res;
  // As with the progress, -2 marks a load that gave no result; otherwise the load's own rc is
  // passed on.
  if (const DataCardsLoadingResult* r = load.Result())
    res = *r;
  else
    res.rc = -2;
  co_return res;
}

}  // namespace cloudsteps
