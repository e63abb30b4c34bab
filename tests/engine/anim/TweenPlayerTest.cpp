// The tween-player component: its normalized run, the start points of its animations, its wrap
// modes, and the creation gate that the device profile uses to keep it off.
#include "engine/anim/TweenPlayer.hpp"
#include "engine/anim/RegisterAnimTypes.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TweenAnimation Animation(TweenProperty property, Vector3 from, Vector3 to, float duration,
                         float delay = 0) {
  TweenAnimation a;
  a.property = property;
  a.from = from;
  a.to = to;
  a.duration = duration;
  a.delay = delay;
  return a;
}

// Scales all three axes alike, which is why ScaleOf needs to read only x.
TweenAnimation Grow(float from, float to, float duration = 1, float delay = 0) {
  return Animation(TweenProperty::Scale, Vector3(from), Vector3(to), duration, delay);
}

class TweenPlayers : public ::testing::Test {
protected:
  TweenPlayers() { RegisterAnimTypes(); }
  // The gate is shared by all players, so it is cleared here; otherwise it would outlast its test,
  // along with references to that test's locals.
  ~TweenPlayers() override { TweenPlayer::SetCreationGate(nullptr); }

  // A player made on an inactive object, so that its creation runs with its animations in place.
  TweenPlayer& Player(std::vector<TweenAnimation> animations,
                      TweenWrapMode wrap = TweenWrapMode::Once) {
    auto& object = world.Create("Button");
    object.SetActive(false);
    auto& player = object.AddComponent<TweenPlayer>();
    for (auto& a : animations)
      player.AddAnimation(a);
    player.wrapMode = wrap;
    // Activation runs the player's creation, with the gate's question and the first sample, so the
    // animations and wrap mode must be set before it.
    object.SetActive(true);
    return player;
  }
  static float ScaleOf(const TweenPlayer& p) { return p.transform().localScale().x; }

  TestWorld world;
};

// The gate is asked once, at creation. Switching the object off and on neither asks again nor
// revives the player, but an explicit SetEnabled does start it, from time 0.
TEST_F(TweenPlayers, APlayerTheGateRefusesIsOffFromCreationAndStaysOff) {
  int asked = 0;
  TweenPlayer::SetCreationGate([&](const TweenPlayer&) {
    ++asked;
    return false;
  });
  auto& player = Player({Grow(0.5f, 2)});
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(player.enabled());
  // A sample at time 0 would have set the scale to 0.5.
  EXPECT_EQ(ScaleOf(player), 1); // not even sampled
  world.Frames(128);
  EXPECT_FALSE(player.enabled());
  EXPECT_EQ(player.normalizedTime(), 0);
  player.gameObject().SetActive(false);
  player.gameObject().SetActive(true);
  EXPECT_FALSE(player.enabled());
  // Whatever switches it on later is obeyed.
  player.SetEnabled(true);
  world.Frames(32);
  EXPECT_FLOAT_EQ(player.normalizedTime(), 0.5f);
  EXPECT_EQ(asked, 1);
}

TEST_F(TweenPlayers, SceneDataPlayersPassTheGateToo) {
  // The gate decides by object name, so a player from scene data must already have its object's
  // name when the gate is asked.
  TweenPlayer::SetCreationGate([](const TweenPlayer& p) { return p.name() != "Decoration"; });
  world.scenes().AddSceneText("Menu", R"({"objects": [
    {"name": "Decoration", "components": [{"type": "TweenPlayer"}]},
    {"name": "Highlight", "components": [{"type": "TweenPlayer"}]}]})");
  world.scenes().SetBuildList({"Menu"});
  SceneManager::LoadScene("Menu");
  EXPECT_FALSE(GameObject::Find("Decoration")->GetComponent<TweenPlayer>()->enabled());
  EXPECT_TRUE(GameObject::Find("Highlight")->GetComponent<TweenPlayer>()->enabled());
}

TEST_F(TweenPlayers, AnAllowedPlayerSamplesAtCreationRunsOnGameTimeAndSwitchesOffAtTheEnd) {
  TweenPlayer::SetCreationGate([](const TweenPlayer&) { return true; });
  auto& player = Player({Grow(0, 1)});
  // The start value is applied without a frame having run.
  EXPECT_EQ(ScaleOf(player), 0);
  world.Frames(32);
  EXPECT_FLOAT_EQ(player.normalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(ScaleOf(player), 0.5f);
  Time::SetTimeScale(0);
  world.Frames(32);
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(player.normalizedTime(), 0.5f);
  // The frames at time scale zero do not count: 32 + 31 = 63 of the 64 frames of a one-second run,
  // so the player is still on until the next frame.
  world.Frames(31);
  EXPECT_TRUE(player.enabled());
  world.Frame();
  EXPECT_EQ(player.normalizedTime(), 1);
  EXPECT_EQ(ScaleOf(player), 1);
  EXPECT_FALSE(player.enabled());
}

// The longest animation sets the length of the whole run. Four loops of 0.25 s after a 0.5 s delay
// end at 1.5 s, so the second animation spans 1/3 to 1, and the first, one second long, ends at 1
// / 1.5 = 2/3.
TEST_F(TweenPlayers, DelaysAndLoopsPlaceEachAnimationOnTheNormalizedTime) {
  auto& player = Player(
      {Grow(0, 1, 1), Animation(TweenProperty::Position, {0, 0, 0}, {0, 3, 0}, 0.25f, 0.5f)});
  player.GetAnimation(1).loops = 4; // 0.5 .. 1.5 s
  player.Sample();
  EXPECT_FLOAT_EQ(player.duration(), 1.5f);
  EXPECT_FLOAT_EQ(player.GetAnimation(0).MinNormalizedTime(), 0);
  EXPECT_FLOAT_EQ(player.GetAnimation(0).MaxNormalizedTime(), 2.0f / 3);
  EXPECT_FLOAT_EQ(player.GetAnimation(1).MinNormalizedTime(), 1.0f / 3);
  EXPECT_FLOAT_EQ(player.GetAnimation(1).MaxNormalizedTime(), 1);
  // A time exactly between two loops belongs to the later one, so the position is back at 0 rather
  // than at 3.
  player.SetNormalizedTime(0.75f / 1.5f); // 0.25 s into the second animation: its second loop
  EXPECT_FLOAT_EQ(player.transform().localPosition().y, 0);
  // 0.875 s is half way through the second loop, giving y = 1.5, while the first animation is
  // 0.875 of the way through.
  player.SetNormalizedTime(0.875f / 1.5f);
  EXPECT_FLOAT_EQ(player.transform().localPosition().y, 1.5f);
  EXPECT_FLOAT_EQ(ScaleOf(player), 0.875f);
}

// A target that was set and then destroyed differs from one never set: only the latter means the
// player's own object. The player itself keeps running, as 48 of its 64 frames have passed.
TEST_F(TweenPlayers, AnAnimationWhoseTargetWasDestroyedMovesNothing) {
  auto& icon = world.Create("Icon");
  TweenAnimation grow = Grow(0, 2, 1);
  grow.target = icon.transform();
  auto& player = Player({grow});
  world.Frames(32);
  EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1);
  DestroyImmediate(icon);
  world.Frames(16);
  EXPECT_FLOAT_EQ(ScaleOf(player), 1) << "not the player's own object instead";
  EXPECT_TRUE(player.enabled());
}

TEST_F(TweenPlayers, AnimationsInSequenceHandTheValueOn) {
  auto& player = Player({Grow(1, 2, 1), Grow(2, 1, 1, 1), Grow(9, 9, 1, 0.5f)});
  // The disabled animation would set the scale to 9 between 0.5 and 1.5 s; it must not touch it.
  player.GetAnimation(2).enabled = false;
  // The run lasts 2 s, so 0.25 is half way through the first animation and 0.75 half way through
  // the second. Both give 1.5, and at 0 and 1 only the animation that is due there may decide the
  // scale.
  for (auto [time, scale] : {std::pair{0.0f, 1.0f}, {0.25f, 1.5f}, {0.75f, 1.5f}, {1.0f, 1.0f}}) {
    player.SetNormalizedTime(time);
    EXPECT_FLOAT_EQ(ScaleOf(player), scale) << time;
  }
}

TEST_F(TweenPlayers, RunningBackwardsEndsAtTheStart) {
  auto& player = Player({Grow(0, 1)});
  player.SetNormalizedTime(0.5f);
  player.SetDirection(TweenDirection::Backward);
  // From 0.5 it takes 32 frames back to 0, so after 31 the player is still on.
  world.Frames(31);
  EXPECT_TRUE(player.enabled());
  world.Frame();
  EXPECT_FALSE(player.enabled());
  EXPECT_EQ(ScaleOf(player), 0);
}

TEST_F(TweenPlayers, LoopingAndPingPongPlayersKeepRunning) {
  struct Case {
    TweenWrapMode wrap;
    float time;
    TweenDirection direction;
  };
  // After 1.25 runs a loop is 0.25 into its second pass, while ping-pong has turned at 1 and come
  // back to 0.75.
  for (auto c : {Case{TweenWrapMode::Loop, 0.25f, TweenDirection::Forward},
                 Case{TweenWrapMode::PingPong, 0.75f, TweenDirection::Backward}}) {
    auto& player = Player({Grow(1, 1.2f)}, c.wrap);
    world.Frames(80); // 1.25 runs
    EXPECT_TRUE(player.enabled());
    EXPECT_FLOAT_EQ(player.normalizedTime(), c.time);
    EXPECT_EQ(player.direction(), c.direction);
    // The player's object goes before the next case makes another of the same name.
    DestroyImmediate(player.gameObject());
  }
}

TEST_F(TweenPlayers, SceneDataDescribesAnimationsWithEasesTargetsAndClips) {
  // Added before the scene loads, so that the name in the data resolves without a file.
  AudioClipLibrary::Current().Add(AudioClip::Create("Whoosh", 8, 1, 8));
  world.scenes().AddSceneText("Menu", R"({"objects": [
    {"id": 1, "name": "Panel", "components": [{"type": "TweenPlayer", "fields": {
      "wrapMode": 2, "sampleOnAwake": false,
      "animations": [{"property": 2, "target": {"ref": 2, "component": "Transform"},
                      "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.5, "delay": 0.5,
                      "ease": "OutBack", "m_AudioClip": "Whoosh"}]}}]},
    {"id": 2, "name": "Icon"}]})");
  world.scenes().SetBuildList({"Menu"});
  SceneManager::LoadScene("Menu");
  auto* player = GameObject::Find("Panel")->GetComponent<TweenPlayer>();
  ASSERT_EQ(player->animationCount(), 1);
  auto& a = player->GetAnimation(0);
  EXPECT_EQ(a.ease, Ease::OutBack);
  EXPECT_EQ(a.m_AudioClip, AudioClip::Load("Whoosh"));
  EXPECT_FLOAT_EQ(a.MinNormalizedTime(), 0.5f);
  EXPECT_EQ(player->wrapMode, TweenWrapMode::PingPong);
  EXPECT_EQ(GameObject::Find("Icon")->transform().localScale(), Vector3(1)); // no sampling yet
  // The end value equals the untouched scale of 1, so this alone would not prove that the target
  // moves. At 0.75 the animation, which spans 0.5 to 1, is half done and OutBack puts the scale
  // above 1.
  player->SetNormalizedTime(1);
  EXPECT_EQ(GameObject::Find("Icon")->transform().localScale(), Vector3(1));
  player->SetNormalizedTime(0.75f);
  EXPECT_NEAR(GameObject::Find("Icon")->transform().localScale().x, Eased(Ease::OutBack, 0.5f),
              1e-6);
}

} // namespace
