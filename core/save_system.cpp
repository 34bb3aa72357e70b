/*
 * Keeps named values in text files, one entry per line: the key, a separator, then the payload,
 * with key and values enciphered by AES-256-CBC and written as Base64. A setter turns its value
 * into text, enciphers it and passes it to WriteEntry, which reads the whole file, changes one
 * line and writes everything back. A getter finds the line, deciphers what follows the key and
 * parses it. Lookup compares enciphered keys, so equal text must give equal ciphertext: the cipher
 * settings have to be the same when saving and loading.
 */
#include "core/save_system.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

#include "core/text_format.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/platform/application.h"
#include "engine/platform/file_write.h"
#include "engine/platform/prefs.h"

namespace fs = std::filesystem;

namespace {

// Part of the key derivation: another count gives another key, and entries already stored would no
// longer be found.
constexpr int kIterations = 1000;
constexpr size_t kBlock = 16;
constexpr size_t kPasswordLength = 7;
constexpr size_t kSaltLength = 8;
constexpr size_t kVectorLength = 16;
constexpr const char* kEmptyFile = "The save file is empty.";
constexpr const char* kNoFileToDelete = "The file you are trying to delete doesn't exist.";
constexpr const char* kNoFileToAccess = "The file you are trying to access doesn't exist.";

struct Cipher {
  std::array<unsigned char, 32> key{};
  std::array<unsigned char, kVectorLength> iv{};
};

// The derived key of the last settings seen: the derivation runs once per password and salt.
struct DerivedKey {
  std::string password, salt;
  std::array<unsigned char, 32> key{};
};
// Lives as long as the process and is replaced when the password or the salt changes. The vector
// is not part of it, because the derivation does not use it.
std::optional<DerivedKey> g_derived;

bool Printable(std::string_view s) {
  // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
  // unsigned they fail the second. Non-ASCII text is refused either way.
  for (char ch : s)
    if (ch < 0x20 || ch > 0x7e) return false;
  return true;
}

// The settings' cipher, or null with `why` telling which setting is missing or wrong (never its
// value).
std::optional<Cipher> LoadCipher(std::string& why) {
  struct Setting {
    const char* key;
    size_t length;
    std::string value;
  };
  // The order matters: the code below takes the password from index 0, the salt from 1 and the
  // vector from 2.
  Setting settings[] = {{SaveSystem::kPasswordSetting, kPasswordLength, {}},
                        {SaveSystem::kSaltSetting, kSaltLength, {}},
                        {SaveSystem::kVectorSetting, kVectorLength, {}}};
  for (Setting& s : settings) {
    s.value = engine::Prefs::GetString(s.key);
    if (s.value.empty()) {
      why = std::string("the cipher setting ") + s.key + " is not set";
      return std::nullopt;
    }
    if (s.value.size() != s.length || !Printable(s.value)) {
      why = std::string("the cipher setting ") + s.key + " must be " + std::to_string(s.length) +
            " printable ASCII characters";
      return std::nullopt;
    }
  }
  const std::string& password = settings[0].value;
  const std::string& salt = settings[1].value;
  // Every get or set loads the cipher anew, so without this test each would pay for the 1000
  // rounds of the derivation.
  if (!g_derived || g_derived->password != password || g_derived->salt != salt) {
    DerivedKey d{password, salt, {}};
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), kIterations, EVP_sha1(),
                          static_cast<int>(d.key.size()), d.key.data()) != 1) {
      why = "the key derivation failed";
      return std::nullopt;
    }
    g_derived = std::move(d);
  }
  Cipher c;
  c.key = g_derived->key;
  std::memcpy(c.iv.data(), settings[2].value.data(), kVectorLength);
  return c;
}

// The cipher for a call, or none after logging why nothing is stored or read.
std::optional<Cipher> CipherOrLog() {
  std::string why;
  std::optional<Cipher> c = LoadCipher(why);
  if (!c) engine::Debug::LogError("SaveSystem: " + why + ": nothing is stored or read");
  return c;
}

// --- Base64 (standard alphabet, with padding) ---

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Takes three bytes as one 24-bit number and cuts it into four 6-bit indexes; a short last group
// is filled up with zero bits and '='. The single byte 0x4D gives v = 0x4D0000 and the indexes 19
// and 16, so "TQ==".
std::string Base64(const unsigned char* data, size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    const size_t n = std::min<size_t>(3, size - i);
    uint32_t v = static_cast<uint32_t>(data[i]) << 16;
    if (n > 1) v |= static_cast<uint32_t>(data[i + 1]) << 8;
    if (n > 2) v |= data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return out;
}

// The inverse of kAlphabet. '=' also gives -1, since the caller deals with padding before it asks.
int Sextet(char ch) {
  if (ch >= 'A' && ch <= 'Z') return ch - 'A';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
  if (ch >= '0' && ch <= '9') return ch - '0' + 52;
  if (ch == '+') return 62;
  if (ch == '/') return 63;
  return -1;
}

// Refuses the whole text for a length that is not a multiple of four, a foreign character, or '='
// anywhere but in the last two places of the last group. Empty text is valid and gives no bytes.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int s[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char ch = text[i + k];
      if (ch == '=' && last && k >= 2) {
        s[k] = 0;
        ++pad;
        continue;
      }
      if (pad > 0) return std::nullopt;  // a character after padding
      s[k] = Sextet(ch);
      if (s[k] < 0) return std::nullopt;
    }
    const uint32_t v = (static_cast<uint32_t>(s[0]) << 18) | (static_cast<uint32_t>(s[1]) << 12) |
                       (static_cast<uint32_t>(s[2]) << 6) | static_cast<uint32_t>(s[3]);
    // The padding tells how many of the three bytes are real: "TQ==" gives v = 0x4D0000 with pad
    // 2, so only 0x4D is kept.
    out.push_back(static_cast<unsigned char>(v >> 16));
    if (pad < 2) out.push_back(static_cast<unsigned char>(v >> 8));
    if (pad < 1) out.push_back(static_cast<unsigned char>(v));
  }
  return out;
}

// --- the cipher ---

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Enciphers or deciphers whole blocks, with a new context each time so that no chaining state
// passes from one text to the next. OpenSSL's own padding is switched off, so size must be a
// multiple of 16; otherwise the final step fails and this throws.
std::vector<unsigned char> Run(const Cipher& c, bool encrypt, const unsigned char* in,
                               size_t size) {
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  std::vector<unsigned char> out(size + kBlock);
  int len = 0, tail = 0;
  if (!ctx ||
      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, c.key.data(), c.iv.data(),
                        encrypt ? 1 : 0) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_CipherUpdate(ctx.get(), out.data(), &len, in, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
    throw SaveSystemError("the cipher failed");
  out.resize(static_cast<size_t>(len + tail));
  return out;
}

// Pads with zero bytes to whole blocks: 5 characters take 16 bytes, 16 stay 16 and 17 take 32.
// Empty text stays empty instead of becoming a block, and DecryptWith reads it back the same way.
std::string EncryptWith(const Cipher& c, std::string_view text) {
  if (text.empty()) return {};
  std::vector<unsigned char> padded((text.size() + kBlock - 1) / kBlock * kBlock, 0);
  std::memcpy(padded.data(), text.data(), text.size());
  const std::vector<unsigned char> out = Run(c, true, padded.data(), padded.size());
  return Base64(out.data(), out.size());
}

std::string DecryptWith(const Cipher& c, std::string_view text) {
  const std::optional<std::vector<unsigned char>> bytes = FromBase64(text);
  if (!bytes) throw SaveSystemError("not Base64 text");
  if (bytes->size() % kBlock != 0) throw SaveSystemError("not whole cipher blocks");
  if (bytes->empty()) return {};
  const std::vector<unsigned char> plain = Run(c, false, bytes->data(), bytes->size());
  // The zero bytes added by EncryptWith are dropped next. The length is not stored, so zero bytes
  // that ended the original text go as well.
  std::string out(plain.begin(), plain.end());
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

// --- value texts ---

bool ParseInt(std::string_view s, int& out) {
  // The whole text must be a number: "12a" stops at the 'a' and fails, as do a leading space and a
  // value outside int. By then out may already hold 12, so it counts only after true.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseFloat(std::string_view s, float& out) {
  if (s == "NaN") {
    out = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (s == "Infinity" || s == "-Infinity") {
    out = s[0] == '-' ? -std::numeric_limits<float>::infinity()
                      : std::numeric_limits<float>::infinity();
    return true;
  }
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Ignores case and the spaces and tabs around the word: " TRUE " is true, while "1" or "yes"
// fails.
bool ParseBool(std::string_view s, bool& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  auto same = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
    return true;
  };
  if (same("true")) return out = true, true;
  if (same("false")) return out = false, true;
  return false;
}

std::string IntText(int v) {
  return std::to_string(v);
}
std::string FloatText(float v) {
  return TextFormat::FormatValue(v, "");
}
std::string BoolText(bool v) {
  return v ? "True" : "False";
}

// --- files ---

std::string Shown(std::string_view fileName) {
  return std::string(SaveSystem::savesFolderName) + "/" + std::string(fileName) + "." +
         SaveSystem::fileExtension;
}

std::string Where(std::string_view fileName, std::string_view key) {
  return Shown(fileName) + ", entry \"" + std::string(key) + "\"";
}

// The lines of the file ("\n" or "\r\n" ends; a last line may lack its end); none when it does
// not exist.
std::optional<std::vector<std::string>> ReadLines(std::string_view fileName) {
  const fs::path path = SaveSystem::FilePath(fileName);
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // For an empty file this sets the fail bit of text, not of in, so the file passes the check
  // below and gives no lines.
  if (in) text << in.rdbuf();
  if (!in || in.bad())
    throw SaveSystemError("could not read " + Shown(fileName) + ": " + std::strerror(errno));
  const std::string all = text.str();
  std::vector<std::string> lines;
  size_t at = 0;
  // A line end closes a line and starts none: "a\n\nb\n" gives "a", "" and "b". Blank lines are
  // kept and written back with the rest.
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

// Writes the whole file through a synced temporary one renamed over it, so that the old file
// stays whole until the new one is complete.
void WriteLines(std::string_view fileName, const std::vector<std::string>& lines) {
  const fs::path path = SaveSystem::FilePath(fileName);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec)
    throw SaveSystemError("could not create the folder of " + Shown(fileName) + ": " +
                          ec.message());
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  if (const std::string problem = engine::WriteFileAtomically(path.string(), text);
      !problem.empty())
    throw SaveSystemError("could not write " + Shown(fileName) + ": " + problem);
}

// The start of a key's line. The separator belongs to it because one enciphered key can begin
// another: 48 bytes make 64 Base64 characters without '=', and a longer key with the same first 48
// bytes starts with those same 64 characters.
std::string Prefix(const Cipher& c, std::string_view key) {
  return EncryptWith(c, key) + std::string(SaveSystem::kSeparator);
}

// The first match wins, so of duplicate lines for a key only the first is read or replaced. A line
// cleared by DeleteKey never matches, as a prefix holds at least the separator.
std::optional<size_t> FindLine(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(prefix)) return i;
  return std::nullopt;
}

// Replaces the first line of the key or appends the new one.
void WriteEntry(const Cipher& c, std::string_view key, const std::string& payload,
                std::string_view fileName) {
  const std::string prefix = Prefix(c, key);
  // A missing file counts as one without lines, so the first write creates it. The other entries
  // are carried over as they stand, without being deciphered.
  std::vector<std::string> lines = ReadLines(fileName).value_or(std::vector<std::string>{});
  if (std::optional<size_t> at = FindLine(lines, prefix))
    lines[*at] = prefix + payload;
  else
    lines.push_back(prefix + payload);
  WriteLines(fileName, lines);
}

std::string Decipher(const Cipher& c, std::string_view part, std::string_view fileName,
                     std::string_view key) {
  try {
    return DecryptWith(c, part);
  } catch (const SaveSystemError& e) {
    throw SaveSystemError(Where(fileName, key) + " is damaged: " + e.what());
  }
}

// The parts of a line split at every separator (the first is the key).
std::vector<std::string_view> Parts(std::string_view line) {
  // The views point into the caller's line, which must outlive them. A separator at the end gives
  // one last empty part. The separator must be something that Base64 text cannot contain, or
  // values would be cut in the middle.
  std::vector<std::string_view> parts;
  size_t at = 0;
  for (;;) {
    const size_t sep = line.find(SaveSystem::kSeparator, at);
    if (sep == std::string_view::npos) {
      parts.push_back(line.substr(at));
      return parts;
    }
    parts.push_back(line.substr(at, sep - at));
    at = sep + SaveSystem::kSeparator.size();
  }
}

template <class T>
using Parser = bool (*)(std::string_view, T&);

// The elements after the key that read as T, in order.
template <class T>
std::vector<T> ReadableParts(const Cipher& c, std::string_view line, Parser<T> parse,
                             std::string_view fileName, std::string_view key) {
  std::vector<T> out;
  const std::vector<std::string_view> parts = Parts(line);
  for (size_t i = 1; i < parts.size(); ++i) {
    T v{};
    // A part that cannot be deciphered throws, but one that deciphers and does not parse is
    // skipped. The skip also drops the empty part after a final separator, so payloads with and
    // without one can both be read here.
    if (parse(Decipher(c, parts[i], fileName, key), v)) out.push_back(v);
  }
  return out;
}

std::vector<std::string> StringParts(const Cipher& c, std::string_view line,
                                     std::string_view fileName, std::string_view key) {
  std::vector<std::string> out;
  const std::vector<std::string_view> parts = Parts(line);
  // An empty part may be a real empty string here, so the one after the final separator is left
  // out by position. {"a", ""} splits into the key, "a" and two empty parts, and the middle two
  // are returned.
  for (size_t i = 1; i + 1 < parts.size(); ++i) out.push_back(Decipher(c, parts[i], fileName, key));
  return out;
}

// Puts a separator after each element, the last included. StringParts needs it to tell an empty
// list, with nothing after the key's separator, from a list of one empty string, which has a
// second separator.
template <class T, class Text>
std::string ElementsPayload(const Cipher& c, const std::vector<T>& values, Text text) {
  std::string payload;
  for (const auto& v : values) {
    payload += EncryptWith(c, text(v));
    payload += SaveSystem::kSeparator;
  }
  return payload;
}

// Puts separators only between the numbers, with none at the end; ReadableParts takes either form.
std::string ComponentsPayload(const Cipher& c, std::initializer_list<float> values) {
  std::string payload;
  for (float v : values) {
    if (!payload.empty()) payload += SaveSystem::kSeparator;
    payload += EncryptWith(c, FloatText(v));
  }
  return payload;
}

// The single value's deciphered text; none when the file or the key is missing (a missing file
// is logged).
std::optional<std::string> SingleText(std::string_view key, std::string_view fileName) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return std::nullopt;
  std::optional<std::vector<std::string>> lines = ReadLines(fileName);
  if (!lines) {
    engine::Debug::LogError(kEmptyFile);
    return std::nullopt;
  }
  const std::string prefix = Prefix(*c, key);
  std::optional<size_t> at = FindLine(*lines, prefix);
  // An absent key is not logged; the callers turn it into their default.
  if (!at) return std::nullopt;
  return Decipher(*c, std::string_view((*lines)[*at]).substr(prefix.size()), fileName, key);
}

// Missing settings, file or key give zero or false, just like a stored zero; HasKey tells an
// absent key from a stored one. A value that is there but does not parse throws, so damage is not
// taken for a default.
template <class T>
T SingleValue(std::string_view key, std::string_view fileName, Parser<T> parse, const char* type) {
  std::optional<std::string> text = SingleText(key, fileName);
  if (!text) return T{};
  T v{};
  if (!parse(*text, v)) throw SaveSystemError(Where(fileName, key) + " does not read as " + type);
  return v;
}

// The array getters throw for a missing file; the list and component getters log it and return
// nothing.
enum class MissingFile { kThrows, kLogsEmpty };

struct FoundLine {
  Cipher cipher;
  std::string line;
};

// The key's line for the array and list readers: none when the settings, the lines or the key
// are missing. `noLinesLogged`: whether a file with no lines logs "The save file is empty.".
std::optional<FoundLine> CollectionLine(std::string_view key, std::string_view fileName,
                                        MissingFile missing, bool noLinesLogged) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return std::nullopt;
  std::optional<std::vector<std::string>> lines = ReadLines(fileName);
  if (!lines) {
    if (missing == MissingFile::kThrows)
      throw SaveSystemError("could not read " + Shown(fileName) + ": no such file");
    engine::Debug::LogError(kEmptyFile);
    return std::nullopt;
  }
  // No lines means a file of no bytes. One whose entries were all cleared by DeleteKey still has
  // blank lines and goes on to the search.
  if (lines->empty()) {
    if (noLinesLogged) engine::Debug::LogError(kEmptyFile);
    return std::nullopt;
  }
  std::optional<size_t> at = FindLine(*lines, Prefix(*c, key));
  if (!at) return std::nullopt;
  return FoundLine{*c, std::move((*lines)[*at])};
}

template <class T>
std::vector<T> Numbers(std::string_view key, std::string_view fileName, Parser<T> parse,
                       MissingFile missing, bool noLinesLogged) {
  std::optional<FoundLine> found = CollectionLine(key, fileName, missing, noLinesLogged);
  if (!found) return {};
  return ReadableParts(found->cipher, found->line, parse, fileName, key);
}

std::vector<std::string> Strings(std::string_view key, std::string_view fileName,
                                 MissingFile missing, bool noLinesLogged) {
  std::optional<FoundLine> found = CollectionLine(key, fileName, missing, noLinesLogged);
  if (!found) return {};
  return StringParts(found->cipher, found->line, fileName, key);
}

// The float components of a vector-like entry (a missing file logged); empty when missing.
std::vector<float> Components(std::string_view key, std::string_view fileName) {
  return Numbers<float>(key, fileName, &ParseFloat, MissingFile::kLogsEmpty, false);
}

template <class T, class Text>
void SetElements(std::string_view key, const std::vector<T>& values, std::string_view fileName,
                 Text text) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return;
  WriteEntry(*c, key, ElementsPayload(*c, values, text), fileName);
}

void SetComponents(std::string_view key, std::initializer_list<float> values,
                   std::string_view fileName) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return;
  WriteEntry(*c, key, ComponentsPayload(*c, values), fileName);
}

}  // namespace

fs::path SaveSystem::FilePath(std::string_view fileName) {
  return fs::path(engine::Application::persistentDataPath()) / savesFolderName /
         (std::string(fileName) + "." + fileExtension);
}

bool SaveSystem::Exists(std::string_view fileName) {
  std::error_code ec;
  return fs::exists(FilePath(fileName), ec);
}

void SaveSystem::Delete(std::string_view fileName) {
  if (!Exists(fileName)) {
    engine::Debug::LogWarning(kNoFileToDelete);
    return;
  }
  std::error_code ec;
  fs::remove(FilePath(fileName), ec);
  if (ec) throw SaveSystemError("could not delete " + Shown(fileName) + ": " + ec.message());
}

// Clears the line instead of removing it, so the other lines keep their places and a later set of
// the key appends a new one. It goes through every line, because clearing only the first of
// duplicate entries would let the next one be found.
void SaveSystem::DeleteKey(std::string_view key, std::string_view fileName) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return;
  std::optional<std::vector<std::string>> lines = ReadLines(fileName);
  if (!lines) {
    engine::Debug::LogWarning(kNoFileToDelete);
    return;
  }
  if (lines->empty()) {
    engine::Debug::LogWarning("The save file is empty, there's no " + std::string(key) +
                              " to be deleted.");
    return;
  }
  const std::string prefix = Prefix(*c, key);
  bool changed = false;
  for (std::string& line : *lines)
    if (line.starts_with(prefix)) {
      line.clear();
      changed = true;
    }
  // Deleting an absent key leaves the file unwritten.
  if (changed) WriteLines(fileName, *lines);
}

// Compares enciphered keys and never deciphers the payload, so true does not promise that a getter
// can read the value.
bool SaveSystem::HasKey(std::string_view key, std::string_view fileName) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return false;
  std::optional<std::vector<std::string>> lines = ReadLines(fileName);
  if (!lines) {
    engine::Debug::LogWarning(kNoFileToAccess);
    return false;
  }
  if (lines->empty()) {
    engine::Debug::LogError(kEmptyFile);
    return false;
  }
  return FindLine(*lines, Prefix(*c, key)).has_value();
}

// The variable argument names the type. "int", "float" and "bool" are parsed and written again in
// one form, so "007" is stored as "7" and "true" as "True"; any other name stores the text as
// given. A text that does not read as its type throws before the file is touched.
void SaveSystem::SetBase(std::string_view key, std::string_view variable,
                         std::string_view stringedValue, std::string_view fileName) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return;
  std::string text;
  if (variable == "int") {
    int v = 0;
    if (!ParseInt(stringedValue, v)) throw SaveSystemError("not an int: " + std::string(key));
    text = IntText(v);
  } else if (variable == "float") {
    float v = 0;
    if (!ParseFloat(stringedValue, v)) throw SaveSystemError("not a float: " + std::string(key));
    text = FloatText(v);
  } else if (variable == "bool") {
    bool v = false;
    if (!ParseBool(stringedValue, v)) throw SaveSystemError("not a bool: " + std::string(key));
    text = BoolText(v);
  } else {
    text = std::string(stringedValue);
  }
  WriteEntry(*c, key, EncryptWith(*c, text), fileName);
}

void SaveSystem::SetInt(std::string_view key, int value, std::string_view fileName) {
  SetBase(key, "int", IntText(value), fileName);
}
void SaveSystem::SetFloat(std::string_view key, float value, std::string_view fileName) {
  SetBase(key, "float", FloatText(value), fileName);
}
void SaveSystem::SetBool(std::string_view key, bool value, std::string_view fileName) {
  SetBase(key, "bool", BoolText(value), fileName);
}
void SaveSystem::SetString(std::string_view key, std::string_view value,
                           std::string_view fileName) {
  SetBase(key, "string", value, fileName);
}

int SaveSystem::GetInt(std::string_view key, std::string_view fileName) {
  return SingleValue<int>(key, fileName, &ParseInt, "an int");
}
float SaveSystem::GetFloat(std::string_view key, std::string_view fileName) {
  return SingleValue<float>(key, fileName, &ParseFloat, "a float");
}
bool SaveSystem::GetBool(std::string_view key, std::string_view fileName) {
  return SingleValue<bool>(key, fileName, &ParseBool, "a bool");
}
// A stored empty string and a missing entry both come back as "".
std::string SaveSystem::GetString(std::string_view key, std::string_view fileName) {
  return SingleText(key, fileName).value_or(std::string());
}

void SaveSystem::SetIntArray(std::string_view key, const std::vector<int>& values,
                             std::string_view fileName) {
  SetElements(key, values, fileName, &IntText);
}
void SaveSystem::SetFloatArray(std::string_view key, const std::vector<float>& values,
                               std::string_view fileName) {
  SetElements(key, values, fileName, &FloatText);
}
void SaveSystem::SetBoolArray(std::string_view key, const std::vector<bool>& values,
                              std::string_view fileName) {
  SetElements(key, values, fileName, &BoolText);
}
void SaveSystem::SetStringArray(std::string_view key, const std::vector<std::string>& values,
                                std::string_view fileName) {
  SetElements(key, values, fileName, [](const std::string& s) { return s; });
}

std::vector<int> SaveSystem::GetIntArray(std::string_view key, std::string_view fileName) {
  return Numbers<int>(key, fileName, &ParseInt, MissingFile::kThrows, true);
}
std::vector<float> SaveSystem::GetFloatArray(std::string_view key, std::string_view fileName) {
  return Numbers<float>(key, fileName, &ParseFloat, MissingFile::kThrows, true);
}
std::vector<bool> SaveSystem::GetBoolArray(std::string_view key, std::string_view fileName) {
  return Numbers<bool>(key, fileName, &ParseBool, MissingFile::kThrows, true);
}
std::vector<std::string> SaveSystem::GetStringArray(std::string_view key,
                                                    std::string_view fileName) {
  return Strings(key, fileName, MissingFile::kThrows, true);
}

void SaveSystem::SetIntList(std::string_view key, const std::vector<int>& values,
                            std::string_view fileName) {
  SetIntArray(key, values, fileName);
}
void SaveSystem::SetFloatList(std::string_view key, const std::vector<float>& values,
                              std::string_view fileName) {
  SetFloatArray(key, values, fileName);
}
void SaveSystem::SetBoolList(std::string_view key, const std::vector<bool>& values,
                             std::string_view fileName) {
  SetBoolArray(key, values, fileName);
}
void SaveSystem::SetStringList(std::string_view key, const std::vector<std::string>& values,
                               std::string_view fileName) {
  SetStringArray(key, values, fileName);
}

// Reads the same entries as GetIntArray, since SetIntList stores through SetIntArray. Only the
// answer to a file without entries differs: a missing one is logged instead of thrown, and an
// empty one passes silently.
std::vector<int> SaveSystem::GetIntList(std::string_view key, std::string_view fileName) {
  return Numbers<int>(key, fileName, &ParseInt, MissingFile::kLogsEmpty, false);
}
std::vector<float> SaveSystem::GetFloatList(std::string_view key, std::string_view fileName) {
  return Numbers<float>(key, fileName, &ParseFloat, MissingFile::kLogsEmpty, false);
}
std::vector<bool> SaveSystem::GetBoolList(std::string_view key, std::string_view fileName) {
  return Numbers<bool>(key, fileName, &ParseBool, MissingFile::kLogsEmpty, false);
}
std::vector<std::string> SaveSystem::GetStringList(std::string_view key,
                                                   std::string_view fileName) {
  return Strings(key, fileName, MissingFile::kLogsEmpty, false);
}

void SaveSystem::SetVector2(std::string_view key, engine::Vector2 v, std::string_view fileName) {
  SetComponents(key, {v.x, v.y}, fileName);
}
void SaveSystem::SetVector3(std::string_view key, engine::Vector3 v, std::string_view fileName) {
  SetComponents(key, {v.x, v.y, v.z}, fileName);
}
void SaveSystem::SetColor(std::string_view key, engine::Color v, std::string_view fileName) {
  SetComponents(key, {v.r, v.g, v.b, v.a}, fileName);
}
void SaveSystem::SetQuaternion(std::string_view key, engine::Quaternion v,
                               std::string_view fileName) {
  SetComponents(key, {v.x, v.y, v.z, v.w}, fileName);
}

// A number that does not parse is skipped and lowers the count, so a damaged pair gives the
// default vector and not a half-read one. A longer entry is accepted, and its first two numbers
// are used.
engine::Vector2 SaveSystem::GetVector2(std::string_view key, std::string_view fileName) {
  const std::vector<float> f = Components(key, fileName);
  return f.size() >= 2 ? engine::Vector2(f[0], f[1]) : engine::Vector2();
}
engine::Vector3 SaveSystem::GetVector3(std::string_view key, std::string_view fileName) {
  const std::vector<float> f = Components(key, fileName);
  return f.size() >= 3 ? engine::Vector3(f[0], f[1], f[2]) : engine::Vector3();
}
engine::Color SaveSystem::GetColor(std::string_view key, std::string_view fileName) {
  const std::vector<float> f = Components(key, fileName);
  return f.size() >= 4 ? engine::Color(f[0], f[1], f[2], f[3]) : engine::Color::black();
}
// With fewer than four numbers the answer is the identity, so the caller still gets a valid
// rotation.
engine::Quaternion SaveSystem::GetQuaternion(std::string_view key, std::string_view fileName) {
  const std::vector<float> f = Components(key, fileName);
  return f.size() >= 4 ? engine::Quaternion(f[0], f[1], f[2], f[3])
                       : engine::Quaternion::identity();
}

// Stores nine numbers in the order GetTransform relies on: position at 0 to 2, local Euler angles
// at 3 to 5, local scale at 6 to 8.
void SaveSystem::SetTransform(std::string_view key, const engine::Transform& transform,
                              std::string_view fileName) {
  const engine::Vector3 p = transform.position();
  const engine::Vector3 e = transform.localEulerAngles();
  const engine::Vector3 s = transform.localScale();
  SetFloatArray(key, {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z}, fileName);
}

// A missing file or key throws here instead of giving a default. Missing settings or an empty file
// are logged and leave the transform as it is.
void SaveSystem::GetTransform(std::string_view key, engine::Transform& transform,
                              std::string_view fileName) {
  std::optional<Cipher> c = CipherOrLog();
  if (!c) return;
  std::optional<std::vector<std::string>> lines = ReadLines(fileName);
  if (!lines) throw SaveSystemError("could not read " + Shown(fileName) + ": no such file");
  if (lines->empty()) {
    engine::Debug::LogError(kEmptyFile);
    return;
  }
  std::optional<size_t> at = FindLine(*lines, Prefix(*c, key));
  if (!at) throw SaveSystemError(Where(fileName, key) + " does not exist");
  const std::vector<float> f = ReadableParts<float>(*c, (*lines)[*at], &ParseFloat, fileName, key);
  // Checked before the first setter runs, so a short entry never leaves the transform half
  // changed.
  if (f.size() < 9)
    throw SaveSystemError(Where(fileName, key) + " holds " + std::to_string(f.size()) +
                          " of the nine numbers of a transform");
  transform.setPosition({f[0], f[1], f[2]});
  transform.setLocalEulerAngles({f[3], f[4], f[5]});
  transform.setLocalScale({f[6], f[7], f[8]});
}

// Throws for missing settings, where the entry functions log and go on: an empty result would look
// like enciphered empty text.
std::string SaveSystem::Encrypt(std::string_view plainText) {
  std::string why;
  std::optional<Cipher> c = LoadCipher(why);
  if (!c) throw SaveSystemError(why);
  return EncryptWith(*c, plainText);
}

std::string SaveSystem::Decrypt(std::string_view encryptedText) {
  std::string why;
  std::optional<Cipher> c = LoadCipher(why);
  if (!c) throw SaveSystemError(why);
  return DecryptWith(*c, encryptedText);
}
