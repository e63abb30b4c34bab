#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/TypeRegistry.hpp"

namespace engine {

// Fades a whole UI branch: every graphic below it is drawn with its alpha multiplied by this.
class CanvasGroup : public Component {
public:
  static void Describe(TypeInfo<CanvasGroup>& t) { t.Field("alpha", &CanvasGroup::alpha); }

  float alpha = 1;
};

} // namespace engine
