/*
 * Checks that a call recorder keeps calls from several threads in one list, each with its
 * arguments, its thread and a rising sequence number. Lookups by name then filter that list.
 */
#include "sdk/CallRecorder.hpp"
#include "sdk/ServiceThread.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(CallRecorderThreads, KeepsOrderArgumentsAndTheCallersThread) {
  sdk::CallRecorder calls("ads");
  sdk::ServiceThread worker("worker");
  calls.Record("Load", {{"unit", "a"}});
  worker.Post([&] { calls.Record("OnLoaded", {{"unit", "a"}}); });
  // Without this wait the worker's OnLoaded could land after the second Load, and the order
  // checked below would be left to chance.
  ASSERT_TRUE(worker.WaitIdle());
  calls.Record("Load", {{"unit", "b"}});

  const auto all = calls.All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, "Load");
  EXPECT_EQ(all[1].name, "OnLoaded");
  EXPECT_EQ(all[2].name, "Load");
  EXPECT_LT(all[0].sequence, all[1].sequence);
  EXPECT_LT(all[1].sequence, all[2].sequence);
  EXPECT_EQ(all[0].thread, std::this_thread::get_id());
  EXPECT_EQ(all[1].thread, worker.WorkerId());
  EXPECT_EQ(all[1].service, "ads");

  EXPECT_EQ(calls.Count("Load"), 2u);
  EXPECT_EQ(calls.Last("Load")->args["unit"], "b");
  EXPECT_EQ(calls.All("Load").front().args["unit"], "a");
  EXPECT_FALSE(calls.Last("Show").has_value());
}

TEST(CallRecorderThreads, ConcurrentCallersAreAllKeptInSequenceOrder) {
  sdk::CallRecorder calls("ads");
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&calls, t] {
      for (int i = 0; i < 200; ++i)
        calls.Record("Report", {{"caller", t}, {"index", i}});
    });
  for (auto& caller : callers)
    caller.join();

  // Four threads with 200 calls each make 800. Strictly rising numbers also rule out two calls
  // sharing one.
  const auto all = calls.All();
  ASSERT_EQ(all.size(), 800u);
  for (size_t i = 1; i < all.size(); ++i)
    EXPECT_LT(all[i - 1].sequence, all[i].sequence);
}

} // namespace
