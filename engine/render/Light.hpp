/*
 * Describes a light by four plain settings, each listed by name for the type registry.
 */
#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

namespace engine {

// The values count from 0, so Point is 2; a new entry placed before it would shift its number.
enum class LightType { Spot, Directional, Point };

// A light source (headless: its settings only).
class Light : public Behaviour {
public:
  static void Describe(TypeInfo<Light>& t) {
    t.Field("type", &Light::type)
        .Field("intensity", &Light::intensity)
        .Field("color", &Light::color)
        .Field("range", &Light::range);
  }

  LightType type = LightType::Point;
  float intensity = 1;
  Color color{1, 1, 1, 1};
  float range = 10;
};

} // namespace engine
