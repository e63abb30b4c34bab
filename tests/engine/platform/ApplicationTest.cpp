// The application's manifest, recorded URLs, frame rate and the operating system's notices.
#include "engine/platform/Application.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"
#include "tests/support/TestWorld.hpp"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

TEST(ApplicationTest, VersionAndIdentifierComeFromTheManifest) {
  TestWorld world;
  EXPECT_EQ(Application::version(), "1.0.0");
  EXPECT_EQ(Application::identifier(), "com.brivanta.armyconvoy");
}

// The world is given an empty folder, so there is no app.json to read. Log capture starts after
// the world is built, so the single expected error comes from the two queries together and is not
// repeated for each one.
TEST(ApplicationTest, WithoutAManifestTheyAreEmptyAndTheProblemIsLogged) {
  test::TempFolder assets;
  TestWorld world(assets.Path().string());
  ScopedLogCapture log;
  EXPECT_EQ(Application::version(), "");
  EXPECT_EQ(Application::identifier(), "");
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST(ApplicationTest, AManifestMemberThatIsNotTextIsLoggedAndReadsEmpty) {
  test::TempFolder assets;
  // The 2 is a JSON number, so "version" reads empty, while the valid "identifier" beside it still
  // comes through. The temporary stream closes at the end of this statement, so the manifest is
  // complete before the world is built.
  std::ofstream(assets / "app.json") << R"({"version": 2, "identifier": "com.example.game"})";
  TestWorld world(assets.Path().string());
  ScopedLogCapture log;
  EXPECT_EQ(Application::version(), "");
  EXPECT_EQ(Application::identifier(), "com.example.game");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "\"version\" must be text"));
}

TEST(ApplicationTest, AddressesAreRecordedAndNothingIsOpened) {
  TestWorld world;
  Application::OpenURL("https://example.org/more-games");
  Application::OpenURL("market://details?id=x");
  // ElementsAre checks order and count, so each address must be recorded once, in the order of the
  // calls.
  EXPECT_THAT(Application::openedURLs(),
              ElementsAre("https://example.org/more-games", "market://details?id=x"));
}

TEST(ApplicationTest, SettingsStartAtThePlatformsDefaults) {
  TestWorld world;
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_FALSE(Application::isEditor());
  Application::SetTargetFrameRate(30);
  EXPECT_EQ(Application::targetFrameRate(), 30);
  // Quit raises a request that the engine reports; the process goes on running, or the next line
  // could not check it.
  Application::Quit();
  EXPECT_TRUE(world.engine().quitRequested());
}

TEST(ApplicationTest, NoticesReachTheirSubscribers) {
  TestWorld world;
  std::vector<std::string> heard;
  // The id is kept because this subscriber is disconnected below; the other two stay connected to
  // the end.
  int id = Application::lowMemory().Connect([&] { heard.push_back("low memory"); });
  Application::paused().Connect([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
  Application::quitting().Connect([&] { heard.push_back("quit"); });
  Application::NotifyLowMemory();
  world.engine().ApplicationPause(true);
  world.engine().ApplicationPause(false);
  Application::lowMemory().Disconnect(id);
  // Nobody listens any more, so this second notice must add nothing: `heard` holds "low memory"
  // once.
  Application::NotifyLowMemory();
  world.engine().ApplicationQuit();
  EXPECT_THAT(heard, ElementsAre("low memory", "pause", "resume", "quit"));
}

} // namespace
