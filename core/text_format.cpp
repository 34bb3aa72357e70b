/*
 * Fills numbered placeholders such as {0,8:F2} in a template with text made from the arguments, in
 * the manner of .NET composite formatting. The scan copies plain characters, cuts a placeholder
 * into index, alignment and value format, formats the argument, then pads it. A value format that
 * starts with a letter picks a standard numeric format; other non-empty ones are read as a custom
 * pattern of digit placeholders and literals. Fixed-point text is built from the magnitude and
 * gets its sign last, so a value rounded to zero shows none. Malformed input throws
 * std::invalid_argument, and no state is kept between calls.
 */
#include "core/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

[[noreturn]] void Fail(std::string_view format, size_t pos, std::string_view what) {
  throw std::invalid_argument("TextFormat: " + std::string(what) + " at position " +
                              std::to_string(pos) + " of \"" + std::string(format) + "\"");
}

// Digits of |v| in fixed notation with `decimals` places, halves rounded away from zero.
std::string FixedDigits(double v, int decimals) {
  v = std::fabs(v);
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : "Infinity";
  // Twenty extra digits, then our own rounding: a tie shows as a 5 followed by zeros.
  char buf[512];
  // With the largest precision a standard format accepts, 99, the largest double takes 309 integer
  // digits, a point and 119 decimals: 429 characters, within the buffer.
  int extra = decimals + 20;
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, extra);
  std::string s(buf, r.ptr);
  size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  frac.resize(static_cast<size_t>(extra), '0');
  std::string keep = intPart + frac.substr(0, static_cast<size_t>(decimals));
  // The first dropped digit alone decides, because halves go away from zero: 2.5 with no decimals
  // becomes 3. The digits are those of the stored binary value, so 1.005 with two decimals, held
  // as 1.00499..., becomes 1.00.
  bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
  if (roundUp) {
    // The carry runs over integer and decimal digits as one string without the point. For 9.996
    // with two decimals, keep is "999" and the next digit 6, so it turns to "000" and then "1000".
    int i = static_cast<int>(keep.size()) - 1;
    for (; i >= 0; --i) {
      if (keep[static_cast<size_t>(i)] == '9') {
        keep[static_cast<size_t>(i)] = '0';
      } else {
        ++keep[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) keep.insert(keep.begin(), '1');
  }
  // The integer length is measured after the carry, which may have added a digit: "1000" with two
  // decimals splits into "10" and "00".
  size_t intLen = keep.size() - static_cast<size_t>(decimals);
  std::string out = keep.substr(0, intLen);
  if (decimals > 0) out += "." + keep.substr(intLen);
  return out;
}

bool IsZeroText(const std::string& digits) {
  for (char c : digits)
    if (c != '0' && c != '.') return false;
  return true;
}

std::string Group(const std::string& intDigits) {
  std::string out;
  int n = static_cast<int>(intDigits.size());
  for (int i = 0; i < n; ++i) {
    out += intDigits[static_cast<size_t>(i)];
    // The comma depends on how many digits are still to come, so groups are counted from the
    // right: "1234567" gets one with 6 left and one with 3 left, giving "1,234,567".
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

// Shortest text that reads back as the same value, .NET style ("1E+16", "1E-05").
template <class F>
std::string Shortest(F v, int sciFrom) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, r.ptr);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  // The scientific form is taken apart into bare digits and an exponent, from which either
  // notation can be rebuilt: 1234.5 gives "12345" and 3.
  size_t e = s.find('e');
  int exp = std::atoi(s.c_str() + e + 1);
  std::string mant;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') mant += s[i];
  std::string out;
  // Plain notation covers exponents from -4 up to sciFrom - 1. Digits "12345" with exponent 3
  // become "1234.5", "1" with exponent 2 is filled up to "100", and "12" with exponent -4 becomes
  // "0.00012".
  if (exp > -5 && exp < sciFrom) {
    if (exp >= 0) {
      if (mant.size() <= static_cast<size_t>(exp) + 1) {
        out = mant + std::string(static_cast<size_t>(exp) + 1 - mant.size(), '0');
      } else {
        out = mant.substr(0, static_cast<size_t>(exp) + 1) + "." +
              mant.substr(static_cast<size_t>(exp) + 1);
      }
    } else {
      out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + mant;
    }
  } else {
    out = mant.substr(0, 1);
    if (mant.size() > 1) out += "." + mant.substr(1);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    out += eb;
  }
  return neg ? "-" + out : out;
}

// A numeric argument in the forms the formatters need. Signed integers are in i and unsigned ones
// in u, with the other left at 0, so isUnsigned must be checked before i is read as the value. The
// field d is filled for integers too.
struct Number {
  bool isInt = false;
  bool isFloat = false;  // single precision
  int64_t i = 0;
  uint64_t u = 0;
  bool isUnsigned = false;
  double d = 0;
};

// Answers false for strings and booleans, which FormatValue then shows by their default text
// whatever the format says.
bool AsNumber(const FormatArg::Value& v, Number& n) {
  if (auto p = std::get_if<int64_t>(&v)) {
    n.isInt = true;
    n.i = *p;
    n.d = static_cast<double>(*p);
    return true;
  }
  if (auto p = std::get_if<uint64_t>(&v)) {
    n.isInt = true;
    n.isUnsigned = true;
    n.u = *p;
    n.d = static_cast<double>(*p);
    return true;
  }
  if (auto p = std::get_if<double>(&v)) {
    n.d = *p;
    return true;
  }
  if (auto p = std::get_if<float>(&v)) {
    n.d = *p;
    n.isFloat = true;
    return true;
  }
  return false;
}

std::string IntText(const Number& n) {
  return n.isUnsigned ? std::to_string(n.u) : std::to_string(n.i);
}

std::string DefaultText(const FormatArg::Value& v) {
  if (auto p = std::get_if<std::string>(&v)) return *p;
  if (auto p = std::get_if<bool>(&v)) return *p ? "True" : "False";
  // The second argument is the exponent at which scientific notation starts: a float of 1e7 shows
  // as "1E+07", while a double stays plain up to exponent 14.
  if (auto p = std::get_if<float>(&v)) return Shortest(*p, 7);
  if (auto p = std::get_if<double>(&v)) return Shortest(*p, 15);
  Number n;
  AsNumber(v, n);
  return IntText(n);
}

// Drops the minus when the rounded digits are all zero, so -0.001 with two decimals shows "0.00"
// and not "-0.00".
std::string WithSign(bool negative, const std::string& body) {
  return negative && !IsZeroText(body) ? "-" + body : body;
}

// Custom numeric format of 0 # . , characters (one section).
std::string Custom(const Number& n, std::string_view valueFormat, std::string_view whole,
                   size_t at) {
  size_t dot = valueFormat.find('.');
  std::string_view ip = valueFormat.substr(0, dot);
  std::string_view fp =
      dot == std::string_view::npos ? std::string_view() : valueFormat.substr(dot + 1);
  int minInt = 0;
  bool group = false;
  for (char c : ip) {
    if (c == '0') ++minInt;
    else if (c == ',') group = true;
    else if (c != '#')
      Fail(whole, at, "unsupported format \"" + std::string(valueFormat) + "\"");
  }
  int minFrac = 0, maxFrac = 0;
  for (char c : fp) {
    if (c == '0') {
      ++maxFrac;
      // The last '0' after the point sets the minimum, so a '#' before it counts as required as
      // well: "#0" keeps two decimals and "0#" only one.
      minFrac = maxFrac;
    } else if (c == '#') {
      ++maxFrac;
    } else {
      Fail(whole, at, "unsupported format \"" + std::string(valueFormat) + "\"");
    }
  }
  // An integer with no decimal places uses its own digits, since a double cannot hold every
  // integer beyond 2^53.
  std::string digits = n.isInt && maxFrac == 0 ? IntText(n) : FixedDigits(n.d, maxFrac);
  bool neg = n.isInt ? (!n.isUnsigned && n.i < 0) : std::signbit(n.d);
  // IntText brings its own minus; it has to go before digits are counted, padded and grouped, and
  // WithSign puts it back.
  if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
  size_t d = digits.find('.');
  std::string intDigits = digits.substr(0, d);
  std::string frac = d == std::string::npos ? std::string() : digits.substr(d + 1);
  // Optional decimals are produced first and then trimmed back to the required ones: 1.5 under
  // "0.0##" starts as "1.500" and ends as "1.5".
  while (static_cast<int>(frac.size()) > minFrac && !frac.empty() && frac.back() == '0')
    frac.pop_back();
  // A lone zero counts as no integer digit, so the pattern decides whether it shows: 0.5 gives
  // ".5" under "#.0" and "0.5" under "0.0".
  if (intDigits == "0") intDigits.clear();
  if (static_cast<int>(intDigits.size()) < minInt)
    intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
  // Grouping follows the padding so that the added zeros are grouped too: 5 under "0,000" is
  // padded to "0005" and shown as "0,005".
  if (group) intDigits = Group(intDigits);
  std::string body = intDigits;
  if (!frac.empty()) body += "." + frac;
  if (body.empty()) body = "0";
  return WithSign(neg, body);
}

// A custom format as .NET reads it: an optional second section after ';' for negative values
// (shown without their sign), literal characters before and after the digits ("0.0s"), and '%'
// among them, which shows the value times 100.
std::string CustomSections(Number n, std::string_view valueFormat) {
  std::string_view section = valueFormat;
  const size_t semi = valueFormat.find(';');
  if (semi != std::string_view::npos) {
    const bool negative = n.isInt ? (!n.isUnsigned && n.i < 0) : n.d < 0;
    section = negative ? valueFormat.substr(semi + 1) : valueFormat.substr(0, semi);
    // The negative section supplies its own marking, so the value is made positive before
    // formatting: -5 under "0;(0)" shows "(5)".
    if (negative) {
      n.i = -n.i;
      n.d = -n.d;
    }
  }
  const auto isPlaceholder = [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; };
  size_t first = 0;
  while (first < section.size() && !isPlaceholder(section[first])) ++first;
  // A section without digit placeholders is literal text and replaces the value: -3 under "0;none"
  // shows "none".
  if (first == section.size()) return std::string(section);
  // At least one placeholder exists here, so the backward search stops at or after first.
  size_t last = section.size() - 1;
  while (!isPlaceholder(section[last])) --last;
  const std::string_view prefix = section.substr(0, first);
  const std::string_view suffix = section.substr(last + 1);
  if (prefix.find('%') != std::string_view::npos || suffix.find('%') != std::string_view::npos) {
    // Each form is scaled because Custom may read the integer or the double. It happens once even
    // with a '%' on both sides: 0.25 under "0%" shows "25%".
    n.i *= 100;
    n.u *= 100;
    n.d *= 100;
  }
  return std::string(prefix) +
         Custom(n, section.substr(first, last - first + 1), valueFormat, first) +
         std::string(suffix);
}

}  // namespace

std::string TextFormat::FormatValue(const FormatArg& arg, std::string_view valueFormat) {
  const auto& v = arg.value();
  if (valueFormat.empty()) return DefaultText(v);
  Number n;
  if (!AsNumber(v, n)) {
    // Strings and booleans ignore the format, as .NET does.
    return DefaultText(v);
  }
  char kind = valueFormat[0];
  std::string_view precText = valueFormat.substr(1);
  // A leading letter always means a standard format, with the rest read as its precision, so a
  // custom pattern cannot begin with a literal letter.
  bool standard = (kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z');
  // Minus one marks a missing precision, which keeps "F" (two decimals) apart from "F0" (none).
  int prec = -1;
  if (standard) {
    if (!precText.empty()) {
      int p = 0;
      auto r = std::from_chars(precText.data(), precText.data() + precText.size(), p);
      if (r.ec != std::errc() || r.ptr != precText.data() + precText.size() || p < 0 || p > 99)
        throw std::invalid_argument("TextFormat: bad format \"" + std::string(valueFormat) + "\"");
      prec = p;
    }
  } else {
    return CustomSections(n, valueFormat);
  }
  bool neg = n.isInt ? (!n.isUnsigned && n.i < 0) : std::signbit(n.d);
  switch (kind) {
    case 'D':
    case 'd': {
      if (!n.isInt)
        throw std::invalid_argument("TextFormat: format \"" + std::string(valueFormat) +
                                    "\" needs an integer value");
      // The magnitude is negated as unsigned because the lowest int64_t has no positive
      // counterpart; this way it yields 9223372036854775808.
      std::string digits = n.isUnsigned ? std::to_string(n.u)
                                        : std::to_string(n.i < 0 ? -static_cast<uint64_t>(n.i)
                                                                 : static_cast<uint64_t>(n.i));
      // The precision counts digits without the sign: -5 under "D3" is "-005".
      if (prec > 0 && static_cast<int>(digits.size()) < prec)
        digits.insert(0, static_cast<size_t>(prec) - digits.size(), '0');
      return neg ? "-" + digits : digits;
    }
    case 'F':
    case 'f':
      return WithSign(neg, FixedDigits(n.d, prec < 0 ? 2 : prec));
    case 'N':
    case 'n': {
      std::string digits = FixedDigits(n.d, prec < 0 ? 2 : prec);
      size_t dot = digits.find('.');
      std::string body = Group(digits.substr(0, dot));
      if (dot != std::string::npos) body += digits.substr(dot);
      return WithSign(neg, body);
    }
    case 'P':
    case 'p': {
      // Scaling comes before rounding, so the precision applies to the percentage: 0.1234 under
      // "P1" is "12.3 %".
      std::string digits = FixedDigits(n.d * 100.0, prec < 0 ? 2 : prec);
      size_t dot = digits.find('.');
      std::string body = Group(digits.substr(0, dot));
      if (dot != std::string::npos) body += digits.substr(dot);
      return WithSign(neg, body) + " %";
    }
    case 'X':
    case 'x': {
      if (!n.isInt)
        throw std::invalid_argument("TextFormat: format \"" + std::string(valueFormat) +
                                    "\" needs an integer value");
      // A negative value shows its 64-bit two's complement pattern, so -1 under "X" is sixteen
      // F's.
      uint64_t u = n.isUnsigned ? n.u : static_cast<uint64_t>(n.i);
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
      std::string s(buf, r.ptr);
      if (kind == 'X')
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (prec > 0 && static_cast<int>(s.size()) < prec)
        s.insert(0, static_cast<size_t>(prec) - s.size(), '0');
      return s;
    }
    case 'E':
    case 'e': {
      int p = prec < 0 ? 6 : prec;
      char buf[512];
      auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(n.d), std::chars_format::scientific,
                             p);
      std::string s(buf, r.ptr);
      size_t e = s.find('e');
      int exp = std::atoi(s.c_str() + e + 1);
      char eb[16];
      // The exponent is rebuilt with at least three digits and the letter case of the format: 1500
      // under "E1" is "1.5E+003".
      std::snprintf(eb, sizeof eb, "%c%c%03d", kind, exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
      return (neg ? "-" : "") + s.substr(0, e) + eb;
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r':
      return DefaultText(v);
    default:
      throw std::invalid_argument("TextFormat: unknown format \"" + std::string(valueFormat) +
                                  "\"");
  }
}

std::string TextFormat::Format(std::string_view format, std::initializer_list<FormatArg> args) {
  std::vector<const FormatArg*> list;
  // Pointers avoid copying the arguments; the initializer list's elements outlive this call.
  for (const FormatArg& a : args) list.push_back(&a);
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Fail(format, i, "lone '}'");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    size_t start = i;
    // The first '}' ends the placeholder, so a value format cannot contain one. In "{0}}}" the two
    // braces left over then print as a single '}'.
    size_t close = format.find('}', i);
    if (close == std::string_view::npos) Fail(format, start, "unclosed '{'");
    std::string_view body = format.substr(i + 1, close - i - 1);
    size_t colon = body.find(':');
    std::string_view head = body.substr(0, colon);
    std::string_view valueFormat =
        colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
    size_t comma = head.find(',');
    std::string_view idxText = head.substr(0, comma);
    while (!idxText.empty() && idxText.back() == ' ') idxText.remove_suffix(1);
    int index = -1;
    auto r = std::from_chars(idxText.data(), idxText.data() + idxText.size(), index);
    // The whole index text must be a number, so "{}" and "{0x}" are rejected, as is a negative
    // index. Spaces are accepted after the index but not before it.
    if (idxText.empty() || r.ec != std::errc() || r.ptr != idxText.data() + idxText.size() ||
        index < 0)
      Fail(format, start, "bad placeholder index");
    if (static_cast<size_t>(index) >= list.size())
      Fail(format, start, "placeholder {" + std::to_string(index) + "} without an argument");
    int align = 0;
    if (comma != std::string_view::npos) {
      std::string_view at = head.substr(comma + 1);
      while (!at.empty() && at.front() == ' ') at.remove_prefix(1);
      auto ar = std::from_chars(at.data(), at.data() + at.size(), align);
      if (at.empty() || ar.ec != std::errc() || ar.ptr != at.data() + at.size())
        Fail(format, start, "bad alignment");
    }
    std::string text;
    try {
      text = FormatValue(*list[static_cast<size_t>(index)], valueFormat);
    } catch (const std::invalid_argument& e) {
      // Rethrown so that the message also names the whole template and where the placeholder
      // starts.
      Fail(format, start, e.what());
    }
    // Width is counted in bytes. A positive alignment pads on the left and a negative one on the
    // right: 42 gives "   42" for {0,5} and "42   " for {0,-5}. Longer text is never cut.
    size_t width = static_cast<size_t>(align < 0 ? -align : align);
    if (text.size() < width) {
      if (align > 0) text.insert(0, width - text.size(), ' ');
      else text.append(width - text.size(), ' ');
    }
    out += text;
    i = close + 1;
  }
  return out;
}
