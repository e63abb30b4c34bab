#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/ui/GUI.hpp"
#include "engine/ui/Rect.hpp"

#include <string>

// An overlay label with the smoothed frame time and frame rate, for the run; it may also force
// a target frame rate. The first display of the run stays, later ones remove their own object.
class FPSDisplay : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<FPSDisplay>& t) {
    t.Field("fpsAnchor", &FPSDisplay::fpsAnchor)
        .Field("color", &FPSDisplay::color)
        .Field("fontSize", &FPSDisplay::fontSize)
        .Field("SetCustomFrames", &FPSDisplay::SetCustomFrames)
        .Field("frameRate", &FPSDisplay::frameRate);
  }

  static inline engine::Ref<FPSDisplay> Instance;

  // The label: milliseconds with one decimal, frames per second without, halves rounded away
  // from zero.
  static std::string FormatLabel(float deltaTime, float fps);

  engine::TextAnchor fpsAnchor = engine::TextAnchor::UpperLeft;
  engine::Color color{1, 0, 0, 1};
  int fontSize = 3;    // per 2 % of the screen height
  float deltaTime = 0; // smoothed unscaled frame time, seconds
  bool SetCustomFrames = false;
  int frameRate = 60;
  engine::Rect rect;
  engine::GUIStyle style;
  float fps = 0;

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
};
