// Web requests: many transfers at once against a loopback server, driven by frames.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/net/http_headers.h"
#include "engine/net/net_module.h"
#include "engine/net/web_request.h"

namespace {

using engine::WebRequest;
using Clock = std::chrono::steady_clock;

// A cpp-httplib server on a free loopback port, served from a thread while it lives.
class LoopbackHttp : public httplib::Server {
 public:
  // A worker for every transfer the net module runs at once (32): a kept-alive connection holds
  // its worker while it idles, and a connection queued behind them would only see the time-out.
  LoopbackHttp() {
    new_task_queue = [] { return new httplib::ThreadPool(32); };
  }
  ~LoopbackHttp() override {
    if (!thread_.joinable()) return;
    stop();
    thread_.join();
  }
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  // Starts serving the routes set so far; false when no port could be bound.
  bool Listen() {
    port_ = bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    // cpp-httplib listens with a backlog of 5: connects in a burst past it wait out a SYN retry
    // (a second, hundreds of frames). Listening again on the bound socket widens the queue.
    ::listen(svr_sock_, 256);
    thread_ = std::thread([this] { listen_after_bind(); });
    // stop() does nothing before the loop runs: wait for it.
    for (int i = 0; i < 5000 && !is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return is_running();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int port_ = 0;
  std::thread thread_;
};

// 100 GETs are made in one frame; frames of 1/60 s step (with 1 ms between them for the server)
// until all are answered. Reports the frames needed, the frame times (mean, 99th percentile and
// worst, in ms) and the cost of issuing the requests from game code.
void BM_Net_ConcurrentGetsWithinFrames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string body(1024, 'b');
  LoopbackHttp http;
  http.Get("/item/.*", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Tue, 04 Jun 2024 10:00:00 GMT");
    res.set_content(body, "text/plain");
  });
  if (!http.Listen()) {
    state.SkipWithError("no loopback server");
    return;
  }
  double frameSum = 0, frames = 0, failed = 0, issueSum = 0;
  std::vector<double> frameTimes;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Runtime::Reset();
    if (state.range(1) > 0)
      engine::Runtime::GetModule<engine::NetModule>()->SetLimits(32, static_cast<size_t>(state.range(1)));
    state.ResumeTiming();
    auto t0 = Clock::now();
    std::vector<std::shared_ptr<WebRequest>> reqs;
    reqs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      reqs.push_back(WebRequest::Get(http.url("/item/" + std::to_string(i))));
    issueSum += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    auto allDone = [&] {
      return std::all_of(reqs.begin(), reqs.end(), [](const auto& r) { return r->isDone(); });
    };
    int n = 0;
    while (!allDone() && n < 10000) {
      auto f0 = Clock::now();
      engine::Runtime::Step(1.0 / 60.0);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
      frameTimes.push_back(ms);
      frameSum += ms;
      ++n;
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      state.ResumeTiming();
    }
    frames += n;
    for (const auto& r : reqs)
      if (!r->response().ok()) ++failed;
  }
  engine::Runtime::Reset();
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  std::sort(frameTimes.begin(), frameTimes.end());
  auto pct = [&](double q) {
    return frameTimes.empty() ? 0.0 : frameTimes[static_cast<size_t>(q * (frameTimes.size() - 1))];
  };
  state.counters["p50_frame_ms"] = pct(0.5);
  state.counters["p99_frame_ms"] = pct(0.99);
  state.counters["worst_frame_ms"] = pct(1.0);
  state.counters["issue_ms"] =
      benchmark::Counter(issueSum, benchmark::Counter::kAvgIterations);
  state.counters["mean_frame_ms"] = frames > 0 ? frameSum / frames : 0;
  state.counters["failed"] = failed;
}
// Second argument: transfers begun per frame (0: the default of 2).
BENCHMARK(BM_Net_ConcurrentGetsWithinFrames)
    ->Args({100, 0})
    ->Args({100, 4})
    ->Args({100, 8})
    ->Unit(benchmark::kMillisecond);

// Header lines as a server sends them, garbage included.
void BM_Net_HeaderReader(benchmark::State& state) {
  const std::vector<std::string> lines = {
      "HTTP/1.1 200 OK\r\n", "Date: Tue, 04 Jun 2024 10:00:00 GMT\r\n",
      "Content-Type: application/json\r\n", "Bad Header Line\r\n",
      "X-Long: " + std::string(200, 'v') + "\r\n", "\t folded\r\n", "\r\n"};
  for (auto _ : state) {
    engine::HttpHeaderReader reader;
    for (const auto& l : lines) reader.Feed(l);
    benchmark::DoNotOptimize(reader.headers().size());
  }
}
BENCHMARK(BM_Net_HeaderReader);

}  // namespace
