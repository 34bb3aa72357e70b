/*
 * Turns the bodies of collect and engage requests into checked values, or into a WireError with a
 * status and a message. A collect batch is gone through twice: a SAX handler checks its shape with
 * a stack of frames and keeps each event's name, UUID and time, then a scanner cuts each event's
 * raw text out of the same body. The two results are paired by position, so their counts must
 * agree before any event is built. An engage question is parsed into a JSON tree and only two of
 * its members are read.
 */
#include "server/wire.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "server/settings.h"

namespace server {

namespace {

using json = nlohmann::json;

// These text limits compare std::string sizes, so they count bytes: a letter that takes two bytes
// in UTF-8 counts twice.
constexpr size_t kMaxUserId = 128;
constexpr size_t kMaxName = 64;
constexpr size_t kMaxText = 64 * 1024;
// Counts object parameters inside object parameters. An event's own eventParams is depth 0, so
// eight nested levels pass and a ninth is refused.
constexpr int kMaxDepth = 8;
// Known members stay far below this limit: even at full parameter depth, a product line is about
// 25 frames down. It is unknown members, which are skipped, that can reach it.
constexpr size_t kMaxFrames = 64;

// Compares ASCII ranges directly, so the result does not depend on the locale, and accented
// letters are refused.
bool IsNameText(const std::string& s) {
  if (s.empty() || s.size() > kMaxName) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

// The type test must come first, because get_ref throws when the value is not a string.
bool IsName(const json& j) {
  return j.is_string() && IsNameText(j.get_ref<const std::string&>());
}

bool IsText(const json& j, size_t max) {
  return j.is_string() && !j.get_ref<const std::string&>().empty() &&
         j.get_ref<const std::string&>().size() <= max;
}

// 8-4-4-4-12 hexadecimal digits.
bool IsUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // The dashes follow from the group lengths: 8, then 8+1+4 = 13, 13+1+4 = 18 and 18+1+4 = 23,
    // which leaves 12 digits up to 36.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// A small scanner over a body that the parse has accepted, to find each event's text as sent.
// Every step is bounded by the text's end, and anything unexpected ends the scan (the caller
// then refuses the batch), whatever the text holds.
bool Space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Returns the text's size when only space is left, so callers must check the result before
// indexing with it.
size_t SkipSpace(std::string_view t, size_t i) {
  while (i < t.size() && Space(t[i])) ++i;
  return i;
}

// Past the JSON value that starts at `i`, or npos.
size_t SkipValue(std::string_view t, size_t i) {
  if (i >= t.size()) return std::string_view::npos;
  if (t[i] == '"') {
    for (++i; i < t.size(); ++i) {
      if (t[i] == '\\')
        ++i;
      else if (t[i] == '"')
        return i + 1;
    }
    return std::string_view::npos;
  }
  // A number, true, false or null runs up to the next delimiter. Starting on a delimiter gives
  // npos and not an empty value, so a successful call always moves forward.
  if (t[i] != '{' && t[i] != '[') {
    const size_t start = i;
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ':' && !Space(t[i]))
      ++i;
    return i > start ? i : std::string_view::npos;
  }
  // Both kinds of bracket share one counter, which is enough because the parse has already matched
  // them. In {"a":[1]} the depth goes 1, 2, 1, 0, and the position after the last brace is
  // returned.
  int depth = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == '"') {
      // Strings are skipped whole, so that a bracket inside one, as in {"a":"}"}, does not change
      // the depth. The recursion goes no deeper than this one call.
      i = SkipValue(t, i);
      if (i == std::string_view::npos) return i;
      continue;
    }
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth == 0) return i + 1;
    }
    ++i;
  }
  return std::string_view::npos;
}

// The text of each element of the body's top-level "events" list, as sent (the last "events"
// member, as the parse keeps it); empty when the scan meets anything it does not expect.
std::vector<std::string_view> EventTexts(std::string_view t) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  constexpr size_t npos = std::string_view::npos;
  std::vector<std::string_view> out;
  // The JSON parser skips a UTF-8 byte order mark, so the scan has to skip it as well.
  size_t i = t.substr(0, 3) == kBom ? 3 : 0;
  i = SkipSpace(t, i);
  if (i >= t.size() || t[i] != '{') return {};
  ++i;
  for (;;) {
    i = SkipSpace(t, i);
    if (i >= t.size()) return {};
    if (t[i] == '}') break;
    if (t[i] != '"') return {};
    const size_t keyEnd = SkipValue(t, i);
    if (keyEnd == npos) return {};
    // keyEnd lies just past the closing quote, so both quotes are taken off: "events" spans 8
    // characters and its key is 6.
    const std::string_view key = t.substr(i + 1, keyEnd - i - 2);
    i = SkipSpace(t, keyEnd);
    if (i >= t.size() || t[i] != ':') return {};
    i = SkipSpace(t, i + 1);
    const size_t valueEnd = SkipValue(t, i);
    if (valueEnd == npos) return {};
    if (key == "events" && t[i] == '[') {
      // A repeated "events" list replaces the earlier one, just as BatchReader clears its events
      // when a new list opens.
      out.clear();
      size_t j = SkipSpace(t, i + 1);
      while (j < valueEnd && t[j] != ']') {
        const size_t end = SkipValue(t, j);
        if (end == npos || end > valueEnd) return {};
        // A view into the body, not a copy: it is valid only while the body's string lives and
        // stays unchanged.
        out.push_back(t.substr(j, end - j));
        j = SkipSpace(t, end);
        // A missing comma is no error here, since the parse has already checked the punctuation.
        if (j < valueEnd && t[j] == ',') j = SkipSpace(t, j + 1);
      }
    }
    i = SkipSpace(t, valueEnd);
    if (i < t.size() && t[i] == ',') ++i;
  }
  return out;
}

std::variant<json, WireError> ParseObject(const std::string& body) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded()) return WireError{400, "the body is not JSON"};
  if (!j.is_object()) return WireError{400, "the body must be a JSON object"};
  return j;
}

// Reads a collect batch in one pass without building it in memory: a SAX handler that follows
// the batch's shape frame by frame and stops at the first fault. A parameter's "type" must come
// before its "value" (the format says so), so that each value is checked as it arrives.
class BatchReader {
 public:
  // The Top frame stands for the place outside the body and is never popped, so frames_.back() is
  // valid in every callback.
  BatchReader(const Settings& settings) : settings_(settings) { frames_.push_back({Kind::Top}); }

  // Holds the first fault only. The callback that sets it returns false, which ends the parse.
  std::optional<WireError> fault;
  std::string user;
  bool sawEvents = false;
  struct Event {
    std::string name, uuid, time;
    bool params = false;
  };
  // The last element is the event being read; callbacks fill it in through events.back().
  std::vector<Event> events;

  // --- SAX ---
  bool null() { return Scalar(Value::Null); }
  bool boolean(bool) { return Scalar(Value::Bool); }
  bool number_integer(json::number_integer_t v) {
    integer_ = v;
    return Scalar(Value::Integer);
  }
  bool number_unsigned(json::number_unsigned_t v) {
    // The parser reports non-negative integers here and negative ones above. A number past
    // INT64_MAX passes as a Float: 9223372036854775808 suits a "float" parameter but not a "long".
    integer_ = v > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(v);
    return Scalar(v > static_cast<uint64_t>(INT64_MAX) ? Value::Float : Value::Integer);
  }
  bool number_float(json::number_float_t, const json::string_t&) { return Scalar(Value::Float); }
  bool string(json::string_t& v) {
    // Points at the parser's own string, so it may be used only during this callback; whatever
    // must last is copied from it.
    text_ = &v;
    return Scalar(Value::String);
  }
  bool binary(json::binary_t&) { return Fail(400, "binary values are not JSON"); }
  bool start_object(size_t) { return Open(true); }
  bool start_array(size_t) { return Open(false); }
  bool key(json::string_t& k) {
    Frame& f = frames_.back();
    f.key = k;
    // Only parameter names are held to the name rule. Other keys are either known members or
    // skipped.
    if (f.kind == Kind::Params && !IsNameText(k))
      return Fail(400, At() + "a parameter name is not a name");
    if (f.kind == Kind::Params) f.param = k;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) {
    // Reached on a syntax error.
    if (!fault) fault = WireError{400, "the body is not JSON"};
    return false;
  }

 private:
  // The kinds follow the batch's nesting: Top, Root, Events, Event, Params, Param. A Param of type
  // object opens another Params, and one of type product opens a Product with its Lines and Real.
  // Skip covers whatever lies under an unknown member.
  enum class Kind { Top, Root, Events, Event, Params, Param, Product, Lines, Line, Real, Skip };
  enum class Value { Null, Bool, Integer, Float, String };
  // One frame stands for each open object or list, apart from Top. Open() pushes it and Close()
  // pops it.
  struct Frame {
    Kind kind;
    std::string key;    // the member being read, in an object
    std::string param;  // Params: the parameter; Param: its name
    int depth = 0;      // Params: nesting
    // Param: its type once read, whether its value came; Line and Real: the members seen.
    std::string type;
    bool value = false;
    // A bit set. For a Line, 1 is name, 2 is type and 4 is amount, 7 in all; for Real, 1 is
    // currencyType and 2 is amount, 3 in all. A repeated member sets the same bit again.
    int seen = 0;
  };

  bool Fail(int status, std::string message) {
    if (!fault) fault = WireError{status, std::move(message)};
    return false;
  }
  // Needs at least one event, or the index would wrap around. That is why an element is added to
  // events before its own faults are reported. Counting starts at 0.
  std::string At() const { return "event " + std::to_string(events.size() - 1) + ": "; }
  std::string Param(const Frame& f) const { return At() + "parameter " + f.param; }

  bool TextOk(size_t max) const { return !text_->empty() && text_->size() <= max; }

  // A value of a parameter whose type is known.
  bool ScalarParam(Frame& f, Value v) {
    f.value = true;
    const std::string& t = f.type;
    const std::string at = Param(f);
    if (t.empty()) return Fail(400, at + ": its type must come before its value");
    // Unlike the name and date checks, this one accepts an empty text.
    if (t == "string")
      return v == Value::String && text_->size() <= kMaxText ? true
                                                             : Fail(400, at + " is not a text");
    // 2147483647 is the largest value that passes; 2147483648 has to be sent as a "long".
    if (t == "int")
      return v == Value::Integer && integer_ >= INT32_MIN && integer_ <= INT32_MAX
                 ? true
                 : Fail(400, at + " is not a 32-bit integer");
    if (t == "long") return v == Value::Integer ? true : Fail(400, at + " is not an integer");
    if (t == "bool") return v == Value::Bool ? true : Fail(400, at + " is not a boolean");
    // A whole number is accepted as well, since a sender may write 3 for 3.0.
    if (t == "float")
      return v == Value::Integer || v == Value::Float ? true : Fail(400, at + " is not a number");
    if (t == "datetime")
      return v == Value::String && TextOk(40) ? true : Fail(400, at + " is not a date");
    // These two types need an object as their value, which arrives through Open(), so a plain
    // value is wrong for them.
    if (t == "object" || t == "product") return Fail(400, at + " is not an " + t);
    return Fail(400, at + " has an unknown type");
  }

  // Handles a plain value according to the frame it arrives in, with f.key telling which member it
  // belongs to. Unknown members are accepted and ignored.
  bool Scalar(Value v) {
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::Top:
        return Fail(400, "the body must be a JSON object");
      case Kind::Root:
        if (f.key == "userID") {
          if (v != Value::String || !TextOk(kMaxUserId))
            return Fail(400, "userID must be a text of 1 to 128 characters");
          user = *text_;
        } else if (f.key == "clientVersion") {
          // Checked for its type only; the value is not kept.
          if (v != Value::String) return Fail(400, "clientVersion must be a text");
        } else if (f.key == "events") {
          return Fail(400, "events must be a list of at least one event");
        }
        return true;
      case Kind::Events:
        // Adds the faulty element first, so that At() gives its own index and not that of the
        // event before it.
        events.emplace_back();
        return Fail(400, At() + "not an object");
      case Kind::Event: {
        Event& e = events.back();
        if (f.key == "eventName") {
          if (v != Value::String || !IsNameText(*text_))
            return Fail(400, At() + "eventName must be a name of letters, digits and _");
          e.name = *text_;
        } else if (f.key == "eventUUID") {
          if (v != Value::String || !IsUuid(*text_))
            return Fail(400, At() + "eventUUID must be a UUID");
          e.uuid = *text_;
        } else if (f.key == "eventTimestamp") {
          if (v != Value::String || !TextOk(40))
            return Fail(400, At() + "eventTimestamp must be a date");
          e.time = *text_;
        } else if (f.key == "eventParams") {
          return Fail(400, At() + "parameters must be an object");
        }
        return true;
      }
      case Kind::Params:
        return Fail(400, Param(f) + " needs a type and a value");
      case Kind::Param:
        if (f.key == "type") {
          if (v != Value::String) return Fail(400, Param(f) + " needs a type and a value");
          f.type = *text_;
          return true;
        }
        if (f.key == "value") return ScalarParam(f, v);
        return true;
      case Kind::Product:
        if (f.key == "items" || f.key == "virtualCurrencies" || f.key == "realCurrency")
          return Fail(400, Param(frames_[frames_.size() - 2]) + ": " + f.key + " is malformed");
        return true;
      case Kind::Lines:
        return Fail(400, At() + "a product line needs a name, a type and a whole amount");
      case Kind::Line:
        if (f.key == "name" || f.key == "type") {
          if (v != Value::String)
            return Fail(400, At() + "a product line needs a name, a type and a whole amount");
          f.seen |= f.key == "name" ? 1 : 2;
        } else if (f.key == "amount") {
          // Only a number written as an integer passes: 5 is accepted, while 5.0 arrives as a
          // Float and is refused.
          if (v != Value::Integer)
            return Fail(400, At() + "a product line needs a name, a type and a whole amount");
          f.seen |= 4;
        }
        return true;
      case Kind::Real:
        if (f.key == "currencyType") {
          if (v != Value::String)
            return Fail(400, At() + "the real currency needs a type and a whole amount");
          f.seen |= 1;
        } else if (f.key == "amount") {
          if (v != Value::Integer)
            return Fail(400, At() + "the real currency needs a type and a whole amount");
          f.seen |= 2;
        }
        return true;
      case Kind::Skip:
        return true;
    }
    return true;
  }

  bool Push(Kind kind, int depth = 0) {
    // Unknown members are skipped, but not to any depth.
    if (frames_.size() >= kMaxFrames) return Fail(400, "the body is nested too deep");
    Frame f{kind};
    f.depth = depth;
    // key() left the parameter's name in the enclosing Params frame. It is copied so that later
    // messages can name the parameter from its own frame.
    if (kind == Kind::Param) f.param = frames_.back().param;
    frames_.push_back(std::move(f));
    return true;
  }

  // Chooses the frame for a new object or list from the one around it. Push() may move the frames
  // in memory, so f must not be used after it, which is why each branch returns its result at
  // once.
  bool Open(bool object) {
    Frame& f = frames_.back();
    switch (f.kind) {
      case Kind::Top:
        return object ? Push(Kind::Root) : Fail(400, "the body must be a JSON object");
      case Kind::Root:
        if (f.key == "events") {
          if (object) return Fail(400, "events must be a list of at least one event");
          sawEvents = true;
          // A second "events" list starts afresh, so the last one counts, as it does in
          // EventTexts().
          events.clear();
          return Push(Kind::Events);
        }
        if (f.key == "userID") return Fail(400, "userID must be a text of 1 to 128 characters");
        if (f.key == "clientVersion") return Fail(400, "clientVersion must be a text");
        return Push(Kind::Skip);
      case Kind::Events:
        // Tested before the element is added, so events never grows past the limit: with a limit
        // of 100, the 101st object is refused with status 413.
        if (events.size() >= settings_.maxBatchEvents)
          return Fail(
              413, "a batch holds at most " + std::to_string(settings_.maxBatchEvents) + " events");
        events.emplace_back();
        return object ? Push(Kind::Event) : Fail(400, At() + "not an object");
      case Kind::Event:
        if (f.key == "eventParams") {
          if (!object) return Fail(400, At() + "parameters must be an object");
          events.back().params = true;
          return Push(Kind::Params);
        }
        if (f.key == "eventName" || f.key == "eventUUID" || f.key == "eventTimestamp")
          return Fail(400, At() + f.key + " is not a text");
        return Push(Kind::Skip);
      case Kind::Params:
        return object ? Push(Kind::Param) : Fail(400, Param(f) + " needs a type and a value");
      case Kind::Param:
        if (f.key == "value") {
          f.value = true;
          if (f.type.empty()) return Fail(400, Param(f) + ": its type must come before its value");
          if (f.type == "object") {
            if (!object) return Fail(400, Param(f) + " is not an object");
            // The top frame is the Param, so the one below it is the enclosing Params, whose depth
            // is raised by one. A parameter directly in eventParams gets 0 + 1 = 1.
            const int depth = frames_[frames_.size() - 2].depth + 1;
            if (depth > kMaxDepth) return Fail(400, At() + "parameters nested too deep");
            return Push(Kind::Params, depth);
          }
          if (f.type == "product")
            return object ? Push(Kind::Product) : Fail(400, Param(f) + " is not a product");
          return Fail(400, Param(f) + " is not of its type " + f.type);
        }
        if (f.key == "type") return Fail(400, Param(f) + " needs a type and a value");
        return Push(Kind::Skip);
      case Kind::Product:
        if (f.key == "items" || f.key == "virtualCurrencies") {
          if (object) return Fail(400, At() + f.key + " must be a list");
          return Push(Kind::Lines);
        }
        if (f.key == "realCurrency") {
          if (!object) return Fail(400, At() + "the real currency needs a type and a whole amount");
          return Push(Kind::Real);
        }
        return Push(Kind::Skip);
      case Kind::Lines:
        return object ? Push(Kind::Line)
                      : Fail(400, At() + "a product line needs a name, a type and a whole amount");
      case Kind::Line:
      case Kind::Real:
        // These members take plain values, so an object or a list under one of them is refused.
        // Line and Real share the check and its message.
        if (f.key == "name" || f.key == "type" || f.key == "amount" || f.key == "currencyType")
          return Fail(400, At() + "a product value is malformed");
        return Push(Kind::Skip);
      case Kind::Skip:
        return Push(Kind::Skip);
    }
    return true;
  }

  // Checks at the closing bracket what can be known only then, namely that required members came,
  // since they may arrive in any order.
  bool Close() {
    // Moved out before the pop, because the checks below still need the frame's type, name and
    // bits.
    const Frame f = std::move(frames_.back());
    frames_.pop_back();
    switch (f.kind) {
      case Kind::Root:
        if (user.empty()) return Fail(400, "userID must be a text of 1 to 128 characters");
        // A missing list and an empty one get the same answer.
        if (!sawEvents || events.empty())
          return Fail(400, "events must be a list of at least one event");
        return true;
      case Kind::Event: {
        const Event& e = events.back();
        // The checks on arrival refuse empty texts, so an empty field here means that the member
        // never came.
        if (e.name.empty())
          return Fail(400, At() + "eventName must be a name of letters, digits and _");
        if (e.uuid.empty()) return Fail(400, At() + "eventUUID must be a UUID");
        if (e.time.empty()) return Fail(400, At() + "eventTimestamp must be a date");
        if (!e.params) return Fail(400, At() + "eventParams is missing");
        return true;
      }
      case Kind::Param:
        if (f.type.empty() || !f.value) return Fail(400, Param(f) + " needs a type and a value");
        if (f.type != "string" && f.type != "int" && f.type != "long" && f.type != "bool" &&
            f.type != "float" && f.type != "datetime" && f.type != "object" && f.type != "product")
          return Fail(400, Param(f) + " has an unknown type");
        return true;
      case Kind::Line:
        return f.seen == 7
                   ? true
                   : Fail(400, At() + "a product line needs a name, a type and a whole amount");
      case Kind::Real:
        return f.seen == 3 ? true
                           : Fail(400, At() + "the real currency needs a type and a whole amount");
      default:
        return true;
    }
  }

  // Held by reference, so the settings must outlive the reader.
  const Settings& settings_;
  std::vector<Frame> frames_;
  // The latest integer and text, set by the callback just before it calls Scalar(). Each is
  // meaningful only when the Value passed along is of that kind.
  int64_t integer_ = 0;
  const std::string* text_ = nullptr;
};

}  // namespace

std::variant<std::vector<NewEvent>, WireError> ReadCollectBatch(const std::string& body,
                                                                const std::string& environment,
                                                                const Settings& settings) {
  BatchReader reader(settings);
  const bool ok = json::sax_parse(body, &reader);
  // Looked at before ok, because a refusing callback also makes the parse return false, and its
  // message says more than the general one.
  if (reader.fault) return *reader.fault;
  if (!ok) return WireError{400, "the body is not JSON"};
  const std::vector<std::string_view> texts = EventTexts(body);
  // The scanner returns an empty list when it gives up, and the reader holds at least one event by
  // now, so that ends here too. Equal counts are also what make the shared index below valid.
  if (texts.size() != reader.events.size()) return WireError{400, "the events list cannot be read"};
  std::vector<NewEvent> out;
  out.reserve(reader.events.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    BatchReader::Event& e = reader.events[i];
    // The user is copied, as every event of the batch needs it, while each event's own texts are
    // moved. The raw text is copied out of the body, so the result does not depend on the body's
    // lifetime.
    out.push_back(NewEvent{std::move(e.uuid), reader.user, std::move(e.name), std::move(e.time),
                           environment, std::string(texts[i])});
  }
  return out;
}

std::variant<EngageQuestion, WireError> ReadEngageQuestion(const std::string& body) {
  auto parsed = ParseObject(body);
  if (auto* e = std::get_if<WireError>(&parsed)) return *e;
  const json& q = std::get<json>(parsed);
  // contains() must come first: on a const JSON value, operator[] with a missing key is undefined
  // behaviour.
  if (!q.contains("userID") || !IsText(q["userID"], kMaxUserId))
    return WireError{400, "userID must be a text of 1 to 128 characters"};
  if (!q.contains("decisionPoint") || !IsName(q["decisionPoint"]))
    return WireError{400, "decisionPoint must be a name of letters, digits and _"};
  return EngageQuestion{q["userID"].get<std::string>(), q["decisionPoint"].get<std::string>()};
}

}  // namespace server
