/*
 * Reads picture sizes from PNG and JPEG headers without decoding any pixels, and writes
 * single-colour PNG files from scratch. Loading goes through ReadImageSize, which picks a header
 * parser by the leading bytes; the texture changes only once a size has been found. Encoding
 * builds the filtered rows, wraps them in a zlib stream, then frames that as PNG chunks. Both
 * directions share the CRC code: the reader checks the header with it and the writer seals each
 * chunk. Sprites are filled in here too, as a texture plus a rectangle.
 */
#include "engine/resources/texture.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {

namespace {

// The caller must have checked that four bytes exist from `at`. Each byte is widened before
// shifting, since a byte of 0x80 or more moved up 24 bits would not fit a signed int.
uint32_t ReadBe32(std::span<const uint8_t> b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
         uint32_t(b[at + 3]);
}

uint16_t ReadBe16(std::span<const uint8_t> b, size_t at) {
  return uint16_t((b[at] << 8) | b[at + 1]);
}

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      // Bits leave from the low end, so the polynomial is the reflected one and the shift goes
      // right.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

uint32_t Crc32(std::span<const uint8_t> data) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t byte : data) c = CrcTable()[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// `a` starts at 1, so empty data gives 1. For the bytes 1, 2: `a` goes 2, 4 and `b` goes 2, 6,
// giving 0x00060004.
uint32_t Adler32(std::span<const uint8_t> data) {
  constexpr uint32_t kBase = 65521;
  constexpr size_t kRun = 5552;  // the longest run before the sums can overflow 32 bits
  uint32_t a = 1, b = 0;
  for (size_t at = 0; at < data.size(); at += kRun) {
    const size_t end = std::min(data.size(), at + kRun);
    for (size_t i = at; i < end; ++i) {
      a += data[i];
      b += a;
    }
    a %= kBase;
    b %= kBase;
  }
  return (b << 16) | a;
}

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kPngMaxDimension = 0x7FFFFFFFu;

// The first chunk of a PNG must be a 13-byte IHDR; its CRC is checked so a damaged header is not
// taken at face value.
std::optional<std::pair<int, int>> ReadPngSize(std::span<const uint8_t> b) {
  constexpr size_t kIhdrEnd = 8 + 4 + 4 + 13 + 4;
  if (b.size() < kIhdrEnd) return std::nullopt;
  if (ReadBe32(b, 8) != 13) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  // The CRC covers the chunk's type and data, 17 bytes from offset 12, but not its length field;
  // the stored value follows at 29.
  if (Crc32(b.subspan(12, 4 + 13)) != ReadBe32(b, 29)) return std::nullopt;
  const uint32_t w = ReadBe32(b, 16);
  const uint32_t h = ReadBe32(b, 20);
  // The upper bound also keeps both casts to int in range.
  if (w == 0 || h == 0 || w > kPngMaxDimension || h > kPngMaxDimension) return std::nullopt;
  return std::pair<int, int>(int(w), int(h));
}

// Walks the marker segments up to the first SOF0/SOF1/SOF2 frame header. Other frame kinds, the
// start of scan or the end of the file before one, and any segment running past the end fail.
std::optional<std::pair<int, int>> ReadJpegSize(std::span<const uint8_t> b) {
  size_t at = 2;  // after SOI
  while (at < b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
    if (at >= b.size()) return std::nullopt;
    const uint8_t marker = b[at++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return std::nullopt;
    if (at + 2 > b.size()) return std::nullopt;
    const uint16_t length = ReadBe16(b, at);
    if (length < 2 || at + length > b.size()) return std::nullopt;
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      // Eight bytes reach past the fields read below: length (2), precision (1), height (2), width
      // (2) and component count (1). Height comes before width.
      if (length < 8) return std::nullopt;
      const int h = ReadBe16(b, at + 3);
      const int w = ReadBe16(b, at + 5);
      if (w == 0 || h == 0) return std::nullopt;  // height set later by a DNL: not supported
      return std::pair<int, int>(w, h);
    }
    // C4, C8 and CC lie in the same range but are not frame headers, so they are skipped like
    // other segments.
    const bool otherFrame =
        marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (otherFrame) return std::nullopt;
    // The length counts its own two bytes but not the marker, so this lands on the next 0xFF.
    at += length;
  }
  return std::nullopt;
}

// A view, not a copy: it holds only while `s` is neither changed nor destroyed.
std::span<const uint8_t> AsUnsigned(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void PutBe32(std::string& out, uint32_t v) {
  out.push_back(char(v >> 24));
  out.push_back(char(v >> 16));
  out.push_back(char(v >> 8));
  out.push_back(char(v));
}

void PutChunk(std::string& out, const char type[4], const std::string& data) {
  PutBe32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  // `start` lies after the length, so the CRC takes in type and data only. It is computed before
  // PutBe32 grows `out`, while the view still holds.
  PutBe32(out, Crc32(AsUnsigned(out).subspan(start)));
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture2D(width, height) {
  format_ = format;
  // Counts halvings on top of the base level: 5 x 3 goes 5, 2, 1, so three levels. A side of 0 or
  // 1 adds none.
  if (mipChain)
    for (int side = std::max(width_, height_); side > 1; side /= 2) ++mipmapCount_;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  const auto size = ReadImageSize(bytes);
  if (!size) return false;
  width_ = size->first;
  height_ = size->second;
  bytes_.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return true;
}

bool Texture2D::LoadImage(const std::string& bytes) {
  return LoadImage(AsUnsigned(bytes));
}

std::optional<std::pair<int, int>> Texture2D::ReadImageSize(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 8 && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    return ReadPngSize(bytes);
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return ReadJpegSize(bytes);
  return std::nullopt;
}

std::optional<std::pair<int, int>> Texture2D::ReadImageSize(const std::string& bytes) {
  return ReadImageSize(AsUnsigned(bytes));
}

std::string Texture2D::EncodeToPNG() const {
  static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes_.size() >= 8 && bytes_.compare(0, 8, kPngSignature, 8) == 0) return bytes_;
  return EncodeSolidPng(width_, height_, pixels_);
}

std::string Texture2D::EncodeSolidPng(int width, int height, Rgba colour) {
  if (width <= 0 || height <= 0) return {};

  std::string ihdr;
  PutBe32(ihdr, uint32_t(width));
  PutBe32(ihdr, uint32_t(height));
  // Appended as a list of chars because zero bytes would end a C string. This brings the header to
  // the 13 bytes ReadPngSize requires.
  ihdr += {char(8), char(6), char(0), char(0), char(0)};  // 8-bit RGBA, no interlace

  // Each row: filter type 0, then the pixels.
  const size_t rowSize = 1 + size_t(width) * 4;
  std::string row(rowSize, '\0');
  for (size_t x = 0; x < size_t(width); ++x) {
    row[1 + x * 4 + 0] = char(colour.r);
    row[1 + x * 4 + 1] = char(colour.g);
    row[1 + x * 4 + 2] = char(colour.b);
    row[1 + x * 4 + 3] = char(colour.a);
  }
  std::string raw;
  raw.reserve(rowSize * size_t(height));
  for (int y = 0; y < height; ++y) raw += row;

  // zlib stream of stored deflate blocks (at most 65535 bytes each), then Adler-32 of the raw data.
  constexpr size_t kMaxStored = 65535;
  std::string idat;
  idat.reserve(2 + raw.size() + (raw.size() / kMaxStored + 1) * 5 + 4);
  // The two-byte zlib header; read as one big-endian number, 0x7801 = 30721 = 31 * 991, the
  // multiple of 31 zlib demands.
  idat += {char(0x78), char(0x01)};
  size_t done = 0;
  do {
    const size_t n = std::min(kMaxStored, raw.size() - done);
    // Only the final block may carry the end flag. With 100000 raw bytes the blocks are 65535
    // (flag 0) and 34465 (flag 1).
    const bool last = done + n == raw.size();
    idat.push_back(char(last ? 1 : 0));
    // Deflate stores the length low byte first, unlike PNG's own fields, followed by its
    // complement: n = 9 gives 09 00 F6 FF.
    idat.push_back(char(n & 0xFF));
    idat.push_back(char(n >> 8));
    idat.push_back(char(~n & 0xFF));
    idat.push_back(char((~n >> 8) & 0xFF));
    idat.append(raw, done, n);
    done += n;
  } while (done < raw.size());
  PutBe32(idat, Adler32(AsUnsigned(raw)));

  std::string png(reinterpret_cast<const char*>(kPngSignature.data()), kPngSignature.size());
  PutChunk(png, "IHDR", ihdr);
  PutChunk(png, "IDAT", idat);
  PutChunk(png, "IEND", {});
  return png;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = pivot;
  // Zero, negative and NaN all fail the comparison and fall back to 100.
  sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  Rect whole{};
  // The size must be read before `texture` is moved from below. A null texture still yields a
  // sprite, with the value-initialised rectangle.
  if (texture) whole = Rect{0.0f, 0.0f, float(texture->width()), float(texture->height())};
  return Create(std::move(texture), whole);
}

}  // namespace engine
