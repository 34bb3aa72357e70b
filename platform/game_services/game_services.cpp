/*
 * Keeps one installed client for the whole process and implements the local one. Authenticate
 * reads the configuration at its first call, counts the sign-in and starts a global routine; after
 * the delay the routine hands the answer to Answered, which updates the signed-in flag and then
 * calls the caller's `done`. The routine can outlast the client it was started for, so it checks
 * that this client is still the installed one before using it.
 */
#include "platform/game_services/game_services.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"

namespace {

std::unique_ptr<GameServices>& Installed() {
  static std::unique_ptr<GameServices> services = std::make_unique<LocalGameServices>();
  return services;
}

// Initialising this constant is what registers the hook. The hook replaces the client, so a
// sign-in still waiting on the old one goes unanswered.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Installed() = std::make_unique<LocalGameServices>(); });
  return true;
}();

// `done` is taken by value because the coroutine resumes after the caller's arguments are gone.
engine::Routine<> AnswerLater(LocalGameServices* services, float delay, bool signedIn,
                              std::function<void(bool)> done,
                              void (*answered)(LocalGameServices*, bool,
                                               const std::function<void(bool)>&)) {
  co_await engine::WaitRealSeconds(delay);
  if (&GameServices::Get() != services) co_return;  // replaced meanwhile
  answered(services, signedIn, done);
}

}  // namespace

GameServices& GameServices::Get() {
  return *Installed();
}

void GameServices::Install(std::unique_ptr<GameServices> services) {
  Installed() = services ? std::move(services) : std::make_unique<LocalGameServices>();
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
  if (!configurationRead_) {
    // Set before loading, so a missing or bad file is not tried again.
    configurationRead_ = true;
    if (readConfiguration)
      if (auto asset = engine::Resources::Load<engine::TextAsset>(kConfigurationAsset))
        ApplyConfiguration(asset->text(), std::string(kConfigurationAsset) + ".json");
  }
  ++signIns;
  if (answer == Answer::Never) return;
  // Answer and delay are fixed here; changing the fields later does not affect a sign-in already
  // waiting.
  engine::Runtime::StartGlobalRoutine(
      AnswerLater(this, delaySeconds, answer == Answer::SignedIn, std::move(done),
                  [](LocalGameServices* s, bool signedIn, const std::function<void(bool)>& d) {
                    s->Answered(signedIn, d);
                  }));
}

void LocalGameServices::Answered(bool signedIn, const std::function<void(bool)>& done) {
  // Once signed in, a later failed answer passes false to `done` but leaves the player signed in.
  authenticated_ = authenticated_ || signedIn;
  if (done) done(signedIn);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
  // Recorded even when nobody is signed in; `done` then hears false, before this call returns.
  reported.push_back({achievementId, progress});
  if (done) done(authenticated_);
}

void LocalGameServices::ApplyConfiguration(const std::string& text, const std::string& file) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("must hold a JSON object");
    // Held in locals until both pass, so a bad answer or delay leaves the two fields as they were.
    Answer a = answer;
    if (j.contains("answer")) {
      const std::string name = j.at("answer").get<std::string>();
      if (name == "signed_in")
        a = Answer::SignedIn;
      else if (name == "failed")
        a = Answer::Failed;
      else if (name == "never")
        a = Answer::Never;
      else
        throw std::runtime_error("unknown answer '" + name + "'");
    }
    float delay = delaySeconds;
    if (const auto it = j.find("delaySeconds"); it != j.end()) {
      // A number beyond a float's range has no float value: refused with the file.
      if (!it->is_number() || std::fabs(it->get<double>()) > std::numeric_limits<float>::max())
        throw std::runtime_error("delaySeconds is not a number of seconds");
      delay = static_cast<float>(it->get<double>());
    }
    if (delay < 0) throw std::runtime_error("delaySeconds is negative");
    answer = a;
    delaySeconds = delay;
    playerName = j.value("playerName", playerName);
    playerId = j.value("playerId", playerId);
  } catch (const std::exception& e) {
    engine::Debug::LogError("LocalGameServices: " + file + ": " + e.what());
  }
}
