#include "engine/scene/json_read.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

namespace {
using json = nlohmann::json;

// Deeper texts go to nlohmann's parser, which does not recurse.
constexpr int kMaxDepth = kReadJsonQuicklyDepth;

// Bytes that stand for themselves inside a string: not a quote, a backslash, a control character
// or part of a multi-byte sequence.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[static_cast<size_t>(c)] = c != '"' && c != '\\';
  return t;
}();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class Reader {
 public:
  Reader(const char* p, const char* end) : p_(p), end_(end) {
    // nlohmann's lexer hands numbers to the C library with the locale's decimal point.
    const std::lconv* loc = std::localeconv();
    point_ = loc && loc->decimal_point && *loc->decimal_point ? *loc->decimal_point : '.';
  }

  bool Document(json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Value(json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object(out, depth);
      case '[':
        return Array(out, depth);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!Literal("true", 4)) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false", 5)) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null", 4)) return false;
        out = nullptr;
        return true;
      default:
        return Number(out);
    }
  }

  bool Literal(const char* word, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool Object(json& out, int depth) {
    if (depth >= kMaxDepth) return false;
    ++p_;
    out = json::object();  // a repeated key's earlier value is replaced whole, as nlohmann does
    json::object_t& members = *out.get_ptr<json::object_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::string key;
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      // A repeated key keeps its entry and takes the last value.
      json& slot = members.try_emplace(std::move(key)).first->second;
      if (!Value(slot, depth + 1)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  bool Array(json& out, int depth) {
    if (depth >= kMaxDepth) return false;
    ++p_;
    out = json::array();
    json::array_t& items = *out.get_ptr<json::array_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      if (!Value(items.emplace_back(), depth + 1)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  // p_ on the opening quote.
  bool String(std::string& s) {
    ++p_;
    for (;;) {
      const char* run = p_;
      while (p_ < end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
      s.append(run, p_);
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!Escape(s)) return false;
      } else if (c < 0x20 || !Utf8(s)) {
        return false;
      }
    }
  }

  // A multi-byte sequence, taken only where it is well formed (the ranges nlohmann's lexer checks).
  bool Utf8(std::string& s) {
    const auto lead = static_cast<unsigned char>(*p_);
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    size_t n;
    if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (static_cast<size_t>(end_ - p_) < n) return false;
    for (size_t i = 1; i < n; ++i) {
      const auto b = static_cast<unsigned char>(p_[i]);
      if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
    }
    s.append(p_, n);
    p_ += n;
    return true;
  }

  // Four hex digits after "\u", or -1.
  int Hex4() {
    if (end_ - p_ < 4) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      v <<= 4;
      if (c >= '0' && c <= '9')
        v += c - '0';
      else if (c >= 'a' && c <= 'f')
        v += c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        v += c - 'A' + 10;
      else
        return -1;
    }
    return v;
  }

  // p_ on the backslash.
  bool Escape(std::string& s) {
    ++p_;
    if (p_ == end_) return false;
    switch (*p_++) {
      case '"':
        s += '"';
        return true;
      case '\\':
        s += '\\';
        return true;
      case '/':
        s += '/';
        return true;
      case 'b':
        s += '\b';
        return true;
      case 'f':
        s += '\f';
        return true;
      case 'n':
        s += '\n';
        return true;
      case 'r':
        s += '\r';
        return true;
      case 't':
        s += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    int cp = Hex4();
    if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {  // the first half of a pair: the second must follow
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      const int low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = ((cp - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
    }
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return true;
  }

  // JSON's number grammar, converted as nlohmann's lexer converts it: a whole number by strtoull
  // (strtoll when negative) while it fits, anything else by strtod, which must stay finite.
  bool Number(json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return false;
    if (*p_ == '0')
      ++p_;
    else
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    bool whole = true;
    if (p_ < end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (whole && p_ - start - negative <= 18) {
      // Up to 18 digits fit either type: the value strtoull or strtoll would give.
      uint64_t v = 0;
      for (const char* d = start + negative; d < p_; ++d)
        v = v * 10 + static_cast<uint64_t>(*d - '0');
      if (negative)
        out = static_cast<json::number_integer_t>(-static_cast<int64_t>(v));
      else
        out = static_cast<json::number_unsigned_t>(v);
      return true;
    }
    if (!whole) {
      // Correctly rounded, as strtod is; out of range (too large or too small) it leaves the
      // answer to strtod.
      double x = 0;
      const auto [end, error] = std::from_chars(start, p_, x);
      if (error == std::errc() && end == p_) {
        if (!std::isfinite(x)) return false;
        out = static_cast<json::number_float_t>(x);
        return true;
      }
    }
    token_.assign(start, p_);
    if (point_ != '.')
      for (char& c : token_)
        if (c == '.') c = point_;
    char* endptr = nullptr;
    errno = 0;
    if (whole && !negative) {
      const unsigned long long x = std::strtoull(token_.c_str(), &endptr, 10);
      if (errno == 0) {
        out = static_cast<json::number_unsigned_t>(x);
        return true;
      }
    } else if (whole) {
      const long long x = std::strtoll(token_.c_str(), &endptr, 10);
      if (errno == 0) {
        out = static_cast<json::number_integer_t>(x);
        return true;
      }
    }
    const double x = std::strtod(token_.c_str(), &endptr);
    if (!std::isfinite(x)) return false;  // nlohmann's parser refuses it
    out = static_cast<json::number_float_t>(x);
    return true;
  }

  const char* p_;
  const char* const end_;
  char point_ = '.';
  std::string token_;
};
}  // namespace

bool ReadJsonQuickly(std::string_view text, nlohmann::json& out) {
  Reader r(text.data(), text.data() + text.size());
  return r.Document(out);
}

nlohmann::json ReadJson(std::string_view text) {
  nlohmann::json out;
  if (ReadJsonQuickly(text, out)) return out;
  return nlohmann::json::parse(text);
}

}  // namespace engine
