#pragma once
#include <exception>
#include <string>

// The kit's log lines, handed one string at a time to the makers' Android helper class. It does
// not look at the log switch. Any thread; never throws: when the bridge fails, the line goes to
// the engine log instead, since the caller may be a service thread with nobody to catch it.
class MonetizationLogger {
public:
  static void Log(const std::string& message);
  static void LogWarning(const std::string& message);
  static void LogError(const std::string& message);
  // The message, then a line that tells the failure apart.
  static void LogException(const std::string& message, const std::exception& e);
};
