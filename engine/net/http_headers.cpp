#include "engine/net/http_headers.h"

#include <cctype>

namespace engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A header name is a token: visible ASCII without separators.
bool IsTokenChar(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u <= 32 || u >= 127) return false;
  return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

}  // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool HttpHeaderReader::Feed(std::string_view line) {
  // A status line opens a new response: the headers of an earlier one (a redirect, an interim
  // "100 Continue") do not belong to the answer.
  if (line.starts_with("HTTP/")) {
    headers_.clear();
    bytes_ = 0;
    status_ = 0;
    std::string_view rest = line.substr(5);
    size_t sp = rest.find(' ');
    if (sp != std::string_view::npos) {
      rest = rest.substr(sp + 1);
      int code = 0, digits = 0;
      while (digits < 3 && digits < static_cast<int>(rest.size()) &&
             std::isdigit(static_cast<unsigned char>(rest[static_cast<size_t>(digits)]))) {
        code = code * 10 + (rest[static_cast<size_t>(digits)] - '0');
        ++digits;
      }
      if (digits == 3) status_ = code;
    }
    return true;
  }
  bytes_ += line.size();
  if (bytes_ > kMaxHeaderBytes) return false;

  // An obsolete folded line continues the previous value.
  if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    std::string_view more = Trim(line);
    if (!headers_.empty() && !more.empty()) {
      std::string& value = headers_.back().second;
      if (!value.empty()) value += ' ';
      value.append(more);
    }
    return true;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return true;  // the blank end line, or garbage
  std::string_view name = Trim(line.substr(0, colon));
  if (name.empty()) return true;
  for (char c : name)
    if (!IsTokenChar(c)) return true;
  headers_.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
  return true;
}

}  // namespace engine
