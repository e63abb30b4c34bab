/*
 * Sends each line through one shared routine, Forward, which takes the helper's static method and
 * the engine log level that matches it. The level is used only when the call throws, so the line
 * keeps its severity in the engine log. LogException is two LogError calls, each with its own
 * fallback.
 */
#include "game/monetization/services/MonetizationLogger.hpp"

#include "engine/core/Log.hpp"
#include "sdk/android/JavaClasses.hpp"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

using BVMonetization = sdk::android::BVMonetization;

void Forward(void (*call)(const std::string&), engine::LogLevel level, const std::string& message) {
  try {
    call(message);
  } catch (const std::exception&) {
    engine::Log::Write(level, message);
  }
}

// C++ exceptions carry no stack trace; their dynamic type is what is left to tell where a
// failure came from.
std::string TraceOf(const std::exception& e) {
  // std::exception is polymorphic, so typeid gives the thrown class here, not the base.
  const char* mangled = typeid(e).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence the free deleter; if it fails, the
  // mangled name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

} // namespace

void MonetizationLogger::Log(const std::string& message) {
  Forward(&BVMonetization::logMessage, engine::LogLevel::Info, message);
}

void MonetizationLogger::LogWarning(const std::string& message) {
  Forward(&BVMonetization::logWarning, engine::LogLevel::Warning, message);
}

void MonetizationLogger::LogError(const std::string& message) {
  Forward(&BVMonetization::logError, engine::LogLevel::Error, message);
}

void MonetizationLogger::LogException(const std::string& message, const std::exception& e) {
  LogError(message);
  LogError(TraceOf(e));
}
