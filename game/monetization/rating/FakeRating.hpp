#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

#include <vector>

// The in-game star prompt that the level results show once after a completed level: it stores
// the rating, reports it, and hands four or five stars over to the store's review flow. Lives on
// a run-long object; the newest prompt is the live one.
class FakeRating : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<FakeRating>& t) {
    t.Field("Popup", &FakeRating::Popup)
        .Field("stars", &FakeRating::stars)
        .Field("emoji", &FakeRating::emoji)
        .Field("text", &FakeRating::text)
        .Method("ShowFakeRatingPanel", &FakeRating::ShowFakeRatingPanel)
        .Method("Rate", &FakeRating::Rate);
  }

  static inline engine::Ref<FakeRating> instance;

  static constexpr float SubmitDelay = 1.5f; // game seconds from a press to its submission

  // Shows the prompt unless a rating was ever submitted on this install.
  void ShowFakeRatingPanel();
  // A star button (1 to 5): lights that many stars and submits the count 1.5 s later; every
  // press submits once, with the count of the latest press.
  void Rate(int count);

  engine::Ref<engine::GameObject> Popup;              // scene data: the prompt panel
  std::vector<engine::Ref<engine::GameObject>> stars; // scene data: first star first
  engine::Ref<engine::GameObject> emoji;              // scene data: shown for 4 or 5 stars
  engine::Ref<engine::Text> text;                     // scene data: the thanks text
  int StarsCount = 0;

protected:
  void Awake() override;
  void Start() override;

private:
  void OnSubmitFakeRating();
  static int Onetime();
  static void SetOnetime(int value);
};
