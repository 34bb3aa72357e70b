#pragma once
// The platform's game services as the game reaches them: sign the local player in (the answer
// comes later, on the main thread), whether the player is signed in, the player's display name
// and id, and an achievement's progress reported to the service.
//
// This machine has no game-services client: LocalGameServices stands in for it. A sign-in is
// answered after a set delay of real time (a routine of the engine, so on the main thread) with
// a set answer (signed in, failed, or no answer at all); the player's name and id are set too.
// The content's "platform/game_services.json" sets them once, at the first sign-in:
//   {"answer": "signed_in" | "failed" | "never", "delaySeconds": 1, "playerName": "...",
//    "playerId": "..."}
// GameServices::Get() is the installed client; every engine reset installs a fresh local one.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameServices {
 public:
  virtual ~GameServices() = default;
  // Asks the service to sign the local player in; `done` hears whether it did.
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string PlayerName() const = 0;
  virtual std::string PlayerId() const = 0;
  // Reports an achievement's progress (0 to 100); `done` hears whether the service took it.
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool)> done) = 0;

  static GameServices& Get();
  static void Install(std::unique_ptr<GameServices> services);
};

class LocalGameServices : public GameServices {
 public:
  static constexpr const char* kConfigurationAsset = "platform/game_services";

  enum class Answer { SignedIn, Failed, Never };
  // The configuration; the first sign-in reads the content's file over it, unless
  // `readConfiguration` was cleared.
  bool readConfiguration = true;
  Answer answer = Answer::SignedIn;
  float delaySeconds = 1;
  std::string playerName = "Player";
  std::string playerId = "local-player";

  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  std::string PlayerName() const override { return authenticated_ ? playerName : std::string(); }
  std::string PlayerId() const override { return authenticated_ ? playerId : std::string(); }
  void ReportProgress(const std::string& achievementId, double progress,
                      std::function<void(bool)> done) override;

  // Reads a configuration document (`file` names it in errors; a bad one is logged and changes
  // nothing).
  void ApplyConfiguration(const std::string& text, const std::string& file);

  // What was asked.
  int signIns = 0;
  struct Progress {
    std::string id;
    double progress = 0;
  };
  std::vector<Progress> reported;

 private:
  void Answered(bool signedIn, const std::function<void(bool)>& done);
  bool authenticated_ = false;
  bool configurationRead_ = false;
};
