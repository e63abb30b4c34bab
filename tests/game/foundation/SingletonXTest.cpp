// Reaching a scene's controller through its singleton base: found before its own Awake, never
// stale after a scene change, never switched off, never created.
#include "game/foundation/SingletonX.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/game/foundation/FoundationTestSupport.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

// The label tells apart controllers of different scenes. Describe exposes it as a field, so scene
// text can set it.
class Controller : public SingletonX<Controller> {
public:
  static void Describe(engine::TypeInfo<Controller>& t) { t.Field("label", &Controller::label); }
  std::string label;
};

// Asks for the controller from its own Awake, which runs before the controller's.
class EarlyReader : public engine::Behaviour {
public:
  std::string seen = "(none)";

protected:
  void Awake() override {
    if (auto* controller = Controller::Instance()) seen = controller->label;
  }
};

// Doubled braces are literal ones for fmt; {0} fills both the object's name and the label.
// ControllerObject("off", false) gives an inactive object named "off" whose controller has the
// label "off".
std::string ControllerObject(const std::string& label, bool active = true) {
  return fmt::format(R"({{"name":"{0}","active":{1},"components":[{{"type":"Controller",)"
                     R"("fields":{{"label":"{0}"}}}}]}})",
                     label, active ? "true" : "false");
}

std::string Scene(const std::string& objects) { return R"({"objects":[)" + objects + "]}"; }

std::string InstanceLabel() {
  Controller* controller = Controller::Instance();
  return controller ? controller->label : "(none)";
}

class SingletonXTest : public FoundationTest {
protected:
  SingletonXTest() {
    // The scene texts name these types, so both are registered before a test loads a scene.
    engine::RegisterType<Controller>("Controller");
    engine::RegisterType<EarlyReader>("EarlyReader");
  }
  TestWorld world;
};

TEST_F(SingletonXTest, InstanceFindsTheControllerBeforeItsOwnAwakeRan) {
  // The reader stands first in the scene so that its Awake comes before the controller's. Its
  // label is already set then, as "gameplay" is what the reader sees.
  AddGameScenes(world,
                {{"GamePlay", Scene(R"({"name":"Reader","components":[{"type":"EarlyReader"}]},)" +
                                    ControllerObject("gameplay"))}});
  SceneHandler::LoadScene(AllScenes::GamePlay);
  EXPECT_EQ(engine::FindFirstObjectByType<EarlyReader>()->seen, "gameplay");
  EXPECT_EQ(InstanceLabel(), "gameplay");
}

TEST_F(SingletonXTest, AfterASceneChangeInstanceGivesThatScenesControllerOrNone) {
  AddGameScenes(world, {{"MainMenu", Scene(ControllerObject("menu"))},
                        {"GamePlay", Scene(ControllerObject("gameplay"))}});
  SceneHandler::LoadScene(AllScenes::MainMenu);
  EXPECT_EQ(InstanceLabel(), "menu");
  SceneHandler::LoadScene(AllScenes::GamePlay);
  EXPECT_EQ(InstanceLabel(), "gameplay");
  // FreeMode was given no objects of its own here, so the answer must be none and not the
  // controller of the scene just left.
  SceneHandler::LoadScene(AllScenes::FreeMode);
  EXPECT_EQ(InstanceLabel(), "(none)");
}

TEST_F(SingletonXTest, SwitchedOffControllersAreNotFoundAndNoneIsCreated) {
  // The inactive controller comes first in GamePlay, so a search that merely took the first one
  // would answer "off".
  AddGameScenes(world,
                {{"GamePlay", Scene(ControllerObject("off", false) + "," + ControllerObject("on"))},
                 {"FreeMode", Scene(ControllerObject("off", false))}});
  SceneHandler::LoadScene(AllScenes::GamePlay);
  EXPECT_EQ(InstanceLabel(), "on");

  SceneHandler::LoadScene(AllScenes::FreeMode);
  EXPECT_EQ(InstanceLabel(), "(none)");
  // Passing true counts inactive objects too. One controller means that asking for the instance
  // added none.
  EXPECT_EQ(engine::FindObjectsByType<Controller>(true).size(), 1u);
  // The earlier answer of none is not kept: once the object is switched on, the next call finds
  // its controller.
  engine::FindObjectsByType<Controller>(true).front()->gameObject().SetActive(true);
  EXPECT_EQ(InstanceLabel(), "off");
}

} // namespace
