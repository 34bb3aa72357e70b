/*
 * Turns a parsed mission document into configuration and record objects, and writes such objects
 * back as text. Most elements go through tables that pair an element name with a struct member:
 * reading looks the name up and fills the member, writing walks the table and leaves out values
 * equal to the default. Objectives, conditions, turn thresholds and first-time steps have code of
 * their own. Reading passes one context along, whose stack of open elements must match the
 * nesting, since it supplies the path in error texts and the depth limit. Malformed content is
 * thrown as MissionDocumentError, except in the first-time block, which is reported as false.
 */
#include "missions/definitions/mission_document.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cstring>
#include <functional>
#include <sstream>
#include <type_traits>

#include <pugixml.hpp>

#include "engine/log/debug.h"

namespace {

// --- context: the file and the open elements, for error texts ---

// Elements nest at most this deep in a document (a mission nests a handful; an objective's
// condition tree is its deepest part). Deeper input is an error naming the element, so that no
// document makes the reader, or the trees it builds, nest without bound.
constexpr size_t kMaxDepth = 64;

// The open elements of the reader: node handles and fixed names, formatted into a path
// ("mission/enemiesData/EnemyData[2]/Damage_Objetive") only when reading fails.
class Ctx {
 public:
  // Push adds a frame before it tests the limit, so 65 frames is the peak and the vector never has
  // to grow. The file name is kept as a view and must outlive the context.
  explicit Ctx(std::string_view file) : file_(file) { frames_.reserve(kMaxDepth + 1); }

  // Never returns, and callers count on that: they go on to use the parsed value or index without
  // a further test. Being kept out of line, the string building stays out of the reading loops.
  [[noreturn]] __attribute__((noinline)) void Fail(const std::string& message) const {
    Throw(Path(false), message);
  }
  // An element; `indexed`: a list entry, named with its place among its element siblings.
  void Push(const pugi::xml_node& node, bool indexed) { Push(Frame{node, nullptr, indexed}); }
  // A fixed part of the path (the root of a block read alone, an attribute "@op").
  void Push(const char* name) { Push(Frame{pugi::xml_node(), name, false}); }
  // Does not check for an empty stack, so each call has to answer a Push that succeeded.
  void Pop() { frames_.pop_back(); }
  std::string_view file() const { return file_; }

 private:
  // Holds a handle or a literal and no text of its own, so entering an element builds no string;
  // Part makes the text once a read has failed.
  struct Frame {
    pugi::xml_node node;
    const char* name;  // null: the node's own name
    bool indexed;
  };

  // The frame goes on before the test so that the error path ends with the element that broke the
  // limit: the 64th open part is accepted, the 65th throws.
  void Push(const Frame& f) {
    frames_.push_back(f);
    if (frames_.size() > kMaxDepth) [[unlikely]]
      FailTooDeep();
  }
  [[noreturn]] __attribute__((noinline)) void FailTooDeep() const {
    Throw(Path(true), "nested deeper than " + std::to_string(kMaxDepth) + " elements");
  }
  // Gives "file: path: message". The path and its colon are left out when no element is open, as
  // with a wrong root element.
  [[noreturn]] void Throw(const std::string& where, const std::string& message) const {
    throw MissionDocumentError(std::string(file_) + ": " + (where.empty() ? "" : where + ": ") +
                               message);
  }

  static std::string Part(const Frame& f) {
    if (f.name) return f.name;
    std::string part = f.node.name();
    if (f.indexed) {
      // Places count from 1 and skip comments and text, so the second EnemyData of a list is
      // "EnemyData[2]" even with a comment between the two. Counting back through the siblings is
      // slow, but happens only on failure.
      size_t index = 1;
      for (pugi::xml_node s = f.node.previous_sibling(); s; s = s.previous_sibling())
        if (s.type() == pugi::node_element) ++index;
      part += "[" + std::to_string(index) + "]";
    }
    return part;
  }

  // The path; `shortened`: its first and last parts around the count left out (the path of an
  // element nested too deep).
  std::string Path(bool shortened) const {
    // With 65 frames, parts 0 to 5 are written, then "(55 more)", and i is set to 60 so that the
    // loop goes on with the last four, 61 to 64. The test for more than 11 parts means that at
    // least two are ever folded away.
    constexpr size_t kHead = 6, kTail = 4;
    std::string where;
    const size_t n = frames_.size();
    for (size_t i = 0; i < n; ++i) {
      if (shortened && n > kHead + kTail + 1 && i == kHead) {
        where += "/(" + std::to_string(n - kHead - kTail) + " more)";
        i = n - kTail - 1;
        continue;
      }
      if (!where.empty()) where += '/';
      where += Part(frames_[i]);
    }
    return where;
  }

  std::string_view file_;
  std::vector<Frame> frames_;
};

// Ties a path part to a C++ block, so it is removed on return, on continue and when an exception
// passes. Scopes must be named variables: a temporary would pop its part at once. If the
// constructor itself throws at the depth limit, no destructor runs and the frame stays, which does
// no harm because the read is over.
class Scope {
 public:
  // An element, named by itself.
  Scope(Ctx& ctx, const pugi::xml_node& node, bool indexed = false) : ctx_(ctx) {
    ctx_.Push(node, indexed);
  }
  // A fixed name; it must outlive the scope (a literal).
  Scope(Ctx& ctx, const char* name) : ctx_(ctx) { ctx_.Push(name); }
  ~Scope() { ctx_.Pop(); }
  // A copy would pop the same part a second time.
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Ctx& ctx_;
};

constexpr bool kIndexed = true;

// --- scalar texts, without locale ---

bool IsSpace(char c) {
  // The four white space characters of XML. Unlike std::isspace this does not depend on the locale
  // and accepts negative char values.
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Returns a view into the same storage, so it lives no longer than the text passed in. Text of
// white space alone gives an empty view, as both loops stop where b meets e.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// from_chars takes neither leading space nor a plus sign, so both are removed first. The whole
// text has to be used up: " +12 " gives 12, while "12a", "1.0", an empty text and a number beyond
// the range of int return false. After false, out may still have been written, as with "12a".
bool ParseInt(std::string_view text, int& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// Follows the same rules as ParseInt, with decimals and exponents: "1.5" and "1e3" are read, while
// "1,5" fails because the conversion stops at the comma. The result is the same under any locale.
bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out,
                                 std::chars_format::general);
  return ec == std::errc() && p == text.data() + text.size();
}

// Accepts just these spellings after trimming, so " True " is true while "yes" and "2" return
// false and leave out as it was.
bool ParseBool(std::string_view text, bool& out) {
  text = Trim(text);
  if (text == "true" || text == "True" || text == "TRUE" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "False" || text == "FALSE" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

std::string FormatFloat(float v) {
  std::array<char, 32> buf{};
  auto [p, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc() ? std::string(buf.data(), p) : std::string("0");
}

// The text of an element that must hold a value, not child elements. (The loop tests a node's
// type, which is node_null past the last child, rather than the handle itself: one library
// call less per step.)
std::string_view ValueText(const pugi::xml_node& node, Ctx& ctx) {
  // The returned view points into the document and is valid while that lives. An empty element
  // gives an empty text, which a string field accepts and a number or boolean field refuses.
  pugi::xml_node_type type;
  for (pugi::xml_node c = node.first_child(); (type = c.type()) != pugi::node_null;
       c = c.next_sibling())
    if (type == pugi::node_element) ctx.Fail("expected a value, not child elements");
  return node.child_value();  // the text kept in the element itself (Parse) or its first text
}

// This and the next two helpers quote the refused text in the error; the open element on the
// context's stack tells where it stood.
int ReadInt(std::string_view text, Ctx& ctx) {
  int v = 0;
  if (!ParseInt(text, v)) ctx.Fail("'" + std::string(text) + "' is not an integer");
  return v;
}
float ReadFloat(std::string_view text, Ctx& ctx) {
  float v = 0;
  if (!ParseFloat(text, v)) ctx.Fail("'" + std::string(text) + "' is not a number");
  return v;
}
bool ReadBool(std::string_view text, Ctx& ctx) {
  bool v = false;
  if (!ParseBool(text, v)) ctx.Fail("'" + std::string(text) + "' is not a boolean (true/false)");
  return v;
}

// --- field tables ---

template <class R>
struct Field {
  // The pointer is kept and not copied, both here and in the table's list of names.
  const char* name;  // a literal
  // A plain function pointer is enough, since the reading lambdas capture nothing. The writing
  // side needs the element name and is therefore a std::function.
  void (*read)(R&, const pugi::xml_node&, Ctx&);
  // Appends the field's element to `parent` unless it holds the default value.
  std::function<void(const R&, pugi::xml_node&)> write;
};

// Records have at most this many fields (the seen-set of a record is a bitset on the stack).
constexpr size_t kMaxFields = 128;

// Two element names; most differ in their first letter.
bool SameName(const char* a, const char* b) {
  return a[0] == b[0] && std::strcmp(a, b) == 0;
}

// FNV-1a of a NUL-terminated name.
uint32_t NameHash(const char* s) {
  // The start value and the multiplier are the standard 32-bit FNV constants; uint32_t arithmetic
  // wraps, which the method relies on. The cast to unsigned char gives the same hash whether char
  // is signed or not.
  uint32_t h = 2166136261u;
  for (; *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
  return h;
}

template <class R>
struct Table {
  std::string tag;  // element name of one record in a list
  std::vector<Field<R>> fields;
  // Holds the same names as fields, index for index, packed together so that the scan in IndexOf
  // reads pointers alone. MakeTable fills both and they must stay parallel.
  std::vector<const char*> names;  // in table order
  // Open addressing by name hash: a power-of-two count of slots, at most half of them used.
  struct Slot {
    // The full hash is kept so that two names sharing a slot are mostly told apart without
    // comparing strings.
    uint32_t hash = 0;
    // Index into fields, or kNone for a free slot, which also marks the end of a search.
    uint32_t field = kNone;
  };
  static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
  std::vector<Slot> slots;

  static constexpr size_t npos = static_cast<size_t>(-1);
  // The field named `name`, npos when none is. Documents list their fields in table order,
  // most leaving some out: the few fields from `hint` on are tried before the hash.
  size_t IndexOf(const char* name, size_t hint) const {
    // After Id at index 0 the hint is 1, so an EnemyData that continues with oleada_asignada at
    // index 3 is matched on the third try. After the last field the hint equals the table size and
    // the scan is empty. A field out of order is still found through the hash.
    constexpr size_t kScan = 4;
    for (size_t i = hint, end = std::min(names.size(), hint + kScan); i < end; ++i)
      if (SameName(names[i], name)) return i;
    const uint32_t h = NameHash(name);
    // Works as a remainder because the slot count is a power of two.
    const size_t mask = slots.size() - 1;
    // Has no end condition of its own: at least half of the slots are free, so the walk meets
    // either the name or a free slot. Filling the table further would lose that guarantee.
    for (size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots[i];
      if (slot.field == kNone) return npos;
      if (slot.hash == h && SameName(names[slot.field], name)) return slot.field;
    }
  }
};

// Has no general body, so a record type used in a field needs its own specialisation below;
// without one the program does not link.
template <class R>
const Table<R>& TableOf();

// Types held as the text of one element. Any other type is taken as a list or as a record with a
// table.
template <class T>
constexpr bool kScalar = std::is_same_v<T, int> || std::is_same_v<T, float> ||
                         std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                         std::is_enum_v<T>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
void ReadScalar(T& out, std::string_view text, Ctx& ctx) {
  // Enums are stored by number, so mode_player 1 is bazooka, and renumbering an enum would change
  // what existing documents mean. Strings are kept with their outer spaces, while numbers and
  // booleans are trimmed by the parsers.
  if constexpr (std::is_same_v<T, int>) {
    out = ReadInt(text, ctx);
  } else if constexpr (std::is_same_v<T, float>) {
    out = ReadFloat(text, ctx);
  } else if constexpr (std::is_same_v<T, bool>) {
    out = ReadBool(text, ctx);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.assign(text.data(), text.size());
  } else {
    static_assert(std::is_enum_v<T>);
    out = static_cast<T>(ReadInt(text, ctx));
  }
}

template <class T>
std::string FormatScalar(const T& v) {
  // Has to produce text that ReadScalar takes back for the same type, so a change to one of them
  // needs the matching change in the other.
  if constexpr (std::is_same_v<T, int>) {
    return std::to_string(v);
  } else if constexpr (std::is_same_v<T, float>) {
    return FormatFloat(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else {
    return std::to_string(static_cast<int>(v));
  }
}

template <class R>
void ReadFields(const Table<R>& table, R& rec, const pugi::xml_node& node, Ctx& ctx);
template <class R>
void ReadRecord(R& rec, const pugi::xml_node& node, Ctx& ctx);
// The element name of one entry of a list: "i" for plain values, the record's own tag otherwise.
template <class E>
const char* EntryTag() {
  // The returned pointer stays valid because the tables are static and are not changed once built.
  if constexpr (kScalar<E>)
    return "i";
  else
    return TableOf<E>().tag.c_str();
}
template <class R>
void WriteRecord(const R& rec, pugi::xml_node& node);

template <class T>
void ReadValue(T& out, const pugi::xml_node& node, Ctx& ctx) {
  // The member's type picks the form at compile time: a scalar is the element's text, a vector is
  // a run of child entries, and anything else is a record read through its table.
  if constexpr (kScalar<T>) {
    ReadScalar(out, ValueText(node, ctx), ctx);
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    const char* tag = EntryTag<E>();
    // Entries are counted first so that one reservation is enough and records already read are not
    // moved while the list grows.
    size_t count = 0;
    pugi::xml_node_type type;
    for (pugi::xml_node c = node.first_child(); (type = c.type()) != pugi::node_null;
         c = c.next_sibling())
      if (type == pugi::node_element) ++count;
    // The list is replaced, not extended, so values from the default or from an earlier read do
    // not remain.
    out.clear();
    out.reserve(count);
    for (pugi::xml_node c = node.first_child(); (type = c.type()) != pugi::node_null;
         c = c.next_sibling()) {
      if (type != pugi::node_element) continue;
      Scope s(ctx, c, kIndexed);
      if (!SameName(tag, c.name())) ctx.Fail(std::string("expected <") + tag + "> entries");
      // Each entry is read where it stays.
      E& e = out.emplace_back();
      // A record entry goes straight to ReadFields, because emplace_back has just made it with its
      // defaults; ReadRecord would reset it a second time.
      if constexpr (kScalar<E> || IsVector<E>::value)
        ReadValue(e, c, ctx);
      else
        ReadFields(TableOf<E>(), e, c, ctx);
    }
  } else {
    ReadRecord(out, node, ctx);
  }
}

// Writes a text value so that it reads back as it is: a value of white space alone, which
// the reader drops, goes in a CDATA section; a carriage return, which the reader turns into a
// line feed, is written as a character reference (see MissionDocument::Write).
void SetText(pugi::xml_node node, const std::string& value) {
  // The carriage return is missing from this set on purpose of the format: a value holding one
  // must stay out of CDATA, where the character reference written for it would be read as literal
  // text. Outside CDATA that reference also keeps the reader from dropping the value as blank.
  if (!value.empty() && value.find_first_not_of(" \t\n") == std::string::npos)
    node.append_child(pugi::node_cdata).set_value(value.c_str());
  else
    node.text().set(value.c_str());
}

template <class T>
void WriteValue(const T& v, pugi::xml_node& node) {
  // Strings count as scalars too, so this test has to come before the kScalar one, or blank
  // strings would be lost on reading.
  if constexpr (std::is_same_v<T, std::string>) {
    SetText(node, v);
  } else if constexpr (kScalar<T>) {
    node.text().set(FormatScalar(v).c_str());
  } else if constexpr (IsVector<T>::value) {
    using E = typename T::value_type;
    const char* tag = EntryTag<E>();
    for (const E& e : v) {
      pugi::xml_node c = node.append_child(tag);
      WriteValue(e, c);
    }
  } else {
    WriteRecord(v, node);
  }
}

// The field of R held by `member` (a member of R or of a base of R).
template <class R, auto member>
Field<R> F(const char* name) {
  // Joins an element name to a struct member. The member is a template argument, so each field
  // gets its own pair of small functions with the member's type built in.
  Field<R> f;
  f.name = name;
  f.read = [](R& r, const pugi::xml_node& n, Ctx& ctx) { ReadValue(r.*member, n, ctx); };
  f.write = [name](const R& r, pugi::xml_node& parent) {
    // The comparison is with the struct's own default member values. Since readers start from the
    // same defaults, a field left out here comes back unchanged; changing a default in the struct
    // also changes every document that omits the field.
    static const R kDefault{};
    if (r.*member == kDefault.*member) return;
    pugi::xml_node n = parent.append_child(name);
    WriteValue(r.*member, n);
  };
  return f;
}

template <class R>
Table<R> MakeTable(std::string tag, std::vector<Field<R>> fields) {
  // The seen-set in ReadFields has room for kMaxFields names, so a larger table is refused when it
  // is built and not discovered during a read.
  if (fields.size() > kMaxFields) throw std::logic_error("mission record with too many fields");
  Table<R> t;
  t.tag = std::move(tag);
  t.fields = std::move(fields);
  // Doubles until at least half the slots stay free: 3 fields keep 8 slots, 5 fields need 16, and
  // the 14 record lists need 32.
  size_t slots = 8;
  while (slots < 2 * t.fields.size()) slots *= 2;
  t.slots.resize(slots);
  for (size_t i = 0; i < t.fields.size(); ++i) {
    t.names.push_back(t.fields[i].name);
    uint32_t h = NameHash(t.fields[i].name);
    // The mask picks the first slot from the low bits of the hash; a taken slot sends the entry to
    // the next one, wrapping at the end. IndexOf walks the same way, so both have to change
    // together.
    size_t at = h & (slots - 1);
    while (t.slots[at].field != Table<R>::kNone) at = (at + 1) & (slots - 1);
    t.slots[at] = {h, static_cast<uint32_t>(i)};
  }
  return t;
}

// Reads the child elements of `node` as fields of `table`; unknown or repeated names fail.
template <class R>
void ReadFields(const Table<R>& table, R& rec, const pugi::xml_node& node, Ctx& ctx) {
  // rec is not reset here. That lets several blocks fill different members of one configuration; a
  // caller that needs clean values uses ReadRecord.
  std::bitset<kMaxFields> seen;
  size_t next = 0;
  pugi::xml_node_type type;
  for (pugi::xml_node c = node.first_child(); (type = c.type()) != pugi::node_null;
       c = c.next_sibling()) {
    // Comments and other nodes that are not elements are passed over.
    if (type != pugi::node_element) continue;
    // Opened before the lookup, so the errors below name the offending child and not its parent.
    Scope s(ctx, c);
    size_t i = table.IndexOf(c.name(), next);
    if (i == Table<R>::npos) ctx.Fail("unknown element");
    if (seen[i]) ctx.Fail("given twice");
    seen[i] = true;
    // The next search starts behind this field, which makes a document in table order match within
    // the short scan.
    next = i + 1;
    table.fields[i].read(rec, c, ctx);
  }
}

template <class R>
void WriteFields(const Table<R>& table, const R& rec, pugi::xml_node& node) {
  // Writes in table order, the order in which the lookup in ReadFields is quickest.
  for (const auto& f : table.fields) f.write(rec, node);
}

template <class R>
void ReadRecord(R& rec, const pugi::xml_node& node, Ctx& ctx) {
  // Sets the record back to its defaults first, so a field missing in the document does not keep
  // an older value.
  rec = R{};
  ReadFields(TableOf<R>(), rec, node, ctx);
}
template <class R>
void WriteRecord(const R& rec, pugi::xml_node& node) {
  WriteFields(TableOf<R>(), rec, node);
}

// The member's name becomes the element name, so renaming a member changes the document format:
// old documents would then fail with an unknown element.
#define FIELD(R, m) F<R, &R::m>(#m)

// A count that older documents wrote as a flag: "true" reads as 1 and "false" as 0. It is
// written as a number.
template <class R, int R::*member>
Field<R> CountOrFlag(const char* name) {
  // Takes the normal field and swaps the reading function, so writing stays numeric. "3" gives 3,
  // "True" gives 1 and "maybe" fails. The integer is tried first, so "1" and "0" are taken as
  // counts.
  Field<R> f = F<R, member>(name);
  f.read = [](R& r, const pugi::xml_node& n, Ctx& ctx) {
    const std::string_view text = ValueText(n, ctx);
    int count = 0;
    bool flag = false;
    if (ParseInt(text, count))
      r.*member = count;
    else if (ParseBool(text, flag))
      r.*member = flag ? 1 : 0;
    else
      ctx.Fail("'" + std::string(text) + "' is not a count (or true/false)");
  };
  return f;
}

#define COUNT_OR_FLAG(R, m) CountOrFlag<R, &R::m>(#m)

// --- records ---

template <>
const Table<ShieldParams>& TableOf<ShieldParams>() {
  using R = ShieldParams;
  // Like the other tables, this one is built on the first call and shared afterwards. Being local
  // to the function, it does not depend on the order in which static objects are initialised.
  static const auto t = MakeTable<R>(
      "ShieldParams", {FIELD(R, Damage), FIELD(R, Thickness), FIELD(R, RestoreTime),
                       FIELD(R, CanBeDestroyed), FIELD(R, AbsorbExplosionDamage),
                       FIELD(R, DestroyChildren), FIELD(R, Children)});
  return t;
}

template <>
const Table<PathOffset>& TableOf<PathOffset>() {
  using R = PathOffset;
  static const auto t = MakeTable<R>("PathOffset", {FIELD(R, x), FIELD(R, y), FIELD(R, z)});
  return t;
}

template <>
const Table<EnemyTourPath>& TableOf<EnemyTourPath>() {
  using R = EnemyTourPath;
  // The entries of a path list are named TourPath, unlike the struct, as the tag is what ReadValue
  // expects for each entry.
  static const auto t = MakeTable<R>("TourPath", {FIELD(R, path), FIELD(R, TeleportToFirstPoint),
                                                  FIELD(R, ForceCover), FIELD(R, Damage)});
  return t;
}

template <>
const Table<EnemyData>& TableOf<EnemyData>() {
  using R = EnemyData;
  // A new member takes part in reading and writing only once it is listed here. Its place sets the
  // writing order but not whether it can be read, and the count must stay within kMaxFields.
  static const auto t = MakeTable<R>(
      "EnemyData",
      {FIELD(R, Id),
       FIELD(R, prefab_name),
       FIELD(R, weapon_name),
       FIELD(R, oleada_asignada),
       FIELD(R, oleada_aparicion),
       FIELD(R, turno_en_oleada),
       FIELD(R, grupoCobertura),
       FIELD(R, isBoss),
       FIELD(R, isSniper),
       FIELD(R, isBazooka),
       FIELD(R, isShotgun),
       FIELD(R, hasShield),
       FIELD(R, shield),
       FIELD(R, ActivateOnlyOnSceneDetected),
       FIELD(R, shootWhileWalking),
       FIELD(R, showOnStart),
       FIELD(R, retardoStart),
       FIELD(R, tiempoForzadoEscondido),
       FIELD(R, AlarmTime),
       FIELD(R, errorDistanceShoot),
       FIELD(R, rayLengthShoot),
       FIELD(R, pausaEntreRafagasMin),
       FIELD(R, pausaEntreRafagasMax),
       FIELD(R, rafagaMin),
       FIELD(R, rafagaMax),
       FIELD(R, sniperInterval),
       FIELD(R, sniperError),
       FIELD(R, isInitialClimbing),
       FIELD(R, isInitialWalking),
       FIELD(R, isloopingway),
       COUNT_OR_FLAG(R, isloopingwayfirstPath),
       FIELD(R, moveToCoverOnShot),
       FIELD(R, changeCoverOnDestroy),
       FIELD(R, leaveCarrierOnDie),
       FIELD(R, CalculateZPath),
       FIELD(R, nodeRadius),
       FIELD(R, hasTargetMark),
       FIELD(R, AllowTargetMark),
       FIELD(R, outlineHint),
       FIELD(R, speedWalking),
       FIELD(R, speedAlarm),
       FIELD(R, Radio_Alerta_Front),
       FIELD(R, Radio_Alerta_Back),
       FIELD(R, Radio_Alerta_otherEnemies),
       FIELD(R, Radio_Alerta_Shoot),
       FIELD(R, speed_interpoints),
       FIELD(R, inital_Path),
       FIELD(R, Covers_Preferentes),
       FIELD(R, Potencia_damageToPlayer),
       FIELD(R, Probabilidad_damageToPlayer),
       FIELD(R, Damage_Objetive),
       FIELD(R, laserDelay),
       FIELD(R, vehicleName),
       FIELD(R, vehicleSeat),
       FIELD(R, unwalkableLayers),
       FIELD(R, unwalkableMask),
       FIELD(R, isZombie),
       FIELD(R, zombieIdleVariant),
       FIELD(R, zombieIdleTime),
       FIELD(R, zombieLocomotion),
       FIELD(R, zombieAttack),
       FIELD(R, zombieDecisionPoint),
       FIELD(R, zombieHasWeapon),
       FIELD(R, pathOffset),
       FIELD(R, tourpath_list),
       FIELD(R, JeepPath),
       FIELD(R, JeepPrefab),
       FIELD(R, JeepTime),
       FIELD(R, JeepTimeLag),
       FIELD(R, JeepTimeOffsetStart),
       FIELD(R, JeepisWayLoop),
       FIELD(R, JeepissincronizedToPlayerPath),
       FIELD(R, JeepissincronizedToPlayerPos),
       FIELD(R, JeepissincronizedToPlayerPos_offset),
       FIELD(R, JeepisSincronizedToPlayerPos_instanciadesdeatras),
       FIELD(R, JeepSincronizedToPlayerPosBoosterTime),
       FIELD(R, JeepDestroyOnDieOnlyPassengers),
       FIELD(R, JeepExplodeOnDieEnemies),
       FIELD(R, JeephasTargetMark),
       FIELD(R, JeepStopOnDieDriver),
       FIELD(R, JeepPrevioConvoy)});
  return t;
}

template <>
const Table<CivilData>& TableOf<CivilData>() {
  using R = CivilData;
  static const auto t = MakeTable<R>(
      "CivilData",
      {FIELD(R, Id), FIELD(R, prefab_name), FIELD(R, oleada_asignada), FIELD(R, turno_en_oleada),
       FIELD(R, inital_Path), FIELD(R, CaminoFuga), FIELD(R, speedWalking), FIELD(R, fleeOnStart),
       FIELD(R, retardoStart), FIELD(R, startOnIntro), FIELD(R, canFlee), FIELD(R, zombieBait),
       FIELD(R, isloopingway), FIELD(R, canvasVisible), FIELD(R, Damage_Objetive),
       FIELD(R, immuneToPlayer), FIELD(R, IsEnemy)});
  return t;
}

template <>
const Table<SpawnableData>& TableOf<SpawnableData>() {
  using R = SpawnableData;
  static const auto t =
      MakeTable<R>("SpawnableData", {FIELD(R, oleada_asignada), FIELD(R, turno_en_oleada)});
  return t;
}

template <>
const Table<MechData>& TableOf<MechData>() {
  using R = MechData;
  static const auto t = MakeTable<R>(
      "MechData",
      {FIELD(R, Id), FIELD(R, prefab_name), FIELD(R, oleada_asignada), FIELD(R, turno_en_oleada),
       FIELD(R, grupoCobertura), FIELD(R, isBoss), FIELD(R, hasTargetMark),
       FIELD(R, IsInitialActivo), FIELD(R, IsLoopingWay), FIELD(R, Radio_Alerta_Front),
       FIELD(R, Radio_Alerta_Back), FIELD(R, Radio_Alerta_otherEnemies),
       FIELD(R, Potencia_damageToPlayer), FIELD(R, Probabilidad_damageToPlayer),
       FIELD(R, Damage_Objetive), FIELD(R, damage_canonLeft), FIELD(R, damage_canonRight),
       FIELD(R, damage_canonCentral), FIELD(R, damage_cabina), FIELD(R, damage_sensor),
       FIELD(R, isInitialLeftDamaged), FIELD(R, isInitialRightDamaged),
       FIELD(R, isInitialCentralDamaged), FIELD(R, isInitialCabinaDamaged),
       FIELD(R, isInitialSensorDamaged), FIELD(R, retardoStart), FIELD(R, multiplier_Shake),
       FIELD(R, Rango), FIELD(R, inital_Path), FIELD(R, second_Path), FIELD(R, third_Path)});
  return t;
}

template <>
const Table<MutantData>& TableOf<MutantData>() {
  using R = MutantData;
  static const auto t = MakeTable<R>(
      "MutantData",
      {FIELD(R, Id), FIELD(R, prefab_name), FIELD(R, oleada_asignada), FIELD(R, turno_en_oleada),
       FIELD(R, grupoCobertura), FIELD(R, isBoss), FIELD(R, IsInitialActivo),
       FIELD(R, IsLoopingWay), COUNT_OR_FLAG(R, isloopingwayfirstPath), FIELD(R, retardoStart),
       FIELD(R, Radio_Alerta_Front), FIELD(R, Radio_Alerta_Back),
       FIELD(R, Radio_Alerta_otherEnemies), FIELD(R, Potencia_damageToPlayer),
       FIELD(R, Probabilidad_damageToPlayer), FIELD(R, Damage_Objetive), FIELD(R, Rango),
       FIELD(R, inital_Path), FIELD(R, RandomDetectedPaths)});
  return t;
}

template <>
const Table<DroneData>& TableOf<DroneData>() {
  using R = DroneData;
  // Element names are case-sensitive and differ between records: GrupoCobertura and
  // probabilidad_damageToPlayer here are grupoCobertura and Probabilidad_damageToPlayer in
  // MechData. The spelling of one record is an unknown element in the other.
  static const auto t = MakeTable<R>(
      "DroneData",
      {FIELD(R, Id), FIELD(R, prefab_name), FIELD(R, oleada_asignada), FIELD(R, turno_en_oleada),
       FIELD(R, GrupoCobertura), FIELD(R, isBoss), FIELD(R, IsInitialActivo),
       FIELD(R, isloopingway), COUNT_OR_FLAG(R, isloopingwayfirstPath), FIELD(R, retardoStart),
       FIELD(R, hasTargetMark), FIELD(R, Radio_Alerta_Front), FIELD(R, Radio_Alerta_Back),
       FIELD(R, Radio_Alerta_otherEnemies), FIELD(R, Potencia_damageToPlayer),
       FIELD(R, probabilidad_damageToPlayer), FIELD(R, Damage_Objetive), FIELD(R, Speed),
       FIELD(R, inital_Path), FIELD(R, RandomDetectedPaths)});
  return t;
}

template <>
const Table<SpiderPartData>& TableOf<SpiderPartData>() {
  using R = SpiderPartData;
  static const auto t = MakeTable<R>("SpiderPartData", {FIELD(R, Name), FIELD(R, Health)});
  return t;
}

template <>
const Table<SpiderData>& TableOf<SpiderData>() {
  using R = SpiderData;
  // Here too the spelling is the record's own: IsBoss, HasTargetMark and InitalPath, where
  // MechData has isBoss, hasTargetMark and inital_Path.
  static const auto t = MakeTable<R>(
      "SpiderData",
      {FIELD(R, Id), FIELD(R, prefab_name), FIELD(R, oleada_asignada), FIELD(R, turno_en_oleada),
       FIELD(R, grupoCobertura), FIELD(R, IsBoss), FIELD(R, HasTargetMark), FIELD(R, Speed),
       FIELD(R, IsInitialActivo), FIELD(R, IdleTime), FIELD(R, Spawn), FIELD(R, InitalPath),
       FIELD(R, PatrolPath), FIELD(R, Loops), FIELD(R, Radio_Alerta_Front),
       FIELD(R, Radio_Alerta_Back), FIELD(R, Radio_Alerta_otherEnemies),
       FIELD(R, Potencia_damageToPlayer), FIELD(R, Probabilidad_damageToPlayer),
       FIELD(R, Damage_Objetive), FIELD(R, Parts), FIELD(R, RailgunDamage), FIELD(R, RailgunTime),
       FIELD(R, InitialState), FIELD(R, PausedOnIntro)});
  return t;
}

template <>
const Table<CustomEnemyData>& TableOf<CustomEnemyData>() {
  using R = CustomEnemyData;
  static const auto t = MakeTable<R>(
      "CustomEnemyData",
      {FIELD(R, Id), FIELD(R, Prefab), FIELD(R, Damage), FIELD(R, InitialHealth),
       FIELD(R, DamageProbability), FIELD(R, Wave), FIELD(R, Turn), FIELD(R, isBoss),
       FIELD(R, showOnStart), FIELD(R, hasTargetMark), FIELD(R, AllowTargetMark), FIELD(R, Delay),
       FIELD(R, ActivateOnlyOnSceneDetected), FIELD(R, InitialPath), FIELD(R, Speed),
       FIELD(R, speed_interpoints), FIELD(R, speed_onalarm), FIELD(R, frequencyShootMin),
       FIELD(R, frequencyShootMax), FIELD(R, ShootingDurationMin), FIELD(R, ShootingDurationMax),
       FIELD(R, AlarmTime)});
  return t;
}

template <class R>
Table<R> SpawnerTable(const char* tag) {
  // The first nine fields are members of the common base SpawnerData. Slots is named through R, so
  // its entries are read with the table that belongs to that spawner's slot type.
  return MakeTable<R>(
      tag, {F<R, &SpawnerData::Name>("Name"), F<R, &SpawnerData::Pooled>("Pooled"),
            F<R, &SpawnerData::DisableAfterHorde>("DisableAfterHorde"),
            F<R, &SpawnerData::Clean>("Clean"), F<R, &SpawnerData::SpawnsAtTime>("SpawnsAtTime"),
            F<R, &SpawnerData::Frequency>("Frequency"), F<R, &SpawnerData::MaxSpawns>("MaxSpawns"),
            F<R, &SpawnerData::Horde>("Horde"), F<R, &SpawnerData::Prefabs>("Prefabs"),
            F<R, &R::Slots>("Slots")});
}

// The type name doubles as the tag of a list entry, so EnemySpawnersData holds EnemySpawnerData
// elements.
#define SPAWNER_TABLE(R)                              \
  template <>                                         \
  const Table<R>& TableOf<R>() {                      \
    static const auto t = SpawnerTable<R>(#R);        \
    return t;                                         \
  }
SPAWNER_TABLE(EnemySpawnerData)
SPAWNER_TABLE(CivilSpawnerData)
SPAWNER_TABLE(SpiderSpawnerData)
SPAWNER_TABLE(MechSpawnerData)
SPAWNER_TABLE(MutantSpawnerData)
SPAWNER_TABLE(DroneSpawnerData)
#undef SPAWNER_TABLE

template <>
const Table<PlayerSupportData::SupportChanges>& TableOf<PlayerSupportData::SupportChanges>() {
  using R = PlayerSupportData::SupportChanges;
  static const auto t =
      MakeTable<R>("SupportChanges", {FIELD(R, wave), FIELD(R, turn), FIELD(R, shoot)});
  return t;
}

template <>
const Table<PlayerSupportData>& TableOf<PlayerSupportData>() {
  using R = PlayerSupportData;
  static const auto t = MakeTable<R>(
      "PlayerSupportData",
      {FIELD(R, id_support_player_forced), FIELD(R, changes), FIELD(R, start_cover)});
  return t;
}

template <>
const Table<MissionRecords>& TableOf<MissionRecords>() {
  using R = MissionRecords;
  // The tag never appears in a document: the lists stand directly under the mission element, where
  // ReadDocument looks them up in this table and Write puts them.
  static const auto t = MakeTable<R>(
      "records",
      {FIELD(R, enemiesData), FIELD(R, MechsData), FIELD(R, DronesData), FIELD(R, civilesData),
       FIELD(R, mutantsData), FIELD(R, SpidersData), FIELD(R, FakeData),
       FIELD(R, CustomEnemiesData), FIELD(R, EnemySpawnersData), FIELD(R, MechSpawnersData),
       FIELD(R, DroneSpawnersData), FIELD(R, MutantSpawnersData), FIELD(R, SpiderSpawnersData),
       FIELD(R, CivilSpawnersData)});
  return t;
}

// --- the blocks of the configuration ---

using C = MissionConfigData;

const Table<C>& InfoTable() {
  // The info, rewards, setup and debug tables describe different members of the same struct. A
  // member is accepted only in its own block, so FoV inside info is an unknown element.
  // missionstring, mission_file_path and mission_name are in none of them and are neither read nor
  // written.
  static const auto t = MakeTable<C>(
      "info",
      {FIELD(C, mission_id), FIELD(C, capitulo_id), FIELD(C, mission_title),
       FIELD(C, mission_title_is_color_white), FIELD(C, mission_description), FIELD(C, scene),
       FIELD(C, next_mission), FIELD(C, Previous_mission), FIELD(C, forceMainFirstTime),
       FIELD(C, movie_finish), FIELD(C, IsSecondaryMission), FIELD(C, isFinalBossMission),
       FIELD(C, IsMissionTournament), FIELD(C, IsEventMission), FIELD(C, IsMissionApoyo),
       FIELD(C, isInitialDetectado), FIELD(C, RecommendedCL), FIELD(C, CombatLevelPro),
       FIELD(C, energyneeded), FIELD(C, mode_player), FIELD(C, skin_player),
       FIELD(C, id_player_forced), FIELD(C, id_weapon_forced), FIELD(C, idtutorial),
       FIELD(C, SaveTime), FIELD(C, tip)});
  return t;
}

const Table<C>& RewardsTable() {
  static const auto t = MakeTable<C>(
      "rewards",
      {FIELD(C, monedas), FIELD(C, prob_gold), FIELD(C, prob_energy),
       FIELD(C, percentage_cards_potencialrewards), FIELD(C, cards_potencialrewards),
       FIELD(C, cards_potencialrewards_hard), FIELD(C, percentage_cards_raras),
       FIELD(C, percentage_cards_especiales), FIELD(C, cards_forzadas_firsttime),
       FIELD(C, cards_forzadas_firsttime_count), FIELD(C, cards_forzadas_firsttime_pro),
       FIELD(C, cards_forzadas_firsttime_pro_count)});
  return t;
}

const Table<C>& SetupTable() {
  static const auto t = MakeTable<C>(
      "setup",
      {FIELD(C, factor_hard), FIELD(C, factor_desplaz_zoom), FIELD(C, prefab_player_name),
       FIELD(C, SpawnPlayer), FIELD(C, FoV), FIELD(C, HelicopterPath), FIELD(C, HelicopterPos),
       FIELD(C, HelicopterSpawn), FIELD(C, HelicopterSpeed), FIELD(C, dronePath),
       FIELD(C, dronePathSpeed), FIELD(C, JeepPlayerSystem), FIELD(C, JeepPlayerPath),
       FIELD(C, JeepPlayerTime), FIELD(C, JeepPlayerLoop), FIELD(C, defaultOffsetPlayerZ),
       FIELD(C, defaultOffsetPlayerY), FIELD(C, defaultOffsetPlayerX), FIELD(C, DepthProfundidad),
       FIELD(C, FollowCamMultiplier), FIELD(C, OffsetPathInitial),
       FIELD(C, RailOffsetPathInitial), FIELD(C, RailPathTime), FIELD(C, initialAudio),
       FIELD(C, initialTimeAttack), FIELD(C, max_timeattack_time), FIELD(C, Zbuffer3person),
       FIELD(C, Zbuffer1person), FIELD(C, hasDisparoFinalAssault)});
  return t;
}

const Table<C>& DebugTable() {
  // Used for the debug block of a full read and also by ReadDebugTournament, so both accept the
  // same names.
  static const auto t = MakeTable<C>(
      "debug", {FIELD(C, DebugPositionTournament), FIELD(C, DebugTournamentOpponentToSimulate),
                FIELD(C, DebugTournamentId), FIELD(C, DebugLevelCombat)});
  return t;
}

#undef FIELD

// --- objectives ---

// The names of a small set of child elements, each allowed once: their place in `names`, or
// npos for a name not in it.
template <size_t N>
size_t NameIndex(const char* const (&names)[N], const char* name) {
  // A plain scan, as these sets have eight names at most. Callers compare the result with their
  // count, which catches the not-found value too because it is the largest size_t.
  for (size_t i = 0; i < N; ++i)
    if (SameName(names[i], name)) return i;
  return static_cast<size_t>(-1);
}

using CondPtr = std::unique_ptr<BlackboardObjetive::ObjCondition>;

// One <condition> without its entries: a leaf whole, a composite with its attributes.
CondPtr ReadConditionHead(const pugi::xml_node& node, Ctx& ctx) {
  using Cond = BlackboardObjetive::Condition;
  using Comp = BlackboardObjetive::CompositeCondition;
  pugi::xml_attribute isMonitor = node.attribute("is_monitor");
  // Type "0" is a leaf; any other value, or no type attribute, gives a composite. The entries of a
  // composite are not looked at here, ReadConditionNode walks them.
  if (std::strcmp(node.attribute("type").value(), "0") == 0) {
    auto leaf = std::make_unique<Cond>();
    // A missing attribute tests as false, which leaves the monitor setting as the constructor made
    // it.
    if (isMonitor) {
      Scope s(ctx, "@is_monitor");
      leaf->SetMonitor(ReadBool(isMonitor.value(), ctx));
    }
    // The case numbers in the switch below are positions in this array, so reordering it means
    // renumbering the cases.
    static constexpr const char* kChildren[] = {"cmp", "data", "name", "value"};
    std::bitset<4> seen;
    pugi::xml_node value;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      Scope s(ctx, c);
      size_t which = NameIndex(kChildren, c.name());
      if (which >= seen.size()) ctx.Fail("unknown element (cmp, data, value, name)");
      if (seen[which]) ctx.Fail("given twice");
      seen[which] = true;
      switch (which) {
        case 0:
          leaf->Cmp = static_cast<Cond::ComparisonType>(ReadInt(ValueText(c, ctx), ctx));
          break;
        case 1:
          leaf->DType = static_cast<Cond::DataType>(ReadInt(ValueText(c, ctx), ctx));
          break;
        case 2:
          ReadScalar(leaf->DataName, ValueText(c, ctx), ctx);
          break;
        default:
          value = c;  // read once the data kind is known
          break;
      }
    }
    // Read last because its type depends on the data element, which may stand after it. With data
    // set to FLOAT the text "2" goes to DataFloat; without a data element the condition's default
    // kind decides.
    if (value) {
      Scope s(ctx, value);
      std::string_view text = ValueText(value, ctx);
      switch (leaf->DType) {
        case Cond::DataType::INT: leaf->DataInt = ReadInt(text, ctx); break;
        case Cond::DataType::FLOAT: leaf->DataFloat = ReadFloat(text, ctx); break;
        case Cond::DataType::BOOL: leaf->DataBool = ReadBool(text, ctx); break;
        case Cond::DataType::STRING: leaf->DataString = std::string(text); break;
        default: break;  // no value for another kind
      }
    }
    return leaf;
  }
  // Attributes that are absent keep the defaults of the class. The fixed names put on the path
  // make an error read "condition/@op" and not just "condition".
  auto comp = std::make_unique<Comp>();
  if (pugi::xml_attribute op = node.attribute("op")) {
    Scope s(ctx, "@op");
    comp->Op = static_cast<Comp::LogicalOp>(ReadInt(op.value(), ctx));
  }
  if (pugi::xml_attribute negate = node.attribute("negate")) {
    Scope s(ctx, "@negate");
    comp->Negate = ReadBool(negate.value(), ctx);
  }
  if (isMonitor) {
    Scope s(ctx, "@is_monitor");
    comp->SetMonitor(ReadBool(isMonitor.value(), ctx));
  }
  return comp;
}

// A condition tree, read without recursion: the composites still taking entries wait on a
// stack of their own. `node` is already on the path.
CondPtr ReadConditionNode(const pugi::xml_node& node, Ctx& ctx) {
  using Comp = BlackboardObjetive::CompositeCondition;
  CondPtr root = ReadConditionHead(node, ctx);
  struct Open {
    // Not owned: the root, or the parent the condition was added to, keeps the object while this
    // entry waits.
    Comp* comp;
    pugi::xml_node next;  // the next child to look at
  };
  std::vector<Open> open;
  // A leaf root leaves the stack empty, so the loop is skipped and the leaf is returned as it is.
  if (auto* comp = dynamic_cast<Comp*>(root.get())) open.push_back({comp, node.first_child()});
  while (!open.empty()) {
    pugi::xml_node c = open.back().next;
    while (c && c.type() != pugi::node_element) c = c.next_sibling();
    if (!c) {
      open.pop_back();
      // Closes the part pushed when this composite was opened as a child. For a root holding a
      // leaf A and a composite B, A is pushed and popped at once, B is popped here when its
      // entries run out, and the root is not popped.
      if (!open.empty()) ctx.Pop();  // the root's path part belongs to the caller
      continue;
    }
    // The position is saved before the child is handled, because the push_back further down can
    // move the stack and would leave a reference to its top dangling.
    open.back().next = c.next_sibling();
    Comp* parent = open.back().comp;
    // Composites waiting for entries keep their part on the path, so the context's depth limit
    // also bounds how deep the built tree can get.
    ctx.Push(c, kIndexed);
    if (std::strcmp(c.name(), "condition") != 0) ctx.Fail("expected <condition> entries");
    CondPtr child = ReadConditionHead(c, ctx);
    // Fetched before the move on the next line, after which child is null.
    auto* comp = dynamic_cast<Comp*>(child.get());
    parent->AddCondition(std::move(child));
    if (comp)
      open.push_back({comp, c.first_child()});  // its path part stays until its entries are read
    else
      ctx.Pop();
  }
  return root;
}

void WriteConditionNode(const BlackboardObjetive::ObjCondition& cond, pugi::xml_node& node) {
  using Cond = BlackboardObjetive::Condition;
  using Comp = BlackboardObjetive::CompositeCondition;
  // The reverse of ReadConditionHead, with the tree walked by recursion. The kind number is
  // written along with the value, so the reader knows how to take the text back.
  if (auto* leaf = dynamic_cast<const Cond*>(&cond)) {
    node.append_attribute("type").set_value("0");
    if (leaf->IsMonitor()) node.append_attribute("is_monitor").set_value("true");
    node.append_child("cmp").text().set(static_cast<int>(leaf->Cmp));
    node.append_child("data").text().set(static_cast<int>(leaf->DType));
    std::string value;
    bool hasValue = true;
    switch (leaf->DType) {
      case Cond::DataType::INT: value = std::to_string(leaf->DataInt); break;
      case Cond::DataType::FLOAT: value = FormatFloat(leaf->DataFloat); break;
      case Cond::DataType::BOOL: value = leaf->DataBool ? "true" : "false"; break;
      case Cond::DataType::STRING: value = leaf->DataString; break;
      // A kind without a value member gets no value element, as the reader would store nothing for
      // it.
      default: hasValue = false; break;
    }
    if (hasValue) SetText(node.append_child("value"), value);
    SetText(node.append_child("name"), leaf->DataName);
    return;
  }
  // A cast to a reference, so a condition that is neither leaf nor composite throws std::bad_cast
  // and is not written as something else.
  auto& comp = dynamic_cast<const Comp&>(cond);
  node.append_attribute("type").set_value("1");
  node.append_attribute("op").set_value(static_cast<int>(comp.Op));
  if (comp.Negate) node.append_attribute("negate").set_value("true");
  if (comp.IsMonitor()) node.append_attribute("is_monitor").set_value("true");
  for (const auto& c : comp.conditions) {
    pugi::xml_node child = node.append_child("condition");
    WriteConditionNode(*c, child);
  }
}

void ReadObjetivesNode(const pugi::xml_node& objetivos, Ctx& ctx, MissionConfigData& config) {
  for (pugi::xml_node o = objetivos.first_child(); o; o = o.next_sibling()) {
    if (o.type() != pugi::node_element) continue;
    Scope s(ctx, o, kIndexed);
    if (std::strcmp(o.name(), "Objetivo") != 0) ctx.Fail("expected <Objetivo> entries");
    // Looked up ahead of the other children because it decides which class of objective is
    // created, so it may stand anywhere in the entry.
    pugi::xml_node checker = o.child("CheckerId");
    if (!checker) ctx.Fail("an objective needs <CheckerId>");
    int type;
    {
      // The inner scope takes CheckerId off the path again before the rest of the entry is read.
      Scope s2(ctx, checker);
      type = ReadInt(ValueText(checker, ctx), ctx);
      // Tested before the number is cast to the enum, so no objective is created with a type
      // outside the known range.
      if (type < 0 || type >= kMissionObjetiveTypeCount)
        ctx.Fail("unknown CheckerId " + std::to_string(type) + " (0 to " +
                 std::to_string(kMissionObjetiveTypeCount - 1) + ")");
    }
    std::unique_ptr<MissionObjetive> obj;
    if (type == static_cast<int>(MissionObjetiveTypes::BLACKBOARD_CONDITION)) {
      auto bb = std::make_unique<BlackboardObjetive>();
      pugi::xml_node cond = o.child("condition");
      if (!cond) ctx.Fail("a blackboard objective (CheckerId 25) needs <condition>");
      Scope s2(ctx, cond);
      // The tree is read here in full; the loop below meets the same element again but only checks
      // that it is allowed and not repeated.
      bb->condition = ReadConditionNode(cond, ctx);
      obj = std::move(bb);
    } else {
      obj = std::make_unique<MissionObjetive>();
      obj->setObjType(static_cast<MissionObjetiveTypes>(type));
    }
    static constexpr const char* kChildren[] = {"CheckerId", "title", "Value", "condition",
                                                "iummediate"};
    std::bitset<5> seen;
    // A second pass over the children, which finds unknown and repeated names, a second CheckerId
    // among them, and fills the title and the value. When either is absent its setter is not
    // called.
    for (pugi::xml_node c = o.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      Scope s2(ctx, c);
      size_t which = NameIndex(kChildren, c.name());
      if (which >= seen.size()) ctx.Fail("unknown element (CheckerId, title, Value, condition)");
      if (seen[which]) ctx.Fail("given twice");
      seen[which] = true;
      if (which == 1) {
        obj->setName(std::string(ValueText(c, ctx)));
      } else if (which == 2) {
        obj->setValue(ReadFloat(ValueText(c, ctx), ctx));
      } else if (which == 3) {
        if (obj->ObjType() != MissionObjetiveTypes::BLACKBOARD_CONDITION)
          ctx.Fail("only a blackboard objective (CheckerId 25) has a condition");
      }
    }
    // Added once the entry is complete, in document order, after any objectives the configuration
    // already holds.
    config.objetives.push_back(std::move(obj));
  }
}

void ReadTurnThresholds(const pugi::xml_node& node, Ctx& ctx, MissionConfigData& config) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    Scope s(ctx, c, kIndexed);
    if (std::strcmp(c.name(), "saltoTurnos") != 0) ctx.Fail("expected <saltoTurnos> entries");
    // An entry without the attribute belongs to wave 0.
    int wave = 0;
    if (pugi::xml_attribute w = c.attribute("wave")) {
      Scope s2(ctx, "@wave");
      wave = ReadInt(w.value(), ctx);
    }
    // Entries of one wave line up in document order and their place is the turn: two entries for
    // wave 1 with 3 and 5 give {3, 5}, so 3 belongs to turn 0 and 5 to turn 1. Entries of
    // different waves may be mixed.
    config.enemiesDiedToNextTurno_enOleadaActual[wave].push_back(
        ReadInt(ValueText(c, ctx), ctx));
  }
}

struct FtueStep {
  const char* name;
  // A pointer to a member, so one loop in ReadFTUE and one in Write cover the whole list.
  int FTUEMissionData::*field;
};
// All of these are required by ReadFTUE, and Write puts all of them out. Adding a step therefore
// makes documents without it lose their first-time data.
constexpr FtueStep kFtueSteps[] = {
    {"loading_start_step", &FTUEMissionData::missionLoadingStart_step},
    {"loading_end_step", &FTUEMissionData::missionLoadingEnd_step},
    {"cinematic_start_step", &FTUEMissionData::missionCinematicStart_step},
    {"cinematic_end_step", &FTUEMissionData::missionCinematicEnd_step},
    {"win_step", &FTUEMissionData::missionWin_step},
    {"stars_step", &FTUEMissionData::missionStarsShow_step},
    {"rank_step", &FTUEMissionData::missionRankShow_step},
    {"gacha_show_step", &FTUEMissionData::missionGachaShow_step},
    {"gacha_first_step", &FTUEMissionData::missionGachaFirstOpen_step},
    {"gacha_last_step", &FTUEMissionData::missionGachaLastOpen_step},
};
// The wave number is used directly as the index, so entry 0 of the arrays is not reached by
// reading or writing.
constexpr int kFtueWaves = 4;  // waves 1 to 4 of the five entries

// Wave 2 with "end_step" gives "wave_2_end_step".
std::string WaveChild(int wave, const char* what) {
  return "wave_" + std::to_string(wave) + "_" + what;
}

// The blocks of a document, each allowed once; then the record lists (TableOf<MissionRecords>).
enum Block { kInfo, kRewards, kObjetivos, kFtue, kSetup, kDebug, kSupport, kTurns, kBlockCount };
// Has to follow the order of the Block enum, since NameIndex returns a position that the switches
// treat as a Block value.
constexpr const char* kBlockNames[] = {"info",  "rewards", "Objetivos",   "ftuedata",
                                       "setup", "debug",   "supportData", "ConfigEnemigos"};
// Catches a block added on one side only; a swapped order is not noticed.
static_assert(std::size(kBlockNames) == kBlockCount);

// Everything the reader does with a parsed document.
void ReadDocument(const pugi::xml_document& doc, Ctx& ctx, MissionDocument::Part part,
                  MissionConfigData& config, MissionRecords* records) {
  pugi::xml_node root = doc.document_element();
  // Checked before any part is on the path, so the message shows just the file. Parse makes the
  // same test, but a document can also reach this point another way.
  if (!root || std::strcmp(root.name(), "mission") != 0)
    ctx.Fail(std::string("the root element is <") + (root ? root.name() : "") +
             ">, not <mission>");
  Scope s(ctx, root);
  const bool full = part == MissionDocument::Part::Full;
  const Table<MissionRecords>& lists = TableOf<MissionRecords>();
  std::bitset<kBlockCount> seenBlock;
  std::bitset<kMaxFields> seenList;
  // The views point into the document, which outlives this call.
  std::vector<std::string_view> seenOther;  // names the menu skips, still allowed once
  for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* name = c.name();
    Scope s2(ctx, c);
    size_t block = NameIndex(kBlockNames, name);
    // Block names go first, and a name that is a block is not looked up as a list.
    size_t list = block < kBlockCount ? Table<MissionRecords>::npos : lists.IndexOf(name, 0);
    if (block < kBlockCount) {
      if (seenBlock[block]) ctx.Fail("given twice");
      seenBlock[block] = true;
    } else if (list != Table<MissionRecords>::npos) {
      if (seenList[list]) ctx.Fail("given twice");
      seenList[list] = true;
    } else {
      // In a full read an unknown name still fails further down; this record matters for the menu,
      // which passes over such names but not their repetition.
      if (std::find(seenOther.begin(), seenOther.end(), name) != seenOther.end())
        ctx.Fail("given twice");
      seenOther.push_back(name);
    }
    // These four blocks are read for the menu as well as for a full load. Each continue moves on
    // to the next child of the mission element.
    switch (block) {
      case kInfo:
        ReadFields(InfoTable(), config, c, ctx);
        continue;
      case kRewards:
        ReadFields(RewardsTable(), config, c, ctx);
        continue;
      case kObjetivos:
        ReadObjetivesNode(c, ctx, config);
        continue;
      case kFtue: {
        std::string why;
        // A block that does not read costs the mission its first-time data and a warning, while
        // the load goes on. ReadFTUE stores nothing in that case.
        config.IsFTUEMission = MissionDocument::ReadFTUE(c, config, &why);
        if (!config.IsFTUEMission)
          engine::Debug::LogWarning("[MLoadMission:fill_ftue_data] " + std::string(ctx.file()) +
                                    ": mission/ftuedata: " + why + "; no first-time-user data");
        continue;
      }
      default:
        break;
    }
    // Setup, debug, support, turns and record lists are not examined in a menu read, so an error
    // inside them shows up only when the mission is loaded.
    if (!full) continue;  // the menu reads no more
    switch (block) {
      case kSetup:
        ReadFields(SetupTable(), config, c, ctx);
        continue;
      case kDebug:
        ReadFields(DebugTable(), config, c, ctx);
        continue;
      case kSupport:
        ReadRecord(config.supportData, c, ctx);
        continue;
      case kTurns:
        ReadTurnThresholds(c, ctx, config);
        continue;
      default:
        break;
    }
    // Names that are not blocks arrive here, and those that are not lists either are refused, so a
    // misspelt list does not pass silently as an empty one.
    if (list == Table<MissionRecords>::npos) ctx.Fail("unknown element");
    // A caller may pass null for records: the lists are then accepted by name and their contents
    // are not read.
    if (records) lists.fields[list].read(*records, c, ctx);
  }
}

}  // namespace

std::unique_ptr<pugi::xml_document> MissionDocument::Parse(std::string_view text,
                                                           std::string_view file) {
  // load_buffer makes its own copy of the text, so the document does not depend on the buffer
  // passed in.
  auto doc = std::make_unique<pugi::xml_document>();
  // A value's text is kept in its element rather than in a child node of its own.
  pugi::xml_parse_result r =
      doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_embed_pcdata);
  if (!r) {
    // Line of the fault, counted from the byte offset.
    size_t line = 1;
    for (ptrdiff_t i = 0; i < r.offset && static_cast<size_t>(i) < text.size(); ++i)
      if (text[i] == '\n') ++line;
    throw MissionDocumentError(std::string(file) + ": line " + std::to_string(line) +
                               ": not XML: " + r.description());
  }
  pugi::xml_node root = doc->document_element();
  if (!root || std::strcmp(root.name(), "mission") != 0)
    throw MissionDocumentError(std::string(file) + ": the root element is <" +
                               (root ? root.name() : "") + ">, not <mission>");
  return doc;
}

void MissionDocument::Read(const pugi::xml_document& doc, std::string_view file, Part part,
                           MissionConfigData& config, MissionRecords* records) {
  // The context lives for one read, so the parts left on its stack after an exception go with it.
  Ctx ctx(file);
  ReadDocument(doc, ctx, part, config, records);
}

void MissionDocument::ReadObjetives(const pugi::xml_node& objetivos, std::string_view file,
                                    MissionConfigData& config) {
  Ctx ctx(file);
  // The block is read on its own here, so its place in the document is put on the path by hand and
  // errors look like those of a full read.
  Scope s(ctx, "mission");
  Scope s2(ctx, "Objetivos");
  ReadObjetivesNode(objetivos, ctx, config);
}

std::unique_ptr<BlackboardObjetive::ObjCondition> MissionDocument::ReadCondition(
    const pugi::xml_node& node, std::string_view file) {
  Ctx ctx(file);
  // ReadConditionNode expects its node to be on the path already and does not pop it, which this
  // scope takes care of.
  Scope s(ctx, "condition");
  return ReadConditionNode(node, ctx);
}

bool MissionDocument::ReadFTUE(const pugi::xml_node& node, MissionConfigData& config,
                               std::string* why) {
  // Filled on the side and copied to config at the very end, so a failure partway leaves the
  // first-time data config had. This also covers a number that ParseInt has written before
  // refusing the text.
  FTUEMissionData data;
  // Returns false so that a failure can be reported and returned in one statement; why may be null
  // when the reason is not wanted.
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  for (const FtueStep& step : kFtueSteps) {
    // Unlike in the table-driven blocks, children are fetched by name, so unknown or repeated
    // elements in this block go unnoticed and the first one of a name counts.
    pugi::xml_node c = node.child(step.name);
    if (!c) return fail(std::string("<") + step.name + "> is missing");
    if (!ParseInt(c.child_value(), data.*step.field))
      return fail(std::string("<") + step.name + ">: '" + c.child_value() +
                  "' is not an integer");
  }
  for (int wave = 1; wave <= kFtueWaves; ++wave) {
    // Pairs the ending of an element name with the array it fills, so wave_3_fk_step goes to
    // waves_fk_step[3].
    struct {
      const char* what;
      std::array<int, FTUEMissionData::kWaveEntries>* table;
    } ints[] = {{"start_step", &data.waves_start_step},
                {"end_step", &data.waves_end_step},
                {"fk_step", &data.waves_fk_step}};
    for (auto& entry : ints) {
      std::string name = WaveChild(wave, entry.what);
      // Wave entries are optional and keep their default when absent, but one that is present has
      // to parse, or the whole block is refused.
      if (pugi::xml_node c = node.child(name.c_str()))
        if (!ParseInt(c.child_value(), (*entry.table)[wave]))
          return fail("<" + name + ">: '" + c.child_value() + "' is not an integer");
    }
    std::string name = WaveChild(wave, "grenades");
    if (pugi::xml_node c = node.child(name.c_str())) {
      // Parsed into a local because ParseBool needs a bool to write to, whatever type the entry
      // has.
      bool v = false;
      if (!ParseBool(c.child_value(), v))
        return fail("<" + name + ">: '" + c.child_value() + "' is not a boolean");
      data.notify_grenades[wave] = v;
    }
  }
  config.FTUEData_ = data;
  return true;
}

void MissionDocument::ReadDebugTournament(const pugi::xml_node& debug, std::string_view file,
                                          MissionConfigData& config) {
  Ctx ctx(file);
  Scope s(ctx, "mission");
  Scope s2(ctx, "debug");
  // Fields the block leaves out keep the values config already has, as ReadFields does not reset.
  ReadFields(DebugTable(), config, debug, ctx);
}

std::string MissionDocument::Write(const MissionConfigData& config,
                                   const MissionRecords& records) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("mission");
  // Adds the block, fills it and takes it out again if nothing differed from the defaults, so a
  // plain mission gives a short document.
  auto block = [&root](const char* name, const Table<C>& table, const C& cfg) {
    pugi::xml_node n = root.append_child(name);
    WriteFields(table, cfg, n);
    if (!n.first_child()) root.remove_child(n);
  };
  block("info", InfoTable(), config);
  block("rewards", RewardsTable(), config);
  block("setup", SetupTable(), config);
  // Compared as a whole first, since the record has one element of its own that would otherwise
  // stand there empty.
  if (!(config.supportData == PlayerSupportData{})) {
    pugi::xml_node n = root.append_child("supportData");
    WriteRecord(config.supportData, n);
  }
  block("debug", DebugTable(), config);
  if (!config.objetives.empty()) {
    pugi::xml_node list = root.append_child("Objetivos");
    for (const auto& obj : config.objetives) {
      // Null entries in the list are passed over, so the objectives written can be fewer than the
      // list holds.
      if (!obj) continue;
      pugi::xml_node o = list.append_child("Objetivo");
      // Written as the type's number, which is what ReadObjetivesNode checks and casts back.
      o.append_child("CheckerId").text().set(static_cast<int>(obj->ObjType()));
      SetText(o.append_child("title"), obj->Name());
      o.append_child("Value").text().set(FormatFloat(obj->Value()).c_str());
      if (auto* bb = dynamic_cast<const BlackboardObjetive*>(obj.get()); bb && bb->condition) {
        pugi::xml_node cond = o.append_child("condition");
        WriteConditionNode(*bb->condition, cond);
      }
    }
  }
  // The map goes out in ascending wave order with each wave's kills in turn order. That order is
  // what gives the turn on reading, so it must not be changed; a wave with no kills leaves no
  // trace.
  if (!config.enemiesDiedToNextTurno_enOleadaActual.empty()) {
    pugi::xml_node n = root.append_child("ConfigEnemigos");
    for (const auto& [wave, kills] : config.enemiesDiedToNextTurno_enOleadaActual)
      for (int k : kills) {
        pugi::xml_node s = n.append_child("saltoTurnos");
        s.append_attribute("wave").set_value(wave);
        s.text().set(k);
      }
  }
  // IsFTUEMission is not written; a reader sets it again from the presence of a valid block.
  if (config.FTUEData_) {
    const FTUEMissionData& f = *config.FTUEData_;
    pugi::xml_node n = root.append_child("ftuedata");
    // Written even when a step is -1, because ReadFTUE refuses a block in which one of them is
    // missing.
    for (const FtueStep& step : kFtueSteps) n.append_child(step.name).text().set(f.*step.field);
    for (int wave = 1; wave <= kFtueWaves; ++wave) {
      // The wave entries may be left out, and -1 is the value they have when absent, so it need
      // not be written.
      if (f.waves_start_step[wave] != -1)
        n.append_child(WaveChild(wave, "start_step").c_str()).text().set(f.waves_start_step[wave]);
      if (f.waves_end_step[wave] != -1)
        n.append_child(WaveChild(wave, "end_step").c_str()).text().set(f.waves_end_step[wave]);
      if (f.waves_fk_step[wave] != -1)
        n.append_child(WaveChild(wave, "fk_step").c_str()).text().set(f.waves_fk_step[wave]);
      if (f.notify_grenades[wave])
        n.append_child(WaveChild(wave, "grenades").c_str()).text().set("true");
    }
  }
  // The lists go directly under the root; an empty one equals the default and is left out.
  WriteFields(TableOf<MissionRecords>(), records, root);
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  std::string text = out.str();
  // The layout has no carriage returns: each one in the text is a value's.
  if (text.find('\r') == std::string::npos) return text;
  std::string escaped;
  // Each carriage return grows from one character to five, so the spare 64 cover 16 of them before
  // the string has to grow.
  escaped.reserve(text.size() + 64);
  // Done on the finished text because a bare carriage return would come back as a line feed, while
  // a character reference is kept by the parser.
  for (char c : text) {
    if (c == '\r')
      escaped += "&#13;";
    else
      escaped += c;
  }
  return escaped;
}
