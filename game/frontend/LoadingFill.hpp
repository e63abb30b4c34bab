#pragma once
#include <string>

// The fill of a loading display on game time: each step adds the frame's scaled delta time over
// the display's duration, so it stands still while the time scale is 0. A duration of 0 or less
// is full at once rather than dividing by zero.
class LoadingFill {
public:
  explicit LoadingFill(float duration);

  bool Full() const { return fill_ >= 1; }
  void Advance();
  // The fill as set, above 1 after the last step.
  float value() const { return fill_; }
  // floor(clamp(fill, 0, 1) × 100) followed by "%".
  std::string Percent() const;

private:
  float duration_;
  float fill_ = 0;
};
