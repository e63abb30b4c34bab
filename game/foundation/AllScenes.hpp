#pragma once
#include <string>

// The game's scenes, in build order; each is loaded by the name of its value.
enum class AllScenes : int {
  Splash = 0,
  MainMenu = 1,
  GamePlay = 2,
  FreeModeSelction = 3,
  FreeMode = 4
};

// The scene's name; a value without a name reads as its number (no scene carries it).
inline std::string SceneName(AllScenes scene) {
  switch (scene) {
  case AllScenes::Splash:
    return "Splash";
  case AllScenes::MainMenu:
    return "MainMenu";
  case AllScenes::GamePlay:
    return "GamePlay";
  case AllScenes::FreeModeSelction:
    return "FreeModeSelction";
  case AllScenes::FreeMode:
    return "FreeMode";
  }
  return std::to_string(static_cast<int>(scene));
}
