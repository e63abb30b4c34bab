#pragma once
#include "engine/core/Component.hpp"

#include <string>

// Scene data that leaves out a reference a component needs is reported once, and the component
// goes on without that reference instead of failing in every frame.
class MissingReference {
public:
  explicit MissingReference(const char* what) : what_(what) {}

  // Whether the reference is there; the first time it is not, a warning names it and its owner.
  bool Check(bool present, const engine::Component& owner);

private:
  const char* what_;
  bool logged_ = false;
};
