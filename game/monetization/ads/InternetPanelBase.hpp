#pragma once
#include "engine/core/Behaviour.hpp"

// The no-internet popup's decision as the facade starts it: the connectivity watch, which lies
// above the facade, derives from it.
class InternetPanelBase : public engine::Behaviour {
public:
  // Called once, when the kit's services start; returns at once.
  virtual void Initialize() = 0;
};
