#pragma once
// The small steps the cloud flows share: the application manager's, the start-up's own cloud
// checks and the cloud-save menu each ask the same two-button question, name the screen on show
// for analytics and download the remote progress and card collection the same way.

#include <string>

#include "core/cards/combined_data_cards.h"
#include "core/saved_data.h"
#include "engine/core/routine.h"

class DialogModal;
namespace engine {
class Behaviour;
}

namespace cloudsteps {

// The answer of a two-button question: true for the first button (false without a dialog).
engine::Routine<bool> Ask(engine::Behaviour* owner, DialogModal* dialog, std::string title,
                          std::string text, std::string first, std::string second);

// The remote progress and card collection as their loads answer; rc -2 when the load gave no
// answer.
engine::Routine<SavedDataRequest> DownloadProgress(engine::Behaviour* owner);
engine::Routine<DataCardsLoadingResult> DownloadCards(engine::Behaviour* owner);

}  // namespace cloudsteps
