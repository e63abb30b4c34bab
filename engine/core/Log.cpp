/*
 * Sends each log line to a shared list of sinks, which starts with one for stderr. The level
 * helpers all end in Log::Write, which checks the switch and then calls the sinks in turn under
 * one mutex. Changes to the list take the same mutex, so it cannot change during a write.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrLogSink>()};
  std::atomic<bool> enabled{true};
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

} // namespace

const char* ToString(LogLevel level) {
  switch (level) {
  case LogLevel::Info:
    return "info";
  case LogLevel::Warning:
    return "warning";
  case LogLevel::Error:
    return "error";
  }
  return "?";
}

void Log::Info(std::string_view message, const Object* context) {
  Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
  Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
  Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  auto& state = State();
  // The flag is atomic, so a disabled log returns without waiting for the mutex.
  if (!state.enabled.load()) return;
  // Held while the sinks run, which keeps lines from different threads apart. The mutex is not
  // recursive, so a sink must not log or change the sink list from its Write.
  std::lock_guard lock(state.mutex);
  for (auto& sink : state.sinks)
    sink->Write(level, message, context);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Compares pointers, so it removes every entry for this sink and does nothing if there is none.
  std::erase(state.sinks, sink);
}

// Removes the stderr sink too; lines then go nowhere until a sink is added.
void Log::ClearSinks() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.clear();
}

void StderrLogSink::Write(LogLevel level, std::string_view message, const Object*) {
  // A string_view need not end in a null character, so the length is passed along with the
  // pointer.
  std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
               message.data());
}

// If the file cannot be opened, file_ stays null and Write drops its lines.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view message, const Object*) {
  if (!file_) return;
  std::fprintf(file_, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
               message.data());
  std::fflush(file_);
}

void CaptureLogSink::Write(LogLevel level, std::string_view message, const Object*) {
  // The sink has its own mutex because tests read the lines without holding the log's.
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(message)});
}

// Returns a copy, which the caller can walk while other threads go on logging.
std::vector<LogLine> CaptureLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool CaptureLogSink::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.message.find(fragment) != std::string::npos;
  });
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.level == level && line.message.find(fragment) != std::string::npos;
  });
}

size_t CaptureLogSink::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return std::count_if(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.level == level; });
}

void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

// The capture joins the sinks already installed, so lines still reach those as well.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureLogSink>()) {
  Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

} // namespace engine
