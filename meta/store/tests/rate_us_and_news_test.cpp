// The rate-us dialog (each answer, the stars, the problem report's form against a loopback
// server, no upload without a report host) and the news ticker (texts cycling over its
// templates, removals, an emptied ticker, the tap).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/store/carrusel_news.h"
#include "meta/store/rate_us_popup.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace std::chrono_literals;

// The dialog is put together by hand from bare objects, so it has only the fields SetUp assigns.
// The server and its thread stay idle until a test calls Listen.
class RateUsTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Prefs::SetString("store_url", "market://details?id=game");
    engine::Prefs::SetString("support_mail", "help@example.org");
    engine::GameObject* go = engine::GameObject::Create("RateUs");
    popup = go->AddComponent<RateUsPopUp>();
    root = engine::GameObject::Create("Root");
    // RootUI is a separate object from the one that holds the component, and the tests read its
    // active state as the dialog's visibility.
    popup->RootUI = root;
    // Each star's toggle calls its handler, as the dialog's layout binds them.
    void (RateUsPopUp::*handlers[])(bool) = {
        &RateUsPopUp::Stars1_Toggled, &RateUsPopUp::Stars2_Toggled, &RateUsPopUp::Stars3_Toggled,
        &RateUsPopUp::Stars4_Toggled, &RateUsPopUp::Stars5_Toggled};
    // Toggles count from 0 and handlers from 1, so stars[2] calls Stars3_Toggled.
    for (int i = 0; i < 5; ++i) {
      auto* toggle =
          engine::GameObject::Create("Star" + std::to_string(i))->AddComponent<engine::Toggle>();
      // The listener copies the popup and the handler, because the handlers array is gone once
      // SetUp returns.
      toggle->onValueChanged.AddListener([p = popup, h = handlers[i]](bool on) { (p->*h)(on); });
      popup->stars.emplace_back(toggle);
    }
  }
  // Destroying a joinable std::thread ends the process, so the server is stopped and its thread
  // joined first. Tests that never called Listen skip this.
  void TearDown() override {
    if (listener_.joinable()) {
      http.stop();
      listener_.join();
    }
    EngineTest::TearDown();
  }
  // Register the routes before calling this, since the server thread starts to use them here.
  void Listen() {
    // Binding on the test's own thread makes the port known before the server thread starts, and a
    // port picked by the system can't clash with one in use.
    port_ = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    listener_ = std::thread([this] { http.listen_after_bind(); });
    // Waits up to about five seconds for the server, so that no upload is tried before it runs.
    for (int i = 0; i < 5000 && !http.is_running(); ++i) std::this_thread::sleep_for(1ms);
    engine::Prefs::SetString("report_url", "http://127.0.0.1:" + std::to_string(port_));
  }
  // Steps until the mail opened (the end of the report).
  void WaitForMail(size_t urlsBefore) {
    // The count is taken before the press, so a mail opened at once is noticed too. Step moves the
    // dialog's routine on, and the sleep gives the server thread real time. After 3000 turns it
    // just returns, leaving the failure to the test's own expectations.
    for (int i = 0; i < 3000 && engine::Application::openedUrls().size() == urlsBefore; ++i) {
      Step();
      std::this_thread::sleep_for(1ms);
    }
  }
  std::string LastUrl() const {
    const auto& urls = engine::Application::openedUrls();
    return urls.empty() ? "" : urls.back();
  }
  void Open(int stars) { popup->Show("RATE", "Do you like it?", "OK", "LATER", stars); }

  RateUsPopUp* popup = nullptr;
  engine::GameObject* root = nullptr;
  httplib::Server http;
  int port_ = 0;
  std::thread listener_;
};

// The line runs between two and three stars: 3 opens store_url, while 2 and 0 open the mail.
TEST_F(RateUsTest, AGoodRatingOpensTheStorePageAndAPoorOneTheFeedbackMail) {
  struct Case {
    int stars;
    std::string url;
  };
  const std::string feedback =
      "mailto:help@example.org?subject=%5BTarnwatch%5D%20Game%20Improvements"
      "&body=Tell%20us%20what%20you%20think...";
  for (const Case& c :
       {Case{3, "market://details?id=game"}, Case{2, feedback}, Case{0, feedback}}) {
    SCOPED_TRACE(c.stars);
    Open(0);
    // Only the one star is switched, yet its handler sets the whole rating: for 3 stars, stars[2]
    // goes on and numStars becomes 3. With 0 no star is touched.
    if (c.stars > 0) popup->stars[static_cast<size_t>(c.stars - 1)].get()->SetIsOn(true);
    EXPECT_EQ(popup->numStars, c.stars);
    popup->ButtonOk_OnClick();
    EXPECT_EQ(LastUrl(), c.url);
    EXPECT_FALSE(popup->opened);
    EXPECT_FALSE(root->activeSelf());
  }
}

TEST_F(RateUsTest, LaterAndNeverOnlyCloseAndTheWaitingRoutineGetsTheAnswer) {
  for (auto press : {&RateUsPopUp::ButtonLater_OnClick, &RateUsPopUp::ButtonNever_OnClick}) {
    const size_t urls = engine::Application::openedUrls().size();
    std::vector<RateUsPopUp::Response> seen;
    // The popup and the result list are passed as arguments, not captured. The lambda object dies
    // at the end of this statement, and a coroutine keeps its parameters but not the captures of
    // its lambda.
    auto handle = popup->StartRoutine(
        [](RateUsPopUp* p, std::vector<RateUsPopUp::Response>* out) -> engine::Routine<> {
          out->push_back(co_await p->ShowAndWait("RATE", "?", "OK", "LATER", 4));
        },
        popup, &seen);
    // Three steps without an answer leave the routine suspended in ShowAndWait, so nothing has
    // been stored yet.
    Step(3);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(popup->numStars, 4);
    EXPECT_TRUE(seen.empty());
    (popup->*press)();
    // The press only records the answer and closes; the waiting routine receives it in the steps
    // that follow.
    Step(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], popup->response);
    EXPECT_EQ(engine::Application::openedUrls().size(), urls);
  }
}

// A default of 9 is cut to the five toggles there are.
TEST_F(RateUsTest, DefaultStarsBeyondTheTogglesLightThemAll) {
  Open(9);
  EXPECT_EQ(popup->numStars, 5);
  for (const auto& s : popup->stars) EXPECT_TRUE(s.get()->isOn());
  popup->stars[1].get()->SetIsOn(false);  // a tap on the second lit star: two lit
  EXPECT_EQ(popup->numStars, 2);
  // SetIsOn(false) had just put this star out, so the handler has to light it again: a tap means
  // "this many stars", whether the star was lit or not.
  EXPECT_TRUE(popup->stars[1].get()->isOn());
  EXPECT_FALSE(popup->stars[2].get()->isOn());
}

TEST_F(RateUsTest, NoThanksUploadsTheSaveFilesPresentAndOpensTheSupportMail) {
  std::vector<std::pair<std::string, std::string>> parts;  // field, file name
  std::string content, contentType;
  // The handler runs on the server's thread and fills the test's locals. They are read only after
  // the mail has opened, which ends the report.
  http.Post("/tarnwatch/tarnwatch_uploadfile.php",
            [&](const httplib::Request& rq, httplib::Response& res) {
              for (const auto& [name, file] : rq.files) {
                parts.emplace_back(name, file.filename);
                content = file.content;
                contentType = file.content_type;
              }
              res.set_content("stored", "text/plain");
            });
  Listen();
  { std::ofstream(dataDir() / "misdatos.dat") << "saved-data"; }
  // With the other three save files gone, misdatos.dat is the only one left to send, hence exactly
  // one part below.
  std::filesystem::remove(dataDir() / "miscartas.dat");
  std::filesystem::remove(dataDir() / "misdatos.dat.bk");
  std::filesystem::remove(dataDir() / "miscartas.dat.bk");
  const size_t urls = engine::Application::openedUrls().size();
  popup->ButtonNoThanks_OnClick();
  WaitForMail(urls);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].first, "file");
  // "_datos.txt" is 10 characters long, so what comes before it is the ticket.
  const std::string ticket = parts[0].second.substr(0, parts[0].second.size() - 10);
  EXPECT_EQ(parts[0].second, ticket + "_datos.txt");
  // The first letter matches what UserType() returns on a fresh save.
  EXPECT_EQ(ticket[0], 't');
  EXPECT_EQ(content, "saved-data");
  EXPECT_EQ(contentType, "text/txt");
  EXPECT_TRUE(LogContains("upload done :stored"));
  // The mail puts one more "t" in front of the ticket, both in the subject and in the body. %0A is
  // the line break after the ticket.
  EXPECT_EQ(LastUrl(), "mailto:help@example.org?subject=%5BTarnwatch%5D%20Game%20Suggestions%20t" +
                           ticket + "&body=Ticket_t" + ticket +
                           "%0ATell%20us%20what%20you%20think...");
}

// The press is the same as in the upload test, but no server listens. The subject still carries a
// ticket, and the log tells why nothing was sent.
TEST_F(RateUsTest, WithoutAReportHostNothingIsUploadedAndTheMailStillOpens) {
  engine::Prefs::SetString("report_url", "");
  const size_t urls = engine::Application::openedUrls().size();
  popup->ButtonNoThanks_OnClick();
  WaitForMail(urls);
  EXPECT_NE(LastUrl().find("Game%20Suggestions%20t"), std::string::npos);
  EXPECT_TRUE(LogContains("no report host set"));
}

// The three checks build on one save. The "_i_c" mark is still set when the gold is added, so "p"
// in the last check shows that gold is looked at before the mark.
TEST_F(RateUsTest, TheUserTypeIsPlayerWithMuchGoldOrEnergyThenPayerThenTester) {
  EXPECT_EQ(RateUsPopUp::UserType(), "t");
  SavedData::SaveInt("_i_c", 1);
  EXPECT_EQ(RateUsPopUp::UserType(), "c");
  Centinelas::addgold(6000);
  EXPECT_EQ(RateUsPopUp::UserType(), "p");
}

// --- the news ticker ---

class NewsTickerTest : public coverline::testing::EngineTest {
 protected:
  // The fields are filled after AddComponent but before the first Step, which is when the ticker
  // starts and reads them.
  CarruselNews* Ticker(int templates, std::vector<News> news) {
    engine::GameObject* go = engine::GameObject::Create("Ticker");
    auto* ticker = go->AddComponent<CarruselNews>();
    for (int i = 0; i < templates; ++i) {
      engine::GameObject* t = engine::GameObject::Create("Tip" + std::to_string(i));
      t->transform()->setLocalPosition(engine::Vector3(0, -40.0f * i, 0));
      ticker->templates.emplace_back(t->AddComponent<engine::Text>());
    }
    ticker->News = std::move(news);
    // With a distance of 10 and a speed of 1, half the distance is covered in about five steps and
    // the whole in about ten. The step counts in the tests depend on these two values.
    ticker->DistanceToNext = 10;
    ticker->SpeedAvance = 1;
    return ticker;
  }
  static std::string Tip(const CarruselNews& t, size_t i) { return t.tips[i].tipText.get()->text; }
};

// Both tips draw from one running index: N1 on the first, N2 on the second, N3 on the first again,
// then the index wraps and the second shows N1.
TEST_F(NewsTickerTest, ThreeNewsCycleOverTwoTemplates) {
  CarruselNews* ticker = Ticker(2, {{"N1", "a"}, {"N2", "b"}, {"N3", "c"}});
  Step();  // start: the first tip shows the first news
  EXPECT_EQ(Tip(*ticker, 0), "N1");
  EXPECT_FALSE(ticker->tips[1].isActive);
  Step(5);  // past half the distance: the second tip starts
  EXPECT_TRUE(ticker->tips[1].isActive);
  EXPECT_EQ(Tip(*ticker, 1), "N2");
  Step(6);  // the first tip is past the distance: it starts again with the next news
  EXPECT_EQ(Tip(*ticker, 0), "N3");
  Step(6);
  EXPECT_EQ(Tip(*ticker, 1), "N1");
}

TEST_F(NewsTickerTest, RemovingTheNewsAtTheIndexWrapsAndAnEmptiedTickerWaitsForNews) {
  CarruselNews* ticker = Ticker(1, {{"N1", "a"}, {"N2", "b"}});
  Step();
  // The index names the next news to show, so it is already 1 while N1 is on screen.
  EXPECT_EQ(ticker->index_news, 1);
  // Removing entry 1 of 2 leaves a list of one, where index 1 would point past the end, so it goes
  // back to 0.
  ticker->RemoveNewsNotification(1);
  EXPECT_EQ(ticker->index_news, 0);
  ticker->RemoveNewsNotification(7);  // outside the list: ignored
  ticker->RemoveNewsNotification(0);
  EXPECT_TRUE(ticker->News.empty());
  Step(30);  // nothing to show, nothing read
  EXPECT_EQ(Tip(*ticker, 0), "");
  // The second argument is the scene the tip will open. One step is enough for the waiting ticker
  // to pick the news up.
  ticker->AddNewNotification("NEW_SKIRMISH", "tournament");
  Step();
  EXPECT_TRUE(ticker->tips[0].isActive);
  EXPECT_EQ(ticker->tips[0].sceneToLoad, "tournament");
}

TEST_F(NewsTickerTest, EitherTapOpensTheFirstTipsScene) {
  std::vector<std::string> requested;
  // Each requested scene is noted, and its activation is held back so that the load doesn't
  // replace the scene the test runs in.
  Centinelas::OnLoadSceneAsync().AddListener(
      [&](const std::shared_ptr<engine::SceneLoadOperation>& op) {
        requested.push_back(op ? op->sceneName() : "");
        if (op) op->setAllowSceneActivation(false);
      });
  CarruselNews* ticker = Ticker(2, {{"N1", "main"}, {"N2", "missions"}});
  // Six steps bring the second tip on as well, so the tap on it could have chosen "missions".
  Step(6);
  ticker->News2_OnClick();
  ASSERT_FALSE(requested.empty());
  EXPECT_EQ(requested.back(), "main");
}

}  // namespace
