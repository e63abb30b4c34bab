#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"

// A button that opens the privacy-policy address; the scene data binds VisitWebsite to it.
class PrivacyPolicyBtn : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<PrivacyPolicyBtn>& t) {
    t.Method("VisitWebsite", &PrivacyPolicyBtn::VisitWebsite);
  }

  void VisitWebsite();
};
