#pragma once
// The game-services component (one, kept across scene loads: Singleton<AchievementsManager>).
// It signs the player in to the platform's game services (platform/game_services/), tells the
// signed-in player's name and id, and checks the achievements at fixed moments (the end of a
// mission once its result screen shows, the main menu's start): while the player is signed in,
// every listed achievement whose saved counter has reached its goal and that was not unlocked
// before is unlocked in the saved store and granted. This edition's grant and achievements
// screen only write a log line; the unlock flags are real.
//
// Its list (`achs`) is the game's list resource unless one was set on it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
template <class T>
class Routine;
}  // namespace engine

struct AchievementData;
struct AchievementList;

class AchievementsManager : public engine::Behaviour {
 public:
  // An achievement as the game services list it for the player.
  struct ServiceAchievement {
    std::string id;
    bool completed = false;
  };

  bool mAuthenticating = false;
  bool isAuthed = false;  // not used
  bool autoAuth = false;
  std::shared_ptr<AchievementList> achs;

  bool AutoAuth() const { return autoAuth; }
  void setAutoAuth(bool on) { autoAuth = on; }
  bool IsUserAuthed() const;
  // The signed-in player's display name and id (empty while not signed in).
  std::string UserID() const;
  std::string UserUID() const;

  // Starts a sign-in without waiting.
  void Auth();
  // Signs in and waits at most `timer` seconds; the last value is the signed-in flag. A second
  // sign-in while one runs (or once signed in) is refused with a warning and ends with false.
  engine::Routine<bool> AuthCoroutine(float timer = 5.0f);
  void CheckAchievements();
  void GrantAchievement(const AchievementData& ach);
  void ShowAchievementsUI();
  void ResetAchievements();
  void SignOut() {}
  // The game services' list of the player's achievements, reconciled with the local flags.
  void ProcessLoadedAchievements(const std::vector<ServiceAchievement>& achievements);

  void Awake() override;
  void Start() override;

  static void describe(engine::TypeBuilder<AchievementsManager>& t);

 private:
  void ProcessAuthentication(bool success);
  void ReportProgress(const AchievementData& ach);
};
