/*
 * Checks how the answer to a config fetch travels from the service's worker to the main thread,
 * and which value a read returns afterwards. A test first prepares the server file, set values or
 * a scripted outcome, then fetches, waits for the worker to go idle and runs the main thread
 * queue, where subscribers are called. Their handlers write into vectors local to the test, which
 * it then compares with what was scripted.
 */
#include "sdk/remoteconfig/RemoteConfig.hpp"

#include "sdk/MainThreadQueue.hpp"

#include "SdkTestSupport.hpp"

#include <fstream>
#include <thread>
#include <vector>

namespace {

using namespace sdk::remoteconfig;
using sdk::MainThreadQueue;
using sdk::Outcome;

// Remote config answers on its worker, but its notice must reach the game on the main thread.
class RemoteConfigThreads : public sdk::test::SdkTest {
protected:
  // The thread id is taken inside the handler, so it shows where the notice ran, not where the
  // fetch was answered.
  struct Notice {
    ConfigRequestStatus status;
    std::thread::id thread;
  };

  // The handler holds a reference to `notices`, so the vector must stay alive while a notice can
  // still be delivered.
  Subscription Listen(std::vector<Notice>& notices) {
    return Service().SubscribeFetchCompleted([&notices](const ConfigResponse& response) {
      notices.push_back({response.requestStatus, std::this_thread::get_id()});
    });
  }

  // Fetches and lets the answer reach the main thread; returns how many notices ran there.
  size_t FetchAndDeliver() {
    Service().FetchConfigs(nlohmann::ordered_json::object(), nlohmann::ordered_json::object());
    // The order matters: before the worker is idle the notice may not be queued yet, and
    // RunPending could return 0 for a fetch that does answer.
    EXPECT_TRUE(Service().Thread().WaitIdle());
    return MainThreadQueue::RunPending();
  }

  void WriteServerFile(const std::string& text) {
    // SetUp deletes the folder, and a stream does not create missing directories.
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "remoteconfig.json") << text;
  }
};

TEST_F(RemoteConfigThreads, SuccessfulFetchNotifiesOnTheMainThreadAndServesTheFileValue) {
  WriteServerFile(R"({"AdsSettings": {"ShowInternetPopup": true, "NextInterstitialDelay": 30}})");
  std::vector<Notice> notices;
  Listen(notices);
  EXPECT_EQ(Service().GetJson("AdsSettings", "{}"), "{}") << "nothing before a fetch";

  Service().FetchConfigs(nlohmann::ordered_json::object(), nlohmann::ordered_json::object());
  ASSERT_TRUE(Service().Thread().WaitIdle());
  EXPECT_TRUE(notices.empty()) << "the notice waits for the main thread";
  EXPECT_EQ(MainThreadQueue::RunPending(), 1u);

  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].status, ConfigRequestStatus::Success);
  EXPECT_EQ(notices[0].thread, std::this_thread::get_id());
  // The value comes back as compact text: the spaces of the file are gone, but its key order
  // stays.
  EXPECT_EQ(Service().GetJson("AdsSettings", "{}"),
            R"({"ShowInternetPopup":true,"NextInterstitialDelay":30})");
  EXPECT_EQ(Service().GetJson("Missing", "{}"), "{}");
  EXPECT_EQ(Service().Calls().Last("FetchConfigs")->args["userAttributes"],
            nlohmann::ordered_json::object());
}

TEST_F(RemoteConfigThreads, TestValueWinsOverTheFileAndKeepsItsRawText) {
  WriteServerFile(R"({"AdsSettings": {"NextInterstitialDelay": 30}})");
  // This text is not valid JSON, so getting it back unchanged shows that a set value is not
  // parsed, while the file's 30 is ignored.
  Service().SetValue("AdsSettings", "{broken");
  std::vector<Notice> notices;
  Listen(notices);

  EXPECT_EQ(FetchAndDeliver(), 1u);
  EXPECT_EQ(Service().GetJson("AdsSettings", "{}"), "{broken");
}

TEST_F(RemoteConfigThreads, FailedFetchReportsFailureAndKeepsTheDefault) {
  // A set value is not served by itself: after the 503 the read still gives the caller's default
  // "{}", not the 30 set here.
  Service().SetValue("AdsSettings", R"({"NextInterstitialDelay":30})");
  Service().Script().Queue("FetchConfigs", Outcome::Error(503, "unavailable"));
  std::vector<Notice> notices;
  Listen(notices);

  EXPECT_EQ(FetchAndDeliver(), 1u);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].status, ConfigRequestStatus::Failed);
  EXPECT_EQ(Service().GetJson("AdsSettings", "{}"), "{}");
}

TEST_F(RemoteConfigThreads, UnansweredFetchSendsNoNotice) {
  Service().Script().Queue("FetchConfigs", Outcome::Never());
  std::vector<Notice> notices;
  Listen(notices);

  // The worker still goes idle after an outcome of Never, so the result is 0 notices and not a
  // timeout.
  EXPECT_EQ(FetchAndDeliver(), 0u);
  EXPECT_TRUE(notices.empty());
}

TEST_F(RemoteConfigThreads, UnsubscribedHandlerHearsNothing) {
  std::vector<Notice> gone, kept;
  const auto subscription = Listen(gone);
  Listen(kept);
  Service().UnsubscribeFetchCompleted(subscription);

  FetchAndDeliver();
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(kept.size(), 1u);
}

} // namespace
