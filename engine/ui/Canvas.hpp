#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// How a canvas fits its reference resolution to the screen: by a blend of width and height, or
// by the one that keeps the whole reference on screen (expand) or fills the screen with it
// (shrink). Expand lets a layout drawn for the reference lie wholly on any screen shape.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// The root of a UI hierarchy, covering the whole screen. Its layout units are those of a
// reference resolution (1920×1080), scaled to the screen. A disabled canvas is neither drawn nor
// hit; the components below it keep running.
class Canvas final : public Behaviour {
public:
  static void Describe(TypeInfo<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("screenMatchMode", &Canvas::screenMatchMode);
  }

  // Screen pixels per layout unit: the reference resolution matched to the screen's width (0),
  // height (1) or a logarithmic blend of the two; or the smaller (expand) or larger (shrink) of
  // the width and height ratios. A kept layout tells whether it still holds by these fields and
  // the screen size, not by the factor: whatever else the factor comes to read goes there too.
  float scaleFactor() const;
  // No canvas above it: a root canvas takes the screen as its rectangle.
  bool isRootCanvas() const;

  int sortingOrder = 0; // higher is drawn later, on top
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

protected:
  void Awake() override;
  void OnDestroy() override;
};

} // namespace engine
