#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// The root of a UI hierarchy, covering the whole screen. Its layout units are those of a
// reference resolution (1920×1080), scaled to the screen. A disabled canvas is neither drawn nor
// hit; the components below it keep running.
class Canvas final : public Behaviour {
public:
  static void Describe(TypeInfo<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  }

  // Screen pixels per layout unit: the reference resolution matched to the screen's width (0),
  // height (1) or a logarithmic blend of the two.
  float scaleFactor() const;
  // No canvas above it: a root canvas takes the screen as its rectangle.
  bool isRootCanvas() const;

  int sortingOrder = 0; // higher is drawn later, on top
  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;

protected:
  void Awake() override;
  void OnDestroy() override;
};

} // namespace engine
