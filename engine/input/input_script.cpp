/*
 * Parses text with one JSON object per line into events ordered by time, and replays them into
 * Input against the real-time clock. Parse rejects a script at its first bad line with an error
 * naming the source and line; Load reads a file and hands it to Parse, and Play turns those errors
 * into a log entry and false. The player module keeps an index to the next event and injects
 * whatever is due at each pump. Injected events go through Input's queue, so they show at its next
 * BeginFrame.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {

// Indexed by the KeyCode value, so the order must match the enum. The assertion below compares
// only the counts; a new key has to be inserted at the same place in both.
constexpr const char* kKeyNames[] = {
    "None", "Escape", "Space", "Return", "Backspace", "Tab", "LeftArrow", "RightArrow", "UpArrow",
    "DownArrow", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3",
    "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "F11", "F12", "LeftShift", "LeftControl", "Mouse0", "Mouse1",
    "Mouse2"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count),
              "every key code has a name");

using Json = nlohmann::json;
using Kind = InputScriptEvent::Kind;

// Reads one line's event; throws std::string with the reason.
InputScriptEvent ReadEvent(const Json& j) {
  if (!j.is_object()) throw std::string("an event is a JSON object");
  // The fallback serves only an optional key that is absent; a present value of the wrong type is
  // still an error.
  auto number = [&](const char* key, bool required, double fallback) -> double {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) throw "missing \"" + std::string(key) + "\"";
      return fallback;
    }
    if (!it->is_number()) throw "\"" + std::string(key) + "\" must be a number";
    double v = it->get<double>();
    if (!std::isfinite(v)) throw "\"" + std::string(key) + "\" must be finite";
    return v;
  };
  auto text = [&](const char* key) -> std::string {
    // A missing key makes at() throw a Json::exception, which Parse catches separately from the
    // string reasons.
    const Json& v = j.at(key);
    if (!v.is_string()) throw "\"" + std::string(key) + "\" must be a string";
    return v.get<std::string>();
  };
  // Judges the value, not its spelling: 2.0 passes as 2, while 2.5 is refused.
  auto integer = [&](const char* key, bool required, int lo, int hi) -> int {
    double v = number(key, required, 0);
    // The range first: converting 1e300 to an integer is undefined.
    if (v < lo || v > hi || v != std::floor(v))
      throw "\"" + std::string(key) + "\" must be a whole number from " + std::to_string(lo) +
          " to " + std::to_string(hi);
    return static_cast<int>(v);
  };
  auto coordinate = [&](const char* key) {
    const double v = number(key, true, 0);
    // A finite double such as 1e300 can still be too large for a float, hence a second check
    // before the cast.
    if (!Mathf::FiniteAsFloat(v)) throw "\"" + std::string(key) + "\" must be finite";
    return static_cast<float>(v);
  };
  auto position = [&] {
    const float x = coordinate("x");  // x first: its error comes first
    const float y = coordinate("y");
    return Vector2(x, y);
  };

  InputScriptEvent e;
  e.t = number("t", true, 0);
  if (e.t < 0) throw std::string("\"t\" must not be negative");
  // Counting the kinds catches both an event with none and one that mixes two, such as a touch
  // with a key.
  int kinds = static_cast<int>(j.contains("touch")) + static_cast<int>(j.contains("key")) +
              static_cast<int>(j.contains("mouse"));
  if (kinds != 1) throw std::string("an event has exactly one of \"touch\", \"key\", \"mouse\"");

  // Each branch replaces this with the full set of fields its event may carry, for the check at
  // the end.
  std::vector<std::string> allowed = {"t"};
  if (j.contains("touch")) {
    std::string what = text("touch");
    e.id = integer("id", true, 0, 1000000);
    if (what == "begin" || what == "move") {
      e.kind = what == "begin" ? Kind::TouchBegin : Kind::TouchMove;
      e.position = position();
      e.pressure = static_cast<float>(number("pressure", false, 1.0));
      if (e.pressure < 0) throw std::string("\"pressure\" must not be negative");
      allowed = {"t", "touch", "id", "x", "y", "pressure"};
    } else if (what == "end" || what == "cancel") {
      e.kind = what == "end" ? Kind::TouchEnd : Kind::TouchCancel;
      allowed = {"t", "touch", "id"};
    } else {
      throw "unknown touch \"" + what + "\" (begin, move, end, cancel)";
    }
  } else if (j.contains("key")) {
    std::string what = text("key");
    if (what != "down" && what != "up") throw "unknown key action \"" + what + "\" (down, up)";
    e.kind = what == "down" ? Kind::KeyDown : Kind::KeyUp;
    std::string code = text("code");
    e.key = KeyCodeFromName(code);
    if (e.key == KeyCode::None) throw "unknown key code \"" + code + "\"";
    allowed = {"t", "key", "code"};
  } else {
    std::string what = text("mouse");
    if (what == "move") {
      e.kind = Kind::MouseMove;
      e.position = position();
      allowed = {"t", "mouse", "x", "y"};
    } else if (what == "down" || what == "up") {
      e.kind = what == "down" ? Kind::MouseDown : Kind::MouseUp;
      e.id = integer("button", true, 0, 2);
      allowed = {"t", "mouse", "button"};
    } else {
      throw "unknown mouse action \"" + what + "\" (move, down, up)";
    }
  }
  // Refusing unlisted fields means a misspelt optional one, such as pressure, fails loudly instead
  // of quietly taking its default.
  for (const auto& [key, value] : j.items())
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      throw "unknown key \"" + key + "\"";
  return e;
}

void Inject(const InputScriptEvent& e) {
  switch (e.kind) {
    case Kind::TouchBegin: Input::InjectTouchBegin(e.id, e.position, e.pressure); break;
    case Kind::TouchMove: Input::InjectTouchMove(e.id, e.position, e.pressure); break;
    case Kind::TouchEnd: Input::InjectTouchEnd(e.id); break;
    case Kind::TouchCancel: Input::InjectTouchCancel(e.id); break;
    case Kind::KeyDown: Input::InjectKeyDown(e.key); break;
    case Kind::KeyUp: Input::InjectKeyUp(e.key); break;
    case Kind::MouseMove: Input::InjectMousePosition(e.position); break;
    case Kind::MouseDown: Input::InjectMouseButton(e.id, true); break;
    case Kind::MouseUp: Input::InjectMouseButton(e.id, false); break;
  }
}

// Registers the factory during static initialisation, before any engine start can ask for its
// modules.
const bool kPlayerRegistered = Runtime::RegisterModule(
    typeid(InputScriptPlayer), 10, [] { return std::make_unique<InputScriptPlayer>(); });

}  // namespace

// Starts at 1 so that the name None is not found; the None result then means unknown to ReadEvent.
// Names match exactly, including case.
KeyCode KeyCodeFromName(const std::string& name) {
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

// Values outside the table, Count included, read as None.
const char* KeyCodeName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

InputScriptError::InputScriptError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(line > 0 ? file + ":" + std::to_string(line) + ": " + what
                                  : file + ": " + what),
      file_(file),
      line_(line) {}

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
  InputScript script;
  script.name_ = name;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // getline removes only the newline, so files with CRLF endings leave a carriage return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Blank lines and comments are skipped but already counted, so reported line numbers match the
    // file. A comment must have its own line, as text after an object makes the JSON invalid.
    if (first == std::string::npos || line[first] == '#' || line.compare(first, 2, "//") == 0)
      continue;
    // The false argument turns parse exceptions off; bad JSON comes back as a discarded value
    // instead.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) throw InputScriptError(name, number, "not a JSON object: " + line);
    InputScriptEvent e;
    try {
      e = ReadEvent(j);
    } catch (const std::string& why) {
      throw InputScriptError(name, number, why);
    } catch (const Json::exception& ex) {
      throw InputScriptError(name, number, ex.what());
    }
    // The player stops at the first event not yet due, so times must not decrease. Equal times are
    // allowed and keep file order.
    if (!script.events_.empty() && e.t < script.events_.back().t)
      throw InputScriptError(name, number,
                             "time goes backwards (" + std::to_string(e.t) + " after " +
                                 std::to_string(script.events_.back().t) + ")");
    e.line = number;
    script.events_.push_back(e);
  }
  return script;
}

InputScript InputScript::Load(const std::filesystem::path& path) {
  // Binary mode leaves line endings untouched on every platform; Parse deals with them.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputScriptError(path.string(), 0, "cannot open the input script");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string());
}

bool InputScript::Play(const std::filesystem::path& path) {
  InputScriptPlayer* player = Runtime::GetModule<InputScriptPlayer>();
  if (!player) {
    Debug::LogError("Input script " + path.string() + ": the engine is not running");
    return false;
  }
  try {
    // Load finishes before Start is called, so a script that fails to load leaves the one now
    // playing undisturbed.
    player->Start(Load(path));
  } catch (const InputScriptError& e) {
    Debug::LogError(std::string("Input script ") + e.what());
    return false;
  }
  return true;
}

// Replaces any script in progress and begins at the new one's first event. The clock, index and
// flag must be set before the pump, which reads all three.
void InputScriptPlayer::Start(InputScript script) {
  script_ = std::move(script);
  startedAt_ = Time::realtimeSinceStartupAsDouble();
  next_ = 0;
  playing_ = true;
  PumpAsync(0.0f);  // events at time 0 are due at once
}

// Halts further injection only: events already handed to Input still take effect, and keys or
// fingers left down are not released.
void InputScriptPlayer::Stop() { playing_ = false; }

void InputScriptPlayer::PumpAsync(float /*unscaledDt*/) {
  if (!playing_) return;
  // Taken from the clock rather than summed from deltas, so it cannot drift. If 0.3 s have passed,
  // pending events at 0.1 and 0.25 are injected together in order; the tiny tolerance absorbs
  // rounding when a time falls exactly on the clock.
  double elapsed = Time::realtimeSinceStartupAsDouble() - startedAt_;
  const auto& events = script_.events();
  while (next_ < events.size() && events[next_].t <= elapsed + 1e-9) Inject(events[next_++]);
  // Ends playback in the same pump as the last event; an empty script therefore ends inside Start.
  if (next_ >= events.size()) playing_ = false;
}

}  // namespace engine
