// Device queries: the machine's memory and processors unless overridden, the settable network
// reachability, and the system language as the platform names it.
#include "engine/platform/Device.hpp"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

class DeviceTest : public ::testing::Test {
protected:
  // Overrides are static and would reach later tests, so they are lifted here even when a test
  // fails halfway.
  ~DeviceTest() override { Device::Reset(); }
};

TEST_F(DeviceTest, MemoryAndProcessorsComeFromTheMachineUntilOverridden) {
  // The machine's own values are read before any override. They differ between machines, so only
  // their lower bounds are checked, and they serve below to show that the overrides are gone.
  int machineMemory = Device::SystemMemorySize();
  int machineProcessors = Device::ProcessorCount();
  EXPECT_GT(machineMemory, 0);
  EXPECT_GE(machineProcessors, 1);
  Device::OverrideSystemMemorySize(3072);
  Device::OverrideProcessorCount(8);
  EXPECT_EQ(Device::SystemMemorySize(), 3072);
  EXPECT_EQ(Device::ProcessorCount(), 8);
  // Zero is not taken as a size: it lifts the memory override, and the machine's value is read
  // again. The processor count is brought back by Reset below.
  Device::OverrideSystemMemorySize(0);
  EXPECT_EQ(Device::SystemMemorySize(), machineMemory);
  Device::Reset();
  EXPECT_EQ(Device::ProcessorCount(), machineProcessors);
}

TEST_F(DeviceTest, TheInternetIsReachableUntilTheNetworkIsSetOtherwise) {
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(ToString(Device::InternetReachability()), "NotReachable");
  // Reset also covers the network setting and returns it to the local area network.
  Device::Reset();
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DeviceTest, ALocaleNamesItsLanguage) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // The language is found whether the region follows "_" or "-" or is absent, and with or without
  // an encoding such as ".UTF-8". For Chinese the region decides: CN gives simplified, TW
  // traditional. "fil" must not be cut to two letters, since "fi" is the code for Finnish. "C",
  // "POSIX" and the empty string name no language.
  for (auto c :
       {Case{"en_US.UTF-8", SystemLanguage::English}, Case{"de", SystemLanguage::German},
        Case{"pt-BR", SystemLanguage::Portuguese}, Case{"nb_NO", SystemLanguage::Norwegian},
        Case{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        Case{"zh_TW", SystemLanguage::ChineseTraditional}, Case{"C.UTF-8", SystemLanguage::Unknown},
        Case{"POSIX", SystemLanguage::Unknown}, Case{"fil_PH", SystemLanguage::Unknown},
        Case{"", SystemLanguage::Unknown}})
    EXPECT_EQ(Device::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST_F(DeviceTest, TheLanguageCanBeSetAndIsNamedAsThePlatformNamesIt) {
  Device::SetLanguage(SystemLanguage::German);
  EXPECT_EQ(Device::Language(), SystemLanguage::German);
  EXPECT_EQ(ToString(SystemLanguage::English), "English");
  // The names are spelled like the enumerators, without a space between the words.
  EXPECT_EQ(ToString(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(ToString(SystemLanguage::Unknown), "Unknown");
}

} // namespace
