#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/math/Types.hpp"
#include "engine/ui/Rect.hpp"

// The hidden log switch of a run that shows the privacy policy: an invisible button over the
// bottom-right corner of the screen, there for ten seconds; its fifth press switches the kit's
// logs on for good.
class MonetizationDebugger : public engine::Behaviour {
public:
  MonetizationDebugger();

protected:
  void Start() override;
  void OnGUI() override;

private:
  int logsCount = 0;
  float width = 0.2f;       // of the screen width
  float height = 0.25f;     // of the screen height
  engine::Rect bottomRight; // sized from the screen at construction
  engine::Color transparent{1, 1, 1, 0};
};
