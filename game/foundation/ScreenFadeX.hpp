#pragma once
#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/ui/Image.hpp"

#include <functional>
#include <optional>

// Covers the screen with a full-screen image of one colour and fades it in and out along a curve,
// in unscaled time, so fades also run while the game is paused. One fade runs at a time: each
// call stops the running one, whose remaining callbacks then never run.
class ScreenFadeX : public engine::Behaviour {
public:
  using Callback = std::function<void()>;

  static void Describe(engine::TypeInfo<ScreenFadeX>& t) {
    t.Field("fadeAnim", &ScreenFadeX::fadeAnim)
        .Field("fadeColor", &ScreenFadeX::fadeColor)
        .Field("fadeImage", &ScreenFadeX::fadeImage);
  }

  void SetColor(const engine::Color& c) { fadeColor = c; }

  // disableImage: the overlay is switched off when the whole operation ends, else left on.
  void In(float duration, bool disableImage, Callback onComplete = {});
  void Out(float duration, bool disableImage, Callback onComplete = {});
  // Covers over half the duration, calls onInterval, holds for `interval` real seconds, then
  // uncovers over the other half and calls onComplete.
  void InOut(float duration, bool disableImage, float interval, Callback onInterval,
             Callback onComplete);
  // The same after a first wait of `delay` real seconds.
  void InOut(float duration, bool disableImage, float interval, float delay, Callback onInterval,
             Callback onComplete);

  // Maps fade progress (0 at the start, 1 at the end) to coverage, clamped to 0..1 when used.
  engine::AnimationCurve fadeAnim;
  // Only its red, green and blue are used: the curve decides the alpha.
  engine::Color fadeColor{0, 0, 0, 1};
  engine::Ref<engine::Image> fadeImage;
  float timer = 0; // progress of the running fade: 0 at its start, 1 or more at its end

private:
  engine::Routine Fade(bool fadeIn, bool disableImage, float duration, Callback onComplete);
  engine::Routine InOutRoutine(float duration, bool disableImage, float interval,
                               std::optional<float> delay, Callback onInterval,
                               Callback onComplete);
  void Restart(engine::Routine routine);
  void Paint(const engine::Color& color, bool fadeIn);
  void SetOverlayActive(bool active) { fadeImage->gameObject().SetActive(active); }
};
