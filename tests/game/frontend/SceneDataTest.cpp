// Checks over the authored content: the front end's scenes and templates load without errors,
// every button calls a method its target has, and the data the code relies on is in place.
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Fields.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Scene.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "game/frontend/FakeCoinsReward.hpp"
#include "game/frontend/MainMenuHandler.hpp"
#include "game/frontend/ThirdPersonController.hpp"
#include "game/frontend/VehicleSelctionsScript.hpp"
#include "game/frontend/VehicleType_.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "tests/game/frontend/FrontendTestSupport.hpp"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads authored scenes as the game does and walks their objects to check the wiring that code
// takes for granted. LoadAll gives the objects and ExpectBindingsResolve checks the buttons among
// them. The pointers it returns belong to the active scene and are dead after the next load.
class SceneData : public FrontendTest {
protected:
  // Loads a scene of assets/ and lists every object, shown or not.
  std::vector<engine::GameObject*> LoadAll(const std::string& scene) {
    // Started before the load, so errors logged while the scene is being built are counted.
    engine::ScopedLogCapture log;
    Load(scene);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u) << scene << " loads with errors";
    std::vector<engine::GameObject*> objects;
    // Roots are walked with inactive children included, because most panels start hidden and their
    // buttons need checking too.
    for (engine::GameObject* root : world.scenes().ActiveScene()->GetRootGameObjects())
      for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
        objects.push_back(&t->gameObject());
    return objects;
  }

  // Every persistent listener of every button names a live target with that bindable method,
  // taking the kind of argument the data gives.
  static void ExpectBindingsResolve(const std::vector<engine::GameObject*>& objects) {
    // Counts the listeners checked. Without it, objects with no listeners at all would pass, since
    // the loops would have nothing to test.
    int bindings = 0;
    for (engine::GameObject* object : objects)
      for (engine::Button* button : object->GetComponents<engine::Button>())
        for (const engine::PersistentListener& listener : button->onClick.persistentListeners()) {
          SCOPED_TRACE(fmt::format("{} → {}", object->name(), listener.method));
          // The fatal assertions below leave this function at the first broken listener, so the
          // rest of that scene's buttons go unchecked until it is mended. The caller carries on.
          engine::Object* target = listener.target.Get();
          ASSERT_NE(target, nullptr);
          // Looked up from the target object itself, so the method is searched for on its actual
          // type.
          const engine::TypeDescriptor* type = engine::TypeRegistry::Global().FindFor(*target);
          ASSERT_NE(type, nullptr);
          const engine::MethodInfo* method = type->FindMethod(listener.method);
          ASSERT_NE(method, nullptr) << type->name << " has no such method";
          // The name alone is not enough: a method taking an int, for example, cannot be bound
          // with data that carries a string.
          EXPECT_EQ(method->argument, listener.argument.kind);
          ++bindings;
        }
    EXPECT_GT(bindings, 0);
  }
};

TEST_F(SceneData, MainMenuBindsEveryButtonAndFillsEveryReference) {
  auto objects = LoadAll("MainMenu");
  ExpectBindingsResolve(objects);
  auto& menu = *engine::FindFirstObjectByType<MainMenuHandler>();
  // Goes over the addresses of the members, so each reference is tested in place on the loaded
  // menu.
  for (auto* ref :
       {&menu.MainPanel, &menu.MoreCoinsPanel, &menu.ModesPanel, &menu.CareerLevelSelection,
        &menu.SnowLevelSelection, &menu.LoadingPanel, &menu.ModeLocked, &menu.ModeLockedPanel})
    EXPECT_TRUE(*ref);
  EXPECT_TRUE(menu.CoinsText && menu.LoadingPercent && menu.ModeLockedText);
  EXPECT_FALSE(menu.RateUs_.empty() || menu.MoreGames_.empty());

  // Read from a newly built GameData, so the check uses the default level count and not whatever
  // is stored. The number is copied out before the temporary object goes. The snow grid is
  // measured against the same Career count.
  const size_t levels = GameData().GetMode(GameModes::Career)->MaxLevels;
  for (auto* grid : {&menu.LevelBtns, &menu.SnowLevelBtns})
    EXPECT_GE(grid->size(), levels);
  for (auto* grid : {&menu.LevelLockedBtns, &menu.SnowLevelLockedBtns})
    EXPECT_GE(grid->size(), levels);
  for (auto* grid : {&menu.tweenPlayers, &menu.SnowTweenPlayers}) {
    EXPECT_GE(grid->size(), levels);
    // Each player must be assigned and must start disabled, because an enabled one would highlight
    // its level before the menu has chosen any.
    for (auto& player : *grid)
      EXPECT_TRUE(player && !player->enabled()) << "the menu switches the highlight on";
  }
  EXPECT_EQ(menu.ModeLockedPanel->transform().localScale(), engine::Vector3(0))
      << "the popup grows from nothing";

  auto& offer = *engine::FindFirstObjectByType<FakeCoinsReward>();
  EXPECT_GE(offer.Rewards.size(), 3u);
  // Compares the addresses of the two root transforms. Were the offer under the same root as the
  // main panel, switching panels could stop its carousel.
  EXPECT_NE(&offer.transform().root(), &menu.MainPanel->transform().root())
      << "the carousel runs on an object that no panel switch hides";
}

TEST_F(SceneData, YardVehiclesHaveUniqueKeysOfTheirOwnAndAnIndexEach) {
  auto objects = LoadAll("FreeModeSelction");
  ExpectBindingsResolve(objects);
  // Keys the rest of the game and the kit store; a vehicle's flag must never overwrite one.
  const std::set<std::string> otherKeys = {"GameData_PrefsKey",
                                           "CarsData_PrefsKey",
                                           "SnowModeOpen",
                                           "FreeModeOpen",
                                           "VehicleselCount",
                                           "UseLogs",
                                           "Rate",
                                           "RemoteValues",
                                           "FirstLaunch",
                                           "PrivacyPolicy",
                                           "UMP_initializeAds",
                                           "UMP_isPersonalized",
                                           "UMP_isEurArea"};
  auto vehicles = engine::FindObjectsByType<VehicleType_>();
  ASSERT_GE(vehicles.size(), 5u);
  // Sets drop duplicates, so a set as large as the vehicle list means every value in it is unique.
  // A shared name would make two vehicles share one stored flag.
  std::set<std::string> names;
  std::set<int> indexes;
  int locked = 0;
  for (VehicleType_* vehicle : vehicles) {
    SCOPED_TRACE(vehicle->NameVeh);
    EXPECT_TRUE(vehicle->NameVeh.starts_with("YardVehicle_"));
    EXPECT_FALSE(otherKeys.contains(vehicle->NameVeh));
    names.insert(vehicle->NameVeh);
    indexes.insert(vehicle->Vehcount);
    // Adds one for each vehicle that is not purchased by default; at least one must be left.
    locked += !vehicle->purchased;
    EXPECT_EQ(vehicle->gameMode, GameModes::Free);
    // One collider must satisfy both conditions at once, tagged Vehicle and not a trigger. A
    // tagged trigger beside an untagged solid collider does not count.
    bool tagged = false;
    for (auto* collider : vehicle->GetComponentsInChildren<engine::Collider>(true))
      tagged |= collider->CompareTag("Vehicle") && !collider->isTrigger();
    EXPECT_TRUE(tagged) << "the character's trigger needs a collider tagged Vehicle";
  }
  EXPECT_EQ(names.size(), vehicles.size()) << "one flag per vehicle";
  // Lowest 0, highest n - 1 and n different values together leave no gap: six vehicles must carry
  // exactly 0 to 5.
  EXPECT_EQ(*indexes.begin(), 0);
  EXPECT_EQ(*indexes.rbegin(), static_cast<int>(vehicles.size()) - 1);
  EXPECT_EQ(indexes.size(), vehicles.size());
  EXPECT_GT(locked, 0) << "some vehicles drive only after an advert";

  auto& yard = *engine::FindFirstObjectByType<VehicleSelctionsScript>();
  EXPECT_FALSE(yard.DriveButton->activeSelf());
  EXPECT_FALSE(yard.DriveAdButton->activeSelf());
  EXPECT_FALSE(yard.LoadingPanel->activeSelf());
  // The trigger has to sit on the character's own object; GetComponents does not look into its
  // children.
  bool trigger = false;
  for (auto* collider :
       ThirdPersonController::instance->gameObject().GetComponents<engine::Collider>())
    trigger |= collider->isTrigger();
  EXPECT_TRUE(trigger);
}

// Each yard vehicle's index picks its own free level, which spawns that vehicle.
TEST_F(SceneData, FreeModeHasAFreeLevelForEveryYardVehicle) {
  LoadAll("FreeModeSelction");
  // Kept as strings, because loading FreeMode in the loop destroys the vehicles they were read
  // from.
  std::vector<std::string> kinds;
  // Cuts the 12 characters of the prefix, so "YardVehicle_Tank" leaves "Tank". The position in
  // this list is used as the vehicle's index below, so the test relies on the search returning the
  // vehicles in Vehcount order.
  for (VehicleType_* vehicle : engine::FindObjectsByType<VehicleType_>())
    kinds.push_back(vehicle->NameVeh.substr(std::string("YardVehicle_").size()));
  for (int index = 0; index < static_cast<int>(kinds.size()); ++index) {
    SCOPED_TRACE(kinds[index]);
    // The stored index and the mode must both be set before the load, since the level is chosen
    // from them when FreeMode starts.
    engine::Prefs::SetInt("VehicleselCount", index);
    GameData::Instance().SelectedMode = GameModes::Free;
    LoadAll("FreeMode");
    world.Frame();
    GamePlayHandler* gameplay = GamePlayHandler::Instance();
    ASSERT_TRUE(gameplay && gameplay->CurrentLevel);
    // Levels are numbered from 1 and indexes from 0, so index 4 must give Free_Level5. "(Clone)"
    // marks a copy made from a template.
    EXPECT_EQ(gameplay->CurrentLevel->gameObject().name(),
              fmt::format("Free_Level{}(Clone)", index + 1));
    ASSERT_NE(gameplay->ActiveVehicle(), nullptr);
    EXPECT_NE(gameplay->ActiveVehicle()->gameObject().name().find(kinds[index]), std::string::npos)
        << gameplay->ActiveVehicle()->gameObject().name();
  }
}

TEST_F(SceneData, BootLoaderTemplateBindsItsLoader) {
  // An empty scene holds the copy, so the objects and errors checked below come from the template
  // alone.
  world.scenes().AddSceneText("Splash", R"({"objects": []})");
  Load("Splash");
  engine::ScopedLogCapture log;
  engine::Ref<engine::GameObject> loader =
      world.engine().assets().LoadTemplate("frontend/BootLoader");
  ASSERT_TRUE(loader);
  // The bindings are checked on a live copy, because its listeners have to point at the copy's own
  // components.
  auto& copy = engine::Instantiate(*loader, {0, 0, 0}, engine::Quat::Identity());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
  std::vector<engine::GameObject*> objects;
  for (engine::Transform* t : copy.GetComponentsInChildren<engine::Transform>(true))
    objects.push_back(&t->gameObject());
  ExpectBindingsResolve(objects);
}

// Every sprite an image of a scene or template names is there, as a sprite file or as a texture
// drawn whole: an image without its sprite draws a plain white panel.
TEST(SceneSprites, EveryImageNamesASpriteThatExists) {
  const std::string assets = CONVOY_ASSETS_DIR;
  // Counts the sprites looked up, so that a walk which found no images cannot pass.
  int sprites = 0;
  // A std::function, because the lambda has to call itself by name for the nested nodes.
  std::function<void(const engine::Json&, const std::string&)> check =
      [&](const engine::Json& node, const std::string& file) {
        if (node.is_object() && node.contains("type") && node["type"] == "Image") {
          // The defaults let an Image without fields, or without a sprite among them, pass through
          // without an exception.
          std::string sprite = node.value("fields", engine::Json::object()).value("sprite", "");
          if (!sprite.empty()) {
            ++sprites;
            EXPECT_TRUE(
                std::filesystem::exists(fmt::format("{}/sprites/{}.sprite.json", assets, sprite)) ||
                std::filesystem::exists(fmt::format("{}/textures/{}.png", assets, sprite)))
                << file << " names a missing sprite " << sprite;
          }
        }
        // Goes into every array and object, an Image included, so images nested at any depth are
        // reached.
        if (node.is_structured())
          for (const engine::Json& child : node)
            check(child, file);
      };
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets + "/" + folder)) {
      // The folders may hold other kinds of file, which would not parse as JSON.
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      check(engine::Json::parse(in), entry.path().string());
    }
  EXPECT_GT(sprites, 10);
}

} // namespace
