#pragma once
#include "sdk/DataFolder.hpp"
#include "sdk/ResetAll.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <unistd.h>
#include <vector>

namespace sdk::test {

// Every case starts from fresh services and writes into a data folder of its own.
class SdkTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("convoy-sdk-") + info->test_suite_name() + "-" + info->name() + "-" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    sdk::ResetAll();
    sdk::SetDataFolder(folder_);
  }

  void TearDown() override {
    sdk::ResetAll();
    sdk::SetDataFolder({});
    std::filesystem::remove_all(folder_);
  }

  std::vector<std::string> Lines(const std::string& fileName) const {
    std::vector<std::string> lines;
    std::ifstream file(folder_ / fileName);
    for (std::string line; std::getline(file, line);)
      lines.push_back(line);
    return lines;
  }

  std::filesystem::path folder_;
};

// The value of a future that a service thread fulfils; fails the test instead of hanging.
template <class T> T Await(std::future<T>& future) {
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "no answer within 10 s";
    return T{};
  }
  return future.get();
}

} // namespace sdk::test
