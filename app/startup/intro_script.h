#pragma once
// introScript: the start-up of the game, the component of the first scene "intro". When it is
// created it loads the saved store (`rc`); when the scene starts it runs the start-up routine
// once, step after step and never back: the corrupt-save and disk-full dialogs, the analytics
// start, the remote storage's preparation, the choice between a first install (neither
// "install_date" nor "gold" saved: the new-game defaults, the cards, the graphics level and
// frame rate, the install date and the tournament calendar from the internet clock, or the
// tournament data cleared and the device clock when offline) and a returning player (the card
// collection, the cloud checks only with "multidevice"), the internet features (the clock check,
// the timed advantages, the backend library, attribution) and the final step `carga` (the first
// day stamp of the daily tasks, the payer flag, the save migrations, then the first mission or
// the main menu). Every write stays in the in-memory store until the final scene change saves
// the game. A percentage bar creeps inside the band of the current loading stage meanwhile.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"
#include "meta/tournaments/data_tournament.h"

struct DataCardsLoadingResult;
struct FakeUsersList;
struct SavedDataRequest;
enum class SynchronizationState;
template <class T>
class CoroutineWrapper;

namespace engine {
class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class introScript : public engine::Behaviour {
 public:
  static constexpr const char* kScene = "intro";
  static constexpr const char* kBenchmarkScene = "BenchMark";
  static constexpr const char* kFirstMission = "mission_1";
  static constexpr std::array<int, 6> MAX_PERCENTAGE{5, 10, 30, 50, 90, 100};
  static constexpr float kRemoteStorageSeconds = 10;
  static constexpr float kSettleSeconds = 2;
  static constexpr float kSignInSeconds = 15;
  static constexpr float kSynchronizationSeconds = 30;
  // The geolocation service of the player's country (settings; empty host: no request).
  static constexpr const char* kGeolocationHostPref = "geolocation_host";
  static constexpr const char* kGeolocationTokenPref = "geolocation_token";
  static constexpr float kCountryCodeSeconds = 5;
  static constexpr float kCountryCodePollSeconds = 0.2f;

  static constexpr const char* kUsersNamesFile = "Tournaments/players2";

  bool firstinstall = false;
  // The shares of hard and medium simulated users (CreateUsers only).
  TriangleCurve UsersHardPerc{0.05, 0.15, 0.1};
  TriangleCurve UsersMidPerc{0.2, 0.4, 0.3};
  engine::Ref<engine::GameObject> loading_short;
  engine::Ref<engine::Text> LoadingTXT;  // optional: without it no step text is written
  int Tries = 3;
  int loadingstep = 0;
  engine::Ref<engine::Text> PercentageLbl;
  engine::Ref<engine::Image> barra_loading;
  int rc = 0;
  // The routine has reached its final step (the scene change is under way).
  bool finished = false;

  void Awake() override;
  void Start() override;

  void InitDailyRewardsDate();
  static void GenerateTournamentDates(engine::DateTime now);
  static void ClearTournamentData();
  // Asks the geolocation service for the player's country and saves it as "countrycode", "XX"
  // when it cannot tell (no service, an error, no answer within 5 s, no country in the answer).
  static engine::Routine<> GetCountryCode();
  // The country of the service's JSON answer: its two-letter "country_code", else "XX".
  static std::string CountryFromAnswer(std::string_view body);

  // The start-up's cloud checks (intro_script_cloud.cpp); each ends at once while no remote
  // store is available. The session lock waits in its dialog while another device played the
  // save in the last 30 s. A first install with a save in the cloud is offered to take it
  // (then `firstinstall` is cleared and the start ends on the main menu) or to start anew over
  // it (the cloud's copy kept in the backup files). A returning player sharing the save chooses
  // between the local and the cloud copy when another device stamped the cloud's last.
  engine::Routine<> CheckSession();
  engine::Routine<> AskForCloudSavegameCoroutine();
  engine::Routine<> CheckCloudSynchronization();
  // The failure dialogs of a remote load (the application manager's loops, run here): true when
  // the (refreshed) record can be used.
  engine::Routine<bool> handleProgressDownloadFailure(SavedDataRequest& req);
  engine::Routine<bool> handleCardsDownloadFailure(DataCardsLoadingResult& req);
  // Routines the start-up does not call.
  engine::Routine<> SynchronizeSession();
  engine::Routine<> synchronizeTournamentsData();
  engine::Routine<> AskForCloudStorageCoroutine();
  engine::Routine<SavedDataRequest> downloadProgressSaveGame();
  engine::Routine<DataCardsLoadingResult> downloadCards();
  engine::Routine<> handleSyncFailure(CoroutineWrapper<SynchronizationState>& sync);

  // The simulated-users file (intro_script_users.cpp), which the start does not make: once,
  // when the local "users.json" does not exist, the users of names file 2 split by the two
  // shares above; nothing is written when there are none.
  void CreateUsers();
  static void saveusersjson(const FakeUsersList& users, bool remote);
  static void saveusersbinary(const FakeUsersList& users, bool remote);
  void nextLoadingStep(int step);

  static void describe(engine::TypeBuilder<introScript>& t);

 private:
  engine::Routine<> StartUp();
  engine::Routine<> updateLoadingPercentage();
  engine::Routine<> initTallyCoroutine();
  void initTally();
  static bool FirstInstallKeysMissing();
  engine::Routine<> initRemoteStorage();
  engine::Routine<> checkInternetFeaturesCoroutine();
  engine::Routine<> ShowError(std::string_view title, std::string_view content);
  void ShowText(std::string_view key);
  void carga();
};
