/*
 * Keeps sign-in and the local unlock flags in step with the game services. One flag,
 * mAuthenticating, guards both ways of signing in: neither starts while it is set, and
 * ProcessAuthentication clears it when the answer comes. Whether the player is signed in is asked
 * of GameServices each time and not cached here. CheckAchievements turns finished entries into
 * unlock flags, and ProcessLoadedAchievements reconciles those flags with the services' list; both
 * walk the list that Awake provides and cope with a null one.
 */
#include "services/platform/achievements_manager.h"

#include <utility>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "platform/game_services/game_services.h"
#include "services/platform/achievement_utils.h"

namespace {

constexpr const char* kRepeated = "Ignoring repeated call to Authenticate().";

}  // namespace

void AchievementsManager::Awake() {
  // A list set before this runs is kept; the default is loaded only into an empty pointer.
  if (!achs) achs = AchievementUtils::LoadAchievements();
}

void AchievementsManager::Start() {
  if (autoAuth) Auth();
}

bool AchievementsManager::IsUserAuthed() const {
  return GameServices::Get().IsAuthenticated();
}

std::string AchievementsManager::UserID() const {
  return GameServices::Get().PlayerName();
}

std::string AchievementsManager::UserUID() const {
  return GameServices::Get().PlayerId();
}

void AchievementsManager::Auth() {
  engine::Debug::Log("Auth");
  // A request still waiting for its answer counts like a finished sign-in, so two requests are not
  // started side by side.
  if (IsUserAuthed() || mAuthenticating) {
    engine::Debug::LogWarning(kRepeated);
    return;
  }
  engine::Debug::Log("Auth:Auth");
  // Set before the request goes out: if the services answered inside the call, setting it
  // afterwards would leave it stuck at true.
  mAuthenticating = true;
  // The answer may come after the component is gone, so the callback holds a Ref and does nothing
  // when that gives null.
  engine::Ref<AchievementsManager> self(this);
  GameServices::Get().Authenticate([self](bool success) {
    if (AchievementsManager* m = self.get()) m->ProcessAuthentication(success);
  });
}

// Clearing the flag is what ends the wait in AuthCoroutine; the outcome itself is logged, not
// stored.
void AchievementsManager::ProcessAuthentication(bool success) {
  engine::Debug::Log("ProcessAuthentication:response");
  mAuthenticating = false;
  engine::Debug::Log(success ? "Authenticated, checking achievements" : "Failed to authenticate");
}

// Sends the same request as Auth, then yields false once a frame until the answer clears
// mAuthenticating or the time runs out.
engine::Routine<bool> AchievementsManager::AuthCoroutine(float timer) {
  engine::Debug::Log("AuthCoroutine");
  if (IsUserAuthed() || mAuthenticating) {
    engine::Debug::LogWarning(kRepeated);
    co_return false;
  }
  mAuthenticating = true;
  engine::Debug::Log("AuthCoroutine:Authenticate");
  engine::Ref<AchievementsManager> self(this);
  GameServices::Get().Authenticate([self](bool success) {
    if (AchievementsManager* m = self.get()) m->ProcessAuthentication(success);
  });
  // With a timer of 5 and frames of 0.5 seconds this yields ten times at most; a timer of 0 or
  // less does not wait at all.
  for (float left = timer; mAuthenticating && left > 0;) {
    left -= engine::Time::deltaTime();
    co_yield false;
  }
  // After a timeout the flag is still set, and left so it would make later sign-ins be refused.
  mAuthenticating = false;  // a late answer still runs its callback
  // The result is read from the services, so it does not depend on which condition ended the loop.
  const bool authed = IsUserAuthed();
  engine::Debug::Log(std::string("AuthCoroutine Result: ") + (authed ? "True" : "False"));
  co_return authed;
}

void AchievementsManager::CheckAchievements() {
  if (!IsUserAuthed() || !achs || achs->Achs.empty()) return;
  for (const AchievementData& ach : achs->Achs) {
    // Entries already unlocked are passed over, which makes repeated calls harmless: an
    // achievement is granted on the check that first finds it complete.
    if (!AchievementUtils::CheckCompletion(ach) || AchievementUtils::IsUnlocked(ach)) continue;
    AchievementUtils::Unlock(ach);
    GrantAchievement(ach);
  }
}

void AchievementsManager::GrantAchievement(const AchievementData& ach) {
  if (!IsUserAuthed()) return;
  engine::Debug::Log("Granting achievement: " + ach.ID_Android);
}

void AchievementsManager::ShowAchievementsUI() {
  if (!IsUserAuthed()) return;
  engine::Debug::Log("ShowAchievementsUI");
}

void AchievementsManager::ResetAchievements() {
  engine::Debug::Log("Resetting achievements");
  if (achs) AchievementUtils::ResetData(*achs);
}

void AchievementsManager::ReportProgress(const AchievementData& ach) {
  // Progress is all or nothing, 100 for an unlocked entry and 0 otherwise. The callback captures
  // nothing, so it does not need this component to be alive.
  GameServices::Get().ReportProgress(
      ach.ID_Android, AchievementUtils::IsUnlocked(ach) ? 100 : 0, [](bool granted) {
        engine::Debug::Log(granted ? "Achievement granted!" : "Failed to grant ach");
      });
}

void AchievementsManager::ProcessLoadedAchievements(
    const std::vector<ServiceAchievement>& achievements) {
  engine::Debug::Log("ProcessLoadedAchievements: Start");
  if (!achievements.empty()) {
    engine::Debug::Log("Got " + std::to_string(achievements.size()) + " achievements!");
    if (!achs) {
      engine::Debug::LogWarning("No existe achs");
      return;
    }
    engine::Debug::Log("Local Achievements = " + std::to_string(achs->Achs.size()));
    // Entries are paired by id, and an id known to one side alone is left out. Unlocked here but
    // not there sends 100; completed there but not here sets the local flag; when both agree
    // nothing happens in this loop.
    for (const ServiceAchievement& remote : achievements)
      for (const AchievementData& ach : achs->Achs) {
        if (ach.ID_Android != remote.id) continue;
        if (AchievementUtils::IsUnlocked(ach) && !remote.completed)
          ReportProgress(ach);
        else if (remote.completed && !AchievementUtils::IsUnlocked(ach))
          AchievementUtils::Unlock(ach);
      }
  } else {
    engine::Debug::Log("Error: no achievements found, create them");
    if (achs)
      for (const AchievementData& ach : achs->Achs) {
        engine::Debug::Log("Creating data for: " + ach.ID_Android);
        ReportProgress(ach);
      }
  }
  // Runs after the reconciliation, so an entry just unlocked from the services' list goes out as
  // 100 and not as 0.
  if (achs)
    for (const AchievementData& ach : achs->Achs) ReportProgress(ach);
}

void AchievementsManager::describe(engine::TypeBuilder<AchievementsManager>& t) {
  using C = AchievementsManager;
  t.field("autoAuth", &C::autoAuth)
      .method("CheckAchievements", &C::CheckAchievements)
      .method("ShowAchievementsUI", &C::ShowAchievementsUI)
      .method("ResetAchievements", &C::ResetAchievements)
      .method("Auth", &C::Auth);
}
ENGINE_TYPE(AchievementsManager);
