// The internet clock against a loopback HTTP server.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The default answer's date. Several tests spell it out again as DateTime(1994, 11, 6, 8, 49, 37),
// so the two must change together.
constexpr const char* kServerDate = "Sun, 06 Nov 1994 08:49:37 GMT";

// The time host on loopback: GET /pixel.png answers a tiny image with a Date header; a test can
// delay the answer, change its status or leave the date out.
class InternetClockTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The handler runs on the server's threads while the test steps frames, so whatever both sides
    // touch is either atomic or guarded by mutex_.
    server_.Get("/pixel.png", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits_;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        lastQuery_ = req.get_param_value("p");
      }
      if (delayMs_ > 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waits on the condition variable instead of sleeping, so that TearDown can cut the delay
        // short. The predicate keeps a spurious wake-up from sending the answer early.
        wake_.wait_for(lock, std::chrono::milliseconds(delayMs_.load()),
                       [this] { return stopping_; });
      }
      res.status = status_;
      if (sendDate_) res.set_header("Date", date_.load());
      res.set_content("GIF89a", "image/gif");
    });
    // The port is bound before the thread starts, so its number is known here and tests running
    // side by side do not compete for a fixed one.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0) << "no free loopback port";
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the loop runs: wait for it.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(server_.is_running());
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    InternetReachability::setTimeUrl("http://127.0.0.1:" + std::to_string(port_) + "/pixel.png");
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the mutex: a handler between testing the predicate and falling asleep would
      // otherwise miss the notification and wait out its whole delay.
      stopping_ = true;  // a delayed answer goes out now
    }
    wake_.notify_all();
    // The engine reset closes the client's kept-alive connections before the server stops.
    EngineTest::TearDown();
    // Not joinable when SetUp gave up before starting the thread, for instance without a free
    // port.
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  // Runs the routine to its end, stepping frames while the request travels.
  template <class T>
  T Run(engine::Routine<T> routine) {
    CoroutineWrapper<T> w(std::move(routine), nullptr);
    // The limit keeps a routine that never ends from hanging the test. The 2 ms sleeps give the
    // request real time to travel: 2000 rounds are at least 4 s, well past the longest delay used
    // here, 1.5 s.
    for (int i = 0; i < 2000 && !w.Finished(); ++i) {
      Step();
      if (!w.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(w.Finished());
    // An unfinished routine has no result. The expectation above has then failed already, and an
    // empty value lets the test go on without reading through null.
    return w.Result() ? *w.Result() : T{};
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Counts requests as they arrive, before any delay, so a test can tell a reused answer from a
  // new request.
  std::atomic<int> hits_{0};
  std::atomic<int> delayMs_{0};
  std::atomic<int> status_{200};
  std::atomic<bool> sendDate_{true};
  // Only the pointer is atomic. The text it points to must outlive the server's use of it, as
  // string literals do.
  std::atomic<const char*> date_{kServerDate};
  // Members are destroyed in reverse order, this one before thread_, so the thread must be joined
  // in TearDown and not left to the destructors.
  std::mutex mutex_;  // guards lastQuery_ and stopping_
  std::condition_variable wake_;
  bool stopping_ = false;
  std::string lastQuery_;
};

TEST_F(InternetClockTest, DateHeaderGivesTheTime) {
  TimeRequestResponse r = Run(InternetReachability::GetUTCTimeCoroutine());
  EXPECT_TRUE(r.internet);
  EXPECT_EQ(r.time, DateTime(1994, 11, 6, 8, 49, 37));
  EXPECT_EQ(r.time.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(hits_, 1);
  std::lock_guard<std::mutex> lock(mutex_);
  EXPECT_FALSE(lastQuery_.empty());
}

TEST_F(InternetClockTest, ReachabilityIsReusedForFiveSeconds) {
  WWWResponse a = Run(InternetReachability::CheckReachabilityInternet(false));
  EXPECT_FALSE(a.error.has_value());
  EXPECT_EQ(a.date, DateTime(1994, 11, 6, 8, 49, 37));
  RunFor(4.0);
  WWWResponse b = Run(InternetReachability::CheckReachabilityInternet(false));
  EXPECT_EQ(hits_, 1);
  EXPECT_GT(b.date, a.date);  // moved on with the real time since
  // Passing true makes a request even though the last answer is still fresh.
  Run(InternetReachability::CheckReachabilityInternet(true));
  EXPECT_EQ(hits_, 2);
  RunFor(5.1);
  Run(InternetReachability::CheckReachabilityInternet(false));
  EXPECT_EQ(hits_, 3);
}

TEST_F(InternetClockTest, TimeIsReusedForTenSeconds) {
  Run(InternetReachability::GetUTCTimeCoroutine());
  RunFor(6.0);
  TimeRequestResponse again = Run(InternetReachability::GetUTCTimeCoroutine());
  EXPECT_TRUE(again.internet);
  EXPECT_EQ(hits_, 1);
  EXPECT_NEAR((again.time - DateTime(1994, 11, 6, 8, 49, 37)).TotalSeconds(), 6.0, 0.5);
  // 6.0 + 4.5 = 10.5 s since the only request. Had the reuse at 6 s renewed the answer, it would
  // be just 4.5 s old here and no second request would follow.
  RunFor(4.5);
  Run(InternetReachability::GetUTCTimeCoroutine());
  EXPECT_EQ(hits_, 2);
}

TEST_F(InternetClockTest, TimeOutAnswersTheDeviceTime) {
  delayMs_ = 1500;
  // The limit of 0.5 s runs out well before the 1.5 s answer.
  TimeRequestResponse r = Run(InternetReachability::GetUTCTimeCoroutine(0.5f));
  EXPECT_FALSE(r.internet);
  EXPECT_NEAR((r.time - engine::DeviceClock::UtcNow()).TotalSeconds(), 0.0, 1.0);
}

TEST_F(InternetClockTest, OfflineNeverTouchesTheWire) {
  engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
  WWWResponse w = Run(InternetReachability::CheckReachabilityInternet(true));
  EXPECT_EQ(w.error, "Not reachable");
  TimeRequestResponse r = Run(InternetReachability::GetUTCTimeCoroutine());
  EXPECT_FALSE(r.internet);
  EXPECT_EQ(r.time, engine::DeviceClock::UtcNow());
  EXPECT_EQ(hits_, 0);
}

TEST_F(InternetClockTest, AnswersWithoutATrustedDate) {
  struct Case {
    int status;
    bool date;
  };
  // A date under a failing status and a good status without a date: neither half is enough alone.
  for (Case c : {Case{500, true}, Case{200, false}}) {
    InternetReachability::Reset();
    status_ = c.status;
    sendDate_ = c.date;
    TimeRequestResponse r = Run(InternetReachability::GetUTCTimeCoroutine());
    EXPECT_FALSE(r.internet) << c.status;
    EXPECT_EQ(r.time, engine::DeviceClock::UtcNow());
  }
  InternetReachability::setTimeUrl("");
  EXPECT_EQ(Run(InternetReachability::CheckReachabilityInternet(true)).error, "No time host");
}

TEST_F(InternetClockTest, ADateTooFarOutForTheGamesDatesIsRefusedAsUnreadable) {
  struct Case {
    const char* header;
    bool usable;
  };
  // The cases sit on both sides of each limit: the first second of 1701 and the last of 9899 are
  // accepted, their neighbours refused.
  const Case cases[] = {
      {"Mon, 01 Jan 0001 00:00:00 GMT", false}, {"Sat, 31 Dec 1700 23:59:59 GMT", false},
      {"Sat, 01 Jan 1701 00:00:00 GMT", true},  {"Sun, 31 Dec 9899 23:59:59 GMT", true},
      {"Mon, 01 Jan 9900 00:00:00 GMT", false}, {"Fri, 31 Dec 9999 23:59:59 GMT", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    InternetReachability::Reset();
    // A warning left by the refused 1700 case would otherwise be found in the 1701 case, which
    // expects none.
    ClearLog();
    date_ = c.header;
    WWWResponse w = Run(InternetReachability::CheckReachabilityInternet(true));
    TimeRequestResponse r = Run(InternetReachability::GetUTCTimeCoroutine());
    EXPECT_EQ(r.internet, c.usable);
    EXPECT_EQ(LogContains(std::string("the Date header \"") + c.header + "\" lies outside",
                          engine::LogLevel::Warning),
              !c.usable);
    if (c.usable) {
      EXPECT_FALSE(w.error.has_value());
      EXPECT_EQ(r.time, DateTime::ParseHttpDate(c.header));
    } else {
      // A refused date gives the same error as an absent header, and both calls fall back to the
      // device's time.
      EXPECT_EQ(w.error, "No Date header");
      EXPECT_NEAR((r.time - engine::DeviceClock::UtcNow()).TotalSeconds(), 0.0, 1.0);
      EXPECT_NEAR((w.date - engine::DeviceClock::UtcNow()).TotalSeconds(), 0.0, 1.0);
    }
  }
}

}  // namespace
