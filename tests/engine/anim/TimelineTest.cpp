// The timeline player as cut scenes use it: bound tracks, signals calling bound methods, game
// time, pausing, and what it leaves behind when it stops.
#include "engine/anim/RegisterAnimTypes.hpp"
#include "engine/anim/TimelinePlayer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/support/TestWorld.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Notes each call with its argument, so that a test can tell which signals reached a bound method,
// in what order and how often.
class Recorder : public Behaviour {
public:
  // Registering the method under its name is what lets a listener in the scene data call it.
  static void Describe(TypeInfo<Recorder>& t) { t.Method("Mark", &Recorder::Mark); }
  void Mark(std::string mark) { marks.push_back(mark); }
  std::vector<std::string> marks;
};

// Builds a two-second timeline; literal braces are doubled because the text goes through fmt. Two
// tracks share the name "Cam", so a single binding drives both the camera's activation and its
// movement. The markers are listed out of time order, yet "Begin" at 0 has to fire before "Blast"
// at 1.
std::string Intro(const std::string& postPlayback = "Inactive", double clipEnd = 1.5) {
  return fmt::format(R"({{"duration": 2, "tracks": [
    {{"type": "Activation", "name": "Cam", "clips": [[0, {}]], "postPlayback": "{}"}},
    {{"type": "Transform", "name": "Cam", "keys": [
      {{"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]}},
      {{"time": 1, "position": [0, 0, 10], "rotation": [0, 90, 0]}}]}},
    {{"type": "Signal", "name": "Level", "markers": [
      {{"time": 1, "signal": "Blast"}}, {{"time": 0, "signal": "Begin"}}]}}]}})",
                     clipEnd, postPlayback);
}

// Bindings join a track's name to a scene object by its id. The camera starts inactive, which
// makes its activation visible, and the player waits for an explicit Play.
constexpr const char* kScene = R"({"objects": [
  {"name": "Director", "components": [{"type": "TimelinePlayer", "fields": {
    "playableAsset": "Cut/Intro", "playOnAwake": false,
    "bindings": [{"track": "Cam", "target": {"ref": 2}}, {"track": "Level", "target": {"ref": 3}}]}}]},
  {"id": 2, "name": "Cam", "active": false},
  {"id": 3, "name": "Level", "components": [
    {"type": "Recorder"},
    {"type": "SignalReceiver", "fields": {"reactions": [
      {"signal": "Blast", "reaction": {"listeners": [
        {"target": {"ref": 3, "component": "Recorder"}, "method": "Mark", "argument": "blast"}]}},
      {"signal": "Begin", "reaction": {"listeners": [
        {"target": {"ref": 3, "component": "Recorder"}, "method": "Mark", "argument": "begin"}]}}]}}]}]})";

class Timelines : public ::testing::Test {
protected:
  // The types have to be registered before Load, because the scene data names its components by
  // type.
  Timelines() {
    RegisterAnimTypes();
    RegisterType<Recorder>("Recorder");
  }
  // May be called repeatedly in one test: each call loads the scene afresh, so the player pointer
  // is fetched and the stop counter connected again. The count itself carries over.
  void Load(const std::string& timeline = Intro()) {
    TimelineLibrary::Current().AddText("Cut/Intro", timeline);
    world.scenes().AddSceneText("Level", kScene);
    world.scenes().SetBuildList({"Level"});
    SceneManager::LoadScene("Level");
    player = GameObject::Find("Director")->GetComponent<TimelinePlayer>();
    player->stopped.Connect([this](TimelinePlayer&) { ++stops; });
  }
  // Takes the camera by its place among the scene's roots, second in kScene, so it can be reached
  // while inactive. Reordering the scene's objects would break this.
  GameObject& Cam() { return *GameObject::Find("Level")->scene()->GetRootGameObjects()[1]; }
  const std::vector<std::string>& Marks() {
    return GameObject::Find("Level")->GetComponent<Recorder>()->marks;
  }

  TestWorld world;
  TimelinePlayer* player = nullptr;
  int stops = 0;
};

TEST_F(Timelines, PlayShowsTheFirstMomentAtOnceAndSignalsCallTheirMethodsOnceEach) {
  Load();
  EXPECT_DOUBLE_EQ(player->duration(), 2);
  // Play applies time 0 itself: the camera is on and "begin" has been called before any frame has
  // run.
  player->Play();
  EXPECT_TRUE(Cam().activeSelf());
  EXPECT_THAT(Marks(), ElementsAre("begin"));
  // The test world runs 64 frames per second, so 32 frames are 0.5 s and the camera is half way to
  // z = 10. The next 32 reach the marker at 1 s.
  world.Frames(32);
  EXPECT_FLOAT_EQ(Cam().transform().localPosition().z, 5);
  EXPECT_THAT(Marks(), ElementsAre("begin"));
  world.Frames(32);
  EXPECT_THAT(Marks(), ElementsAre("begin", "blast"));
  EXPECT_NEAR(Cam().transform().localEulerAngles().y, 90, 1e-3);
  // 98 frames in all are about 1.53 s, just past the clip's end at 1.5.
  world.Frames(34);
  EXPECT_THAT(Marks(), ElementsAre("begin", "blast"));
  EXPECT_FALSE(Cam().activeSelf()); // after its clip
}

TEST_F(Timelines, ThePlayerRunsOnGameTimeAndPauseHoldsIt) {
  Load();
  player->Play();
  world.Frames(16);
  player->Pause();
  world.Frames(16);
  EXPECT_EQ(player->state(), TimelineState::Paused);
  EXPECT_DOUBLE_EQ(player->time(), 0.25);
  player->Play(); // resumes where it was
  // Unlike Pause, a zero time scale leaves the player playing, but its time must not advance.
  Time::SetTimeScale(0);
  world.Frames(16);
  Time::SetTimeScale(1);
  EXPECT_DOUBLE_EQ(player->time(), 0.25);
  world.Frames(16);
  EXPECT_DOUBLE_EQ(player->time(), 0.5);
}

TEST_F(Timelines, TheEndStopsRewindsLeavesThePostPlaybackStateAndTellsOnce) {
  struct Case {
    const char* state;
    bool camActive;
  };
  // "Revert" ends inactive because that is how the scene had the camera before playing.
  // "LeaveAsIs" ends active because the clip, running to 3, still covers the end at 2.
  for (auto c : {Case{"Active", true}, Case{"Inactive", false}, Case{"Revert", false},
                 Case{"LeaveAsIs", true}}) {
    Load(Intro(c.state, 3)); // the camera's clip outlasts the timeline
    player->Play();
    // 127 frames are one short of 2 s, so the next single frame must bring the stop.
    world.Frames(127);
    EXPECT_EQ(stops, 0) << c.state;
    world.Frame();
    EXPECT_EQ(stops, 1) << c.state;
    EXPECT_EQ(player->state(), TimelineState::Stopped);
    EXPECT_EQ(player->time(), 0);
    EXPECT_EQ(Cam().activeSelf(), c.camActive) << c.state;
    world.Frames(64);
    EXPECT_EQ(stops, 1) << c.state;
    stops = 0;
  }
}

TEST_F(Timelines, AStopFromTheLastMomentsOwnSignalTellsOnce) {
  // The marker sits on the very end and its reaction calls Stop on the player that is firing it.
  // The signal's stop and the end of the timeline thus meet in one frame, and the stopped event
  // must still come once. Nothing here sets playOnAwake or calls Play, so the run also depends on
  // the player starting by default.
  TimelineLibrary::Current().AddText("Cut/Outro", R"({"duration": 1, "tracks": [
    {"type": "Signal", "name": "Self", "markers": [{"time": 1, "signal": "End"}]}]})");
  world.scenes().AddSceneText("Outro", R"({"objects": [
    {"id": 1, "name": "Director", "components": [
      {"type": "TimelinePlayer", "fields": {"playableAsset": "Cut/Outro",
        "bindings": [{"track": "Self", "target": {"ref": 1}}]}},
      {"type": "SignalReceiver", "fields": {"reactions": [{"signal": "End", "reaction": {
        "listeners": [{"target": {"ref": 1, "component": "TimelinePlayer"}, "method": "Stop"}]}}]}}]}]})");
  world.scenes().SetBuildList({"Outro"});
  SceneManager::LoadScene("Outro");
  player = GameObject::Find("Director")->GetComponent<TimelinePlayer>();
  player->stopped.Connect([this](TimelinePlayer&) { ++stops; });
  world.Frames(70);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(player->state(), TimelineState::Stopped);
}

TEST_F(Timelines, EnablingPlaysWhenSetAndDisablingStops) {
  Load();
  player->playOnAwake = true;
  // Nothing is playing yet, so this first deactivation adds no stop; only the later disabling
  // counts.
  player->gameObject().SetActive(false);
  player->gameObject().SetActive(true);
  EXPECT_EQ(player->state(), TimelineState::Playing);
  world.Frames(8);
  player->SetEnabled(false);
  EXPECT_EQ(player->state(), TimelineState::Stopped);
  EXPECT_EQ(stops, 1);
}

TEST_F(Timelines, HoldStaysOnTheLastMomentAndLoopStartsOverWithItsSignals) {
  Load();
  player->wrapMode = TimelineWrapMode::Hold;
  player->Play();
  // 192 frames are 3 s, a second past the end, yet the time is held at 2 and the player still
  // counts as playing.
  world.Frames(192);
  EXPECT_EQ(player->state(), TimelineState::Playing);
  EXPECT_DOUBLE_EQ(player->time(), 2);
  player->Stop();
  player->wrapMode = TimelineWrapMode::Loop;
  player->Play();
  world.Frames(144); // 2.25 s
  EXPECT_DOUBLE_EQ(player->time(), 0.25);
  // The first pair comes from the Hold run. The loop adds a full pair in its first pass and one
  // more "begin" as it wraps at 2 s.
  EXPECT_THAT(Marks(), ElementsAre("begin", "blast", "begin", "blast", "begin"));
  EXPECT_EQ(stops, 1); // the Stop between
}

TEST_F(Timelines, BrokenAndMissingTimelinesAreLoggedAndPlayNothing) {
  // The capture has to exist before Load, since the error is logged during it.
  ScopedLogCapture log;
  Load(R"({"tracks": [{"type": "Audio", "name": "Music"}]})");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "tracks[0]: unknown track type 'Audio'"));
  player->Play();
  EXPECT_EQ(player->state(), TimelineState::Stopped);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "no timeline to play"));
  EXPECT_FALSE(TimelineAsset::Load("Cut/Missing"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Timeline 'Cut/Missing' not found"));
}

// The latest moment over all tracks counts: the marker at 2.5 outlasts the clip that ends at 1.5.
// A clip with one number fails the whole asset, and the error names its track and clip by index.
TEST(TimelineAsset, WithoutADurationItLastsUntilItsLastMoment) {
  std::string error;
  auto asset = TimelineAsset::FromJson("T", Json::parse(R"({"tracks": [
    {"type": "Activation", "name": "A", "clips": [[0, 1.5]]},
    {"type": "Signal", "name": "S", "markers": [{"time": 2.5, "signal": "End"}]}]})"),
                                       error);
  ASSERT_TRUE(asset) << error;
  EXPECT_DOUBLE_EQ(asset->duration, 2.5);
  EXPECT_FALSE(TimelineAsset::FromJson("T", Json::parse(R"({"tracks": [{"type": "Activation",
    "name": "A", "clips": [[0]]}]})"),
                                       error));
  EXPECT_EQ(error, "tracks[0].clips[0]: a clip is [start, end]");
}

} // namespace
