/*
 * Keeps the player's tournament state as single keys of SavedData, so the helper itself holds
 * none. SetPlayerEntry records which tournament was entered, when and on what device;
 * LoadTournamentData gathers points, counters and identity into a PlayerData, and
 * SaveTournamentData puts back only part of that record. Tries, rank, tier, scenario and position
 * are changed through their own methods. SaveTournamentData alone follows its writes with
 * saveAllDataRemote.
 */
#include "meta/tournaments/player_data.h"

#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/system_info.h"
#include "meta/tournaments/simulation/user_generator.h"

void PlayerDataHelper::ResetTournamentData() {
  for (const char* key : {kPlayerTournamentPoints, kTournamentPoints, kHardPoints, kMediumPoints,
                          kEasyPoints, kVictories})
    SavedData::SaveInt(key, 0);
  SavedData::SaveInt(kBaseLevelCombat, 500);
  SavedData::SaveInt(kTournamentID, -1);
  SavedData::SaveBool(kPendingRewards, false);
  SavedData::SaveBool(kTookPlace, false);
  // Without the two device keys LoadTournamentData reports the device it runs on, until
  // SetPlayerEntry stores one again.
  SavedData::RemoveData(kDeviceID);
  SavedData::RemoveData(kDevice);
  SavedData::SaveInt(kRank, 999);
  SavedData::SaveInt(kTier, -1);
  SavedData::RemoveData(kLastScenario);
}

PlayerData PlayerDataHelper::LoadTournamentData() {
  PlayerData p;
  p.Score = SavedData::LoadInt(kPlayerTournamentPoints, 0);
  p.Hard = SavedData::LoadInt(kHardPoints, 0);
  p.Normal = SavedData::LoadInt(kMediumPoints, 0);
  p.Easy = SavedData::LoadInt(kEasyPoints, 0);
  // HasData is asked first so that a name is generated only when none is stored. The generated one
  // lives in the record alone until SaveTournamentData writes it under kNickname.
  p.Name = SavedData::HasData(kNickname) ? SavedData::LoadString(kNickname)
                                         : UserGenerator::GeneratePlayerName();
  p.Victories = SavedData::LoadInt(kVictories, 0);
  p.Tries = SavedData::LoadInt(kTries, 0);
  p.deviceID = SavedData::LoadString(kDeviceID, GetCurrentDeviceID());
  p.deviceName = SavedData::LoadString(kDevice, GetCurrentDeviceName());
  p.TournamentID = SavedData::LoadInt(kTournamentID, -1);
  return p;
}

// Tries, TournamentID and the device fields are not written, so a record loaded before AddTry or
// SetPlayerEntry cannot put their old values back. Points and victories are written as the record
// has them.
void PlayerDataHelper::SaveTournamentData(const PlayerData& p) {
  SavedData::SaveInt(kPlayerTournamentPoints, p.Score);
  SavedData::SaveInt(kTournamentPoints, p.Score);
  SavedData::SaveInt(kVictories, p.Victories);
  SavedData::SaveInt(kHardPoints, p.Hard);
  SavedData::SaveInt(kMediumPoints, p.Normal);
  SavedData::SaveInt(kEasyPoints, p.Easy);
  SavedData::SaveString(kNickname, p.Name);
  if (StorageUtils::IsCloudStorageAvailable() && SavedData::CanUseCloud())
    SavedData::OnSavingNotice().Invoke();
  SavedData::saveAllDataRemote();
}

void PlayerDataHelper::SetBaseLevelCombat(int lc) {
  SavedData::SaveInt(kBaseLevelCombat, lc);
}

// Refreshes the score of a record already in memory and leaves its other fields alone. With 40 in
// p.Score and 55 under kTournamentPoints, p.Score becomes 55, and a later SaveTournamentData
// writes 55 to both point keys.
void PlayerDataHelper::UpdateTournamentResult(PlayerData& p) {
  p.Score = SavedData::LoadInt(kTournamentPoints, 0);
}

void PlayerDataHelper::SetPlayerEntry(int tournamentID, engine::DateTime now) {
  SavedData::SaveBool(kTookPlace, true);
  SavedData::SaveInt(kTournamentID, tournamentID);
  SavedData::SaveLong(kTimestamp, now.ToFileTimeUtc());
  SavedData::SaveString(kDeviceID, GetCurrentDeviceID());
  SavedData::SaveString(kDevice, GetCurrentDeviceName());
}

void PlayerDataHelper::SetPendingRewards(bool pending) {
  SavedData::SaveBool(kPendingRewards, pending);
}
bool PlayerDataHelper::HasPlayerTookPlaceInTournament() {
  return SavedData::LoadBool(kTookPlace, false);
}
bool PlayerDataHelper::HasTournamentPendingRewards() {
  return SavedData::LoadBool(kPendingRewards, false);
}
int PlayerDataHelper::LastTournamentPlayed() {
  return SavedData::LoadInt(kTournamentID, -1);
}
void PlayerDataHelper::AddTry() {
  SavedData::SaveInt(kTries, SavedData::LoadInt(kTries, 0) + 1);
}

// Reads the file time that SetPlayerEntry wrote. Without one the result is the moment of the call,
// so two such calls can differ.
engine::DateTime PlayerDataHelper::LastTournamentTimestamp() {
  if (const std::optional<engine::DateTime> saved = SavedData::LoadFileTimeUtc(kTimestamp))
    return *saved;
  return engine::DeviceClock::UtcNow();
}

int PlayerDataHelper::GetTournamentRank() {
  return SavedData::LoadInt(kRank, 999);
}
void PlayerDataHelper::SetTournamentRank(int rank) {
  SavedData::SaveInt(kRank, rank);
}
int PlayerDataHelper::GetTournamentTier() {
  return SavedData::LoadInt(kTier, -1);
}
void PlayerDataHelper::SetTournamentTier(int tier) {
  SavedData::SaveInt(kTier, tier);
}
int PlayerDataHelper::LastScenarioSelected() {
  return SavedData::LoadInt(kLastScenario, -1);
}
void PlayerDataHelper::SetLastScenarioSelected(int choice) {
  SavedData::SaveInt(kLastScenario, choice);
}
int PlayerDataHelper::LastPosition() {
  return SavedData::LoadInt(kPosition, 5000);
}
void PlayerDataHelper::SetTournamentPosition(int position) {
  SavedData::SaveInt(kPosition, position);
}
std::string PlayerDataHelper::GetCurrentDeviceID() {
  return engine::Application::deviceUniqueIdentifier();
}
std::string PlayerDataHelper::GetCurrentDeviceName() {
  return engine::SystemInfo::deviceName();
}
