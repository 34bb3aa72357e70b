#pragma once
// Input scripts: recorded or hand-written input played back into Input.
//
// A script is a text file of JSON lines, one event per line, in time order:
//
//   {"t": 0.5, "touch": "begin", "id": 0, "x": 100, "y": 200}
//   {"t": 0.6, "touch": "move", "id": 0, "x": 140, "y": 200, "pressure": 2.5}
//   {"t": 0.7, "touch": "end", "id": 0}                      // or "cancel"
//   {"t": 1.0, "key": "down", "code": "Escape"}              // "up"; codes as in KeyCode
//   {"t": 1.2, "mouse": "move", "x": 10, "y": 20}
//   {"t": 1.3, "mouse": "down", "button": 0}                 // "up"; 0 left, 1 right, 2 middle
//
// "t" is seconds of real time since the script started playing (a script started at launch
// therefore follows Time::realtimeSinceStartup); times never go backwards. Positions are pixels
// from the bottom-left corner; "pressure" is optional (1 when left out). Blank lines and lines
// starting with "#" or "//" are skipped. Any other line that is not one of the events above is an
// error naming the file and the line number, and nothing of that script is played.
//
// Playback injects each event in the first frame whose real time reaches its t; Input shows it
// from the next frame on, as it would a device's event.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"

namespace engine {

// A script that cannot be read; the message names the file and the line.
class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(const std::string& file, int line, const std::string& what);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

struct InputScriptEvent {
  enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp, MouseMove,
                    MouseDown, MouseUp };
  double t = 0;
  Kind kind = Kind::TouchBegin;
  int id = 0;                      // finger or mouse button
  KeyCode key = KeyCode::None;
  Vector2 position{0.0f, 0.0f};
  float pressure = 1.0f;
  int line = 0;                    // in the file, for messages
};

class InputScript {
 public:
  // Throws InputScriptError on a missing file or a bad line.
  static InputScript Load(const std::filesystem::path& path);
  // `name` stands for the file in messages.
  static InputScript Parse(const std::string& text, const std::string& name);
  // Loads and starts playing; on a bad file logs the error and returns false (nothing plays).
  static bool Play(const std::filesystem::path& path);

  const std::vector<InputScriptEvent>& events() const { return events_; }
  const std::string& name() const { return name_; }
  double duration() const { return events_.empty() ? 0.0 : events_.back().t; }

 private:
  std::string name_;
  std::vector<InputScriptEvent> events_;
};

// Plays one script at a time into Input. A new engine (Runtime::Reset) stops it.
class InputScriptPlayer : public RuntimeModule {
 public:
  // Replaces a script already playing; its time 0 is now.
  void Start(InputScript script);
  void Stop();
  bool playing() const { return playing_; }
  size_t played() const { return next_; }  // events injected so far

  void PumpAsync(float unscaledDt) override;

 private:
  InputScript script_;
  double startedAt_ = 0;
  size_t next_ = 0;
  bool playing_ = false;
};

// "Escape", "A", "Alpha1", "F5", "Mouse0"... KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode key);

}  // namespace engine
