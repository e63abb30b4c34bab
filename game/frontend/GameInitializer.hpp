#pragma once
#include "engine/core/AsyncOperation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Image.hpp"

#include <memory>

// The boot loading screen: loads "MainMenu" in the background behind a bar that fills over five
// seconds of game time, and lets the menu activate once the bar is full. A binding of its scene
// calls LoadMainMenu.
class GameInitializer : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<GameInitializer>& t) {
    t.Field("LoadingPanel", &GameInitializer::LoadingPanel)
        .Field("LoadingImg", &GameInitializer::LoadingImg)
        .Method("LoadMainMenu", &GameInitializer::LoadMainMenu);
  }

  // A second call while the menu loads starts no second load.
  void LoadMainMenu();

  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::Image> LoadingImg; // its fill amount shows the progress, unclamped

private:
  engine::Routine LoadMenu();

  std::shared_ptr<engine::AsyncOperation> load_;
};
