// The kit's log lines: one string per call to the makers' helper class, and never a failure
// back to the caller.
#include "game/monetization/services/MonetizationLogger.hpp"
#include "sdk/ServiceThread.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

#include <functional>
#include <stdexcept>

namespace {

using sdk::android::Bridge;

// Ties a logging function to the helper method it must call and to the engine log level its line
// falls back to when that call fails.
struct LoggerCall {
  const char* javaMethod;
  engine::LogLevel level;
  std::function<void(const std::string&)> log;
};

const LoggerCall kCalls[] = {
    {"BVMonetization.logMessage", engine::LogLevel::Info, MonetizationLogger::Log},
    {"BVMonetization.logWarning", engine::LogLevel::Warning, MonetizationLogger::LogWarning},
    {"BVMonetization.logError", engine::LogLevel::Error, MonetizationLogger::LogError},
};

class MonetizationLoggerTest : public ServicesTest {};

TEST_F(MonetizationLoggerTest, EachCallPassesItsLineToItsHelperMethodWhateverTheLogSwitch) {
  // The stored switch is off on purpose: these functions pass their lines on without regard to it.
  engine::Prefs::SetInt("UseLogs", 0);
  for (const auto& call : kCalls) {
    SCOPED_TRACE(call.javaMethod);
    call.log("Initializing Ads v3.0.0");
    // The records are read per helper method, so a line sent to the wrong one leaves this count at
    // 0.
    const auto recorded = Bridge().Calls().All(call.javaMethod);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].args["message"], "Initializing Ads v3.0.0");
  }
  EXPECT_TRUE(log->Lines().empty()) << "the lines went to the helper, not the engine log";
}

TEST_F(MonetizationLoggerTest, LogExceptionSendsTheMessageThenTheFailuresType) {
  // The first line is the given message as it stands, and the second is the readable type name of
  // the exception. Its own text, "bad", is not sent separately.
  MonetizationLogger::LogException("Dispatcher : Message = bad", std::invalid_argument("bad"));
  const auto lines = Bridge().Calls().All("BVMonetization.logError");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].args["message"], "Dispatcher : Message = bad");
  EXPECT_EQ(lines[1].args["message"], "std::invalid_argument");
}

TEST_F(MonetizationLoggerTest, AFailingBridgeSendsTheLineToTheEngineLogAtItsLevel) {
  for (const auto& call : kCalls) {
    SCOPED_TRACE(call.javaMethod);
    Bridge().ThrowOn(call.javaMethod, "java.lang.NoClassDefFoundError");
    EXPECT_NO_THROW(call.log("Consent is gathered with status : Obtained"));
    EXPECT_TRUE(log->Contains(call.level, "Consent is gathered with status : Obtained"));
    // Every round logs the same text, so the capture is emptied to keep one round's line from
    // standing in for another's.
    log->Clear();
  }
}

TEST_F(MonetizationLoggerTest, AFailingBridgeOnAServiceThreadLeavesTheThreadRunning) {
  Bridge().ThrowOn("BVMonetization.logError", "bridge down");
  sdk::ServiceThread service("adverts");
  bool after = false;
  service.Post([] { MonetizationLogger::LogError("load failed"); });
  // This job runs only if the failure inside the one before it did not end the thread. The plain
  // bool is enough because it is read after WaitIdle has returned.
  service.Post([&after] { after = true; });
  ASSERT_TRUE(service.WaitIdle());
  EXPECT_TRUE(after);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "load failed"));
}

} // namespace
