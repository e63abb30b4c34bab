#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"

// Makes the run-long objects of the rating prompt, the review service and the watchdog from
// their templates, in the first scene that needs them: each one only while the run has none, so
// scenes loaded again leave no duplicates behind.
class RatingServicesLoader : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<RatingServicesLoader>& t) {
    t.Field("Prompt", &RatingServicesLoader::Prompt)
        .Field("Review", &RatingServicesLoader::Review)
        .Field("Watchdog", &RatingServicesLoader::Watchdog);
  }

  engine::Ref<engine::GameObject> Prompt;   // scene data: a template with a FakeRating
  engine::Ref<engine::GameObject> Review;   // scene data: a template with an AppRating
  engine::Ref<engine::GameObject> Watchdog; // scene data: a template with an ANROperation

protected:
  void Awake() override;
};
