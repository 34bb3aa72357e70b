#include "core/saved_data.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <pugixml.hpp>
#include <set>
#include <type_traits>

#include "core/game_dates.h"
#include "core/load_language.h"
#include "core/protected_file.h"
#include "core/remote_load.h"
#include "core/text_format.h"
#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/platform/device_clock.h"

namespace {

constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) |
                                   pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

static_assert(SavedData::kBackupIntervalSeconds == ProtectedFile::kBackupIntervalSeconds);
static_assert(SavedData::kRemoteIntervalSeconds == ProtectedFile::kRemoteIntervalSeconds);
static_assert(SavedData::kLoaded == ProtectedFile::kLoaded &&
              SavedData::kNoData == ProtectedFile::kNoFile &&
              SavedData::kCorrupt == ProtectedFile::kUnreadable);

// The store's own type names.
constexpr char kStringName[] = "string";
constexpr char kIntName[] = "int";
constexpr char kLongName[] = "long";
constexpr char kFloatName[] = "float";
constexpr char kBoolName[] = "bool";
const SavedDataType kStringType(kStringName);
const SavedDataType kIntType(kIntName);
const SavedDataType kLongType(kLongName);
const SavedDataType kFloatType(kFloatName);
const SavedDataType kBoolType(kBoolName);

// The key index: the position of the first entry of each key, by open addressing over a table
// of a power of two slots (a key's hash and its entry's position + 1; 0 is a free slot). It
// holds positions rather than the keys, so the entries may grow and move without it; a removal,
// which shifts the positions, rebuilds it.
class KeyIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // The keys are short names, hashed a word at a time: the first eight bytes, those between and
  // the last eight (overlapping the others), or the bytes of a shorter key.
  static uint32_t Hash(std::string_view key) {
    const char* p = key.data();
    const size_t n = key.size();
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    if (n >= 8) {
      h = Mix(h, Word(p));
      for (size_t i = 8; i + 8 < n; i += 8) h = Mix(h, Word(p + i));
      return Fold(Mix(h, Word(p + n - 8)));
    }
    if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + n - 4, 4);
      return Fold(Mix(h, a | (uint64_t(b) << 32)));
    }
    uint64_t w = 0;
    if (n > 0) {
      const auto byte = [p](size_t i) { return uint64_t(static_cast<unsigned char>(p[i])); };
      w = byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
    }
    return Fold(Mix(h, w));
  }

  void Clear() {
    slots_.clear();
    used_ = 0;
  }

  void Rebuild(const std::vector<SavedDataTuple>& entries) {
    size_t size = kMinSlots;
    while (size < entries.size() * 2) size *= 2;
    slots_.assign(size, Slot{});
    used_ = 0;
    for (size_t i = 0; i < entries.size(); ++i) Add(entries[i].variable, i, entries);
  }

  size_t Find(std::string_view key, const std::vector<SavedDataTuple>& entries) const {
    if (slots_.empty()) return npos;
    const uint32_t h = Hash(key);
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return npos;
      if (slot.hash == h && entries[slot.position - 1].variable == key) return slot.position - 1;
    }
  }

  // Adds the entry at `position`, unless an earlier entry has its key.
  void Add(std::string_view key, size_t position, const std::vector<SavedDataTuple>& entries) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const uint32_t h = Hash(key);
    const size_t mask = slots_.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.position == 0) {
        slot = {h, static_cast<uint32_t>(position + 1)};
        ++used_;
        return;
      }
      if (slot.hash == h && entries[slot.position - 1].variable == key) return;
    }
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t position = 0;
  };
  static constexpr size_t kMinSlots = 16;

  static uint64_t Word(const char* at) {
    uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  }
  static uint64_t Mix(uint64_t h, uint64_t w) {
    h = (h ^ w) * 0xff51afd7ed558ccdULL;
    return h ^ (h >> 32);
  }
  // Every bit of the words reaches the low bits, which pick the slot (keys often differ only in
  // their last character).
  static uint32_t Fold(uint64_t h) {
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return static_cast<uint32_t>(h ^ (h >> 33));
  }

  // Twice the slots; the keys are distinct, so each one takes the first free slot from its hash.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max(kMinSlots, old.size() * 2), Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.position == 0) continue;
      size_t i = slot.hash & mask;
      while (slots_[i].position != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

// The written element of an entry, kept from one save to the next so that a save writes again
// only what changed since: `text` is the start tag up to its end (`head` bytes:
// "  <data id=\"..\" type=\"..\""), then the value's part (">12</data>\n", or " />\n" without a
// value). Empty while not written; only the head while the value is to be written again.
struct Line {
  std::string text;
  size_t head = 0;
};

ProtectedFile::Messages StoreMessages() {
  ProtectedFile::Messages m;
  m.verifyTag = "SavedData:Verify";
  m.readBackAs = "the store";
  m.missingMain = "no main save file";
  m.damagedMain = "main save file corrupt";
  return m;
}

struct State {
  std::vector<SavedDataTuple> entries;
  // The first entry of each key; rebuilt on the first look-up after `indexDirty` was set.
  KeyIndex index;
  bool indexDirty = false;
  // The written element of each entry, as long as `entries` at every step.
  std::vector<Line> lines;
  // The text of the last save, its storage kept for the next.
  std::string text;
  bool loaded = false;
  bool loadFailed = false;  // the last load failed; no retry until asked
  bool saving = false;
  bool savePending = false;
  bool pendingRemote = false;
  bool lastSaveOk = false;
  std::string lastSaveError;  // why the last save did not reach the file; empty after one did
  int saveCounter = 0;
  double lastTimeQuery = -1;
  engine::Event<bool> onProgressSaved;
  engine::Event<> onSavingNotice;
  // misdatos.dat with its temporary file, backup, throttles and the test fault hook.
  ProtectedFile file{SavedData::kFileName, StoreMessages()};
};

State& S() {
  static State s;
  return s;
}

const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { SavedData::Reset(); });
  return true;
}();

// The number of the entries' layout: it changes whenever an entry may have moved, been added
// or gone (SavedDataKey). Never reset, so that a key kept across a reset looks again.
uint64_t g_layout = 1;
void Relaid() {
  ++g_layout;
}

void RebuildIndex() {
  State& s = S();
  s.index.Rebuild(s.entries);
  s.indexDirty = false;
}

void EnsureLoaded() {
  State& s = S();
  if (!s.loaded && !s.loadFailed) SavedData::LoadAllData();
}

SavedDataTuple* Find(std::string_view key) {
  State& s = S();
  if (!s.loaded && !s.loadFailed) SavedData::LoadAllData();  // EnsureLoaded
  if (s.indexDirty) RebuildIndex();
  const size_t at = s.index.Find(key, s.entries);
  return at == KeyIndex::npos ? nullptr : &s.entries[at];
}

std::string StripNul(std::string_view v) {
  std::string out(v);
  out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
  return out;
}

// Sets `e`, the first entry of `key`, or adds one when it is null. An entry set to what it
// holds is left as it is (its written line too); one with a new value of its type keeps the
// head of its line.
void SetEntry(SavedDataTuple* e, std::string_view key, SavedDataType type, std::string_view value) {
  State& s = S();
  if (e) {
    if (e->tipo == type && e->valor == value) return;
    const auto at = static_cast<size_t>(e - s.entries.data());
    if (at < s.lines.size()) {
      Line& line = s.lines[at];
      if (e->tipo != type)
        line.text.clear();
      else if (!line.text.empty())
        line.text.resize(line.head);
    }
    e->tipo = type;
    std::string& text = e->valor;
    if (value.size() > text.capacity()) {
      text.assign(value.data(), value.size());
      return;
    }
    // Within the text's storage, which stays where it is, so that a value taken from this
    // text copies too.
    const size_t n = value.size();
    if (n > text.size()) text.resize(n);
    std::memmove(text.data(), value.data(), n);
    text.resize(n);
    return;
  }
  s.entries.push_back({StripNul(key), type, std::string(value)});
  s.lines.emplace_back();
  if (!s.indexDirty) s.index.Add(s.entries.back().variable, s.entries.size() - 1, s.entries);
  Relaid();
}

void Set(std::string_view key, SavedDataType type, std::string_view value) {
  SetEntry(Find(key), key, type, value);
}

void RemoveEntry(const SavedDataTuple* e) {
  if (!e) return;
  State& s = S();
  const auto at = e - s.entries.data();
  s.entries.erase(s.entries.begin() + at);
  if (s.lines.size() > static_cast<size_t>(at)) s.lines.erase(s.lines.begin() + at);
  s.indexDirty = true;
  Relaid();
}

// After the entries were replaced as a whole: none is written yet.
void ForgetLines() {
  State& s = S();
  s.lines.assign(s.entries.size(), Line{});
}

// White space as the "C" locale has it (the game never changes the locale).
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
  return t;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_integral_v<T>) {
    // What the store writes, an optional minus and digits that certainly fit, read without the
    // trim and the range checks.
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t digits = text.size() - sign;
    if (digits > 0 && digits <= static_cast<size_t>(std::numeric_limits<T>::digits10)) {
      T v = 0;
      size_t i = sign;
      for (; i < text.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(text[i]) - unsigned('0');
        if (d > 9) break;
        v = static_cast<T>(v * 10 + static_cast<T>(d));
      }
      if (i == text.size()) {
        out = sign ? static_cast<T>(-v) : v;
        return true;
      }
    }
  }
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool ParseBool(std::string_view text, bool& out) {
  // The words SaveBool writes, read without the trim and the case fold (the checks of the menus
  // read many flags).
  if (text == "True" || text == "False") {
    out = text.size() == 4;
    return true;
  }
  text = Trim(text);
  auto eq = [&](std::string_view w) {
    return text.size() == w.size() &&
           std::equal(text.begin(), text.end(), w.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (eq("true"))
    out = true;
  else if (eq("false"))
    out = false;
  else
    return false;
  return true;
}

int64_t FileTimeNow() {
  return engine::DeviceClock::UtcNow().ToFileTimeUtc();
}

void Stamp(std::vector<SavedDataTuple>& entries) {
  std::string now = std::to_string(FileTimeNow());
  for (auto& e : entries)
    if (e.variable == SavedData::kTimestampKey) {
      e.tipo = kLongName;
      e.valor = now;
      return;
    }
  entries.push_back({SavedData::kTimestampKey, kLongName, now});
}

// Stamps the store itself: its first "timestamp" entry, found through the index.
void StampStore() {
  Set(SavedData::kTimestampKey, kLongType, std::to_string(FileTimeNow()));
}

// The written element of an entry (see SavedData::Serialize): its start tag up to its end, then
// the rest.
void AppendHead(std::string& out, const SavedDataTuple& e);
void AppendValue(std::string& out, const SavedDataTuple& e);

// The store's file text, from the lines kept of the entries that did not change since they were
// last written: the same text as SavedData::Serialize(entries).
const std::string& WriteStore() {
  State& s = S();
  std::string& out = s.text;
  if (s.entries.empty()) return out = SavedData::Serialize(s.entries);
  if (s.lines.size() != s.entries.size()) ForgetLines();
  size_t size = 0;
  for (size_t i = 0; i < s.entries.size(); ++i) {
    Line& line = s.lines[i];
    if (line.text.empty()) {
      AppendHead(line.text, s.entries[i]);
      line.head = line.text.size();
    }
    if (line.text.size() == line.head) AppendValue(line.text, s.entries[i]);
    size += line.text.size();
  }
  constexpr std::string_view head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<datas>\n";
  constexpr std::string_view tail = "</datas>\n";
  out.clear();
  out.reserve(head.size() + size + tail.size());
  out += head;
  for (const Line& line : s.lines) out += line.text;
  out += tail;
  return out;
}

// Parses a store text: `text` is what `load` gives pugixml to parse.
template <class Load>
int ParseText(std::string_view text, Load load, std::vector<SavedDataTuple>& out,
              std::string* error);

// A text the number parsers certainly take, told without them: an optional minus, 1 to
// `maxDigits` digits and, where `fraction`, a point and more digits. Whatever else is left to
// them. What the game writes is this, and the check of every entry on load stays cheap.
bool PlainDecimal(std::string_view t, size_t maxDigits, bool fraction) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  const size_t first = i;
  while (i < t.size() && digit(t[i])) ++i;
  if (i == first || i - first > maxDigits) return false;
  if (i == t.size()) return true;
  if (!fraction || t[i] != '.' || ++i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (!digit(t[i])) return false;
  return true;
}

// Whether an entry of one of the store's own types reads as that type; other type names are
// not the game's and read as text. Nine digits always fit an int, 18 a long, 38 a float.
bool ReadsAsItsType(const SavedDataTuple& e) {
  // The store's own names are single constants (SavedDataType).
  const char* type = e.tipo.c_str();
  int i;
  int64_t l;
  float f;
  bool b;
  if (type == kIntName) return PlainDecimal(e.valor, 9, false) || ParseNumber(e.valor, i);
  if (type == kLongName) return PlainDecimal(e.valor, 18, false) || ParseNumber(e.valor, l);
  if (type == kFloatName) return PlainDecimal(e.valor, 38, true) || ParseNumber(e.valor, f);
  if (type == kBoolName) return ParseBool(e.valor, b);
  return true;
}

// Parses a store file for ProtectedFile::Load, in place. A zero-length save is what an
// interrupted write leaves, so an empty file is damaged, not a new game. A file with values that
// do not read as their type is doubtful: a typed getter would answer its default for them, and
// the next save would write that default over the value kept in the backup.
int ParseStoreFile(std::string& text, std::vector<SavedDataTuple>& out, std::string& error) {
  auto inPlace = [&text](pugi::xml_document& doc) {
    return doc.load_buffer_inplace(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  };
  int rc = ParseText(text, inPlace, out, &error);
  if (rc == SavedData::kNoData) {
    error = "empty file";
    return ProtectedFile::kUnreadable;
  }
  if (rc != SavedData::kLoaded) return ProtectedFile::kUnreadable;
  constexpr int kNamed = 5;  // the keys named in the message
  int bad = 0;
  for (const SavedDataTuple& e : out) {
    if (ReadsAsItsType(e)) continue;
    if (++bad > kNamed) continue;
    if (bad > 1) error += "; ";
    error += "the value of \"" + e.variable + "\" does not read as " + e.tipo.c_str() + " (\"" +
             e.valor.substr(0, 40) + (e.valor.size() > 40 ? "..." : "") + "\")";
  }
  if (bad == 0) return ProtectedFile::kLoaded;
  if (bad > kNamed) error += " and " + std::to_string(bad - kNamed) + " more";
  return ProtectedFile::kDoubtful;
}

// The read-back check: the temporary file must parse to exactly `entries`.
ProtectedFile::Verifier SameEntries(const std::vector<SavedDataTuple>& entries) {
  return [&entries](std::string_view text) {
    std::vector<SavedDataTuple> back;
    return SavedData::ParseEntries(text, back) == SavedData::kLoaded && back == entries;
  };
}

void SaveOnce(bool remote) {
  // A store nothing has read yet is read first, so that the save keeps what its file holds.
  EnsureLoaded();
  State& s = S();
  if (!s.loaded) {
    engine::Debug::LogWarning(
        "[SavedData:saveAllDataLocal] the store is not loaded; the save file is left as it is");
    s.lastSaveOk = false;
    s.lastSaveError = "the store is not loaded";
    return;
  }
  ++s.saveCounter;
  StampStore();
  const std::string& text = WriteStore();
  ProtectedFile::SaveResult r =
      s.file.Save(text, SameEntries(s.entries), remote && SavedData::CanUseCloud(),
                  "SavedData:saveAllDataLocal");
  // A stop before the main file was replaced leaves the last result as it was; one after it
  // (backup or remote copy) still counts the write.
  if (r.ok || !r.stopped) {
    s.lastSaveOk = r.ok;
    s.lastSaveError = r.ok ? std::string() : r.error;
  }
  if (r.stopped) return;  // stopped as by a crash
  s.onProgressSaved.Invoke(r.ok);
}

void Save(bool remote) {
  State& s = S();
  if (s.saving) {
    s.savePending = true;
    s.pendingRemote = s.pendingRemote || remote;
    return;
  }
  s.saving = true;
  try {
    bool r = remote;
    do {
      s.savePending = false;
      SaveOnce(r);
      r = s.pendingRemote;
      s.pendingRemote = false;
    } while (s.savePending);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[SavedData:saveAllData] ") + e.what());
  }
  s.saving = false;
}

std::optional<engine::DateTime> DateOf(const std::vector<SavedDataTuple>& entries) {
  for (const auto& e : entries)
    if (e.variable == SavedData::kTimestampKey) {
      int64_t ft = 0;
      if (!ParseNumber(e.valor, ft)) return std::nullopt;
      try {
        return engine::DateTime::FromFileTimeUtc(ft);
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
  return std::nullopt;
}

std::string FormatFileDate(std::optional<engine::DateTime> d) {
  if (!d) return "";
  engine::DateTime local = d->ToLocalTime();
  return TextFormat::Format("{0}, {1}", local.ToString("D"), local.ToString("t"));
}

}  // namespace

// --- parsing and writing ---

SavedDataType::SavedDataType(std::string_view name) {
  auto is = [&](const char* known, size_t n) {
    return name.size() == n && std::memcmp(name.data(), known, n) == 0;
  };
  switch (name.size()) {
    case 0:
      return;
    case 3:
      if (is(kIntName, 3)) name_ = kIntName;
      break;
    case 4:
      if (is(kLongName, 4))
        name_ = kLongName;
      else if (is(kBoolName, 4))
        name_ = kBoolName;
      break;
    case 5:
      if (is(kFloatName, 5)) name_ = kFloatName;
      break;
    case 6:
      if (is(kStringName, 6)) name_ = kStringName;
      break;
  }
  if (name_ != kEmpty) return;
  // A name the game does not write (a hand-edited file): kept once for the program's life, so
  // that the entry is written back as it was read.
  static std::mutex mutex;
  static std::set<std::string, std::less<>> others;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = others.find(name);
  if (it == others.end()) it = others.emplace(name).first;
  name_ = it->c_str();
}

namespace {

template <class Load>
int ParseText(std::string_view text, Load load, std::vector<SavedDataTuple>& out,
              std::string* error) {
  out.clear();
  if (Trim(text).empty()) {
    if (error) *error = "empty text";
    return SavedData::kNoData;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result r = load(doc);
  if (!r) {
    if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
    return SavedData::kCorrupt;
  }
  pugi::xml_node root = doc.child("datas");
  if (!root) {
    if (error) *error = "no root element <datas>";
    return SavedData::kCorrupt;
  }
  // An entry takes about 50 bytes of text; a close guess saves the vector's regrowths.
  out.reserve(text.size() / 48 + 1);
  // Exact compare of a NUL-terminated element or attribute name.
  auto named = [](const char* n, std::string_view want) {
    for (char c : want)
      if (*n++ != c) return false;
    return *n == 0;
  };
  size_t i = 0;
  for (pugi::xml_node d = root.first_child(); d; d = d.next_sibling()) {
    if (d.type() != pugi::node_element) continue;
    if (!named(d.name(), "data")) continue;
    ++i;
    const char* id = nullptr;
    const char* type = "";
    for (pugi::xml_attribute a = d.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      if (!id && named(name, "id"))
        id = a.value();
      else if (named(name, "type"))
        type = a.value();
    }
    if (!id) {
      if (error) *error = "entry " + std::to_string(i) + " has no id";
      out.clear();
      return SavedData::kCorrupt;
    }
    // The key and value strings are built in place from the parsed text.
    out.emplace_back(id, SavedDataType(type), d.text().get());
  }
  return SavedData::kLoaded;
}

}  // namespace

int SavedData::ParseEntries(std::string_view text, std::vector<SavedDataTuple>& out,
                            std::string* error) {
  auto copy = [text](pugi::xml_document& doc) {
    return doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  };
  return ParseText(text, copy, out, error);
}

int SavedData::ParseWholeCopy(std::string_view text, std::vector<SavedDataTuple>& out,
                              std::string* error) {
  const int rc = ParseEntries(text, out, error);
  if (rc != kLoaded) return rc;
  for (const SavedDataTuple& e : out) {
    if (ReadsAsItsType(e)) continue;
    if (error) *error = "the value of \"" + e.variable + "\" does not read as " + e.tipo.c_str();
    out.clear();
    return kCorrupt;
  }
  return kLoaded;
}

namespace {

// Per byte, whether an attribute value (kInAttribute) or an element's text (kInText) writes it
// otherwise than as itself: & and < as entities, > in text and " in attributes too, the control
// characters as two-digit numeric references (tab, line feed and carriage return stay as they
// are in text); a NUL ends both.
constexpr uint8_t kInAttribute = 1;
constexpr uint8_t kInText = 2;
constexpr std::array<uint8_t, 256> kEscaped = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 32; ++c) t[static_cast<size_t>(c)] = kInAttribute | kInText;
  t['\t'] = t['\n'] = t['\r'] = kInAttribute;
  t['&'] = t['<'] = kInAttribute | kInText;
  t['>'] = kInText;
  t['"'] = kInAttribute;
  return t;
}();

// Appends `text` escaped as the XML library writes an attribute value (`attribute`) or an
// element's text (see kEscaped), so that a file written here is the one the library would
// write. Like the library, it stops at a NUL.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  const uint8_t mask = attribute ? kInAttribute : kInText;
  size_t plain = 0;  // the start of the run not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!(kEscaped[c] & mask)) continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case 0:
        return;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default: {
        const char ref[] = {'&', '#', static_cast<char>('0' + c / 10),
                            static_cast<char>('0' + c % 10), ';'};
        out.append(ref, sizeof ref);
      }
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

void AppendHead(std::string& out, const SavedDataTuple& e) {
  using namespace std::string_view_literals;
  const std::string_view type = e.tipo.view();
  // The size without escapes: one growth of `out` at most.
  out.reserve(out.size() + 30 + e.variable.size() + type.size() + e.valor.size());
  out += "  <data id=\""sv;
  AppendEscaped(out, e.variable, true);
  out += '"';
  if (!type.empty()) {
    out += " type=\""sv;
    AppendEscaped(out, type, true);
    out += '"';
  }
}

void AppendValue(std::string& out, const SavedDataTuple& e) {
  using namespace std::string_view_literals;
  const std::string_view value = e.valor;
  if (value.empty()) {
    out += " />\n"sv;
    return;
  }
  // A short value written as it is (the numbers and flags of the game) goes in in one piece.
  constexpr std::string_view close = "</data>\n";
  char piece[64];
  if (value.size() + 1 + close.size() <= sizeof piece &&
      std::none_of(value.begin(), value.end(),
                   [](char c) { return kEscaped[static_cast<unsigned char>(c)] & kInText; })) {
    piece[0] = '>';
    std::memcpy(piece + 1, value.data(), value.size());
    std::memcpy(piece + 1 + value.size(), close.data(), close.size());
    out.append(piece, 1 + value.size() + close.size());
    return;
  }
  out += '>';
  AppendEscaped(out, value, false);
  out += close;
}

}  // namespace

// Written directly rather than through a document tree: every save of the game writes the whole
// store, so its cost is the cost of each save.
std::string SavedData::Serialize(const std::vector<SavedDataTuple>& entries) {
  std::string out;
  out.reserve(entries.size() * 48 + 64);
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  if (entries.empty()) return out += "<datas />\n";
  out += "<datas>\n";
  for (const auto& e : entries) {
    AppendHead(out, e);
    AppendValue(out, e);
  }
  out += "</datas>\n";
  return out;
}

// --- typed access ---

int SavedData::LoadInt(std::string_view key, int defaultValue) {
  const SavedDataTuple* e = Find(key);
  int v = defaultValue;
  return e && ParseNumber(e->valor, v) ? v : defaultValue;
}

int64_t SavedData::LoadLong(std::string_view key, int64_t defaultValue) {
  const SavedDataTuple* e = Find(key);
  int64_t v = defaultValue;
  return e && ParseNumber(e->valor, v) ? v : defaultValue;
}

std::optional<engine::DateTime> SavedData::LoadFileTimeUtc(std::string_view key) {
  const SavedDataTuple* e = Find(key);
  int64_t v = 0;
  if (!e || !ParseNumber(e->valor, v)) return std::nullopt;
  std::optional<engine::DateTime> date = engine::DateTime::TryFromFileTimeUtc(v);
  if (date && !GameDates::IsUsableStoredDate(*date)) date.reset();
  if (!date) {
    engine::Debug::LogWarning("[SavedData] \"" + std::string(key) + "\" holds " +
                              std::to_string(v) +
                              ", which is no date the game can use; it counts as missing");
  }
  return date;
}

engine::DateTime SavedData::LoadFileTimeUtc(std::string_view key, int64_t defaultFileTime) {
  if (std::optional<engine::DateTime> date = LoadFileTimeUtc(key)) return *date;
  return engine::DateTime::FromFileTimeUtc(defaultFileTime);
}

engine::DateTime SavedData::LoadFileTime(std::string_view key, int64_t defaultFileTime) {
  return LoadFileTimeUtc(key, defaultFileTime).ToLocalTime();
}

float SavedData::LoadFloat(std::string_view key, float defaultValue) {
  const SavedDataTuple* e = Find(key);
  float v = defaultValue;
  return e && ParseNumber(e->valor, v) ? v : defaultValue;
}

bool SavedData::LoadBool(std::string_view key, bool defaultValue) {
  const SavedDataTuple* e = Find(key);
  bool v = defaultValue;
  return e && ParseBool(e->valor, v) ? v : defaultValue;
}

std::string SavedData::LoadString(std::string_view key, std::string_view defaultValue) {
  const SavedDataTuple* e = Find(key);
  return e ? e->valor : std::string(defaultValue);
}

void SavedData::SaveInt(std::string_view key, int value, bool) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Set(key, kIntType, std::string_view(digits, static_cast<size_t>(end - digits)));
}
void SavedData::SaveLong(std::string_view key, int64_t value, bool) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Set(key, kLongType, std::string_view(digits, static_cast<size_t>(end - digits)));
}
void SavedData::SaveFloat(std::string_view key, float value, bool) {
  Set(key, kFloatType, TextFormat::FormatValue(value, "F3"));
}
void SavedData::SaveBool(std::string_view key, bool value, bool) {
  Set(key, kBoolType, value ? "True" : "False");
}
void SavedData::SaveString(std::string_view key, std::string_view value, bool) {
  if (value.find('\0') == std::string_view::npos)
    Set(key, kStringType, value);
  else
    Set(key, kStringType, StripNul(value));
}

bool SavedData::HasData(std::string_view key) {
  return Find(key) != nullptr;
}

void SavedData::RemoveData(std::string_view key, bool) {
  RemoveEntry(Find(key));  // the first entry of the key, through the index
}

// --- kept keys ---

SavedDataTuple* SavedData::Entry(const SavedDataKey& key) {
  State& s = S();
  if (!s.loaded && !s.loadFailed) LoadAllData();  // EnsureLoaded
  constexpr size_t kAbsent = static_cast<size_t>(-1);
  if (key.seen_ == g_layout) {
    if (key.position_ == kAbsent) return nullptr;
    if (key.position_ < s.entries.size()) {
      SavedDataTuple& e = s.entries[key.position_];
      if (e.variable == key.name_) return &e;
    }
  }
  SavedDataTuple* e = Find(key.name_);
  key.seen_ = g_layout;
  key.position_ = e ? static_cast<size_t>(e - s.entries.data()) : kAbsent;
  return e;
}

int SavedData::LoadInt(const SavedDataKey& key, int defaultValue) {
  const SavedDataTuple* e = Entry(key);
  int v = defaultValue;
  return e && ParseNumber(e->valor, v) ? v : defaultValue;
}

bool SavedData::LoadBool(const SavedDataKey& key, bool defaultValue) {
  const SavedDataTuple* e = Entry(key);
  bool v = defaultValue;
  return e && ParseBool(e->valor, v) ? v : defaultValue;
}

void SavedData::SaveInt(const SavedDataKey& key, int value, bool) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  SetEntry(Entry(key), key.name(), kIntType,
           std::string_view(digits, static_cast<size_t>(end - digits)));
}

void SavedData::SaveBool(const SavedDataKey& key, bool value, bool) {
  SetEntry(Entry(key), key.name(), kBoolType, value ? "True" : "False");
}

bool SavedData::HasData(const SavedDataKey& key) {
  return Entry(key) != nullptr;
}

void SavedData::RemoveData(const SavedDataKey& key, bool) {
  RemoveEntry(Entry(key));
}

int64_t SavedData::VAR_GET_LONG_LASTENERGYUP_TIMESTAMP() {
  return LoadLong("energylastup", 0);
}
void SavedData::VAR_SET_LONG_LASTENERGYUP_TIMESTAMP(int64_t v, bool) {
  SaveLong("energylastup", v);
}
int64_t SavedData::VAR_GET_LONG_LASTTICKETSUP_TIMESTAMP() {
  return LoadLong("ticketslastup", 0);
}
void SavedData::VAR_SET_LONG_LASTTICKETSUP_TIMESTAMP(int64_t v, bool) {
  SaveLong("ticketslastup", v);
}
int64_t SavedData::VAR_GET_LONG_LASTEVENTTICKETSUP_TIMESTAMP() {
  return LoadLong("eventticketslastup", 0);
}
void SavedData::VAR_SET_LONG_LASTEVENTTICKETSUP_TIMESTAMP(int64_t v, bool) {
  SaveLong("eventticketslastup", v);
}
bool SavedData::VAR_GET_BOOL_CARDUNLOCKED(int id, bool d) {
  return LoadBool("CardIDUnlocked" + std::to_string(id), d);
}
void SavedData::VAR_SET_BOOL_CARDUNLOCKED(int id, bool v, bool) {
  SaveBool("CardIDUnlocked" + std::to_string(id), v);
}
bool SavedData::VAR_GET_BOOL_CARD_WAITTOUPGRADE(int idcarta, int idskill) {
  return LoadBool("skill_isupgrade_" + std::to_string(idcarta) + "_" + std::to_string(idskill),
                  false);
}
int64_t SavedData::VAR_GET_LONG_CARD_UPGRADENITIALTIMESTAMP(int idcarta, int idskill) {
  return LoadLong("skill_upgradetime_" + std::to_string(idcarta) + "_" + std::to_string(idskill),
                  0);
}
void SavedData::VAR_SET_LONG_CARD_UPGRADENITIALTIMESTAMP(int idcarta, int idskill, int64_t v) {
  SaveLong("skill_upgradetime_" + std::to_string(idcarta) + "_" + std::to_string(idskill), v);
}
bool SavedData::VAR_GET_BOOL_CHARACTERID_IS_UNLOCKED(int id) {
  return LoadBool("characterID_unlocked_" + std::to_string(id), false);
}

// --- loading ---

int SavedData::LoadAllData() {
  State& s = S();
  // Every outcome replaces the store, so the load reuses its storage.
  std::vector<SavedDataTuple> entries = std::move(s.entries);
  entries.clear();
  s.entries.clear();
  s.index.Clear();
  s.lines.clear();
  Relaid();
  auto parse = [&](std::string& text, std::string& error) {
    return ParseStoreFile(text, entries, error);
  };
  int rc = s.file.Load(parse, "SavedData:LoadAllData");
  if (rc < 0) rc = kCorrupt;
  if (rc == kNoData) entries.clear();
  if (rc == kCorrupt) {
    s.entries.clear();
    s.loaded = false;
    s.loadFailed = true;
  } else {
    s.entries = std::move(entries);
    s.loaded = true;
    s.loadFailed = false;
  }
  // The key index is built on the first look-up, not as part of the load.
  s.index.Clear();
  s.indexDirty = true;
  ForgetLines();
  Relaid();
  return rc;
}

bool SavedData::isLoaded() {
  return S().loaded;
}

bool SavedData::LoadedFromBackup() {
  return S().file.loadedFromBackup();
}

void SavedData::CleanPlayersData() {
  State& s = S();
  s.loaded = false;
  s.loadFailed = false;
  s.file.ForgetLoad();
  s.entries.clear();
  s.index.Clear();
  s.indexDirty = false;
  s.lines.clear();
  Relaid();
}

// --- saving ---

void SavedData::saveAllDataLocal() {
  Save(false);
}
void SavedData::saveAllDataRemote() {
  Save(true);
}
bool SavedData::lastSaveSucceeded() {
  return S().lastSaveOk;
}
const std::string& SavedData::lastSaveError() {
  return S().lastSaveError;
}
int SavedData::saveCounter() {
  return S().saveCounter;
}
engine::Event<bool>& SavedData::OnProgressSaved() {
  return S().onProgressSaved;
}
engine::Event<>& SavedData::OnSavingNotice() {
  return S().onSavingNotice;
}

void SavedData::CreateBackup() {
  EnsureLoaded();
  StampStore();
  CreateBackup(S().entries);
}

void SavedData::CreateBackup(std::vector<SavedDataTuple> entries) {
  Stamp(entries);
  S().file.WriteBackup(Serialize(entries), SameEntries(entries), "SavedData:CreateBackup");
}

void SavedData::RemoveFileData(bool removeRemote) {
  CleanPlayersData();
  StorageUtils::DeleteLocal(kFileName);
  if (removeRemote && StorageUtils::IsCloudStorageAvailable())
    StorageUtils::RemoteStorage()->Delete(kFileName);
}

// --- copies and dates ---

const std::vector<SavedDataTuple>& SavedData::datos() {
  EnsureLoaded();
  return S().entries;
}

std::vector<SavedDataTuple> SavedData::CopyCurrentData() {
  return datos();
}

std::vector<SavedDataTuple> SavedData::GetPlayerStatusCopy() {
  static const char* keys[] = {"rankpoints",
                               "VIP_POINTS",
                               "VIP_LEVEL",
                               "monedas",
                               "cups",
                               "gold",
                               "scrap",
                               "player_tickets",
                               "player_MAXtickets",
                               "player_CurrentMAXtickets",
                               "player_eventtickets",
                               "player_MAXeventtickets",
                               "player_CurrentMAXeventtickets",
                               "player_energy",
                               "player_MAXenergy",
                               "player_CurrentMAXenergy",
                               "id_selectedplayer_submachine",
                               "id_selectedplayer_sniper",
                               "id_selectedplayer_bazooka",
                               "id_selectedplayer_hacker",
                               "id_selectedweapon_submachine",
                               "id_selectedweapon_sniper",
                               "id_selectedweapon_bazooka",
                               "id_selectedweapon_hacker"};
  std::vector<SavedDataTuple> out;
  for (const char* k : keys)
    if (const SavedDataTuple* e = Find(k)) out.push_back(*e);
  return out;
}

void SavedData::SetData(std::vector<SavedDataTuple> entries) {
  State& s = S();
  s.entries = std::move(entries);
  s.loaded = true;
  s.loadFailed = false;
  RebuildIndex();
  ForgetLines();
  Relaid();
}

std::optional<engine::DateTime> SavedData::GetCurrentSaveDate() {
  return DateOf(datos());
}

std::optional<engine::DateTime> SavedData::GetSaveGameDate(
    const std::vector<SavedDataTuple>& entries) {
  return DateOf(entries);
}

bool SavedData::IsNewerThanCurrentSaveGame(const std::vector<SavedDataTuple>& entries) {
  auto theirs = DateOf(entries);
  auto ours = GetCurrentSaveDate();
  if (!ours) return theirs.has_value();
  return theirs && *theirs > *ours;
}

std::string SavedData::LocalSaveModificationDate() {
  return FormatFileDate(StorageUtils::GetLocalFileDate(kFileName));
}

std::string SavedData::RemoteSaveModificationDate() {
  return FormatFileDate(StorageUtils::GetRemoteFileDate(kFileName));
}

// --- cloud ---

bool SavedData::CanUseCloud() {
  return StorageUtils::IsCloudStorageAvailable() && LoadBool("usecloud", true);
}

bool SavedData::ExistRemoteSaveGame() {
  return StorageUtils::ExistsRemote(kFileName);
}

namespace {
void ParseRemote(SavedDataRequest& req) {
  std::optional<std::string> text;
  try {
    text = StorageUtils::ReadAllTextRemote(SavedData::kFileName);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[SavedData:LoadRemoteData] ") + e.what());
  }
  if (!text) {
    req.rc = -2;
    return;
  }
  std::string error;
  req.rc = SavedData::ParseWholeCopy(*text, req.state, &error) == SavedData::kLoaded ? 0 : -1;
  if (req.rc != 0)
    engine::Debug::LogError("[SavedData:LoadRemoteData] the cloud's copy does not read: " + error);
}
}  // namespace

engine::Routine<SavedDataRequest> SavedData::LoadRemoteData(engine::Behaviour* caller) {
  return RemoteLoad::Load<SavedDataRequest>(caller, S().lastTimeQuery, kFileName, ParseRemote);
}

void SavedData::FillRemoteDataRequest(SavedDataRequest& request) {
  RemoteLoad::Fill(request, ParseRemote);
}

std::string SavedData::GetLocalizedLoadingError(int rc) {
  return RemoteLoad::LocalizedError(rc);
}

double SavedData::LastTimeQuery() {
  return S().lastTimeQuery;
}
void SavedData::setLastTimeQuery(double seconds) {
  S().lastTimeQuery = seconds;
  // A forced query asks for the cloud's state as it is now, and the next remote save sends the
  // file as it is now: the upload button sets both.
  if (seconds < 0) S().file.AllowNextRemote();
}

void SavedData::SetSaveFaultForTesting(std::function<bool(std::string_view)> hook) {
  S().file.SetFaultForTesting(std::move(hook));
}

void SavedData::Reset() {
  S() = State{};
  Relaid();
}

std::string SavedDataTupleHelpers::LoadString(std::string_view key, std::string_view defaultValue,
                                              const std::vector<SavedDataTuple>& entries) {
  for (const auto& e : entries)
    if (e.variable == key) return e.valor;
  return std::string(defaultValue);
}
