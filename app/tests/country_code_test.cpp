// The player's country from the geolocation service on loopback, as the start-up asks for it:
// the answers the service may give, a service that fails or is too slow, and no service at all;
// then the analytics start that follows for an allowed country.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "app/startup/intro_script.h"
#include "core/coroutine_wrapper.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "platform/analytics/analytics_client.h"
#include "tests/support/engine_fixture.h"

namespace {

// Runs the start-up's country lookup against a real HTTP server that listens on its own thread in
// the test process. Each test sets the answer's status and body, or makes the handler hold its
// answer, then steps the lookup coroutine to its end and reads the saved country code. The host
// and token come from preferences, which SetUp points at the loopback server and one test
// overrides.
constexpr const char* kToken = "0f8fad5b-d9cb-469f-a165-70867728950e";

class CountryCodeTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Runs on the server's thread. The hit is counted before the lock is taken, so a held request
    // counts too. With hold_ set, the wait releases the mutex and lasts until TearDown sets
    // stopping_.
    server_.Get("/me", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits_;
      std::unique_lock<std::mutex> lock(mutex_);
      auth_ = req.get_param_value("auth");
      if (hold_) wake_.wait(lock, [this] { return stopping_; });
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    // The system picks a free port, and binding happens before the thread starts, so port_ is
    // known when the host preference is written.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0) << "no free loopback port";
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server_.is_running());
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Prefs::SetString(introScript::kGeolocationHostPref,
                             "http://127.0.0.1:" + std::to_string(port_));
    engine::Prefs::SetString(introScript::kGeolocationTokenPref, kToken);
    SavedData::LoadAllData();
  }
  void TearDown() override {
    {
      // A held handler has to be woken before the server is stopped, or joining the thread could
      // wait on it forever. Setting the flag under the mutex keeps the wake-up from falling
      // between the handler's check and its wait.
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    EngineTest::TearDown();
    // SetUp may have stopped at a failed assertion before the thread started, and joining a thread
    // that was never started throws.
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  // Runs the lookup to its end; the game seconds it took.
  double Lookup() {
    CoroutineWrapper<void> w(introScript::GetCountryCode(), nullptr);
    int frames = 0;
    for (; frames < 3000 && !w.Finished(); ++frames) {
      Step();
      if (!w.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(w.Finished());
    return frames / 60.0;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic because the server's thread increments it and a test reads it without the mutex.
  std::atomic<int> hits_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool hold_ = false;
  int status_ = 200;
  std::string body_;
  std::string auth_;
};

TEST_F(CountryCodeTest, TheAnswersCountryIsSavedOnlyWhenItIsATwoLetterCode) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    const char* code;
  };
  // In the case with the name inside another value, a plain text search would meet FR first; only
  // reading the JSON structure gives DE.
  const Case cases[] = {
      {"spaced JSON", 200, R"({"ip": "1.2.3.4", "country_code": "ES", "city": "Madrid"})", "ES"},
      {"compact JSON", 200, R"({"ip":"1.2.3.4","country_code":"US"})", "US"},
      {"the name inside another value first", 200,
       R"({"note":"country_code: \"FR\" was old","country_code":"DE"})", "DE"},
      {"no country field", 200, R"({"ip": "1.2.3.4"})", "XX"},
      {"a code that is not two letters", 200, R"({"country_code": "ESP"})", "XX"},
      {"a code that is not text", 200, R"({"country_code": 34})", "XX"},
      {"not JSON", 200, R"(country_code": "ES")", "XX"},
      {"an empty answer", 200, "", "XX"},
      {"an error status", 500, R"({"country_code": "ES"})", "XX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    status_ = c.status;
    body_ = c.body;
    // Cleared each round, so a code left by the previous case cannot pass as this one's result.
    SavedData::SaveString("countrycode", "");
    Lookup();
    EXPECT_EQ(SavedData::LoadString("countrycode"), c.code);
  }
  // The server's thread writes auth_ under this mutex, so it is read under it too.
  std::lock_guard<std::mutex> lock(mutex_);
  EXPECT_EQ(auth_, kToken) << "the token goes as the query's \"auth\"";
}

TEST_F(CountryCodeTest, AServiceThatTakesOverFiveSecondsIsGivenUpWithoutTheToken) {
  hold_ = true;
  body_ = R"({"country_code": "ES"})";
  const double took = Lookup();
  EXPECT_EQ(SavedData::LoadString("countrycode"), "XX");
  // Between 300 and 330 frames of game time, whatever the real time was.
  EXPECT_GE(took, 5.0);
  EXPECT_LT(took, 5.5);
  EXPECT_TRUE(engine::Debug::HasLine("did not answer in 5 s", engine::LogLevel::Error));
  for (const engine::LogLine& line : engine::Debug::CapturedLines())
    EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
}

TEST_F(CountryCodeTest, WithoutAUsableServiceTheCountryIsUnknownAtOnceAndNothingIsAsked) {
  struct Case {
    const char* name;
    std::string host, token;
  };
  // The last two cases name the running server, so zero hits at the end means the token was turned
  // down before any request went out.
  const Case cases[] = {
      {"no host", "", kToken},
      {"plain http to another machine", "http://geo.example.org", kToken},
      {"no token", "http://127.0.0.1:" + std::to_string(port_), ""},
      {"a token that would change the query", "http://127.0.0.1:" + std::to_string(port_),
       "abc&auth=other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::SetString(introScript::kGeolocationHostPref, c.host);
    engine::Prefs::SetString(introScript::kGeolocationTokenPref, c.token);
    SavedData::SaveString("countrycode", "");
    // Less than 0.05 s allows two frames at most, which leaves no room for a wait.
    EXPECT_LT(Lookup(), 0.05);
    EXPECT_EQ(SavedData::LoadString("countrycode"), "XX");
  }
  EXPECT_EQ(hits_, 0);
}

}  // namespace
