#pragma once
// Reading response header lines as they arrive from the wire. Servers send all sorts of things:
// lines without a colon, empty names, control bytes, folded values, several responses in a row
// (redirects, "100 Continue"). None of it may crash the client; what cannot be read is skipped.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class HttpHeaderReader {
 public:
  // Total bytes of header lines kept for one response; beyond it the reader refuses more.
  static constexpr size_t kMaxHeaderBytes = 256 * 1024;

  // Feeds one raw line (with or without its CR LF). Returns false when the headers grew past
  // kMaxHeaderBytes.
  bool Feed(std::string_view line);

  // Headers of the last response seen, in arrival order, names and values trimmed.
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  std::vector<std::pair<std::string, std::string>> take() { return std::move(headers_); }
  // The code of the last status line ("HTTP/1.1 404 Not Found" gives 404), 0 before one.
  int statusLine() const { return status_; }

 private:
  std::vector<std::pair<std::string, std::string>> headers_;
  size_t bytes_ = 0;
  int status_ = 0;
};

// Case-insensitive ASCII comparison of header names.
bool HeaderNameEquals(std::string_view a, std::string_view b);

}  // namespace engine
