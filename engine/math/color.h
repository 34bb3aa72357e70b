#pragma once
// Linear RGBA colour with float channels (nominally 0..1) and its 8-bit form.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // A warm yellow rather than pure (1, 1, 0); content picked against it.
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Per-channel blend, t clamped to 0..1.
  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);

  // Perceived brightness (Rec. 601 weights).
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const;
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Hue, saturation and value in 0..1; alpha is not touched by either.
  static void RGBToHSV(const Color& c, float& h, float& s, float& v);
  static Color HSVToRGB(float h, float s, float v);

  // Accepts "#RRGGBB", "#RRGGBBAA", "#RGB" and "#RGBA" (hex digits in either case). On failure
  // returns false and leaves out untouched.
  static bool TryParseHex(std::string_view text, Color& out);
  // "#RRGGBBAA" (or "#RRGGBB" without alpha), upper case, channels clamped and rounded.
  std::string ToHex(bool withAlpha = true) const;

  constexpr Color& operator+=(const Color& o) {
    r += o.r;
    g += o.g;
    b += o.b;
    a += o.a;
    return *this;
  }
  constexpr Color& operator-=(const Color& o) {
    r -= o.r;
    g -= o.g;
    b -= o.b;
    a -= o.a;
    return *this;
  }
  constexpr Color& operator*=(const Color& o) {
    r *= o.r;
    g *= o.g;
    b *= o.b;
    a *= o.a;
    return *this;
  }
  constexpr Color& operator*=(float s) {
    r *= s;
    g *= s;
    b *= s;
    a *= s;
    return *this;
  }
  constexpr Color& operator/=(float s) {
    r /= s;
    g /= s;
    b /= s;
    a /= s;
    return *this;
  }
  friend constexpr Color operator+(Color x, const Color& y) { return x += y; }
  friend constexpr Color operator-(Color x, const Color& y) { return x -= y; }
  friend constexpr Color operator*(Color x, const Color& y) { return x *= y; }
  friend constexpr Color operator*(Color x, float s) { return x *= s; }
  friend constexpr Color operator*(float s, Color x) { return x *= s; }
  friend constexpr Color operator/(Color x, float s) { return x /= s; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to 0..1, then rounded to the nearest of 0..255.
  explicit Color32(const Color& c);
  explicit operator Color() const { return ToColor(); }
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  static Color32 Lerp(const Color32& a, const Color32& b, float t);  // t clamped to 0..1

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
