/*
 * Sends every log call through Write, which passes the line to one spdlog logger feeding a memory
 * sink and a stderr sink, then calls the listeners. Everything sits in a single State built on
 * first use, and Write holds its mutex while it logs and copies the listener list. Capture and
 * echo act on separate sinks, so lines can be captured while the console is silent. Listeners run
 * after the mutex is released, on the thread that logged.
 */
#include "engine/log/debug.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// LogLevel has three values, so critical folds into Error, and trace and debug fold into Info.
LogLevel FromSpd(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::warn:
      return LogLevel::Warning;
    case spdlog::level::err:
    case spdlog::level::critical:
      return LogLevel::Error;
    default:
      return LogLevel::Info;
  }
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Info:
      break;
  }
  return spdlog::level::info;
}

// Keeps every line in memory while the capture is on. The lock is Debug's own.
class MemorySink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  bool enabled = false;
  std::vector<LogLine> lines;

 protected:
  // Stores msg.payload, the text before any pattern is applied, so captured lines carry no level
  // prefix.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (!enabled) return;
    lines.push_back({FromSpd(msg.level), std::string(msg.payload.begin(), msg.payload.end())});
  }
  void flush_() override {}
};

struct Listener {
  int id;
  std::function<void(const LogLine&)> fn;
};

struct State {
  std::recursive_mutex mutex;
  std::shared_ptr<MemorySink> memory = std::make_shared<MemorySink>();
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> console =
      std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;
  std::vector<Listener> listeners;
  // Reset does not rewind this, so an id kept from before a Reset cannot remove a listener added
  // after it.
  int nextListenerId = 1;
  bool defaultEcho = true;
  bool echo = true;
  // Atomic because LogDebug reads it on each call without taking the mutex.
  std::atomic<bool> debugLogging{false};

  State() {
    console->set_pattern("[%l] %v");
    memory->set_pattern("%v");
    logger = std::make_shared<spdlog::logger>(
        "engine", spdlog::sinks_init_list{memory, console});
    // The logger passes every level on and flushes after each line; what is kept or shown is
    // decided by the sinks alone.
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
    ApplyEcho();
  }
  // Silences only the console sink. Turning the logger down instead would starve the capture too.
  void ApplyEcho() { console->set_level(echo ? spdlog::level::trace : spdlog::level::off); }
};

State& S() {
  static State state;
  return state;
}

// Calls a copy of the listener list, so a listener may add or remove listeners without upsetting
// the loop. One added during the call first sees the next line, and one removed during it may
// still get this line.
void Write(LogLevel level, std::string_view text) {
  State& s = S();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // The text goes in as an argument, not as the format, so braces in it are printed as they are.
    s.logger->log(ToSpd(level), "{}", text);
    listeners = s.listeners;
  }
  if (listeners.empty()) return;
  const LogLine line{level, std::string(text)};
  for (const Listener& l : listeners) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (l.fn) l.fn(line);
  }
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::LogException(const std::exception& e) { Write(LogLevel::Error, e.what()); }
void Debug::LogDebug(std::string_view text) {
  if (IsDebugLogging()) Write(LogLevel::Info, text);
}
void Debug::SetDebugLogging(bool on) { S().debugLogging = on; }
bool Debug::IsDebugLogging() { return S().debugLogging; }

void Debug::SetCapture(bool on) {
  std::lock_guard lock(S().mutex);
  S().memory->enabled = on;
}

bool Debug::IsCapturing() {
  std::lock_guard lock(S().mutex);
  return S().memory->enabled;
}

const std::vector<LogLine>& Debug::CapturedLines() { return S().memory->lines; }

void Debug::ClearCaptured() {
  std::lock_guard lock(S().mutex);
  S().memory->lines.clear();
}

// An empty substring is found in any text, so it matches on the level alone.
bool Debug::HasLine(std::string_view substring, std::optional<LogLevel> level) {
  std::lock_guard lock(S().mutex);
  const auto& lines = S().memory->lines;
  return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
    return (!level || l.level == *level) && l.text.find(substring) != std::string::npos;
  });
}

void Debug::SetEcho(bool on) {
  std::lock_guard lock(S().mutex);
  S().echo = on;
  S().ApplyEcho();
}

bool Debug::IsEchoing() {
  std::lock_guard lock(S().mutex);
  return S().echo;
}

// Sets the current echo as well, so the change takes effect at once and not only at the next
// Reset.
void Debug::SetDefaultEcho(bool on) {
  std::lock_guard lock(S().mutex);
  S().defaultEcho = on;
  S().echo = on;
  S().ApplyEcho();
}

int Debug::AddListener(std::function<void(const LogLine&)> listener) {
  std::lock_guard lock(S().mutex);
  const int id = S().nextListenerId++;
  S().listeners.push_back({id, std::move(listener)});
  return id;
}

void Debug::RemoveListener(int id) {
  std::lock_guard lock(S().mutex);
  auto& ls = S().listeners;
  ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const Listener& l) { return l.id == id; }),
           ls.end());
}

// Keeps defaultEcho and the id counter; the rest of the settings return to their start-up values.
void Debug::Reset() {
  std::lock_guard lock(S().mutex);
  State& s = S();
  s.memory->lines.clear();
  s.memory->enabled = false;
  s.listeners.clear();
  s.echo = s.defaultEcho;
  s.ApplyEcho();
  s.debugLogging = false;
}

const char* Debug::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Info:
      break;
  }
  return "info";
}

}  // namespace engine
