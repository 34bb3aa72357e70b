/*
 * Exercises path-based asset loading against real files in a temporary folder, and image size
 * reading against PNG and JPEG bytes assembled in memory. The fixture gives its tests two roots,
 * content first and fixtures second, resets the shared Resources and Debug state, and captures log
 * lines, so a test can tell a quiet miss from a reported failure. The byte builders stack up:
 * integers and CRCs make chunks or segments, and those make whole images. PNGs that the engine
 * encodes are taken apart again by a separate checker that shares no code with the encoder. Loader
 * registrations outlive a reset, so tests that add one must allow for later tests in the same
 * process.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/resources/asset.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// --- Image bytes built by hand ------------------------------------------------------------------

// Bit-by-bit CRC-32, written independently of the engine's table version.
uint32_t SlowCrc32(const std::string& data) {
  // The register starts as all ones and is complemented at the end, as PNG's CRC requires; without
  // that, leading zero bytes would not change the result.
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // The low bit leaves first. `0u - (crc & 1u)` is all ones when that bit is 1 and zero
    // otherwise, so the polynomial is mixed in only after a 1, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, the order PNG uses for lengths, sizes and CRCs: 640 (0x280) becomes
// 00 00 02 80.
std::string Be32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Inverse of Be32. Each char goes through uint8_t first, because a signed char such as 0x89 would
// otherwise widen to a negative number and fill the upper bits. There is no bounds check: the
// caller must know that four bytes exist from `at`.
uint32_t ReadBe32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// Holds no zero byte, so the plain C string constructor takes all eight bytes.
const std::string kPngSig = "\x89PNG\r\n\x1a\n";

// The length field counts the data alone, while the CRC covers type and data but not the length. A
// 13-byte IHDR thus takes 4 + 4 + 13 + 4 = 25 bytes.
std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(uint32_t(data.size())) + type + data + Be32(SlowCrc32(type + data));
}

// A PNG signature and IHDR (no image data): all the header reader needs.
std::string PngHeader(uint32_t w, uint32_t h) {
  // The explicit length of 5 keeps the zero bytes, at which a C string would stop. The result is
  // 33 bytes: signature at 0, width at 16, height at 20, CRC at 29. Tests below cut and flip bytes
  // by these offsets.
  return kPngSig + Chunk("IHDR", Be32(w) + Be32(h) + std::string("\x08\x06\x00\x00\x00", 5));
}

// A JPEG segment length counts its own two bytes but not the marker, hence the + 2: a 65-byte body
// is written with length 67. The field has 16 bits, so a body may hold at most 65533 bytes.
std::string Segment(uint8_t marker, const std::string& body) {
  const size_t len = body.size() + 2;
  return std::string{char(0xFF), char(marker), char(len >> 8), char(len & 0xFF)} + body;
}

// Height comes before width in a frame header, the reverse of PNG. For 640x480 the four size bytes
// are 01 E0 02 80; a reader that swapped them would still pass on square images, so the tests use
// unequal sides.
std::string Sof(uint8_t marker, uint16_t w, uint16_t h) {
  std::string body{char(8), char(h >> 8), char(h & 0xFF), char(w >> 8), char(w & 0xFF), char(1)};
  body += std::string("\x01\x11\x00", 3);  // one component, 1x1 sampling, table 0
  return Segment(marker, body);
}

const std::string kSoi("\xFF\xD8", 2);
// Built at start-up by calling Segment, which depends on no other global. The length 14 is given
// because the body has zero bytes inside it.
const std::string kApp0 = Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const std::string kDqt = Segment(0xDB, std::string(65, '\x01'));
const std::string kSos = Segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));

// Puts two segments before the frame header, so a reader has to step over them by their lengths to
// find the size. The scan data is only a token two bytes before the end marker: enough for reading
// headers, not for decoding.
std::string Jpeg(uint8_t sofMarker, uint16_t w, uint16_t h) {
  return kSoi + kApp0 + kDqt + Sof(sofMarker, w, h) + kSos + std::string("\x12\x34\xFF\xD9", 4);
}

// --- Fixture ------------------------------------------------------------------------------------

class ResourcesTest : public ::testing::Test {
 protected:
  // Roots, cache and log are static state shared by the whole process, so each test starts by
  // resetting them and then sets up its own.
  void SetUp() override {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    base_ = fs::temp_directory_path() /
            ("coverline_resources_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A folder may be left over from an earlier process that had the same id; stale files in it
    // could satisfy a load that should miss.
    fs::remove_all(base_);
    content_ = base_ / "content";
    fixtures_ = base_ / "fixtures";
    fs::create_directories(content_);
    fs::create_directories(fixtures_);
    Resources::Reset();
    // The order matters: SetRoots makes the content folder first, and AddRoot puts the fixtures
    // behind it. The precedence tests rely on this.
    Resources::SetRoots({content_});
    Resources::AddRoot(fixtures_);
    Debug::Reset();
    Debug::SetCapture(true);
  }
  void TearDown() override {
    Resources::Reset();
    Debug::Reset();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, so clean-up trouble does
    // not fail a test.
    fs::remove_all(base_, ec);
  }

  // Creates missing parent folders and replaces a file that already exists. Binary mode keeps CR,
  // LF and NUL bytes as given, and the temporary stream closes at the end of the statement, so the
  // next line can already read the file.
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // Counts the lines captured since the last clear. Expecting 0 shows that an outcome was silent,
  // which a null result alone cannot.
  static size_t LineCount() { return Debug::CapturedLines().size(); }

  fs::path base_, content_, fixtures_;
};

// --- Loading by path ----------------------------------------------------------------------------

TEST_F(ResourcesTest, TextKindsLoadByPathWithoutExtension) {
  for (const char* ext : {".txt", ".xml", ".json", ".csv", ".bytes"}) {
    SCOPED_TRACE(ext);
    // `ext + 1` skips the dot, so ".txt" gives the stem "Data/Sub/itemtxt". Each kind gets its own
    // path; with a shared one, later rounds would find the earlier files or the cached object.
    const std::string stem = std::string("Data/Sub/item") + (ext + 1);
    // The length 18 carries the text past its NUL: 8 letters and a space, CR LF and "line" fill
    // indexes 0 to 13, the NUL is at 14 and "two" ends at 17.
    const std::string contents = std::string("line one\r\nline\0two", 18) + ext;
    Write(content_ / (stem + ext), contents);
    auto text = Resources::Load<TextAsset>(stem);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), contents);  // kept byte for byte, NULs and CRs included
    ASSERT_EQ(text->bytes().size(), contents.size());
    EXPECT_EQ(char(text->bytes()[14]), '\0');
    EXPECT_EQ(text->path(), stem);
    EXPECT_EQ(text->name(), std::string("item") + (ext + 1));
  }
  EXPECT_EQ(LineCount(), 0u);
}

// Each pair is written so that the name order of the files disagrees with the expected choice:
// .json wins over .bytes, and .txt over .csv.
TEST_F(ResourcesTest, TextExtensionsAreTriedInOrder) {
  Write(content_ / "a.json", "json");
  Write(content_ / "a.bytes", "bytes");
  EXPECT_EQ(Resources::Load<TextAsset>("a")->text(), "json");
  Write(content_ / "b.csv", "csv");
  Write(content_ / "b.txt", "txt");
  EXPECT_EQ(Resources::Load<TextAsset>("b")->text(), "txt");
}

TEST_F(ResourcesTest, TextureAndSpriteTakeTheirSizeFromTheFile) {
  Write(content_ / "UI/icon.png", Texture2D::EncodeSolidPng(3, 2, {10, 20, 30, 255}));
  Write(content_ / "UI/photo.jpg", Jpeg(0xC0, 640, 480));
  Write(content_ / "UI/wide.jpeg", Jpeg(0xC2, 17, 5));

  struct Case {
    const char* path;
    int w, h;
  };
  for (const Case& c :
       {Case{"UI/icon", 3, 2}, Case{"UI/photo", 640, 480}, Case{"UI/wide", 17, 5}}) {
    SCOPED_TRACE(c.path);
    auto texture = Resources::Load<Texture2D>(c.path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), c.w);
    EXPECT_EQ(texture->height(), c.h);
    EXPECT_EQ(texture->path(), c.path);

    auto sprite = Resources::Load<Sprite>(c.path);
    ASSERT_NE(sprite, nullptr);
    // Compares pointers, not contents: the sprite must be built on the very texture already in the
    // cache, not on a second copy of the file.
    EXPECT_EQ(sprite->texture(), texture);  // one texture per file
    EXPECT_EQ(sprite->rect().x, 0.0f);
    EXPECT_EQ(sprite->rect().y, 0.0f);
    // A sprite loaded by path covers its whole texture, with its pivot in the middle and 100
    // pixels to the unit.
    EXPECT_EQ(sprite->rect().width, float(c.w));
    EXPECT_EQ(sprite->rect().height, float(c.h));
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->path(), c.path);
  }
  const std::string png = Texture2D::EncodeSolidPng(3, 2, {10, 20, 30, 255});
  auto icon = Resources::Load<Texture2D>("UI/icon");
  // bytes() gives the encoded file as it was on disk, not decoded pixels.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(icon->bytes().data()), icon->bytes().size()),
            png);
  EXPECT_EQ(LineCount(), 0u);
}

TEST_F(ResourcesTest, MissingGivesNullWithoutALogLine) {
  Write(content_ / "only.png", Texture2D::EncodeSolidPng(1, 1, {}));
  Write(content_ / "Folder/x.txt", "x");
  // A type with no loader counts as an ordinary miss: null, and nothing logged.
  struct Unregistered {};
  EXPECT_EQ(Resources::Load<TextAsset>("nothing/here"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("only"), nullptr);  // exists, but not as text
  EXPECT_EQ(Resources::Load<Texture2D>("Folder/x"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("Folder"), nullptr);    // a folder is no file
  EXPECT_EQ(Resources::Load<TextAsset>("only.png"), nullptr);  // paths have no extension
  EXPECT_EQ(Resources::Load<TextAsset>(""), nullptr);
  EXPECT_EQ(Resources::Load<Unregistered>("only"), nullptr);
  EXPECT_EQ(LineCount(), 0u);
  // Misses leave no entry behind, so a file that appears later can still be found.
  EXPECT_EQ(Resources::CachedCount(), 0u);
}

TEST_F(ResourcesTest, ContentRootComesBeforeFixtureRoots) {
  Write(content_ / "Texts/shared.txt", "content");
  Write(fixtures_ / "Texts/shared.txt", "fixture");
  Write(fixtures_ / "Texts/extra.txt", "fixture only");
  // Both roots have this file and the first one wins; the next path exists only in the second
  // root, which shows that the search goes on after a miss.
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/shared")->text(), "content");
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/extra")->text(), "fixture only");
  // Roots win over extension order: a ".txt" in a later root loses to a ".json" in the first.
  Write(content_ / "Texts/mixed.json", "content json");
  Write(fixtures_ / "Texts/mixed.txt", "fixture txt");
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/mixed")->text(), "content json");
  ASSERT_EQ(Resources::Roots().size(), 2u);
  EXPECT_EQ(Resources::Roots()[0], content_);
  EXPECT_EQ(Resources::Roots()[1], fixtures_);
}

// --- Cache --------------------------------------------------------------------------------------

TEST_F(ResourcesTest, CachedByPathAndType) {
  Write(content_ / "pic.png", Texture2D::EncodeSolidPng(4, 4, {}));
  auto a = Resources::Load<Texture2D>("pic");
  EXPECT_EQ(Resources::Load<Texture2D>("pic"), a);
  auto sprite = Resources::Load<Sprite>("pic");
  EXPECT_EQ(Resources::Load<Sprite>("pic"), sprite);
  // The two types cannot be compared directly, so both go through void*. One path has two cache
  // entries here because the requested type is part of the key.
  EXPECT_NE(static_cast<void*>(sprite.get()), static_cast<void*>(a.get()));
  EXPECT_EQ(Resources::CachedCount(), 2u);

  // The cache answers without going back to the file.
  fs::remove(content_ / "pic.png");
  EXPECT_EQ(Resources::Load<Texture2D>("pic"), a);
}

TEST_F(ResourcesTest, UnloadGivesANewObjectNextTime) {
  Write(content_ / "note.txt", "first");
  auto first = Resources::Load<TextAsset>("note");
  // Only the cache's reference goes. `first` keeps the old object alive, so its address cannot be
  // reused and the pointer comparison below means something.
  Resources::Unload(first);
  EXPECT_EQ(Resources::CachedCount(), 0u);
  Write(content_ / "note.txt", "second");
  auto second = Resources::Load<TextAsset>("note");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->text(), "first");  // the old holder keeps its object
  EXPECT_EQ(second->text(), "second");

  Resources::Unload(nullptr);
  Resources::Unload(std::make_shared<int>(3));  // never cached: nothing happens
  EXPECT_EQ(Resources::CachedCount(), 1u);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyUnheldOnes) {
  Write(content_ / "held.txt", "h");
  Write(content_ / "loose.txt", "l");
  Write(content_ / "pic.png", Texture2D::EncodeSolidPng(2, 2, {}));
  auto held = Resources::Load<TextAsset>("held");
  // The returned pointer is dropped at once, which leaves the cache as the only owner.
  Resources::Load<TextAsset>("loose");
  auto sprite = Resources::Load<Sprite>("pic");  // caches the texture too
  // Two texts, the sprite and the texture loaded on its behalf make four.
  ASSERT_EQ(Resources::CachedCount(), 4u);

  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 3u);  // held text, sprite, the sprite's texture
  EXPECT_EQ(Resources::Load<TextAsset>("held"), held);

  // Once the sprite goes, its texture is unused as well: both leave in the same call.
  sprite.reset();
  // The sprite holds the texture, so the texture becomes unused only after the sprite has left the
  // cache. A single sweep that met the texture first would keep it and leave 2 entries, not 1.
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 1u);
}

TEST_F(ResourcesTest, ResetClearsCacheAndRootsButKeepsLoaders) {
  Write(content_ / "note.txt", "n");
  auto note = Resources::Load<TextAsset>("note");
  Resources::Reset();
  EXPECT_EQ(Resources::CachedCount(), 0u);
  EXPECT_TRUE(Resources::Roots().empty());
  // The file is still on disk, but with no roots there is nowhere to look. Setting the root again
  // is enough to load it, because the loaders were not cleared.
  EXPECT_EQ(Resources::Load<TextAsset>("note"), nullptr);
  Resources::SetRoots({content_});
  auto again = Resources::Load<TextAsset>("note");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, note);
  EXPECT_TRUE(Resources::HasLoader(typeid(TextAsset)));
}

TEST_F(ResourcesTest, LoadAllWalksTheFolderAcrossRootsInPathOrder) {
  Write(content_ / "Lines/b.txt", "b");
  Write(content_ / "Lines/Deep/c.csv", "c");
  Write(content_ / "Lines/skip.png", Texture2D::EncodeSolidPng(1, 1, {}));
  Write(fixtures_ / "Lines/a.json", "a");
  Write(fixtures_ / "Lines/b.txt", "fixture b");  // hidden by the content root
  Write(content_ / "Other/z.txt", "z");

  std::vector<std::string> got;
  // The trailing slash in "Lines/" is accepted and does not show up in the paths that come back.
  for (const auto& t : Resources::LoadAll<TextAsset>("Lines/"))
    got.push_back(t->path() + "=" + t->text());
  // Paths sort by byte value over both roots together, so the capital D of "Deep" comes before
  // "a". The image is left out, and "Lines/b" appears once, with the text from the first root.
  EXPECT_EQ(got, (std::vector<std::string>{"Lines/Deep/c=c", "Lines/a=a", "Lines/b=b"}));
  // An empty folder name means everything under the roots: the three texts above and "Other/z".
  EXPECT_EQ(Resources::LoadAll<TextAsset>("").size(), 4u);
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
  EXPECT_EQ(LineCount(), 0u);
}

// --- Files that exist but do not load -----------------------------------------------------------

TEST_F(ResourcesTest, CorruptImageLogsTheFileAndGivesNull) {
  std::string png = Texture2D::EncodeSolidPng(3, 2, {});
  // Byte 17 is the second byte of the width. The flip turns 3 into 4194307, still a plausible
  // positive number, so the CRC is what gives the damage away.
  png[17] ^= 0x40;  // a bit flipped inside the IHDR: the CRC no longer matches
  Write(content_ / "Bad/broken.png", png);
  Write(content_ / "Bad/empty.jpg", "");

  for (const char* path : {"Bad/broken", "Bad/empty"}) {
    SCOPED_TRACE(path);
    Debug::ClearCaptured();
    EXPECT_EQ(Resources::Load<Texture2D>(path), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>(path), nullptr);
    // One line for the texture and one for the sprite: the failure is not cached, and the second
    // load reports it again.
    ASSERT_EQ(LineCount(), 2u);
    // Index 4 is the first letter after "Bad/", so 'b' selects broken.png and anything else
    // empty.jpg. The line must name the file with its extension.
    EXPECT_TRUE(
        Debug::HasLine(std::string(path) + (path[4] == 'b' ? ".png" : ".jpg"), LogLevel::Error));
  }
  EXPECT_EQ(Resources::CachedCount(), 0u);
}

// --- Image headers ------------------------------------------------------------------------------

TEST(ImageSize, ReadsPngAndJpegHeaders) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::pair<int, int>> size;
  };
  const std::string good = PngHeader(3, 2);
  std::string badCrc = good;
  // The CRC takes up bytes 29 to 32 of the header, so this damages the checksum and leaves the
  // size fields correct.
  badCrc[30] ^= 1;
  // The cut at 25 comes just after both size fields, and the cut at 29 just before the CRC: in
  // both the size is readable, yet the header must be refused. 0x80000000 does not fit in a
  // positive int. The shortened APP0 declares 16 bytes but only 8 remain. A height of 0 means that
  // JPEG states the height later in the stream, so the frame header cannot supply it.
  const std::vector<Case> cases = {
      {"png 3x2", good, std::pair{3, 2}},
      {"png large", PngHeader(16384, 1), std::pair{16384, 1}},
      {"png truncated IHDR", good.substr(0, 25), std::nullopt},
      {"png without CRC", good.substr(0, 29), std::nullopt},
      {"png bad CRC", badCrc, std::nullopt},
      {"png zero width", PngHeader(0, 2), std::nullopt},
      {"png over 2^31", PngHeader(0x80000000u, 2), std::nullopt},
      {"png other first chunk", kPngSig + Chunk("IDAT", std::string(13, '\0')), std::nullopt},
      {"png signature only", kPngSig, std::nullopt},
      {"jpeg SOF0", Jpeg(0xC0, 7, 5), std::pair{7, 5}},
      {"jpeg SOF1", Jpeg(0xC1, 1, 65535), std::pair{1, 65535}},
      {"jpeg SOF2", Jpeg(0xC2, 1920, 1080), std::pair{1920, 1080}},
      {"jpeg fill bytes before SOF", kSoi + kApp0 + "\xFF\xFF" + Sof(0xC0, 9, 4), std::pair{9, 4}},
      {"jpeg SOF3 lossless", Jpeg(0xC3, 7, 5), std::nullopt},
      {"jpeg SOF9 arithmetic", Jpeg(0xC9, 7, 5), std::nullopt},
      {"jpeg height from DNL", Jpeg(0xC0, 7, 0), std::nullopt},
      {"jpeg scan before frame", kSoi + kApp0 + kSos + Sof(0xC0, 7, 5), std::nullopt},
      {"jpeg segment past the end", kSoi + kApp0.substr(0, 10), std::nullopt},
      {"jpeg short SOF", kSoi + Segment(0xC0, "\x08\x00"), std::nullopt},
      {"jpeg garbage between segments", kSoi + kApp0 + "ab" + Sof(0xC0, 7, 5), std::nullopt},
      {"jpeg SOI only", kSoi, std::nullopt},
      {"gif", "GIF89a\x03\x00\x02\x00", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Texture2D::ReadImageSize(c.bytes), c.size);
  }
}

TEST(ImageSize, LoadImageLeavesTheTextureAloneOnFailure) {
  // A texture made from a size alone has dimensions but no encoded bytes, which makes any change
  // by the failed load visible.
  Texture2D texture(8, 4);
  EXPECT_EQ(texture.width(), 8);
  EXPECT_TRUE(texture.bytes().empty());
  EXPECT_FALSE(texture.LoadImage(std::string("not an image")));
  EXPECT_EQ(texture.width(), 8);
  EXPECT_EQ(texture.height(), 4);
  EXPECT_TRUE(texture.bytes().empty());

  const std::string jpeg = Jpeg(0xC0, 33, 12);
  const std::vector<uint8_t> raw(jpeg.begin(), jpeg.end());
  // Takes the bytes as a vector, where the failing call above passed a string; on success size and
  // bytes are replaced together.
  EXPECT_TRUE(texture.LoadImage(raw));
  EXPECT_EQ(texture.width(), 33);
  EXPECT_EQ(texture.height(), 12);
  EXPECT_EQ(texture.bytes().size(), jpeg.size());
}

// Walks a PNG as a decoder would: chunk CRCs, the zlib header, each stored block, the Adler-32,
// then every pixel.
void ExpectSolidPng(const std::string& png, int w, int h, Texture2D::Rgba c) {
  ASSERT_GE(png.size(), 8u);
  ASSERT_EQ(png.substr(0, 8), kPngSig);
  std::vector<std::string> types;
  std::string idat, ihdr;
  // Has no step expression: `at` moves on by a whole chunk at the end of the body.
  for (size_t at = 8; at < png.size();) {
    // Length, type and CRC take 12 bytes even in an empty chunk. Both bounds are checked before
    // the bytes are used, because ReadBe32 does not check.
    ASSERT_LE(at + 12, png.size());
    const uint32_t len = ReadBe32(png, at);
    ASSERT_LE(at + 12 + len, png.size());
    const std::string typeAndData = png.substr(at + 4, 4 + len);
    EXPECT_EQ(ReadBe32(png, at + 8 + len), SlowCrc32(typeAndData)) << typeAndData.substr(0, 4);
    types.push_back(typeAndData.substr(0, 4));
    if (types.back() == "IHDR") ihdr = typeAndData.substr(4);
    // A zlib stream may be split over several IDAT chunks at any byte, so the parts are joined
    // before they are parsed.
    if (types.back() == "IDAT") idat += typeAndData.substr(4);
    at += 12 + len;
  }
  ASSERT_EQ(types.front(), "IHDR");
  ASSERT_EQ(types.back(), "IEND");
  ASSERT_EQ(ihdr.size(), 13u);
  EXPECT_EQ(ihdr.substr(8), std::string("\x08\x06\x00\x00\x00", 5));

  // The least a stream can hold: 2 header bytes, one 5-byte stored block header and the 4-byte
  // Adler-32.
  ASSERT_GE(idat.size(), 2u + 5u + 4u);
  // The two header bytes, read as one big-endian number, must divide by 31. For example 78 01 is
  // 30721, which is 31 * 991.
  EXPECT_EQ((uint8_t(idat[0]) * 256 + uint8_t(idat[1])) % 31, 0);  // zlib header check
  EXPECT_EQ(uint8_t(idat[0]) & 0x0F, 8);                           // deflate
  std::string raw;
  size_t at = 2;
  bool final = false;
  while (!final) {
    ASSERT_LE(at + 5, idat.size());
    const uint8_t head = uint8_t(idat[at]);
    // Bit 0 marks the last block and the next two bits give its type, 0 for stored. The encoder is
    // expected to leave the padding bits at zero too, so the whole rest of the byte is compared.
    final = head & 1;
    ASSERT_EQ(head >> 1, 0) << "only stored blocks expected";
    // Unlike PNG's own numbers, deflate's LEN and NLEN are little-endian. NLEN is the complement
    // of LEN, so the XOR below catches a misplaced block start.
    const unsigned len = uint8_t(idat[at + 1]) | (uint8_t(idat[at + 2]) << 8);
    const unsigned nlen = uint8_t(idat[at + 3]) | (uint8_t(idat[at + 4]) << 8);
    ASSERT_EQ(len ^ 0xFFFFu, nlen);
    ASSERT_LE(at + 5 + len, idat.size());
    raw += idat.substr(at + 5, len);
    at += 5 + len;
  }
  // Exactly the checksum must remain, which rules out stray bytes after the last block.
  ASSERT_EQ(at + 4, idat.size());
  // Adler-32 runs over the unpacked rows, with `a` starting at 1. A single pixel {255, 0, 0, 255}
  // unpacks to 00 FF 00 00 FF, which gives a = 511 and b = 1280, stored as 05 00 01 FF.
  uint64_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(ReadBe32(idat, at), uint32_t((b << 16) | a));

  // Each row is a filter byte followed by four bytes per pixel, so 3x2 needs 2 * 13 = 26 bytes.
  ASSERT_EQ(raw.size(), size_t(h) * (1 + size_t(w) * 4));
  for (size_t i = 0; i < raw.size(); ++i) {
    const size_t col = i % (1 + size_t(w) * 4);
    // Column 0 is the filter byte, 0 for no filtering; after it the channels repeat. In a 3x2
    // image byte 14 is column 1 of the second row, hence red.
    const uint8_t want = col == 0 ? 0 : std::array{c.r, c.g, c.b, c.a}[(col - 1) % 4];
    if (uint8_t(raw[i]) != want) {
      ADD_FAILURE() << "byte " << i << " is " << int(uint8_t(raw[i])) << ", not " << int(want);
      // Stops at the first wrong byte, since a shifted row would otherwise report nearly every
      // byte after it.
      return;
    }
  }
}

// Row data for 128x128 is 128 * 513 = 65664 bytes, just over one stored block, and for 300x200 it
// is 200 * 1201 = 240200, which needs at least four. Unequal channel values such as {1, 2, 3, 4}
// show up a swapped channel order.
TEST(SolidPng, IsAValidPngOfItsSizeAndColour) {
  struct Case {
    int w, h;
    Texture2D::Rgba colour;
  };
  // The last two need more than one stored block (65535 bytes at most each).
  for (const Case& c : {Case{1, 1, {255, 0, 0, 255}}, Case{3, 2, {1, 2, 3, 4}},
                        Case{128, 128, {0, 255, 0, 128}}, Case{300, 200, {9, 8, 7, 6}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string png = Texture2D::EncodeSolidPng(c.w, c.h, c.colour);
    EXPECT_EQ(Texture2D::ReadImageSize(png), (std::pair{c.w, c.h}));
    ExpectSolidPng(png, c.w, c.h, c.colour);
  }
  // A zero or negative side gives an empty string, not a malformed image.
  EXPECT_TRUE(Texture2D::EncodeSolidPng(0, 4, {}).empty());
  EXPECT_TRUE(Texture2D::EncodeSolidPng(4, -1, {}).empty());
}

TEST(SpriteCreate, KeepsRectPivotAndScale) {
  auto texture = std::make_shared<Texture2D>(64, 32);
  // Every value differs from the default that the shorter call below falls back to, so an ignored
  // argument would show.
  auto sprite = Sprite::Create(texture, Rect{8, 4, 16, 8}, Vector2{0.0f, 1.0f}, 32.0f);
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->rect().x, 8.0f);
  EXPECT_EQ(sprite->rect().height, 8.0f);
  EXPECT_EQ(sprite->pivot().x, 0.0f);
  EXPECT_EQ(sprite->pivot().y, 1.0f);
  EXPECT_EQ(sprite->pixelsPerUnit(), 32.0f);
  auto whole = Sprite::Create(texture);
  EXPECT_EQ(whole->rect().width, 64.0f);
  EXPECT_EQ(whole->rect().height, 32.0f);
  EXPECT_EQ(whole->pivot().x, 0.5f);
}

// --- Loaders from other modules -----------------------------------------------------------------

struct Waypoints {
  // The fields copy what the loader was handed, so the test can inspect the request afterwards.
  std::string path;
  std::string file;
  std::string bytes;
};

TEST_F(ResourcesTest, RegisteredLoaderGetsPathFileAndBytes) {
  Resources::RegisterLoader(
      typeid(Waypoints), {".wp.json", ".wp"},
      [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
        // The file's contents choose the outcome, so one loader covers success, an exception and a
        // null result. It captures nothing, which matters because the registration outlasts this
        // test.
        if (r.bytes == "throw") throw std::runtime_error("bad waypoint 3");
        if (r.bytes == "null") return nullptr;
        return std::make_shared<Waypoints>(Waypoints{r.path, r.file.generic_string(), r.bytes});
      });
  Write(content_ / "Paths/route.wp", "plain");
  // ".wp.json" is listed first and so beats ".wp". The whole double ending is taken off the path:
  // the loader sees "Paths/route", not "Paths/route.wp".
  Write(content_ / "Paths/route.wp.json", "json");
  Write(content_ / "Paths/thrown.wp", "throw");
  Write(content_ / "Paths/empty.wp", "null");

  auto route = Resources::Load<Waypoints>("Paths/route");
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->path, "Paths/route");
  EXPECT_EQ(route->file, (content_ / "Paths/route.wp.json").generic_string());
  EXPECT_EQ(route->bytes, "json");
  EXPECT_EQ(Resources::Load<Waypoints>("Paths/route"), route);

  EXPECT_EQ(Resources::Load<Waypoints>("Paths/thrown"), nullptr);
  EXPECT_TRUE(Debug::HasLine("Paths/thrown.wp", LogLevel::Error));
  EXPECT_TRUE(Debug::HasLine("bad waypoint 3", LogLevel::Error));
  EXPECT_EQ(Resources::Load<Waypoints>("Paths/empty"), nullptr);
  EXPECT_TRUE(Debug::HasLine("Paths/empty.wp", LogLevel::Error));
  // Two lines for three checks: the file name and the exception's message belong to the same line.
  // Unlike a missing file, a null from a loader is an error.
  EXPECT_EQ(LineCount(), 2u);

  // The table is process-wide: Reset keeps it.
  Resources::Reset();
  Resources::SetRoots({content_});
  EXPECT_TRUE(Resources::HasLoader(typeid(Waypoints)));
  // The cache went with the reset, so this runs the loader again. In the folder listing that
  // follows, the two files that fail to load add no entries.
  EXPECT_EQ(Resources::Load<Waypoints>("Paths/route")->bytes, "json");
  // The loader's own type is all LoadAll sees: "route.wp" and "route.wp.json" are one path.
  EXPECT_EQ(Resources::LoadAll<Waypoints>("Paths").size(), 1u);
}

struct RecordA {
  std::string bytes;
};
// The type the fallback below declines to serve.
struct RecordB {};

TEST_F(ResourcesTest, FallbackLoaderServesTypesWithoutOne) {
  // The fallback is process-wide. The one installed here refers to the local `asked`, so the saved
  // pair has to go back before that vector is gone.
  const auto saved = Resources::FallbackLoader();
  std::vector<std::type_index> asked;
  Resources::SetFallbackLoader([&](std::type_index type) -> Resources::Loader {
    asked.push_back(type);
    // An empty loader means the type is unknown. Although a matching file exists, the load then
    // gives null without logging, like any other miss.
    if (type != typeid(RecordA)) return {};
    return
        [](const Resources::LoadRequest& r) { return std::make_shared<RecordA>(RecordA{r.bytes}); };
  });
  Write(content_ / "Data/rewards.asset.json", "{\"format\": \"asset/1\"}");
  Write(content_ / "Data/other.asset.json", "{}");

  auto rewards = Resources::Load<RecordA>("Data/rewards");
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->bytes, "{\"format\": \"asset/1\"}");
  EXPECT_EQ(Resources::Load<RecordB>("Data/other"), nullptr);  // "no such kind"
  EXPECT_EQ(Resources::Load<RecordA>("Data/missing"), nullptr);
  EXPECT_EQ(LineCount(), 0u);
  EXPECT_EQ(asked.front(), std::type_index(typeid(RecordA)));
  // Types with a registered loader never reach the fallback.
  Write(content_ / "note.txt", "n");
  asked.clear();
  EXPECT_NE(Resources::Load<TextAsset>("note"), nullptr);
  EXPECT_TRUE(asked.empty());

  Resources::SetFallbackLoader(saved.first, saved.second);
}

// --- Path safety --------------------------------------------------------------------------------

TEST_F(ResourcesTest, PathsThatCouldLeaveARootAreRefused) {
  // A real file just outside the root, where a naive join would find it.
  Write(base_ / "secret.txt", "secret");
  // Makes "Sub" a real folder, so that "Sub/../../secret" would truly lead to the file outside the
  // root if the parts were followed.
  Write(content_ / "Sub/secret.txt", "inside");
  Write(content_ / "odd..name.txt", "dots inside a name are fine");

  // Refusal goes by the parts of the path, not by where they end up: "Sub/.." stays within the
  // root and is still refused. Backslashes, drive letters and a leading slash are refused on every
  // platform.
  for (const char* path : {"../secret", "Sub/../../secret", "Sub/..", "..", "/etc/hostname",
                           "Sub\\secret", "C:/secret", "C:secret", "Sub/./../../secret"}) {
    SCOPED_TRACE(path);
    Debug::ClearCaptured();
    EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
    // A refused path logs exactly one warning that quotes it, whereas a missing file logs nothing.
    // The count is taken before Resolve runs.
    ASSERT_EQ(LineCount(), 1u);
    EXPECT_TRUE(Debug::HasLine(path, LogLevel::Warning));
    EXPECT_FALSE(Resources::Resolve(path, {".txt"}).has_value());
  }
  Debug::ClearCaptured();
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("..").empty());
  EXPECT_TRUE(Debug::HasLine("..", LogLevel::Warning));

  // Two dots inside a longer name are not a parent step, so a plain search for ".." would refuse
  // too much.
  EXPECT_EQ(Resources::Load<TextAsset>("odd..name")->text(), "dots inside a name are fine");
  EXPECT_EQ(Resources::Load<TextAsset>("Sub/secret")->text(), "inside");
}

// A path is found under the first root that has it, by the first extension that names a file
// there, and given as that root joined to it, whether or not the root ends in a separator.
TEST_F(ResourcesTest, ResolveGivesTheFirstRootsFileByTheFirstExtension) {
  Write(content_ / "Sub/only.txt", "content");
  Write(content_ / "Sub/both.bin", "content");
  Write(fixtures_ / "Sub/both.txt", "fixtures");
  Write(fixtures_ / "Sub/fixture.txt", "fixtures");
  fs::create_directories(content_ / "Sub/folder.txt");  // a folder, not a file
  Write(fixtures_ / "Sub/folder.txt", "fixtures");
  const fs::path slashed = content_.string() + "/";
  // "Sub/both" sets the two rules against each other: ".txt" is asked for first but exists only in
  // the second root, so the first root's ".bin" wins. "Sub/folder" shows that a folder with a
  // matching name does not end the search.
  struct Case {
    const char* path;
    std::vector<std::string> extensions;
    fs::path want;  // empty: none
  } cases[] = {
      {"Sub/only", {".bin", ".txt"}, content_ / "Sub/only.txt"},
      {"Sub/both", {".txt", ".bin"}, content_ / "Sub/both.bin"},
      {"Sub/fixture", {".txt"}, fixtures_ / "Sub/fixture.txt"},
      {"Sub/folder", {".txt"}, fixtures_ / "Sub/folder.txt"},
      {"Sub/none", {".txt", ".bin"}, fs::path()},
  };
  for (const fs::path& root : {content_, slashed}) {
    Resources::SetRoots({root});
    Resources::AddRoot(fixtures_);
    for (const Case& c : cases) {
      const auto found = Resources::Resolve(c.path, c.extensions);
      ASSERT_EQ(found.has_value(), !c.want.empty()) << c.path;
      // Compares the stored strings, because path equality treats "content//Sub" and "content/Sub"
      // as the same and would miss a doubled separator.
      if (found) EXPECT_EQ(found->native(), c.want.native()) << c.path << " under " << root;
    }
  }
}

TEST_F(ResourcesTest, ReadFileReadsWholeBinaryFiles) {
  std::string bytes;
  // Covers all 256 byte values; from 256 on the values wrap round to 0 again.
  for (int i = 0; i < 300; ++i) bytes.push_back(char(i));
  Write(content_ / "blob.bytes", bytes);
  Write(content_ / "zero.bytes", "");
  std::string big(200'000, 'x');  // more than any one read need give
  // Puts a different value every 997 bytes, 0 to 200, so that a lost, repeated or swapped piece
  // changes the result; a run of equal letters would hide a swap.
  for (size_t i = 0; i < big.size(); i += 997) big[i] = char(i / 997);
  Write(content_ / "big.bytes", big);
  std::string out = "old";
  ASSERT_TRUE(Resources::ReadFile(content_ / "blob.bytes", out));
  EXPECT_EQ(out, bytes);
  ASSERT_TRUE(Resources::ReadFile(content_ / "big.bytes", out));
  EXPECT_EQ(out, big);
  // An empty file is a success that clears the earlier contents, and so differs from a failure.
  ASSERT_TRUE(Resources::ReadFile(content_ / "zero.bytes", out));
  EXPECT_EQ(out, "");
  // A failed read must leave the caller's string as it was; the check at the end covers all three
  // refusals.
  out = "kept";
  EXPECT_FALSE(Resources::ReadFile(content_ / "none.bytes", out));
  EXPECT_FALSE(Resources::ReadFile(content_, out));  // a folder
  // A named pipe is no file to read: refused at once, not waited on for a writer that never comes.
  const fs::path pipe = content_ / "pipe.bytes";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(Resources::ReadFile(pipe, out));
  EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace engine
