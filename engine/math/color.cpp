/*
 * Blends colours and converts them between float channels, 8-bit channels, HSV and hex text.
 * ToByte is the shared step from float to 8 bits, so ToHex and the Color32 constructor round
 * alike. The float blends and the HSV conversions do not clamp the channels, which may therefore
 * lie outside 0..1.
 */
#include "engine/math/color.h"

#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// NaN is caught first because it has no meaningful integer value. Halves round up: 0.5 becomes
// 127.5, then 128.
uint8_t ToByte(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

}  // namespace

Color Color::Lerp(const Color& a, const Color& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// A t outside 0..1 extrapolates past a or b.
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

float Color::maxColorComponent() const {
  return Mathf::Max(Mathf::Max(r, g), b);
}

// The largest channel picks the base hue (red 0, green 2, blue 4, in sixths of the circle) and the
// other two shift it by up to 1. For (1, 0, 0.5) the shift is -0.5, which wraps to about 0.917.
void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  float mx = c.maxColorComponent();
  float mn = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  // Greys have no hue; leaving here also avoids dividing by zero.
  if (d <= 0) {
    h = 0;
    return;
  }
  float hue;
  if (mx == c.r) {
    hue = (c.g - c.b) / d;
  } else if (mx == c.g) {
    hue = 2.0f + (c.b - c.r) / d;
  } else {
    hue = 4.0f + (c.r - c.g) / d;
  }
  h = Mathf::Repeat(hue / 6.0f, 1.0f);
  // A tiny negative hue plus 1 can round to exactly 1, which is the same red as 0.
  if (h >= 1.0f) h = 0;
}

// Splits the circle into six sectors with f the position inside one. For h = 0.25 and s = v = 1,
// hh is 1.5, so sector 1 with f = 0.5 gives (0.5, 1, 0).
Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0) return {v, v, v, 1};
  float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
  int sector = static_cast<int>(std::floor(hh));
  float f = hh - static_cast<float>(sector);
  float p = v * (1 - s);
  float q = v * (1 - s * f);
  float t = v * (1 - s * (1 - f));
  switch (sector % 6) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

bool Color::TryParseHex(std::string_view text, Color& out) {
  if (text.empty() || text[0] != '#') return false;
  std::string_view digits = text.substr(1);
  size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int vals[8];
  for (size_t i = 0; i < n; ++i) {
    vals[i] = HexDigit(digits[i]);
    if (vals[i] < 0) return false;
  }
  // Alpha stays 255 when the text has none.
  int ch[4] = {0, 0, 0, 255};
  if (n <= 4) {
    // Times 17 repeats the digit: 8 becomes 136, the same as "88", and F becomes 255.
    for (size_t i = 0; i < n; ++i) ch[i] = vals[i] * 17;
  } else {
    for (size_t i = 0; i < n / 2; ++i) ch[i] = vals[2 * i] * 16 + vals[2 * i + 1];
  }
  out = Color(ch[0] / 255.0f, ch[1] / 255.0f, ch[2] / 255.0f, ch[3] / 255.0f);
  return true;
}

std::string Color::ToHex(bool withAlpha) const {
  static const char kDigits[] = "0123456789ABCDEF";
  uint8_t bytes[4] = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
  std::string s = "#";
  for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
    s += kDigits[bytes[i] >> 4];
    s += kDigits[bytes[i] & 15];
  }
  return s;
}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
  t = Mathf::Clamp01(t);
  auto mix = [t](uint8_t x, uint8_t y) {
    // With t clamped the result stays between x and y, so the cast cannot wrap: 10 to 20 at 0.25
    // gives 12.5, rounded to 13.
    return static_cast<uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
  // Without int() a uint8_t would print as a character.
  return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
            << ')';
}

}  // namespace engine
