// The options' game-services switches over the local game services (signed in, failed), and the
// support links: the privacy page, the problem report's ticket and player class, and its mail.

#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "app/app_exit_manager.h"
#include "app/options_social.h"
#include "app/privacy_policy.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/ui/selectable.h"
#include "meta/store/rate_us_popup.h"
#include "platform/game_services/game_services.h"
#include "tests/support/engine_fixture.h"

namespace {

// Drives the game-services switches and the support links against a LocalGameServices whose answer
// each test picks. SetUp hands that object to GameServices but keeps a raw pointer to it, so a
// test can set the outcome before a sign-in and count the sign-ins after it. A sign-in takes half
// a second: the tests look once while it runs and again after a full second. What a switch decided
// is read back from the saved "use_gpg" value, and what a link did from the list of opened
// addresses.
class OptionsSocialTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto local = std::make_unique<LocalGameServices>();
    local->readConfiguration = false;
    // Long enough for a single Step to land while the sign-in is still running, short enough for
    // RunFor(1) to end after it.
    local->delaySeconds = 0.5f;
    // The raw pointer has to be taken before the move below, which leaves local empty.
    // GameServices owns the object from then on.
    services = local.get();
    GameServices::Install(std::move(local));
    SavedData::LoadAllData();
  }
  // Starts inactive, so an image found active was turned on by the component under test.
  engine::GameObject* Image(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    return go;
  }
  LocalGameServices* services = nullptr;
};

TEST_F(OptionsSocialTest, TheOptionsSwitchSignsInAndRemembersWhetherItWorked) {
  for (const bool works : {false, true}) {  // a success stays signed in: it comes last
    SCOPED_TRACE(works ? "signed in" : "failed");
    services->answer =
        works ? LocalGameServices::Answer::SignedIn : LocalGameServices::Answer::Failed;
    auto* sw = engine::GameObject::Create("GPG")->AddComponent<OptionsSocialGooglePlay>();
    sw->GPGImgRefreshing = Image("Refreshing");
    sw->GPGImgChecked = Image("Checked");
    sw->GPGImgUnchecked = Image("Unchecked");
    Step();
    EXPECT_TRUE(sw->GPGImgUnchecked->activeSelf()) << "not signed in at start";
    // The answer was chosen above, before this call. The switch itself takes no argument and works
    // out what to do from its own state.
    sw->GPG_ToggleChange();
    Step();
    EXPECT_TRUE(sw->GPGImgRefreshing->activeSelf());
    // The three images exclude one another: while the sign-in runs neither final state may show.
    EXPECT_FALSE(sw->GPGImgChecked->activeSelf() || sw->GPGImgUnchecked->activeSelf());
    RunFor(1);
    EXPECT_FALSE(sw->GPGImgRefreshing->activeSelf());
    EXPECT_EQ(sw->GPGImgChecked->activeSelf(), works);
    EXPECT_EQ(sw->GPGImgUnchecked->activeSelf(), !works);
    // The default is the opposite of the expected value, so a missing key fails in both turns.
    // After a failure the default is true and only a stored false passes.
    EXPECT_EQ(SavedData::LoadBool("use_gpg", !works), works);
  }
}

TEST_F(OptionsSocialTest, TheSocialPanelSignsInOnlyWhenTurnedOnAndNotSignedIn) {
  auto* panel = engine::GameObject::Create("Social")->AddComponent<SocialPanel>();
  auto* toggleObject = engine::GameObject::Create("Toggle");
  panel->GPGToogle = toggleObject->AddComponent<engine::Toggle>();
  panel->GPGImgUnchecked = Image("Unchecked");
  panel->Show();
  EXPECT_FALSE(panel->GPGToogle->isOn());
  EXPECT_TRUE(panel->GPGImgUnchecked->activeSelf());

  panel->GPG_ToggleChange(false);
  // Waits well past the half second a sign-in takes, so a request started by mistake would have
  // been counted.
  RunFor(1);
  EXPECT_EQ(services->signIns, 0) << "turning it off does nothing";

  panel->GPG_ToggleChange(true);
  // Checked before any frame passes: the connecting panel goes up within the call itself and comes
  // down once the answer is in.
  EXPECT_TRUE(AppExitManager::Instance()->isConnectingPanelShown());
  RunFor(1);
  EXPECT_EQ(services->signIns, 1);
  EXPECT_FALSE(AppExitManager::Instance()->isConnectingPanelShown());
  EXPECT_TRUE(panel->GPGToogle->isOn());
  EXPECT_FALSE(panel->GPGImgUnchecked->activeSelf());
  EXPECT_TRUE(SavedData::LoadBool("use_gpg", false));
  SavedData::CleanPlayersData();
  // With false as the default, true can only come from a value that outlived the clean.
  EXPECT_TRUE(SavedData::LoadBool("use_gpg", false)) << "written to the save file at once";

  panel->GPG_ToggleChange(true);
  RunFor(1);
  EXPECT_EQ(services->signIns, 1) << "already signed in: nothing asked";
}

TEST_F(OptionsSocialTest, TheReportsLetterFollowsThePlayersGoldEnergyAndPayments) {
  struct Case {
    const char* what;
    int gold, energy;
    bool paid;
    const char* letter;
  };
  // The rows sit on both sides of the bounds. 5001 gold or 101 energy is enough alone for "p",
  // with or without a payment, while exactly 5000 and 100 are not and leave the choice to the
  // payment: "c" when paid, "t" when not.
  const Case cases[] = {{"5001 gold, paid or not", 5001, 10, false, "p"},
                        {"101 energy", 0, 101, true, "p"},
                        {"5000 gold and 100 energy, paid", 5000, 100, true, "c"},
                        {"5000 gold and 100 energy", 5000, 100, false, "t"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // UserType takes no arguments and reads the saved values, so all three are rewritten for each
    // row and nothing carries over from the row before.
    SavedData::SaveInt("gold", c.gold);
    Centinelas::setplayer_energy(c.energy);
    SavedData::SaveInt("_i_c", c.paid ? 1 : 0);
    EXPECT_EQ(RateUsPopUp::UserType(), c.letter);
  }
}

TEST_F(OptionsSocialTest, TheProblemReportMailsANewTicketEachTime) {
  engine::Prefs::SetString(RateUsPopUp::kSupportMailPref, "help@example.org");
  auto* links = engine::GameObject::Create("Links")->AddComponent<privacypolicy>();
  // The fixed 169, a run of digits, then one or two digits, joined by underscores.
  const std::regex ticket("^169_[0-9]+_[0-9]{1,2}$");
  const std::string a = privacypolicy::NewTicket();
  // A frame between the two tickets moves the clock on, and with it the part of the ticket taken
  // from the ticks.
  Step();
  const std::string b = privacypolicy::NewTicket();
  EXPECT_TRUE(std::regex_match(a, ticket)) << a;
  EXPECT_NE(a, b) << "the ticks differ";

  // Without gold the player's letter is "t", which the mail puts straight before the ticket: "t"
  // and "169_..." give the "t169_" expected below.
  SavedData::SaveInt("gold", 0);
  links->ReportProblem();
  ASSERT_FALSE(engine::Application::openedUrls().empty());
  const std::string& mail = engine::Application::openedUrls().back();
  // rfind from position 0 returning 0 means the mail starts with this text. The brackets and
  // spaces of the subject must arrive percent-encoded, as %5B, %5D and %20, for the address to
  // stay valid.
  EXPECT_EQ(
      mail.rfind("mailto:help@example.org?subject=%5BTarnwatch%5D%20Ticket%20Error%20t169_", 0), 0u)
      << mail;
  EXPECT_NE(mail.find("&body=Ticket_t169_"), std::string::npos) << mail;
  EXPECT_NE(mail.find("%0AWrite%20here%20the%20problem"), std::string::npos) << mail;
}

TEST_F(OptionsSocialTest, ThePrivacyPageIsTheSettingsAddress) {
  auto* links = engine::GameObject::Create("Links")->AddComponent<privacypolicy>();
  links->OpenPrivacy();
  EXPECT_TRUE(engine::Application::openedUrls().empty()) << "no address set: nothing opened";
  engine::Prefs::SetString(privacypolicy::kPrivacyUrlPref, "https://example.org/privacy");
  links->OpenPrivacy();
  // A count of one shows both that the first call added nothing and that the second opened the
  // page once.
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://example.org/privacy");
}

}  // namespace
