#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line written through Debug, as the capture and the listeners see it.
struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// The engine's log. Every line goes through an spdlog logger named "engine" with the pattern
// "[level] text" ("[info]", "[warning]", "[error]"), to stderr while echo is on. Tests switch the
// capture on to read the lines back; listeners see every line whether captured or not.
class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  // Logs e.what() at error level.
  static void LogException(const std::exception& e);
  // A diagnostic line, written at info level only while debug logging is on (off at start-up
  // and after Reset). Callers that build the text every frame test IsDebugLogging first.
  static void LogDebug(std::string_view text);
  static void SetDebugLogging(bool on);
  static bool IsDebugLogging();

  // Capture into memory (off at start-up).
  static void SetCapture(bool on);
  static bool IsCapturing();
  static const std::vector<LogLine>& CapturedLines();
  static void ClearCaptured();
  // True when a captured line contains `substring` (and has `level`, when given).
  static bool HasLine(std::string_view substring, std::optional<LogLevel> level = {});

  // Console output. The program echoes; a test executable turns the default off once at start-up
  // with SetDefaultEcho(false), and Reset() goes back to that default.
  static void SetEcho(bool on);
  static bool IsEchoing();
  static void SetDefaultEcho(bool on);

  // Called synchronously for each line, in the order added. A listener may log itself.
  static int AddListener(std::function<void(const LogLine&)> listener);
  static void RemoveListener(int id);

  // Clears captured lines and listeners, capture and debug logging off, echo back to the
  // default.
  static void Reset();

  static const char* LevelName(LogLevel level);
};

}  // namespace engine
