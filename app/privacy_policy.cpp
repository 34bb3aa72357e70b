/*
 * Opens the privacy page and starts problem reports, with addresses read from the stored
 * preferences at each call. Both report paths make one ticket and end in OpenMail; the upload path
 * first posts a form under that same ticket, so mail and upload can be matched.
 */
#include "app/privacy_policy.h"

#include "core/centinelas.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/net/multipart_form.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/prefs.h"
#include "engine/registry/type_builder.h"
#include "meta/store/rate_us_popup.h"

// Build 120 at tick 5000 with a draw of 7 gives "120_5000_7"; the draw tells apart most tickets
// made in the same tick.
std::string privacypolicy::NewTicket() {
  return std::to_string(Centinelas::CONTROL_VERSION) + "_" +
         std::to_string(engine::DeviceClock::Now().ticks) + "_" +
         std::to_string(engine::Random::Range(0, 100));
}

void privacypolicy::OpenPrivacy() {
  const std::string url = engine::Prefs::GetString(kPrivacyUrlPref);
  if (url.empty()) {
    engine::Debug::LogWarning("[privacypolicy] no privacy page is set");
    return;
  }
  engine::Application::OpenURL(url);
}

// Letter "p" with ticket "120_5000_7" puts "p120_5000_7" at the end of the subject and
// "Ticket_p120_5000_7" on the body's first line.
void privacypolicy::OpenMail(const std::string& letter, const std::string& ticket) {
  RateUsPopUp::OpenSupportMail(kSubject + letter + ticket,
                               "Ticket_" + letter + ticket + "\nWrite here the problem");
}

void privacypolicy::ReportProblem() {
  const std::string ticket = NewTicket();
  OpenMail(RateUsPopUp::UserType(), ticket);
}

engine::Routine<> privacypolicy::UploadReportProblem() {
  const std::string ticket = NewTicket();
  const std::string host = engine::Prefs::GetString(RateUsPopUp::kReportUrlPref);
  if (host.empty()) {
    engine::Debug::Log("[privacypolicy] no report host set: nothing uploaded");
  } else {
    const engine::MultipartForm form = RateUsPopUp::ReportForm(ticket);
    auto request =
        engine::WebRequest::Post(host + RateUsPopUp::kUploadPath, form.Body(), form.ContentType());
    co_await request;
    if (!request->response().ok())
      engine::Debug::Log("Error during upload: " + request->response().errorText);
    else
      engine::Debug::Log("upload done :" + request->response().body);
  }
  // Reached on every outcome, whether the host is unset, the upload failed or it went through.
  OpenMail(RateUsPopUp::UserType(), ticket);
}

void privacypolicy::describe(engine::TypeBuilder<privacypolicy>& t) {
  t.method("OpenPrivacy", &privacypolicy::OpenPrivacy)
      .method("ReportProblem", &privacypolicy::ReportProblem);
}
ENGINE_TYPE(privacypolicy);
