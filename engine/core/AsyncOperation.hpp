#pragma once
#include "engine/core/Signal.hpp"

namespace engine {

// A background operation (a scene load) that routines can await and callers can hold back.
class AsyncOperation {
public:
  float progress() const { return progress_; }
  bool isDone() const { return isDone_; }
  // While false, a scene load stops at progress 0.9 and does not activate.
  bool allowSceneActivation = true;
  Signal<AsyncOperation&> completed;

  void SetProgress(float progress) { progress_ = progress; }
  void Complete() {
    progress_ = 1;
    isDone_ = true;
    completed.Emit(*this);
  }

private:
  float progress_ = 0;
  bool isDone_ = false;
};

} // namespace engine
