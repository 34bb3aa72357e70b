#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks of the web client: a free port,
// a fixed pool of worker threads, one request per connection ("Connection: close"). The handler gets
// the parsed request and returns the raw bytes to send, so a test can answer with anything,
// garbage included. Header-only and never part of the game; include it only from tests/bench.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

struct LoopbackRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

class LoopbackServer {
 public:
  using Handler = std::function<std::string(const LoopbackRequest&)>;

  // A well-formed answer with Content-Length and the extra header lines given ("Name: value").
  static std::string Reply(int status, const std::string& body,
                           const std::vector<std::string>& headers = {}) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + (status < 400 ? " OK" : " Error") +
                      "\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n";
    for (const auto& h : headers) out += h + "\r\n";
    return out + "\r\n" + body;
  }

  explicit LoopbackServer(Handler handler, int workers = 8) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 256);
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { WorkLoop(); });
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~LoopbackServer() {
    release();
    stop_ = true;
    acceptor_.join();
    wake_.notify_all();
    for (auto& w : workers_) w.join();
    for (int c : pending_) ::close(c);
    ::close(fd_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int requests() const { return requests_; }

  // A handler that calls hold() keeps its answer back until release() (or the server stops).
  void hold() const {
    while (!released_ && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void release() { released_ = true; }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      {
        std::lock_guard lock(mutex_);
        pending_.push_back(c);
      }
      wake_.notify_one();
    }
  }

  void WorkLoop() {
    for (;;) {
      int c;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) return;
        c = pending_.front();
        pending_.pop_front();
      }
      Serve(c);
    }
  }

  // Reads with a short poll so a stopping server never hangs on a silent client.
  bool ReadMore(int c, std::string& into) {
    char buf[16384];
    while (!stop_) {
      pollfd p{c, POLLIN, 0};
      int r = ::poll(&p, 1, 10);
      if (r == 0) continue;
      if (r < 0) return false;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return false;
      into.append(buf, static_cast<size_t>(n));
      return true;
    }
    return false;
  }

  void Serve(int c) {
    std::string in;
    size_t end;
    while ((end = in.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore(c, in)) return Close(c);
    LoopbackRequest rq;
    std::string head = in.substr(0, end);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    rq.method = first.substr(0, sp1);
    if (sp1 != std::string::npos && sp2 > sp1) rq.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      size_t e = head.find("\r\n", pos);
      if (e == std::string::npos) e = head.size();
      std::string line = head.substr(pos, e - pos);
      pos = e + 2;
      size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      size_t v = line.find_first_not_of(' ', colon + 1);
      rq.headers[name] = v == std::string::npos ? "" : line.substr(v);
    }
    size_t want = 0;
    if (auto it = rq.headers.find("content-length"); it != rq.headers.end())
      want = std::stoul(it->second);
    rq.body = in.substr(end + 4);
    while (rq.body.size() < want)
      if (!ReadMore(c, rq.body)) return Close(c);
    ++requests_;
    std::string out = handler_(rq);
    size_t sent = 0;
    while (sent < out.size()) {
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    Close(c);
  }

  static void Close(int c) {
    ::shutdown(c, SHUT_RDWR);
    ::close(c);
  }

  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> released_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<int> pending_;
  std::vector<std::thread> workers_;
};

}  // namespace engine::testing
