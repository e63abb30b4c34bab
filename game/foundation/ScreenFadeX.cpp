/*
 * Runs screen fades as routines that step a shared progress timer and paint the overlay's alpha
 * from a curve. Every public call goes through Restart, so two fades never write the timer and
 * image together. InOut chains two plain fades around a hold and keeps the overlay on between
 * them.
 */
#include "game/foundation/ScreenFadeX.hpp"

#include "engine/core/Time.hpp"

#include <algorithm>

void ScreenFadeX::In(float duration, bool disableImage, Callback onComplete) {
  Restart(Fade(true, disableImage, duration, std::move(onComplete)));
}

void ScreenFadeX::Out(float duration, bool disableImage, Callback onComplete) {
  Restart(Fade(false, disableImage, duration, std::move(onComplete)));
}

void ScreenFadeX::InOut(float duration, bool disableImage, float interval, Callback onInterval,
                        Callback onComplete) {
  Restart(InOutRoutine(duration, disableImage, interval, std::nullopt, std::move(onInterval),
                       std::move(onComplete)));
}

void ScreenFadeX::InOut(float duration, bool disableImage, float interval, float delay,
                        Callback onInterval, Callback onComplete) {
  Restart(InOutRoutine(duration, disableImage, interval, delay, std::move(onInterval),
                       std::move(onComplete)));
}

void ScreenFadeX::Restart(engine::Routine routine) {
  StopAllRoutines();
  StartRoutine(std::move(routine));
}

engine::Routine ScreenFadeX::Fade(bool fadeIn, bool disableImage, float duration,
                                  Callback onComplete) {
  if (!fadeImage->gameObject().activeSelf()) SetOverlayActive(true);
  timer = 0;
  // Copied once, so SetColor during a fade takes effect from the next one.
  const engine::Color color = fadeColor;
  if (duration <= 0) {
    // A fade with no length ends at once, at its final colour, instead of dividing by zero.
    timer = 1;
    Paint(color, fadeIn);
  }
  // A 0.5-second fade with 0.2-second frames steps through 0.4, 0.8 and 1.2. Waiting after each
  // paint leaves the final colour up for a frame before the overlay can be switched off.
  while (timer < 1) {
    timer += engine::Time::UnscaledDeltaTime() / duration;
    Paint(color, fadeIn);
    co_await engine::NextFrame();
  }
  SetOverlayActive(!disableImage);
  // Runs last, so a callback that starts another fade does not have its overlay switched off by
  // this one.
  if (onComplete) onComplete();
}

engine::Routine ScreenFadeX::InOutRoutine(float duration, bool disableImage, float interval,
                                          std::optional<float> delay, Callback onInterval,
                                          Callback onComplete) {
  if (delay) co_await engine::RealSeconds(*delay);
  // Each half gets half the duration, no callback and disableImage false; otherwise the cover
  // would vanish before the hold.
  co_await Fade(true, false, duration * 0.5f, {});
  if (onInterval) onInterval();
  co_await engine::RealSeconds(interval);
  co_await Fade(false, false, duration * 0.5f, {});
  SetOverlayActive(!disableImage);
  if (onComplete) onComplete();
}

void ScreenFadeX::Paint(const engine::Color& color, bool fadeIn) {
  // The curve may overshoot, and so may the timer, hence the clamp. Fading out mirrors the same
  // curve: coverage 0.25 gives alpha 0.25 going in and 0.75 going out.
  float coverage = std::clamp(fadeAnim.Evaluate(timer), 0.0f, 1.0f);
  fadeImage->color = {color.r, color.g, color.b, fadeIn ? coverage : 1 - coverage};
}
