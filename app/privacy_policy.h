#pragma once
// privacypolicy: the options screen's two links. The privacy page opens in the browser (its
// address is the setting "privacy_url"); the problem report opens a mail to the support address
// (the setting "support_mail") whose subject and body carry a new ticket after the player's
// class letter ("p", "c" or "t"). UploadReportProblem, which nothing starts, first posts the save
// files under the ticket to the report host (the setting "report_url"; nothing is posted while it
// is empty), over the engine's verified requests.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

class privacypolicy : public engine::Behaviour {
 public:
  static constexpr const char* kPrivacyUrlPref = "privacy_url";
  static constexpr const char* kSubject = "[Tarnwatch] Ticket Error ";

  void OpenPrivacy();
  void ReportProblem();
  engine::Routine<> UploadReportProblem();

  // The build number, "_", the device's local time in 100 ns ticks since the year 1, "_" and a
  // whole number from 0 to 99.
  static std::string NewTicket();

  static void describe(engine::TypeBuilder<privacypolicy>& t);

 private:
  static void OpenMail(const std::string& letter, const std::string& ticket);
};
