#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/TypeRegistry.hpp"

// A developer aid: measures, every frame, the angles between its forward direction and the way
// to a target, for the scene editor to show.
class TestScript : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<TestScript>& t) {
    t.Field("target", &TestScript::target)
        .Field("simple", &TestScript::simple)
        .Field("signed", &TestScript::signed_)
        .Field("dot", &TestScript::dot);
  }

  engine::Ref<engine::Transform> target; // scene data
  float simple = 0;                      // unsigned angle, degrees
  float signed_ = 0;                     // "signed": negative when the target lies to the left
  float dot = 0;                         // of the two directions made unit length

protected:
  void Update() override;
};
