#pragma once
// RawHttpServer: a loopback server on 127.0.0.1 that answers every request with the same bytes,
// sent exactly as given. It serves the answers an HTTP server library will not write: bytes that
// are not HTTP at all, header lines with bad names or bytes, headers past the client's limit.
// Well-formed answers come from cpp-httplib in the tests themselves.
//
// One connection at a time: the request head is read, the answer sent, the connection closed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace coverline::testing {

class RawHttpServer {
 public:
  explicit RawHttpServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "raw http server: socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        ::listen(fd_, 64) != 0) {
      int err = errno;
      ::close(fd_);
      throw std::system_error(err, std::generic_category(), "raw http server: bind 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~RawHttpServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  // Request heads read in full so far.
  int requests() const { return requests_; }

 private:
  // Waits up to 10 ms for `events` on `fd`; false once the server stops or the wait fails.
  bool Wait(int fd, short events, bool& ready) const {
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, 10);
    ready = r > 0;
    return r >= 0 && !stop_;
  }

  void Run() {
    bool ready = false;
    while (Wait(fd_, POLLIN, ready)) {
      if (!ready) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      ::close(c);
    }
  }

  void Serve(int c) {
    std::string head;
    char buf[4096];
    bool ready = false;
    while (head.find("\r\n\r\n") == std::string::npos) {
      if (!Wait(c, POLLIN, ready)) return;
      if (!ready) continue;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    ++requests_;
    for (size_t sent = 0; sent < answer_.size();) {
      if (!Wait(c, POLLOUT, ready)) return;
      if (!ready) continue;
      ssize_t n = ::send(c, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client gave up (a header limit, say)
      sent += static_cast<size_t>(n);
    }
    // Half-close and let the client read to the end: closing with unread bytes would reset the
    // connection under the answer. A client that never closes is left after a second.
    ::shutdown(c, SHUT_WR);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
      if (!Wait(c, POLLIN, ready)) return;
      if (ready && ::recv(c, buf, sizeof buf, 0) <= 0) return;
    }
  }

  std::string answer_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace coverline::testing
