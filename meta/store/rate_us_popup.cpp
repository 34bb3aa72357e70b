/*
 * Runs the rating dialog from opening to answer. Show fills the labels, sets the starting stars
 * and raises opened; the star handlers then change numStars through updateStars. The button
 * handlers all end in OnResponse, which stores the answer, starts what follows from it and closes
 * the dialog. ShowAndWait watches opened and hands the stored answer to its caller. The problem
 * report is a separate routine that keeps running after the dialog has closed.
 */
#include "meta/store/rate_us_popup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/math/random.h"
#include "engine/net/multipart_form.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/prefs.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace {

constexpr const char* kImprovementsSubject = "[Tarnwatch] Game Improvements";
// The trailing space separates the subject from the user type and ticket that SendReport appends.
constexpr const char* kSuggestionsSubject = "[Tarnwatch] Game Suggestions ";
constexpr const char* kMailBody = "Tell us what you think...";

// Percent-encoding of everything but the unreserved characters.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned: std::isalnum is undefined for negative values, and the shift
  // below must give an index from 0 to 15. A space (0x20) becomes "%20", and "[" (0x5B) becomes
  // "%5B".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void OpenMail(std::string_view subject, std::string_view body) {
  // The address is inserted as it is stored; only the subject and body are escaped, so "&" or a
  // line break in them cannot break up the link.
  const std::string to = engine::Prefs::GetString(RateUsPopUp::kSupportMailPref);
  engine::Application::OpenURL("mailto:" + to + "?subject=" + Escape(subject) +
                               "&body=" + Escape(body));
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened returns false
  // and leaves out unchanged, while an empty file returns true with no bytes.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and the stars.

void RateUsPopUp::Show(const std::string& title, const std::string& text, const std::string& okText,
                       const std::string& cancelText, int defaultStars) {
  SetText(TitleText, title);
  SetText(BodyText, text);
  SetText(OkButtonText, okText);
  SetText(CancelButtonText, cancelText);
  // A default beyond the toggles shows them all.
  updateStars(std::clamp(defaultStars, 0, static_cast<int>(stars.size())), true);
  if (engine::GameObject* root = RootUI.get()) root->SetActive(true);
  opened = true;
}

void RateUsPopUp::Show(const std::string& title, const std::string& text, const std::string& okText,
                       const std::string& cancelText, const std::string& /*nevesAskText*/,
                       int defaultStars) {
  Show(title, text, okText, cancelText, defaultStars);
}

engine::Routine<RateUsPopUp::Response> RateUsPopUp::ShowAndWait(std::string title, std::string text,
                                                                std::string okText,
                                                                std::string cancelText,
                                                                int defaultStars) {
  // The texts are taken by value because a routine can run after the caller's strings are gone;
  // references might dangle by then.
  Show(title, text, okText, cancelText, defaultStars);
  while (opened) co_yield Response::CANCEL;
  co_return response;
}

void RateUsPopUp::updateStars(int n, bool state) {
  numStars = n;
  // Setting a toggle from code can fire its change handler, which leads back to StarToggled. The
  // flag makes that call do nothing, otherwise each change would start another update.
  updatingStars = true;
  // With n = 3 and state true, the first three toggles go on and the rest go off. Empty references
  // are skipped.
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (engine::Toggle* t = stars[static_cast<size_t>(i)].get()) t->SetIsOn(i < n ? state : false);
  updatingStars = false;
}

void RateUsPopUp::StarToggled(int k) {
  // The rating is the star's position, whatever its new state. With five stars lit, tapping the
  // third switches it off, but updateStars(3, true) lights it again and clears the fourth and
  // fifth.
  if (!updatingStars) updateStars(k, true);
}

void RateUsPopUp::Stars1_Toggled(bool) {
  StarToggled(1);
}
void RateUsPopUp::Stars2_Toggled(bool) {
  StarToggled(2);
}
void RateUsPopUp::Stars3_Toggled(bool) {
  StarToggled(3);
}
void RateUsPopUp::Stars4_Toggled(bool) {
  StarToggled(4);
}
void RateUsPopUp::Stars5_Toggled(bool) {
  StarToggled(5);
}

// ---------------------------------------------------------------------------------------------
// The answers.

void RateUsPopUp::ButtonOk_OnClick() {
  OnResponse(Response::OK);
}
void RateUsPopUp::ButtonLater_OnClick() {
  OnResponse(Response::CANCEL);
}
void RateUsPopUp::ButtonNever_OnClick() {
  OnResponse(Response::NEVER);
}
void RateUsPopUp::ButtonNoThanks_OnClick() {
  OnResponse(Response::NOTHANKS);
}

void RateUsPopUp::OnResponse(Response resp) {
  // Stored before opened drops, because ShowAndWait reads it as soon as it sees the dialog closed.
  response = resp;
  if (resp == Response::NOTHANKS) StartRoutine(&RateUsPopUp::SendReport);
  if (resp == Response::OK) {
    // Three stars or more lead to the store page, none to two to the feedback mail. CANCEL and
    // NEVER start nothing and only close the dialog.
    if (numStars > 2)
      engine::Application::OpenURL(engine::Prefs::GetString(kStoreUrlPref));
    else
      OpenMail(kImprovementsSubject, kMailBody);
  }
  opened = false;
  if (engine::GameObject* root = RootUI.get()) root->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The problem report.

std::string RateUsPopUp::NewTicket() {
  // The random number tells apart tickets made at the same tick; ticks of 1234 and a draw of 7
  // give "t1234_7".
  return "t" + std::to_string(engine::DeviceClock::Now().ticks) + "_" +
         std::to_string(engine::Random::Range(0, 100));
}

engine::MultipartForm RateUsPopUp::ReportForm(const std::string& ticket) {
  const std::filesystem::path dir = engine::Application::persistentDataPath();
  // Each row holds the form field, the file's name in the data folder and the suffix of the
  // uploaded name. Ticket "t1234_7" sends the main save as "t1234_7_datos.txt". Files that cannot
  // be read are left out, so the form may be empty.
  const std::pair<const char*, std::pair<const char*, const char*>> files[] = {
      {"file", {SavedData::kFileName, "_datos.txt"}},
      {"file1", {LoadCartas::kFileName, "_cartas.txt"}},
      {"file2", {SavedData::kBackupFileName, "_datos_bk.txt"}},
      {"file3", {LoadCartas::kBackupFileName, "_cartas_bk.txt"}}};
  engine::MultipartForm form;
  for (const auto& [field, file] : files) {
    std::string bytes;
    if (ReadFile(dir / file.first, bytes))
      form.AddBinaryData(field, std::move(bytes), ticket + file.second, "text/txt");
  }
  return form;
}

void RateUsPopUp::OpenSupportMail(std::string_view subject, std::string_view body) {
  OpenMail(subject, body);
}

std::string RateUsPopUp::UserType() {
  // Checked first, so a paying player with 6000 gold is "p", not "c". Both limits are strict:
  // exactly 5000 gold and 100 energy do not count.
  if (Centinelas::gold() > 5000 || Centinelas::player_energy() > 100) return "p";
  // The purchaser's payer mark.
  if (SavedData::LoadInt("_i_c", 0) == 1) return "c";
  return "t";
}

engine::Routine<> RateUsPopUp::SendReport() {
  // Made once, before the upload, so the uploaded files and the mail carry the same ticket.
  const std::string ticket = NewTicket();
  const std::string host = engine::Prefs::GetString(kReportUrlPref);
  if (host.empty()) {
    engine::Debug::Log("[RateUsPopUp] no report host set: nothing uploaded");
  } else {
    const engine::MultipartForm form = ReportForm(ticket);
    auto request = engine::WebRequest::Post(host + kUploadPath, form.Body(), form.ContentType());
    // The routine is suspended here until the request ends. The form and request are locals of the
    // routine, so they stay alive meanwhile.
    co_await request;
    if (!request->response().ok())
      engine::Debug::Log("Error during upload: " + request->response().errorText);
    else
      engine::Debug::Log("upload done :" + request->response().body);
  }
  const std::string user = UserType();
  // With user "c" and ticket "t1234_7" the subject ends in "ct1234_7" and the body starts with
  // "Ticket_ct1234_7".
  OpenMail(kSuggestionsSubject + user + ticket, "Ticket_" + user + ticket + "\n" + kMailBody);
}

void RateUsPopUp::describe(engine::TypeBuilder<RateUsPopUp>& t) {
  using C = RateUsPopUp;
  // The strings are registered separately from the C++ names, so renaming a member does not rename
  // its entry. Running state such as opened, numStars and response is not registered.
  t.field("stars", &C::stars)
      .field("TitleText", &C::TitleText)
      .field("BodyText", &C::BodyText)
      .field("OkButtonText", &C::OkButtonText)
      .field("CancelButtonText", &C::CancelButtonText)
      .field("NeverButtonText", &C::NeverButtonText)
      .field("NeverAskBt", &C::NeverAskBt)
      .field("RootUI", &C::RootUI)
      .method("ButtonOk_OnClick", &C::ButtonOk_OnClick)
      .method("ButtonLater_OnClick", &C::ButtonLater_OnClick)
      .method("ButtonNever_OnClick", &C::ButtonNever_OnClick)
      .method("ButtonNoThanks_OnClick", &C::ButtonNoThanks_OnClick)
      .method("Stars1_Toggled", &C::Stars1_Toggled)
      .method("Stars2_Toggled", &C::Stars2_Toggled)
      .method("Stars3_Toggled", &C::Stars3_Toggled)
      .method("Stars4_Toggled", &C::Stars4_Toggled)
      .method("Stars5_Toggled", &C::Stars5_Toggled);
}
ENGINE_TYPE(RateUsPopUp);
