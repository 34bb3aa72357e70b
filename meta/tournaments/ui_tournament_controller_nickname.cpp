// The tournament screen: the nickname check and its error line.

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "meta/tournaments/input_field_nickname.h"
#include "meta/tournaments/player_data.h"
#include "meta/tournaments/simulation/tournament_simulation.h"
#include "meta/tournaments/simulation/user_generator.h"
#include "meta/tournaments/ui_tournament_controller.h"

namespace {

// The match is exact: with a user "Ana", the nickname "ana" is free. A missing list means that
// nobody holds the name.
bool HeldByASimulatedUser(const FakeUsersList* users, const std::string& nickname) {
  if (!users) return false;
  for (const std::shared_ptr<FakeUser>& user : users->users)
    if (user && user->Name() == nickname) return true;
  return false;
}

}  // namespace

void UITournamentController::NickName_OnChange(const std::string& nickname) {
  StopRoutine(errorMessage_);
  if (engine::Text* line = ErrorMessage.get()) line->gameObject()->SetActive(false);
  if (nickname.empty()) {
    showErrorMessage(kEmptyNickname, kNicknameErrorSeconds);
    return;
  }
  TournamentSimulation* simulator = Simulator.get();
  // An unchanged nickname ends here, before the users are loaded or searched.
  if (!simulator || nickname == PlayerDataHelper::LoadTournamentData().Name) return;
  if (!simulator->Users()) simulator->LoadUsers();
  inputfieldnickname* control = NickNameControl.get();
  if (HeldByASimulatedUser(simulator->Users().get(), nickname)) {
    if (engine::InputField* field = control ? control->MainInputField() : nullptr)
      field->ActivateInputField();
    showErrorMessage(kNicknameInUse, kNicknameErrorSeconds);
    return;
  }
  // Saving comes before the record is read again; in the other order the simulation would be given
  // the old name.
  if (control) control->SaveValue();
  PlayerData record = PlayerDataHelper::LoadTournamentData();
  // The record is a local copy that is not saved here, so this tier reaches only UpdatePlayerName.
  record.tier = Tier{250, 500, 900};
  simulator->UpdatePlayerName(record);
}

void UITournamentController::showErrorMessage(const std::string& message, float time) {
  engine::Text* line = ErrorMessage.get();
  if (!line) return;
  // Without this stop an older timer would cut the new message short: with 2 seconds each, a
  // message shown 1.5 seconds after the first would vanish after 0.5.
  StopRoutine(errorMessage_);
  line->text = message;
  line->gameObject()->SetActive(true);
  errorMessage_ = StartRoutine(HideErrorAfter(time));
}

engine::Routine<> UITournamentController::HideErrorAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (engine::Text* line = ErrorMessage.get()) line->gameObject()->SetActive(false);
}
