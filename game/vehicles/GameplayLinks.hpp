#pragma once
#include "engine/core/Ref.hpp"

#include <functional>

class CarCamera;
class ScreenFadeX;

// What the vehicles ask of the gameplay scene's controller and its in-game screens. Both belong
// to the levels, which build on the vehicles, so the levels install the answers here and the
// vehicles only ask. Without installed links there is no chase camera and no fade overlay.
class GameplayLinks {
public:
  struct Links {
    std::function<engine::Ref<CarCamera>()> RccCam;       // the controller's chase camera
    std::function<engine::Ref<ScreenFadeX>()> ScreenFade; // the in-game fade overlay
    std::function<void(float delay)> LevelCompletePopup;  // opens the complete panel once
  };

  // Empty links remove the installed ones.
  static void Install(Links links);

  static engine::Ref<CarCamera> RccCam();
  static engine::Ref<ScreenFadeX> ScreenFade();
  // Throws engine::NullReferenceError when the scene has no in-game screens.
  static void LevelCompletePopup(float delay);

private:
  static inline Links links_;
};
