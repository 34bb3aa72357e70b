/*
 * Runs the engine's web requests against real HTTP servers on the loopback address and checks the
 * answers, error kinds and limits they end with. The fixture serves routes from a second thread
 * while the test thread steps frames, since a request finishes only as frames run. A test sets its
 * routes, calls Listen(), starts requests with url() and then steps until they are done. Handlers
 * can be held back with a gate that Release() opens, which keeps a request open for as long as a
 * test needs. The last tests feed the header reader directly, without a network.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/net/http_headers.h"
#include "engine/net/net_module.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/raw_http_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using coverline::testing::RawHttpServer;

// A port nothing listens on: bound once, then closed.
int ClosedPort() {
  // The socket is bound but never listens, so a connection to its port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname() then tells which, and must run before
  // the close.
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Answers with `chunks` chunks of `size` bytes in chunked transfer encoding (no Content-Length).
void SendChunked(httplib::Response& res, size_t chunks, size_t size) {
  // The provider runs when the answer is written, after the handler has returned, so it holds its
  // numbers by value.
  res.set_chunked_content_provider("text/plain", [chunks, size](size_t, httplib::DataSink& sink) {
    const std::string chunk(size, 'y');
    // Sends the whole body in one call. A failed write, as when the client has dropped the
    // connection at its cap, ends the transfer with false.
    for (size_t i = 0; i < chunks; ++i)
      if (!sink.write(chunk.data(), chunk.size())) return false;
    // Writes the closing chunk; without it the client could not tell that the body is complete.
    sink.done();
    return true;
  });
}

// The routes are set on `http` in the test, then Listen() serves them from a thread on a free
// loopback port until teardown.
class NetTest : public coverline::testing::EngineTest {
 protected:
  // The engine reset closes the client's kept-alive connections first; the server's workers
  // would wait out their keep-alive time on them otherwise.
  void TearDown() override {
    // Comes first so that a handler still in Hold() can finish; the join below would otherwise
    // wait for it, up to 30 seconds.
    Release();
    EngineTest::TearDown();
    // Tests that never call Listen() have no thread to stop.
    if (listener_.joinable()) {
      http.stop();
      listener_.join();
    }
  }

  void Listen() {
    // Runs before routing, so requests without a matching route count too. Unhandled lets the
    // normal routing go on.
    http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++requests;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // Binding here, not in the thread, makes the port known before the first url() call.
    port_ = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0) << "no free loopback port";
    listener_ = std::thread([this] { http.listen_after_bind(); });
    // stop() does nothing before the loop runs: wait for it.
    for (int i = 0; i < 5000 && !http.is_running(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(http.is_running());
  }
  // Valid only after Listen() has set the port. An empty path gives the base URL.
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // A handler that calls Hold() keeps its answer back until Release() or teardown.
  void Hold() {
    // The predicate covers a Release() that came before the wait as well as spurious wake-ups. The
    // 30 seconds keep a forgotten release from blocking a server worker for good.
    std::unique_lock lock(holdMutex_);
    holdWake_.wait_for(lock, 30s, [this] { return released_; });
  }
  void Release() {
    {
      // Changing the flag under the lock keeps a handler from missing the wake-up between its
      // check of the flag and its sleep.
      std::lock_guard lock(holdMutex_);
      released_ = true;
    }
    // Wakes all, since several handlers can be held at once. The flag is not set back, so later
    // Hold() calls in the same test return at once.
    holdWake_.notify_all();
  }

  // Steps frames until the request is done; a short sleep per frame gives the server its turn.
  int StepUntilDone(const std::shared_ptr<WebRequest>& req, int maxFrames = 3000) {
    // A request that is already done costs no frame and returns 0. The frame limit turns a hang
    // into a failed expectation with the URL in it.
    int frames = 0;
    while (!req->isDone() && frames < maxFrames) {
      Step();
      ++frames;
      if (!req->isDone()) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(req->isDone()) << req->url() << " still running after " << frames << " frames";
    return frames;
  }

  httplib::Server http;
  // Atomic because server workers raise it while the test thread reads it.
  std::atomic<int> requests{0};  // seen by `http`

 private:
  int port_ = 0;
  std::thread listener_;
  std::mutex holdMutex_;
  std::condition_variable holdWake_;
  // Guarded by holdMutex_.
  bool released_ = false;
};

TEST_F(NetTest, GetReadsHeadersAndBodyWhileFramesRun) {
  http.Get("/time", [this](const httplib::Request& rq, httplib::Response& res) {
    // Held before anything is written, so the request cannot end during the frames stepped below.
    Hold();
    res.set_header("Date", "Tue, 04 Jun 2024 10:00:00 GMT");
    // Sends the client's own header back, which proves that the request options reached the
    // server.
    res.set_header("X-Echo", rq.get_header_value("X-Client"));
    res.set_content("tick", "text/plain");
  });
  Listen();
  HttpRequestOptions options;
  options.headers = {{"X-Client", "coverline"}};
  auto req = WebRequest::Get(url("/time"), options);
  EXPECT_EQ(req->method(), "GET");

  // A routine awaits the request; it resumes in the frame that sees the transfer end.
  int resumedAt = -1;
  std::string seenBody;
  // The lambda captures nothing and takes parameters instead: a coroutine copies its parameters
  // into its frame, while captures would die with the temporary lambda. The two references point
  // to locals that outlive the wait.
  Runtime::StartGlobalRoutine(
      [](std::shared_ptr<WebRequest> r, int& at, std::string& body) -> Routine<> {
        co_await r;
        at = Time::frameCount();
        body = r->response().body;
      }(req, resumedAt, seenBody));

  // The server holds its answer: frames keep stepping and the request stays open.
  int before = Time::frameCount();
  for (int i = 0; i < 5; ++i) {
    Step();
    std::this_thread::sleep_for(2ms);
  }
  // Five steps moved the count by exactly five, so the open request neither blocked nor skipped a
  // frame.
  EXPECT_EQ(Time::frameCount(), before + 5);
  EXPECT_FALSE(req->isDone());
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 1u);

  Release();
  StepUntilDone(req);
  const HttpResponse& r = req->response();
  EXPECT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "tick");
  EXPECT_EQ(r.header("date"), "Tue, 04 Jun 2024 10:00:00 GMT");
  // Names are looked up without regard to case, whatever spelling the server used.
  EXPECT_EQ(r.header("DATE"), r.header("Date"));
  EXPECT_EQ(r.header("x-echo"), "coverline");
  EXPECT_EQ(r.header("Content-Length"), "4");
  EXPECT_EQ(r.header("X-Missing"), std::nullopt);
  // StepUntilDone() stops right after the frame that finished the request, so the counts match
  // only if the routine resumed in that same frame; one frame later and resumedAt would still be
  // -1.
  EXPECT_EQ(resumedAt, Time::frameCount());
  EXPECT_EQ(seenBody, "tick");
  EXPECT_EQ(requests.load(), 1);
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 0u);
}

TEST_F(NetTest, PostSendsJsonAndReadsTheAnswer) {
  http.Post("/login", [](const httplib::Request& rq, httplib::Response& res) {
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception, which is how the body "{" gets to the 400 answer.
    auto in = nlohmann::json::parse(rq.body, nullptr, false);
    // The order matters: value() throws on anything that is not an object, so is_object() has to
    // be tested before it.
    if (rq.get_header_value("Content-Type") != "application/json" || in.is_discarded() ||
        !in.is_object() || in.value("username", "") != "player-1") {
      res.status = 400;
      res.set_content("bad request", "text/plain");
      return;
    }
    nlohmann::json out = {{"id", "u-17"},
                          {"cognitoIdentity", {{"IdentityId", "eu:1"}, {"Token", "tok-9"}}}};
    res.set_content(out.dump(), "application/json");
  });
  Listen();
  auto req = WebRequest::Post(url("/login"), R"({"username":"player-1","password":"secret"})",
                              "application/json");
  EXPECT_EQ(req->method(), "POST");
  StepUntilDone(req);
  const HttpResponse& r = req->response();
  ASSERT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.header("Content-Type"), "application/json");
  auto answer = nlohmann::json::parse(r.body);
  EXPECT_EQ(answer["id"], "u-17");
  EXPECT_EQ(answer["cognitoIdentity"]["Token"], "tok-9");

  // The same endpoint refuses a body it cannot read: an HTTP error that keeps status and body.
  auto bad = WebRequest::Post(url("/login"), "{", "application/json");
  StepUntilDone(bad);
  EXPECT_EQ(bad->response().error, HttpError::HttpStatus);
  EXPECT_EQ(bad->response().status, 400);
  EXPECT_EQ(bad->response().body, "bad request");
  // Both posts reached the server; the refusal came from the handler, not from the client.
  EXPECT_EQ(requests.load(), 2);
}

TEST_F(NetTest, PutSendsItsBodyAndHeadersAsAPut) {
  // Written by the handler on a server thread before the answer goes out, and read here only once
  // the request is done.
  std::string stored, auth, type;
  http.Put("/records/a", [&](const httplib::Request& rq, httplib::Response& res) {
    stored = rq.body;
    auth = rq.get_header_value("Authorization");
    type = rq.get_header_value("Content-Type");
    res.set_content("{}", "application/json");
  });
  Listen();
  HttpRequestOptions options;
  options.headers = {{"Authorization", "Bearer t"}};
  auto req = WebRequest::Put(url("/records/a"), R"({"id":"a"})", "application/json", options);
  EXPECT_EQ(req->method(), "PUT");
  StepUntilDone(req);
  ASSERT_TRUE(req->response().ok()) << req->response().errorText;
  EXPECT_EQ(stored, R"({"id":"a"})");
  EXPECT_EQ(auth, "Bearer t");
  EXPECT_EQ(type, "application/json");
}

TEST_F(NetTest, ARedirectIsFollowedUnlessTheRequestSaysNotAndThenItIsTheAnswerAsAnError) {
  std::atomic<int> reachedB{0};
  http.Post("/a", [](const httplib::Request&, httplib::Response& res) {
    res.status = 307;  // keeps the method and the body
    res.set_header("Location", "/b");
    res.set_content("moved", "text/plain");
  });
  http.Post("/b", [&](const httplib::Request& rq, httplib::Response& res) {
    ++reachedB;
    res.set_content("b got " + rq.body, "text/plain");
  });
  Listen();
  // The 307 makes the client repeat the POST with its body, so /b gets "secret" and answers "b got
  // secret".
  auto followed = WebRequest::Post(url("/a"), "secret", "text/plain");
  StepUntilDone(followed);
  ASSERT_TRUE(followed->response().ok()) << followed->response().errorText;
  EXPECT_EQ(followed->response().body, "b got secret");
  EXPECT_EQ(reachedB.load(), 1);

  HttpRequestOptions options;
  // The 307 itself is now the final answer. It counts as an HTTP error but keeps its status,
  // Location header and body, so the caller can decide what to do.
  options.followRedirects = false;
  auto kept = WebRequest::Post(url("/a"), "secret", "text/plain", options);
  StepUntilDone(kept);
  EXPECT_EQ(kept->response().error, HttpError::HttpStatus);
  EXPECT_EQ(kept->response().status, 307);
  EXPECT_EQ(kept->response().header("Location"), "/b");
  EXPECT_EQ(kept->response().body, "moved");
  // The 1 is from the first request; a followed redirect would have made it 2.
  EXPECT_EQ(reachedB.load(), 1) << "nothing went on to the place it names";
}

TEST_F(NetTest, SilentServerTimesOutWithinItsLimit) {
  http.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
    Hold();  // past the client's limit: until teardown
    res.set_content("late", "text/plain");
  });
  Listen();
  HttpRequestOptions options;
  options.timeoutSeconds = 0.5f;
  // Read before the request starts, so the measured time covers all of it.
  double start = Time::realtimeSinceStartupAsDouble();
  auto req = WebRequest::Get(url("/silent"), options);
  StepUntilDone(req);
  double took = Time::realtimeSinceStartupAsDouble() - start;
  EXPECT_EQ(req->response().error, HttpError::Timeout) << req->response().errorText;
  // No status line ever arrived, so the status stays 0.
  EXPECT_EQ(req->response().status, 0);
  // The small margin absorbs floating-point rounding at both ends of the range.
  EXPECT_GE(took, 0.5 - 1e-6);
  EXPECT_LE(took, 0.5 + frameTime() + 1e-6);  // ends in the first frame past the limit
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 0u);
}

HttpRequestOptions Capped(size_t bytes) {
  HttpRequestOptions o;
  o.maxBodyBytes = bytes;
  return o;
}

// Header lines of 1000 bytes, a little past the reader's limit in all.
std::string OversizedHeaders() {
  std::string out = "HTTP/1.1 200 OK\r\n";
  // 7 bytes of name and separator, 991 of padding and 2 of line end make 1000. The loop goes on
  // until the text is at least 8000 bytes past the limit.
  std::string line = "X-Pad: " + std::string(991, 'p') + "\r\n";
  while (out.size() < HttpHeaderReader::kMaxHeaderBytes + 8 * line.size()) out += line;
  // The rest is a well-formed answer with a matching length, so the size of the headers is the one
  // thing wrong with it.
  return out + "Content-Length: 2\r\nConnection: close\r\n\r\nhi";
}

// Base URLs of the two servers a case can ask: cpp-httplib for well-formed answers, a raw one
// for the bytes it will not send.
struct Servers {
  std::string http;
  std::string raw;
};

// One row of the table. The request is made by a function because the server ports are known only
// once the test runs. rawAnswer comes last with a default, so only cases that use the raw server
// give it.
struct ErrorCase {
  const char* name;
  std::function<std::shared_ptr<WebRequest>(const Servers&)> start;
  // Expected outcome. A status of 0 means that no valid status line was read; the TooLarge cases
  // have 200 because it came before the limit was hit.
  HttpError error;
  int status;
  int requestsSeen;  // by either server
  std::string rawAnswer = "";
};

class NetErrorTest : public NetTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(NetErrorTest, EndsWithItsErrorKind) {
  http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("gone", "text/plain");
  });
  // 65536 bytes announced by a Content-Length, against a cap of 1000.
  http.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(64 * 1024, 'x'), "text/plain");
  });
  // The same 65536 bytes, as 16 chunks of 4096, but without a length up front, so the cap can only
  // be noticed while reading.
  http.Get("/big-chunked",
           [](const httplib::Request&, httplib::Response& res) { SendChunked(res, 16, 4096); });
  // Would answer normally, so the NotReachable case can fail only through the reachability
  // setting.
  http.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("ok", "text/plain");
  });
  Listen();
  RawHttpServer raw(GetParam().rawAnswer);
  auto req = GetParam().start(Servers{url(""), raw.url("")});
  // Some requests end inside the call that starts them and need no frame.
  if (!req->isDone()) StepUntilDone(req);
  const HttpResponse& r = req->response();
  EXPECT_EQ(r.error, GetParam().error) << HttpErrorName(r.error) << ": " << r.errorText;
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_FALSE(r.errorText.empty());
  // A body over the cap is dropped whole; callers never get a truncated one.
  if (r.error == HttpError::TooLarge) {
    EXPECT_TRUE(r.body.empty());
  }
  // Each case talks to at most one of the servers, so the sum is what that one saw. 0 proves that
  // nothing was sent.
  EXPECT_EQ(requests.load() + raw.requests(), GetParam().requestsSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Net, NetErrorTest,
    ::testing::Values(
        ErrorCase{"ClosedPort",
                  [](const Servers&) {
                    return WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) +
                                           "/");
                  },
                  HttpError::Refused, 0, 0},
        ErrorCase{"NotFound", [](const Servers& s) { return WebRequest::Get(s.http + "/missing"); },
                  HttpError::HttpStatus, 404, 1},
        ErrorCase{"BodyOverCapWithLength",
                  [](const Servers& s) { return WebRequest::Get(s.http + "/big", Capped(1000)); },
                  HttpError::TooLarge, 200, 1},
        ErrorCase{"BodyOverCapChunked",
                  [](const Servers& s) {
                    // Two chunks make 8192 bytes and still fit; the third brings 12288 and passes
                    // the cap of 10000.
                    return WebRequest::Get(s.http + "/big-chunked", Capped(10000));
                  },
                  HttpError::TooLarge, 200, 1},
        ErrorCase{"HeadersOverTheLimit",
                  [](const Servers& s) { return WebRequest::Get(s.raw + "/"); },
                  HttpError::TooLarge, 200, 1, OversizedHeaders()},
        ErrorCase{"NotHttpAnswer",
                  [](const Servers& s) { return WebRequest::Get(s.raw + "/garbage"); },
                  HttpError::Other, 0, 1, "\x16\x03\x01 not http at all\r\n\r\n"},
        ErrorCase{"NotReachable",
                  [](const Servers& s) {
                    // Set just before the request, with the server already running and able to
                    // answer.
                    Application::setInternetReachability(NetworkReachability::NotReachable);
                    auto r = WebRequest::Get(s.http + "/");
                    EXPECT_TRUE(r->isDone());  // answered at once, nothing sent
                    return r;
                  },
                  HttpError::NoNetwork, 0, 0},
        ErrorCase{"NotHttpScheme",
                  [](const Servers&) { return WebRequest::Get("file:///etc/hostname"); },
                  HttpError::Other, 0, 0}),
    [](const ::testing::TestParamInfo<ErrorCase>& p) { return std::string(p.param.name); });

// 10 chunks of 100 bytes are exactly the cap of 1000: the limit is inclusive, and only a byte more
// would be too large.
TEST_F(NetTest, BodyExactlyAtTheCapIsKept) {
  http.Get("/", [](const httplib::Request&, httplib::Response& res) { SendChunked(res, 10, 100); });
  Listen();
  auto req = WebRequest::Get(url("/"), Capped(1000));
  StepUntilDone(req);
  EXPECT_TRUE(req->response().ok()) << req->response().errorText;
  EXPECT_EQ(req->response().body.size(), 1000u);
}

TEST_F(NetTest, AbortAndResetEndRunningRequests) {
  http.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
    Hold();
    res.set_content("late", "text/plain");
  });
  Listen();
  auto aborted = WebRequest::Get(url("/held"));
  auto reset = WebRequest::Get(url("/held"));
  // Lets both transfers get under way; the handlers hold their answers, so neither can finish by
  // itself.
  Step(2);
  aborted->Abort();
  EXPECT_TRUE(aborted->isDone());
  EXPECT_EQ(aborted->response().error, HttpError::Other);
  EXPECT_EQ(aborted->response().errorText, "aborted");
  // Abort() takes effect at once, without another frame, and leaves the other request running.
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 1u);
  aborted->Abort();  // a second abort changes nothing
  EXPECT_EQ(aborted->response().errorText, "aborted");

  Runtime::Reset();
  // The test's own shared pointer keeps the request alive through the reset, so its result can
  // still be read.
  EXPECT_TRUE(reset->isDone());
  EXPECT_EQ(reset->response().error, HttpError::Other);
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 0u);
}

TEST_F(NetTest, ManyRequestsWaitForATransferSlot) {
  // Matches every path and echoes it, so each answer can be tied to its request.
  http.Get("/.*", [](const httplib::Request& rq, httplib::Response& res) {
    res.set_content(rq.path, "text/plain");
  });
  Listen();
  NetModule* net = Runtime::GetModule<NetModule>();
  // Has to come before the requests, since the first of them starts as soon as it is made.
  net->SetLimits(2, 1);
  std::vector<std::shared_ptr<WebRequest>> reqs;
  for (int i = 0; i < 5; ++i) reqs.push_back(WebRequest::Get(url("/" + std::to_string(i))));
  // Counts waiting requests as well as running ones: 1 started and 4 in the queue.
  EXPECT_EQ(net->activeCount(), 5u);
  EXPECT_EQ(net->waitingCount(), 4u);  // one start a frame
  reqs[3]->Abort();                    // a waiting request leaves the queue
  EXPECT_EQ(net->waitingCount(), 3u);
  for (const auto& r : reqs) StepUntilDone(r);
  // Request 3 is left out because it was aborted.
  for (int i : {0, 1, 2, 4}) {
    EXPECT_TRUE(reqs[static_cast<size_t>(i)]->response().ok());
    EXPECT_EQ(reqs[static_cast<size_t>(i)]->response().body, "/" + std::to_string(i));
  }
  // Four, not five: the aborted request left the queue before anything was sent.
  EXPECT_EQ(requests.load(), 4);
  EXPECT_EQ(net->activeCount(), 0u);
}

TEST_F(NetTest, GarbageHeadersAreSkipped) {
  // The name with a space in it is dropped alone, without failing the answer. Blanks around a
  // value are trimmed, while control and non-ASCII bytes inside it stay as they came.
  RawHttpServer raw(
      "HTTP/1.1 200 OK\r\n"
      "X-Good:   kept  \r\n"
      "Bad Name: dropped\r\n"
      "X-Bytes: \x01\xff\xfe\r\n"
      "Content-Length: 2\r\n"
      "Connection: close\r\n"
      "\r\n"
      "hi");
  auto req = WebRequest::Get(raw.url("/"));
  StepUntilDone(req);
  const HttpResponse& r = req->response();
  ASSERT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.body, "hi");
  EXPECT_EQ(r.header("x-good"), "kept");
  EXPECT_EQ(r.header("Bad Name"), std::nullopt);
  EXPECT_EQ(r.header("X-Bytes"), "\x01\xff\xfe");
  // The good lines stay, in arrival order.
  const std::vector<std::pair<std::string, std::string>> want = {{"X-Good", "kept"},
                                                                 {"X-Bytes", "\x01\xff\xfe"},
                                                                 {"Content-Length", "2"},
                                                                 {"Connection", "close"}};
  // The list keeps the spelling the server sent, though header() ignores case.
  EXPECT_EQ(r.headers, want);
  EXPECT_EQ(raw.requests(), 1);
}

TEST(HttpHeaderReaderTest, ReadsLinesAsServersSendThem) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> want;
    int status;
  };
  // In the fold case "\t two \r\n" is trimmed and joined with a single space, giving "one two". In
  // the last case the names differ only in case, and both entries are kept instead of being
  // merged.
  const Case cases[] = {
      {{"HTTP/1.1 200 OK\r\n", "Date: Tue\r\n", "\r\n"}, {{"Date", "Tue"}}, 200},
      // Garbage: no colon, empty name, separators in the name, a bare status word.
      {{"HTTP/1.1 20x\r\n", "nonsense\r\n", ": v\r\n", "a b: c\r\n", "(x): y\r\n", "ok:\r\n"},
       {{"ok", ""}},
       0},
      // A folded value continues the previous header; a fold before any header is dropped.
      {{"  orphan\r\n", "X-A: one\r\n", "\t two \r\n"}, {{"X-A", "one two"}}, 0},
      // A second response (after a redirect) replaces the first one's headers.
      {{"HTTP/1.1 302 Found\r\n", "Location: /b\r\n", "\r\n", "HTTP/2 204\r\n", "X-B: 1\r\n"},
       {{"X-B", "1"}},
       204},
      // Lines without line ends and values holding colons.
      {{"X-Url: http://a:1/b", "x-url: second"},
       {{"X-Url", "http://a:1/b"}, {"x-url", "second"}},
       0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A new reader for each case, as headers and status carry over from line to line.
    HttpHeaderReader reader;
    // Garbage still returns true; false is kept for headers past the size limit.
    for (const auto& line : cases[i].lines) EXPECT_TRUE(reader.Feed(line)) << "case " << i;
    EXPECT_EQ(reader.headers(), cases[i].want) << "case " << i;
    EXPECT_EQ(reader.statusLine(), cases[i].status) << "case " << i;
  }
}

TEST(HttpHeaderReaderTest, RefusesHeadersPastTheLimit) {
  HttpHeaderReader reader;
  std::string line = "X-Pad: " + std::string(1000, 'p') + "\r\n";
  bool accepted = true;
  // Each line is 1009 bytes, so the limit is reached long before the loop bound, which only stops
  // a reader that never refuses.
  for (size_t i = 0; accepted && i < HttpHeaderReader::kMaxHeaderBytes; ++i)
    accepted = reader.Feed(line);
  EXPECT_FALSE(accepted);
  // What was kept before the refusal stays within the limit; the refused line is not stored past
  // it.
  EXPECT_LE(reader.headers().size() * line.size(), HttpHeaderReader::kMaxHeaderBytes);
}

TEST(HttpHeaderNameTest, ComparesWithoutCase) {
  EXPECT_TRUE(HeaderNameEquals("Content-Type", "content-TYPE"));
  // A name that is only the beginning of the other does not match.
  EXPECT_FALSE(HeaderNameEquals("Content-Type", "Content-Typ"));
  EXPECT_FALSE(HeaderNameEquals("Date", "Dote"));
}

}  // namespace
}  // namespace engine
