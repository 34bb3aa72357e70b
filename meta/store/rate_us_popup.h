#pragma once
// RateUsPopUp: the star-rating dialog. A rating above two stars and OK sends the player to the
// game's store page (setting "store_url"); a lower one opens a feedback mail to the support
// address (setting "support_mail"). "No thanks" uploads the player's save files to the problem
// report host (setting "report_url"; nothing is uploaded while it is empty) and opens a support
// mail naming the upload's ticket, whether or not the upload succeeded. No answer is saved.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
class MultipartForm;
}  // namespace engine

class RateUsPopUp : public engine::Behaviour {
 public:
  enum class Response { OK = 0, CANCEL = 1, NEVER = 2, NOTHANKS = 3 };

  static constexpr const char* kReportUrlPref = "report_url";
  static constexpr const char* kStoreUrlPref = "store_url";
  static constexpr const char* kSupportMailPref = "support_mail";
  static constexpr const char* kUploadPath = "/tarnwatch/tarnwatch_uploadfile.php";

  std::vector<engine::Ref<engine::Toggle>> stars;
  bool opened = false;
  int numStars = 0;
  bool updatingStars = false;
  Response response = Response::CANCEL;
  engine::Ref<engine::Text> TitleText, BodyText, OkButtonText, CancelButtonText, NeverButtonText;
  engine::Ref<engine::Button> NeverAskBt;
  engine::Ref<engine::GameObject> RootUI;

  void Show(const std::string& title, const std::string& text, const std::string& okText,
            const std::string& cancelText, int defaultStars);
  void Show(const std::string& title, const std::string& text, const std::string& okText,
            const std::string& cancelText, const std::string& nevesAskText, int defaultStars);
  // Opens the dialog; the routine's value is CANCEL while it is open, then the answer once.
  engine::Routine<Response> ShowAndWait(std::string title, std::string text, std::string okText,
                                        std::string cancelText, int defaultStars);

  void ButtonOk_OnClick();
  void ButtonLater_OnClick();
  void ButtonNever_OnClick();
  void ButtonNoThanks_OnClick();
  void Stars1_Toggled(bool on);
  void Stars2_Toggled(bool on);
  void Stars3_Toggled(bool on);
  void Stars4_Toggled(bool on);
  void Stars5_Toggled(bool on);
  void OnResponse(Response resp);

  // "t" + local ticks + "_" + 0..99.
  static std::string NewTicket();
  // The save files present, each under its field and ticket-named file.
  static engine::MultipartForm ReportForm(const std::string& ticket);
  // "p" (more than 5000 gold or 100 energy), "c" (has paid) or "t".
  static std::string UserType();
  // Opens a mail to the support address with the subject and body, both URL-escaped.
  static void OpenSupportMail(std::string_view subject, std::string_view body);

  static void describe(engine::TypeBuilder<RateUsPopUp>& t);

 private:
  void updateStars(int n, bool state);
  void StarToggled(int k);
  engine::Routine<> SendReport();
};
