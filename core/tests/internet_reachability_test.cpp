// The internet clock against a loopback HTTP server.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/coroutine_wrapper.h"
#include "core/internet_reachability.h"
#include "engine/platform/application.h"
#include "engine/platform/device_clock.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

constexpr const char* kServerDate = "Sun, 06 Nov 1994 08:49:37 GMT";

class InternetClockTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener_, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener_, 16), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    InternetReachability::setTimeUrl("http://127.0.0.1:" + std::to_string(port_) + "/pixel.png");
  }
  void TearDown() override {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
    EngineTest::TearDown();
  }

  // A one-connection-at-a-time HTTP/1.0 server for GET /pixel.png.
  void Serve() {
    while (!stopping_) {
      int c = ::accept(listener_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[1024];
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<size_t>(n));
      }
      ++hits_;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t p = req.find("?p=");
        lastQuery_ = p == std::string::npos ? "" : req.substr(p + 3, req.find(' ', p) - p - 3);
      }
      if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
      std::string body = "GIF89a";
      std::string res = "HTTP/1.0 " + std::to_string(status_.load()) +
                        (status_ == 200 ? " OK" : " Error") + "\r\nContent-Type: image/gif\r\n";
      if (sendDate_) res += std::string("Date: ") + kServerDate + "\r\n";
      res += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      ::send(c, res.data(), res.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }

  // Runs the routine to its end, stepping frames while the request travels.
  template <class T>
  T Run(engine::Routine<T> routine) {
    CoroutineWrapper<T> w(std::move(routine), nullptr);
    for (int i = 0; i < 2000 && !w.Finished(); ++i) {
      Step();
      if (!w.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(w.Finished());
    return w.Result() ? *w.Result() : T{};
  }

  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> hits_{0};
  std::atomic<int> delayMs_{0};
  std::atomic<int> status_{200};
  std::atomic<bool> sendDate_{true};
  std::mutex mutex_;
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
  RunFor(4.5);
  Run(InternetReachability::GetUTCTimeCoroutine());
  EXPECT_EQ(hits_, 2);
}

TEST_F(InternetClockTest, TimeOutAnswersTheDeviceTime) {
  delayMs_ = 1500;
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

}  // namespace
