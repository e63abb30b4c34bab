// The billboard adverts' start from scene data: the camera, the SDK's start, and one revenue
// report per impression for the rest of the process.
#include "engine/core/SceneManager.hpp"
#include "engine/render/RegisterRenderTypes.hpp"
#include "game/monetization/ads/GadsmeInit.hpp"
#include "sdk/appmetrica/AppMetrica.hpp"
#include "sdk/gadsme/Gadsme.hpp"
#include "tests/game/monetization/ads/AdsTestSupport.hpp"

namespace {

class GadsmeInitThreads : public AdsTest {
protected:
  GadsmeInitThreads() {
    GadsmeInit::ResetForTests();
    engine::RegisterRenderTypes();
    world.scenes().SetBuildList({"Yard", "Menu"});
    world.scenes().AddSceneText("Yard", R"({"objects": [
      {"id": 1, "name": "Main Camera", "components": [{"type": "Camera"}]},
      {"id": 2, "name": "Gadsme", "components": [
        {"type": "GadsmeInit", "fields": {"mainCamera": {"ref": 1}}}]}]})");
    world.scenes().AddSceneText("Menu", R"({"objects": []})");
  }

  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    world.Frame();
  }

  // One impression, raised on the SDK's thread; the number of revenue reports it made.
  static size_t ReportsOfOneImpression() {
    auto& appMetrica = sdk::appmetrica::Service();
    const size_t before = appMetrica.Calls().Count("ReportAdRevenue");
    sdk::gadsme::ImpressionData impression;
    impression.placementId = "Yard_Billboard";
    impression.netRevenue = 0.0004;
    impression.adFormat.name = "Billboard";
    EXPECT_TRUE(Gadsme().RaiseImpression(impression));
    EXPECT_TRUE(Gadsme().Thread().WaitIdle());
    return appMetrica.Calls().Count("ReportAdRevenue") - before;
  }

  ~GadsmeInitThreads() override { GadsmeInit::ResetForTests(); }

  static sdk::gadsme::GadsmeService& Gadsme() { return sdk::gadsme::Service(); }
};

TEST_F(GadsmeInitThreads, StartingSetsTheCameraThenStartsTheSdkAndListens) {
  Load("Yard");
  std::vector<std::string> calls;
  for (const auto& call : Gadsme().Calls().All())
    calls.push_back(call.name);
  EXPECT_EQ(calls, (std::vector<std::string>{"SetMainCamera", "Init", "SubscribeImpression"}));
  ASSERT_TRUE(Gadsme().MainCamera());
  EXPECT_EQ(Gadsme().MainCamera()->gameObject().name(), "Main Camera");
  EXPECT_EQ(ReportsOfOneImpression(), 1u);
}

// The handler is the process's: a reloaded scene adds none, and the billboards that go on
// paying after their scene has gone are still reported.
TEST_F(GadsmeInitThreads, EachImpressionIsReportedOnceForTheRestOfTheProcess) {
  Load("Yard");
  Load("Yard");
  EXPECT_EQ(Gadsme().ImpressionSubscribers(), 1u);
  EXPECT_EQ(ReportsOfOneImpression(), 1u);

  Load("Menu");
  EXPECT_EQ(ReportsOfOneImpression(), 1u) << "the scene has gone, the billboards pay on";
  Load("Yard");
  EXPECT_EQ(Gadsme().ImpressionSubscribers(), 1u);
  EXPECT_EQ(ReportsOfOneImpression(), 1u);
}

} // namespace
