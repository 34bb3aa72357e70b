#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/net/http_headers.h"
#include "engine/net/loopback_server.h"
#include "engine/net/net_module.h"
#include "engine/net/web_request.h"
#include "engine/platform/application.h"
#include "tests/support/engine_fixture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackRequest;
using testing::LoopbackServer;

// A port nothing listens on: bound once, then closed.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class NetTest : public coverline::testing::EngineTest {
 protected:
  void Serve(LoopbackServer::Handler handler) {
    server = std::make_unique<LoopbackServer>(std::move(handler));
  }
  // Steps frames until the request is done; a short sleep per frame gives the server its turn.
  int StepUntilDone(const std::shared_ptr<WebRequest>& req, int maxFrames = 3000) {
    int frames = 0;
    while (!req->isDone() && frames < maxFrames) {
      Step();
      ++frames;
      if (!req->isDone()) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(req->isDone()) << req->url() << " still running after " << frames << " frames";
    return frames;
  }
  std::unique_ptr<LoopbackServer> server;
};

TEST_F(NetTest, GetReadsHeadersAndBodyWhileFramesRun) {
  Serve([this](const LoopbackRequest& rq) {
    server->hold();
    if (rq.method != "GET" || rq.path != "/time") return LoopbackServer::Reply(404, "");
    return LoopbackServer::Reply(200, "tick",
                                 {"Date: Tue, 04 Jun 2024 10:00:00 GMT",
                                  "X-Echo: " + rq.header("x-client")});
  });
  HttpRequestOptions options;
  options.headers = {{"X-Client", "coverline"}};
  auto req = WebRequest::Get(server->url("/time"), options);
  EXPECT_EQ(req->method(), "GET");

  // A routine awaits the request; it resumes in the frame that sees the transfer end.
  int resumedAt = -1;
  std::string seenBody;
  Runtime::StartGlobalRoutine([](std::shared_ptr<WebRequest> r, int& at,
                                 std::string& body) -> Routine<> {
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
  EXPECT_EQ(Time::frameCount(), before + 5);
  EXPECT_FALSE(req->isDone());
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 1u);

  server->release();
  StepUntilDone(req);
  const HttpResponse& r = req->response();
  EXPECT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "tick");
  EXPECT_EQ(r.header("date"), "Tue, 04 Jun 2024 10:00:00 GMT");
  EXPECT_EQ(r.header("DATE"), r.header("Date"));
  EXPECT_EQ(r.header("x-echo"), "coverline");
  EXPECT_EQ(r.header("X-Missing"), std::nullopt);
  ASSERT_FALSE(r.headers.empty());
  EXPECT_EQ(r.headers.front().first, "Content-Length");  // arrival order
  EXPECT_EQ(resumedAt, Time::frameCount());
  EXPECT_EQ(seenBody, "tick");
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 0u);
}

TEST_F(NetTest, PostSendsJsonAndReadsTheAnswer) {
  Serve([](const LoopbackRequest& rq) {
    auto in = nlohmann::json::parse(rq.body, nullptr, false);
    if (rq.method != "POST" || rq.path != "/login" ||
        rq.header("content-type") != "application/json" || in.is_discarded() ||
        !in.is_object() || in.value("username", "") != "player-1")
      return LoopbackServer::Reply(400, "bad request");
    nlohmann::json out = {{"id", "u-17"},
                          {"cognitoIdentity", {{"IdentityId", "eu:1"}, {"Token", "tok-9"}}}};
    return LoopbackServer::Reply(200, out.dump(), {"Content-Type: application/json"});
  });
  auto req = WebRequest::Post(server->url("/login"),
                              R"({"username":"player-1","password":"secret"})",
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
  auto bad = WebRequest::Post(server->url("/login"), "{", "application/json");
  StepUntilDone(bad);
  EXPECT_EQ(bad->response().error, HttpError::HttpStatus);
  EXPECT_EQ(bad->response().status, 400);
  EXPECT_EQ(bad->response().body, "bad request");
}

TEST_F(NetTest, SilentServerTimesOutWithinItsLimit) {
  Serve([this](const LoopbackRequest&) {
    server->hold();
    return LoopbackServer::Reply(200, "late");
  });
  HttpRequestOptions options;
  options.timeoutSeconds = 0.5f;
  double start = Time::realtimeSinceStartupAsDouble();
  auto req = WebRequest::Get(server->url("/silent"), options);
  StepUntilDone(req);
  double took = Time::realtimeSinceStartupAsDouble() - start;
  EXPECT_EQ(req->response().error, HttpError::Timeout) << req->response().errorText;
  EXPECT_EQ(req->response().status, 0);
  EXPECT_GE(took, 0.5 - 1e-6);
  EXPECT_LE(took, 0.5 + frameTime() + 1e-6);  // ends in the first frame past the limit
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 0u);
}

std::string Chunked(size_t chunks, size_t size) {
  std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  char hex[32];
  std::snprintf(hex, sizeof hex, "%zx\r\n", size);
  for (size_t i = 0; i < chunks; ++i) out += hex + std::string(size, 'y') + "\r\n";
  return out + "0\r\n\r\n";
}

std::string Route(const LoopbackRequest& rq) {
  if (rq.path == "/missing") return LoopbackServer::Reply(404, "gone");
  if (rq.path == "/big") return LoopbackServer::Reply(200, std::string(64 * 1024, 'x'));
  if (rq.path == "/big-chunked") return Chunked(16, 4096);
  if (rq.path == "/garbage") return "\x16\x03\x01 not http at all\r\n\r\n";
  return LoopbackServer::Reply(200, "ok");
}

HttpRequestOptions Capped(size_t bytes) {
  HttpRequestOptions o;
  o.maxBodyBytes = bytes;
  return o;
}

struct ErrorCase {
  const char* name;
  std::function<std::shared_ptr<WebRequest>(const LoopbackServer&)> start;
  HttpError error;
  int status;
  int requestsSeen;  // by the server
};

class NetErrorTest : public NetTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(NetErrorTest, EndsWithItsErrorKind) {
  Serve(&Route);
  auto req = GetParam().start(*server);
  if (!req->isDone()) StepUntilDone(req);
  const HttpResponse& r = req->response();
  EXPECT_EQ(r.error, GetParam().error) << HttpErrorName(r.error) << ": " << r.errorText;
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_FALSE(r.errorText.empty());
  if (r.error == HttpError::TooLarge) {
    EXPECT_TRUE(r.body.empty());
  }
  EXPECT_EQ(server->requests(), GetParam().requestsSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Net, NetErrorTest,
    ::testing::Values(
        ErrorCase{"ClosedPort",
                  [](const LoopbackServer&) {
                    return WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) +
                                           "/");
                  },
                  HttpError::Refused, 0, 0},
        ErrorCase{"NotFound",
                  [](const LoopbackServer& s) { return WebRequest::Get(s.url("/missing")); },
                  HttpError::HttpStatus, 404, 1},
        ErrorCase{"BodyOverCapWithLength",
                  [](const LoopbackServer& s) {
                    return WebRequest::Get(s.url("/big"), Capped(1000));
                  },
                  HttpError::TooLarge, 200, 1},
        ErrorCase{"BodyOverCapChunked",
                  [](const LoopbackServer& s) {
                    return WebRequest::Get(s.url("/big-chunked"), Capped(10000));
                  },
                  HttpError::TooLarge, 200, 1},
        ErrorCase{"NotHttpAnswer",
                  [](const LoopbackServer& s) { return WebRequest::Get(s.url("/garbage")); },
                  HttpError::Other, 0, 1},
        ErrorCase{"NotReachable",
                  [](const LoopbackServer& s) {
                    Application::setInternetReachability(NetworkReachability::NotReachable);
                    auto r = WebRequest::Get(s.url("/"));
                    EXPECT_TRUE(r->isDone());  // answered at once, nothing sent
                    return r;
                  },
                  HttpError::NoNetwork, 0, 0},
        ErrorCase{"NotHttpScheme",
                  [](const LoopbackServer&) { return WebRequest::Get("file:///etc/hostname"); },
                  HttpError::Other, 0, 0}),
    [](const ::testing::TestParamInfo<ErrorCase>& p) { return std::string(p.param.name); });

TEST_F(NetTest, BodyExactlyAtTheCapIsKept) {
  Serve([](const LoopbackRequest&) { return Chunked(10, 100); });
  auto req = WebRequest::Get(server->url("/"), Capped(1000));
  StepUntilDone(req);
  EXPECT_TRUE(req->response().ok()) << req->response().errorText;
  EXPECT_EQ(req->response().body.size(), 1000u);
}

TEST_F(NetTest, AbortAndResetEndRunningRequests) {
  Serve([this](const LoopbackRequest&) {
    server->hold();
    return LoopbackServer::Reply(200, "late");
  });
  auto aborted = WebRequest::Get(server->url("/held"));
  auto reset = WebRequest::Get(server->url("/held"));
  Step(2);
  aborted->Abort();
  EXPECT_TRUE(aborted->isDone());
  EXPECT_EQ(aborted->response().error, HttpError::Other);
  EXPECT_EQ(aborted->response().errorText, "aborted");
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 1u);
  aborted->Abort();  // a second abort changes nothing
  EXPECT_EQ(aborted->response().errorText, "aborted");

  Runtime::Reset();
  EXPECT_TRUE(reset->isDone());
  EXPECT_EQ(reset->response().error, HttpError::Other);
  EXPECT_EQ(Runtime::GetModule<NetModule>()->activeCount(), 0u);
}

TEST_F(NetTest, ManyRequestsWaitForATransferSlot) {
  Serve([](const LoopbackRequest& rq) { return LoopbackServer::Reply(200, rq.path); });
  NetModule* net = Runtime::GetModule<NetModule>();
  net->SetLimits(2, 1);
  std::vector<std::shared_ptr<WebRequest>> reqs;
  for (int i = 0; i < 5; ++i) reqs.push_back(WebRequest::Get(server->url("/" + std::to_string(i))));
  EXPECT_EQ(net->activeCount(), 5u);
  EXPECT_EQ(net->waitingCount(), 4u);  // one start a frame
  reqs[3]->Abort();                    // a waiting request leaves the queue
  EXPECT_EQ(net->waitingCount(), 3u);
  for (const auto& r : reqs) StepUntilDone(r);
  for (int i : {0, 1, 2, 4}) {
    EXPECT_TRUE(reqs[static_cast<size_t>(i)]->response().ok());
    EXPECT_EQ(reqs[static_cast<size_t>(i)]->response().body, "/" + std::to_string(i));
  }
  EXPECT_EQ(server->requests(), 4);
  EXPECT_EQ(net->activeCount(), 0u);
}

TEST_F(NetTest, GarbageHeadersAreSkipped) {
  Serve([](const LoopbackRequest&) {
    return std::string(
        "HTTP/1.1 200 OK\r\n"
        "X-Good:   kept  \r\n"
        "Bad Name: dropped\r\n"
        "X-Bytes: \x01\xff\xfe\r\n"
        "Content-Length: 2\r\n"
        "Connection: close\r\n"
        "\r\n"
        "hi");
  });
  auto req = WebRequest::Get(server->url("/"));
  StepUntilDone(req);
  const HttpResponse& r = req->response();
  ASSERT_TRUE(r.ok()) << r.errorText;
  EXPECT_EQ(r.body, "hi");
  EXPECT_EQ(r.header("x-good"), "kept");
  EXPECT_EQ(r.header("Bad Name"), std::nullopt);
  EXPECT_EQ(r.header("X-Bytes"), "\x01\xff\xfe");
}

TEST(HttpHeaderReaderTest, ReadsLinesAsServersSendThem) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> want;
    int status;
  };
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
      {{"X-Url: http://a:1/b", "x-url: second"}, {{"X-Url", "http://a:1/b"}, {"x-url", "second"}},
       0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    HttpHeaderReader reader;
    for (const auto& line : cases[i].lines) EXPECT_TRUE(reader.Feed(line)) << "case " << i;
    EXPECT_EQ(reader.headers(), cases[i].want) << "case " << i;
    EXPECT_EQ(reader.statusLine(), cases[i].status) << "case " << i;
  }
}

TEST(HttpHeaderReaderTest, RefusesHeadersPastTheLimit) {
  HttpHeaderReader reader;
  std::string line = "X-Pad: " + std::string(1000, 'p') + "\r\n";
  bool accepted = true;
  for (size_t i = 0; accepted && i < HttpHeaderReader::kMaxHeaderBytes; ++i)
    accepted = reader.Feed(line);
  EXPECT_FALSE(accepted);
  EXPECT_LE(reader.headers().size() * line.size(), HttpHeaderReader::kMaxHeaderBytes);
}

TEST(HttpHeaderNameTest, ComparesWithoutCase) {
  EXPECT_TRUE(HeaderNameEquals("Content-Type", "content-TYPE"));
  EXPECT_FALSE(HeaderNameEquals("Content-Type", "Content-Typ"));
  EXPECT_FALSE(HeaderNameEquals("Date", "Dote"));
}

}  // namespace
}  // namespace engine
