#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

// A destination for log lines. Sinks may be called from any thread; the log serialises calls.
class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message, const Object* context) = 0;
};

// The engine log: info, warning and error lines, behind one switch, written to every sink.
// Thread-safe: service threads log too.
class Log {
public:
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  static void ClearSinks();
};

// Writes "[level] message" lines to stderr.
class StderrLogSink : public LogSink {
public:
  void Write(LogLevel level, std::string_view message, const Object* context) override;
};

// Appends lines to a file; the file is opened once and flushed after each line.
class FileLogSink : public LogSink {
public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  void Write(LogLevel level, std::string_view message, const Object* context) override;
  bool IsOpen() const { return file_ != nullptr; }

private:
  std::FILE* file_ = nullptr;
};

struct LogLine {
  LogLevel level;
  std::string message;
};

// Keeps every line in memory, for tests.
class CaptureLogSink : public LogSink {
public:
  void Write(LogLevel level, std::string_view message, const Object* context) override;
  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// Installs a capture sink for its lifetime (tests).
class ScopedLogCapture {
public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureLogSink& operator*() { return *sink_; }
  CaptureLogSink* operator->() { return sink_.get(); }

private:
  std::shared_ptr<CaptureLogSink> sink_;
};

const char* ToString(LogLevel level);

} // namespace engine
