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
#include <string_view>
#include <tuple>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/registry/json_doc.h"

namespace engine {

namespace {
using json = nlohmann::json;

// Deeper texts go to nlohmann's parser, which does not recurse.
constexpr int kMaxDepth = kReadJsonQuicklyDepth;

constexpr unsigned char Byte(char c) {
  return static_cast<unsigned char>(c);
}

// Bytes that stand for themselves inside a string: not a quote, a backslash, a control character
// or part of a multi-byte sequence.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[static_cast<size_t>(c)] = c != '"' && c != '\\';
  return t;
}();

constexpr std::array<bool, 256> kSpace = [] {
  std::array<bool, 256> t{};
  t[Byte(' ')] = t[Byte('\t')] = t[Byte('\n')] = t[Byte('\r')] = true;
  return t;
}();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The powers of ten a double holds exactly: 10^0 to 10^22.
constexpr int kExactTens = 22;
constexpr std::array<double, kExactTens + 1> kTens = [] {
  std::array<double, kExactTens + 1> t{};
  double v = 1;
  for (double& x : t) {
    x = v;
    v *= 10;
  }
  return t;
}();

// Where the reader puts what it reads. A place is where one value goes (a document's top, a
// list's next item, an object's member) and makes it from what was read:
//   Text(view, decoded), Boolean(b), Null(), Float(d), Integer(i), Unsigned(u), each a value whole;
//   Object(), Array(): the value opened, its members or items read into the sink they return:
//     Member(key, decoded) and Item() give a member's or an item's place, HasItems() is said of a
//     list before its first item, Close() once its last is read.
// `decoded` tells a text or key decoded into the reader's own scratch (kept only until the next
// one decoded there) from a view of the text read. kLongestText: the longest text it holds.

// Into a document of the engine's own (json_doc.h), whose text the reader reads: values added
// children first, a list's or object's own after its opening until its close.
struct DocPlace {
  JsonDocMaker& make;
  static constexpr size_t kLongestText = UINT32_MAX;

  std::string_view Kept(std::string_view s, bool decoded) const {
    return decoded ? make.Keep(s) : s;
  }
  [[gnu::always_inline]] void Text(std::string_view s, bool decoded) const {
    make.Text(Kept(s, decoded));
  }
  [[gnu::always_inline]] void Boolean(bool b) const { make.Boolean(b); }
  [[gnu::always_inline]] void Null() const { make.Null(); }
  [[gnu::always_inline]] void Float(double d) const { make.Float(d); }
  [[gnu::always_inline]] void Integer(int64_t i) const { make.Integer(i); }
  [[gnu::always_inline]] void Unsigned(uint64_t u) const { make.Unsigned(u); }

  struct Members {
    JsonDocMaker& make;
    size_t mark;
    DocPlace Member(std::string_view key, bool decoded) const {
      make.Key(DocPlace{make}.Kept(key, decoded));
      return {make};
    }
    void Close() const { make.CloseObject(mark); }
  };
  struct Items {
    JsonDocMaker& make;
    size_t mark;
    void HasItems() const {}
    DocPlace Item() const { return {make}; }
    void Close() const { make.CloseArray(mark); }
  };
  Members Object() const { return {make, make.Open()}; }
  Items Array() const { return {make, make.Open()}; }
};

// Into nlohmann's values, each made where it belongs by `to(made...)` (ToDocument, ToItem,
// ToMember below): a json constructed from `made` there, not a null there assigned over. A list
// or object is made by its kind and filled in the value `to` returns.
template <class To>
struct JsonPlace {
  To to;
  static constexpr size_t kLongestText = SIZE_MAX;

  void Text(std::string_view s, bool) const { to(s); }
  void Boolean(bool b) const { to(b); }
  void Null() const { to(nullptr); }
  void Float(json::number_float_t d) const { to(d); }
  void Integer(json::number_integer_t i) const { to(i); }
  void Unsigned(json::number_unsigned_t u) const { to(u); }

  struct Members;
  struct Items;
  Members Object() const;
  Items Array() const;
};

// The document itself, a list's new last item, or an object's member `key`. A repeated key keeps
// its entry and takes the last value, replaced whole, as nlohmann's parser does. Keys often come
// in order: the map tries the end first (one comparison), else finds the place itself. `key` is
// a view that holds until the member is made, before any other key is read.
struct ToDocument {
  json& out;
  template <class... Made>
  json& operator()(const Made&... made) const {
    out = json(made...);
    return out;
  }
};
struct ToItem {
  json::array_t& items;
  template <class... Made>
  json& operator()(const Made&... made) const {
    return items.emplace_back(made...);
  }
};
struct ToMember {
  json::object_t& members;
  std::string_view key;
  template <class... Made>
  json& operator()(const Made&... made) const {
    const size_t before = members.size();
    json& value = members
                      .emplace_hint(members.end(), std::piecewise_construct,
                                    std::forward_as_tuple(key), std::forward_as_tuple(made...))
                      ->second;
    if (members.size() == before) value = json(made...);
    return value;
  }
};

template <class To>
struct JsonPlace<To>::Members {
  json::object_t& members;
  JsonPlace<ToMember> Member(std::string_view key, bool) const { return {{members, key}}; }
  void Close() const {}
};
template <class To>
struct JsonPlace<To>::Items {
  json::array_t& items;
  void HasItems() const { items.reserve(4); }  // most lists are a point or a colour
  JsonPlace<ToItem> Item() const { return {{items}}; }
  void Close() const {}
};
template <class To>
typename JsonPlace<To>::Members JsonPlace<To>::Object() const {
  return {*to(json::value_t::object).template get_ptr<json::object_t*>()};
}
template <class To>
typename JsonPlace<To>::Items JsonPlace<To>::Array() const {
  return {*to(json::value_t::array).template get_ptr<json::array_t*>()};
}

// JSON's grammar, once for every kind of place (above). `Ended`: the text is followed by a NUL
// byte (a std::string's own), which every test of the byte that comes next refuses as it would the
// end, so those tests need not ask for the end first.
template <bool Ended>
class Reader {
 public:
  Reader(const char* p, const char* end, int deepest) : p_(p), end_(end), deepest_(deepest) {
    // nlohmann's lexer hands numbers to the C library with the locale's decimal point.
    const std::lconv* loc = std::localeconv();
    point_ = loc && loc->decimal_point && *loc->decimal_point ? *loc->decimal_point : '.';
  }

  // The whole text one value, spaces around it.
  template <class Place>
  bool Document(Place place) {
    SkipSpace();
    if (!Value(place, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  // A value read in line where it goes; a list or object by a call of its own, which reads its
  // values in line in turn (a text, number or literal costs no call of its own).
  template <class Place>
  [[gnu::always_inline]] bool Value(Place place, int depth) {
    if (!More()) return false;
    switch (*p_) {
      case '{':
        return Object(place, depth);
      case '[':
        return Array(place, depth);
      case '"': {
        std::string_view s;
        if (!String(s, scratch_)) return false;
        if (s.size() > Place::kLongestText) return false;
        place.Text(s, s.data() == scratch_.data());
        return true;
      }
      case 't':
        if (!Literal("true", 4)) return false;
        place.Boolean(true);
        return true;
      case 'f':
        if (!Literal("false", 5)) return false;
        place.Boolean(false);
        return true;
      case 'n':
        if (!Literal("null", 4)) return false;
        place.Null();
        return true;
      default:
        return Number(place);
    }
  }

  template <class Place>
  [[gnu::noinline]] bool Object(Place place, int depth) {
    if (depth >= deepest_) return false;
    ++p_;
    const auto members = place.Object();
    SkipSpace();
    if (More() && *p_ == '}') {
      ++p_;
      members.Close();
      return true;
    }
    for (;;) {
      if (!More() || *p_ != '"') return false;
      // A decoded key is kept apart from the decoded texts of its value.
      std::string_view key;
      if (!String(key, keyScratch_)) return false;
      if (!More() || *p_ != ':') {
        SkipSpace();
        if (!More() || *p_ != ':') return false;
      }
      ++p_;
      SkipSeparatorSpace();
      if (!Value(members.Member(key, key.data() == keyScratch_.data()), depth + 1)) return false;
      if (More() && *p_ == ',') {
        ++p_;
        SkipSeparatorSpace();
        continue;
      }
      SkipSpace();
      if (!More()) return false;
      if (*p_ == '}') {
        ++p_;
        members.Close();
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  template <class Place>
  [[gnu::noinline]] bool Array(Place place, int depth) {
    if (depth >= deepest_) return false;
    ++p_;
    const auto items = place.Array();
    SkipSpace();
    if (More() && *p_ == ']') {
      ++p_;
      items.Close();
      return true;
    }
    items.HasItems();
    for (;;) {
      if (!Value(items.Item(), depth + 1)) return false;
      if (More() && *p_ == ',') {
        ++p_;
        SkipSeparatorSpace();
        continue;
      }
      SkipSpace();
      if (!More()) return false;
      if (*p_ == ']') {
        ++p_;
        items.Close();
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  // A byte at p_ to test: before the end, or the NUL after it.
  [[gnu::always_inline]] bool More() const { return Ended || p_ != end_; }

  // After a separator: mostly one space and then the value.
  [[gnu::always_inline]] void SkipSeparatorSpace() {
    if ((Ended || end_ - p_ >= 2) && p_[0] == ' ' && !kSpace[Byte(p_[1])]) {
      ++p_;
      return;
    }
    SkipSpace();
  }

  void SkipSpace() {
    while (More() && kSpace[Byte(*p_)]) {
      ++p_;
#if defined(__SSE2__)
      // Indentation: sixteen bytes at a time up to the first that is not a space; a space alone
      // (after a separator) before them.
      if (More() && !kSpace[Byte(*p_)]) return;
      while (end_ - p_ >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
        const auto spaces =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
        if (spaces != 0xFFFF) {
          p_ += __builtin_ctz(~spaces);
          break;
        }
        p_ += 16;
      }
#endif
    }
  }

  // Crosses the bytes a string holds as they stand (kPlain).
  void SkipPlain() {
#if defined(__SSE2__)
    // Sixteen bytes at a time: the quote, the backslash, and as signed bytes below 0x20 both the
    // control characters and every byte from 0x80.
    while (end_ - p_ >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
      const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
      if (const int mask = _mm_movemask_epi8(stop)) {
        p_ += __builtin_ctz(static_cast<unsigned>(mask));
        return;
      }
      p_ += 16;
    }
#endif
    while (More() && kPlain[Byte(*p_)]) ++p_;
  }

  bool Literal(const char* word, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  // p_ on the opening quote. `view` is the text's own bytes where the string has no escape nor
  // byte other than ASCII, else the decoded string, kept in `scratch` until the next string
  // decoded there.
  [[gnu::always_inline]] bool String(std::string_view& view, std::string& scratch) {
    const char* start = ++p_;
    SkipPlain();
    if (More() && *p_ == '"') {
      view = std::string_view(start, static_cast<size_t>(p_++ - start));
      return true;
    }
    return Decode(start, view, scratch);
  }

  // The rest of String from p_, where a string that began at `start` is not plain.
  [[gnu::noinline]] bool Decode(const char* start, std::string_view& view, std::string& scratch) {
    if (p_ == end_) return false;
    scratch.assign(start, p_);
    for (;;) {
      const char* run = p_;
      SkipPlain();
      scratch.append(run, p_);
      if (p_ == end_) return false;
      const auto c = Byte(*p_);
      if (c == '"') {
        ++p_;
        view = scratch;
        return true;
      }
      if (c == '\\') {
        if (!Escape(scratch)) return false;
      } else if (c < 0x20 || !Utf8(scratch)) {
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
  template <class Place>
  [[gnu::always_inline]] bool Number(const Place& place) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (!More() || !IsDigit(*p_)) return false;
    // The digits as one whole number, taken as they are crossed (the point left out); used only
    // where there are few enough of them to fit.
    uint64_t digits = 0;
    if (*p_ == '0')
      ++p_;
    else
      while (More() && IsDigit(*p_)) digits = digits * 10 + static_cast<uint64_t>(*p_++ - '0');
    bool whole = true;
    const char* point = nullptr;
    if (More() && *p_ == '.') {
      whole = false;
      point = p_;
      ++p_;
      if (!More() || !IsDigit(*p_)) return false;
      while (More() && IsDigit(*p_)) digits = digits * 10 + static_cast<uint64_t>(*p_++ - '0');
    }
    if (point && (!More() || (*p_ != 'e' && *p_ != 'E')) && p_ - start - negative - 1 <= 15 &&
        p_ - point - 1 <= kExactTens) {
      // At most 15 digits and a point: the digits are a whole number below 2^53 and the power of
      // ten they are divided by is exact too, so the one division rounds the exact value
      // correctly, as strtod does.
      const double x = static_cast<double>(digits) / kTens[p_ - point - 1];
      place.Float(negative ? -x : x);
      return true;
    }
    if (More() && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (whole && p_ - start - negative <= 18) {
      // Up to 18 digits fit either type: the value strtoull or strtoll would give.
      const uint64_t v = digits;
      if (negative)
        place.Integer(-static_cast<int64_t>(v));
      else
        place.Unsigned(v);
      return true;
    }
    if (!whole) {
      // Correctly rounded, as strtod is; out of range (too large or too small) it leaves the
      // answer to strtod.
      double x = 0;
      const auto [end, error] = std::from_chars(start, p_, x);
      if (error == std::errc() && end == p_) {
        if (!std::isfinite(x)) return false;
        place.Float(x);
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
        place.Unsigned(x);
        return true;
      }
    } else if (whole) {
      const long long x = std::strtoll(token_.c_str(), &endptr, 10);
      if (errno == 0) {
        place.Integer(x);
        return true;
      }
    }
    const double x = std::strtod(token_.c_str(), &endptr);
    if (!std::isfinite(x)) return false;  // nlohmann's parser refuses it
    place.Float(x);
    return true;
  }

  const char* p_;
  const char* const end_;
  const int deepest_;
  char point_ = '.';
  std::string token_;
  std::string scratch_;     // texts decoded
  std::string keyScratch_;  // keys decoded
};
}  // namespace

bool ReadJsonQuickly(std::string_view text, nlohmann::json& out, int deepest) {
  Reader<false> r(text.data(), text.data() + text.size(),
                  deepest < kMaxDepth ? deepest : kMaxDepth);
  if (r.Document(JsonPlace<ToDocument>{{out}})) return true;
  out = nullptr;
  return false;
}

namespace {
// The document's own text (set) read into it.
bool ReadOwnText(JsonDocMaker& make, int deepest) {
  const std::string& own = make.text();
  // A std::string's bytes are followed by a NUL.
  Reader<true> r(own.data(), own.data() + own.size(), deepest < kMaxDepth ? deepest : kMaxDepth);
  if (!r.Document(DocPlace{make})) return false;
  make.Finish();
  return true;
}
}  // namespace

bool ReadJsonQuickly(std::string_view text, JsonDoc& out, int deepest) {
  JsonDocMaker make(out);
  make.SetText(text);
  return ReadOwnText(make, deepest);
}

bool ReadJsonQuicklyTakingText(std::string&& text, JsonDoc& out, int deepest) {
  {
    JsonDocMaker make(out);
    make.SetText(std::move(text));
    if (ReadOwnText(make, deepest)) return true;
    text = make.TakeText();
  }
  // What the reader made views the text given back.
  out.Clear();
  return false;
}

void ReadJson(std::string_view text, JsonDoc& out) {
  if (ReadJsonQuickly(text, out)) return;
  nlohmann::json value = nlohmann::json::parse(text);
  JsonDoc::FromJson(value, out);
  FreeJson(value);
}

nlohmann::json ReadJson(std::string_view text) {
  nlohmann::json out;
  if (ReadJsonQuickly(text, out)) return out;
  return nlohmann::json::parse(text);
}

nlohmann::json ReadJsonOrDiscarded(std::string_view text) {
  nlohmann::json out;
  if (ReadJsonQuickly(text, out)) return out;
  return nlohmann::json::parse(text, nullptr, false);
}

bool ReadJsonOrDiscarded(std::string_view text, JsonDoc& out) {
  if (ReadJsonQuickly(text, out)) return true;
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) return false;
  JsonDoc::FromJson(value, out);
  FreeJson(value);
  return true;
}

namespace {
// Empties every array and object below `value`, children first, so that each one's destructor
// finds nothing left to move.
void Empty(json& value, int depth) {
  if (auto* members = value.get_ptr<json::object_t*>()) {
    if (depth < kMaxDepth)
      for (auto& member : *members) Empty(member.second, depth + 1);
    members->clear();
  } else if (auto* items = value.get_ptr<json::array_t*>()) {
    if (depth < kMaxDepth)
      for (json& item : *items) Empty(item, depth + 1);
    items->clear();
  }
}
}  // namespace

void FreeJson(nlohmann::json& value) {
  Empty(value, 0);
  value = nullptr;
}

}  // namespace engine
