/*
 * Checks two helpers that sit beside a TweenPlayer on the same object: one restarts the player
 * when the object is shown again, the other starts each animation's clip as the run passes its
 * delay. Make builds the object while it is inactive and then activates it, so player and helpers
 * wake together with their data set. The tests then step the world and compare the player's time,
 * the object's scale and the list of voices the audio source has started.
 */
#include "engine/anim/TweenPlayer.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/frontend/TweenPlayerAudio.hpp"
#include "game/frontend/TweenPlayerModified.hpp"
#include "tests/game/frontend/FrontendTestSupport.hpp"

#include <memory>
#include <string>
#include <vector>

using engine::TweenAnimation;
using engine::TweenPlayer;

namespace {

class TweenHelpers : public FrontendTest {
protected:
  // The gate is static and shared by all players, so one left set would also act on the players of
  // later tests.
  ~TweenHelpers() override { TweenPlayer::SetCreationGate(nullptr); }

  // An object holding a player of `animations` (scale 0 → 1 each), made while inactive so that
  // every component wakes with its data in place; `extra` adds the helpers.
  template <class F> TweenPlayer& Make(std::vector<TweenAnimation> animations, F extra) {
    object = &world.Create("Popup");
    // Added to an active object, the player could wake before its animations are in the list.
    object->SetActive(false);
    auto& player = object->AddComponent<TweenPlayer>();
    for (auto& a : animations)
      player.AddAnimation(a);
    // Runs after the player has been added and before anything wakes, so a helper finds its player
    // in place.
    extra(*object);
    object->SetActive(true);
    return player;
  }
  static TweenAnimation Grow(float duration, float delay = 0, const char* clip = nullptr) {
    TweenAnimation a;
    a.from = engine::Vector3(0);
    a.to = engine::Vector3(1);
    a.duration = duration;
    a.delay = delay;
    if (clip) a.m_AudioClip = engine::AudioClip::Create(clip, 64 * 30, 1, 64);
    return a;
  }
  // The clips the source has started so far, in order.
  std::vector<std::string> Played() const {
    // Reads through source, so only a test whose extra step has set it may call this.
    std::vector<std::string> names;
    for (auto* voice : source->Voices())
      names.push_back(voice->clip->name());
    return names;
  }

  // Set by Make; the world owns the object. The audio source below is set only by the test that
  // plays sounds.
  engine::GameObject* object = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(TweenHelpers, ShownAgainReplaysFromTheStartEvenWhenTheGateKeptThePlayerOff) {
  // Refuses every player, so the one made below stays off after its creation.
  TweenPlayer::SetCreationGate([](const TweenPlayer&) { return false; });
  TweenPlayer& player = Make({Grow(1)}, [](engine::GameObject& o) {
    o.AddComponent<TweenPlayerModified>().m_PlayOnEnable = true;
  });
  EXPECT_FALSE(player.enabled()) << "the first enable after creation replays nothing";
  // Moves the time and direction away from their starting values, so the reset on the second
  // enable can be seen.
  player.SetNormalizedTime(0.7f);
  player.SetDirection(engine::TweenDirection::Backward);
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_TRUE(player.enabled());
  EXPECT_EQ(player.normalizedTime(), 0);
  EXPECT_EQ(player.direction(), engine::TweenDirection::Forward);
  // No frame has run since the object was shown again, so the replay itself applied the first
  // value.
  EXPECT_EQ(object->transform().localScale().x, 0) << "sampled at the start";
  // Half of a one-second growth from 0 to 1 gives 0.5. The tolerance of 0.02 is a little more than
  // one frame of 1/64 s.
  world.RunSeconds(0.5);
  EXPECT_NEAR(object->transform().localScale().x, 0.5f, 0.02f);
}

TEST_F(TweenHelpers, WithoutPlayOnEnableShowingAgainLeavesThePlayerAsItWas) {
  TweenPlayer& player =
      Make({Grow(1)}, [](engine::GameObject& o) { o.AddComponent<TweenPlayerModified>(); });
  world.RunSeconds(0.25);
  // No frame runs between this reading and the last check, so the two times must be exactly equal.
  const float time = player.normalizedTime();
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(player.normalizedTime(), time);
}

// Three sounds: one at the start, two together a third of the way through the run.
TEST_F(TweenHelpers, EachAnimationSoundsOncePerForwardRunAsTheRunPassesItsStart) {
  // The run lasts 1.5 s, as the later animations end at 0.5 + 1. Their start therefore lies at 0.5
  // / 1.5, one third of normalized time.
  TweenPlayer& player = Make({Grow(1.5f, 0, "Whoosh"), Grow(1, 0.5f, "Pop"), Grow(1, 0.5f, "Ding")},
                             [this](engine::GameObject& o) {
                               source = &o.AddComponent<engine::AudioSource>();
                               o.AddComponent<TweenPlayerAudio>().m_Source =
                                   engine::Ref<engine::AudioSource>(source);
                             });
  auto& audio = *object->GetComponent<TweenPlayerAudio>();
  EXPECT_TRUE(Played().empty()) << "nothing at normalized time 0";
  world.Frame();
  EXPECT_EQ(Played(), std::vector<std::string>{"Whoosh"});
  // One frame and 0.45 s make about 0.47 s, just short of the 0.5 s delay. The 0.1 s that follows
  // passes it.
  world.RunSeconds(0.45);
  EXPECT_EQ(Played().size(), 1u);
  world.RunSeconds(0.1);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Whoosh", "Pop", "Ding"})) << "in list order";

  world.RunSeconds(1.1); // the run ends and the player stops
  EXPECT_FALSE(player.enabled());
  EXPECT_FALSE(audio.enabled()) << "it follows its player off";

  // Played backwards from the end once switched on again: nothing sounds.
  audio.SetEnabled(true);
  // Half a second back from the end is still beyond the start of all three animations, so a helper
  // that ignored the direction would sound them again here.
  player.SetDirection(engine::TweenDirection::Backward);
  player.SetEnabled(true);
  world.RunSeconds(0.5);
  EXPECT_EQ(Played().size(), 3u);
  // Forward again from the start: the marks were cleared when it switched off.
  player.SetNormalizedTime(0);
  player.SetDirection(engine::TweenDirection::Forward);
  world.RunSeconds(0.1);
  // Only the animation without a delay has started after 0.1 s, so one voice is added to the
  // three.
  EXPECT_EQ(Played().size(), 4u);
}

TEST_F(TweenHelpers, MissingSourceMarksTheSoundPlayedWithoutPlaying) {
  TweenPlayer& player =
      Make({Grow(1, 0, "Pop")}, [](engine::GameObject& o) { o.AddComponent<TweenPlayerAudio>(); });
  // The clip falls due at once with no source to play it, and neither the helper nor its player
  // may switch off because of that.
  world.RunSeconds(0.5);
  EXPECT_TRUE(player.enabled());
  EXPECT_TRUE(object->GetComponent<TweenPlayerAudio>()->enabled());
}

} // namespace
