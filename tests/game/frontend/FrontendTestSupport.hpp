#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/foundation/GameData.hpp"
#include "game/foundation/GameManager.hpp"
#include "game/foundation/SceneHandler.hpp"
#include "game/frontend/FrontendAdverts.hpp"
#include "game/frontend/RegisterFrontendTypes.hpp"
#include "tests/support/TestWorld.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The advert facade as the front end sees it, scripted: every call is recorded, a rewarded
// request waits until the test grants or drops its reward.
class FakeAdverts : public FrontendAdverts {
public:
  void ShowBanner() override { calls.push_back("ShowBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void DestroyBanner() override { calls.push_back("DestroyBanner"); }
  void ShowMREC() override { calls.push_back("ShowMREC"); }
  void HideMREC() override { calls.push_back("HideMREC"); }
  void ShowInterstitial(const std::string& placement) override {
    calls.push_back("Interstitial " + placement);
  }
  void ShowRewarded(Action reward, const std::string& placement) override {
    calls.push_back("Rewarded " + placement);
    pending = std::move(reward);
  }
  int CareerLevelsToPlay() const override { return careerLevels; }
  int SnowLevelsToPlay() const override { return snowLevels; }

  // The facade grants the pending reward (as it would on the main thread after the advert).
  void GrantReward() {
    ASSERT_TRUE(pending) << "no rewarded advert was asked for";
    Action reward = std::move(pending);
    pending = nullptr;
    reward();
  }
  long Count(const std::string& call) const { return std::ranges::count(calls, call); }
  bool Called(const std::string& call) const { return Count(call) > 0; }

  std::vector<std::string> calls;
  Action pending;
  int careerLevels = 3;
  int snowLevels = 3;
};

// Every test starts as a fresh install would: an empty settings store, no record loaded, no
// scene switch recorded, the front end's types registered and a scripted advert facade.
class FrontendTest : public ::testing::Test {
protected:
  FrontendTest() : adverts(std::make_shared<FakeAdverts>()) {
    RegisterFrontendTypes();
    ResetProcessState();
    FrontendAdverts::Install(adverts);
    engine::UiSystem::Current().SetSpriteSizeSource(
        [](const std::string&) -> std::optional<engine::Vector2> { return engine::Vector2(200); });
  }
  ~FrontendTest() override {
    FrontendAdverts::Install(nullptr);
    ResetProcessState();
  }

  static void ResetProcessState() {
    engine::Prefs::Reset();
    GameData::ResetForTests();
    SceneHandler::ResetForTests();
    GameManager::instance = nullptr;
  }

  // Loads a scene of assets/ and runs its first frame.
  void Load(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    world.Frame();
  }
  void Tap(const std::string& object) {
    ASSERT_NE(engine::GameObject::Find(object), nullptr) << object << " is not shown";
    engine::Input::Script().Tap(object);
    world.Frames(2);
  }
  static bool Shown(const std::string& object) { return engine::GameObject::Find(object); }
  static GameData& Record() { return GameData::Instance(); }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

  TestWorld world;
  std::shared_ptr<FakeAdverts> adverts;
};
