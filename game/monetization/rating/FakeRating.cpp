/*
 * Runs the star prompt from display to submission. Rate lights the stars and schedules
 * OnSubmitFakeRating, which records the count, closes the popup, passes high ratings to AppRating
 * and then asks for the MREC advert whatever the count.
 */
#include "game/monetization/rating/FakeRating.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/monetization/ads/AdsManager.hpp"
#include "game/monetization/analytics/AnalyticsManager.hpp"
#include "game/monetization/rating/AppRating.hpp"

#include <string>

void FakeRating::Awake() {
  if (FakeRating* older = instance.Get(); older && older != this) {
    // The older prompt's buttons would reach a destroyed component: it must not stay on screen.
    if (older->Popup) older->Popup->SetActive(false);
    engine::Destroy(*older);
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void FakeRating::Start() { StarsCount = 0; }

int FakeRating::Onetime() { return engine::Prefs::GetInt("IsRated", 0); }

void FakeRating::SetOnetime(int value) { engine::Prefs::SetInt("IsRated", value); }

void FakeRating::ShowFakeRatingPanel() {
  if (Onetime() != 0) return;
  if (!Popup) return engine::Log::Error("FakeRating: the prompt has no Popup", this);
  Popup->SetActive(true);
}

void FakeRating::Rate(int count) {
  // A count of 3 lights indices 0 to 2 and switches the rest off, so a lower second press also
  // corrects the display.
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < count);
  StarsCount = count;
  if (count >= 4) {
    if (text) text->text = "THANK YOU SO MUCH !";
    if (emoji) emoji->SetActive(true);
  }
  Invoke(
      [self = engine::Ref<FakeRating>(this)] {
        // The component may be destroyed during the delay; the submission is then dropped.
        if (FakeRating* alive = self.Get()) alive->OnSubmitFakeRating();
      },
      SubmitDelay);
}

void FakeRating::OnSubmitFakeRating() {
  SetOnetime(1);
  AnalyticsManager::ReportCustomEvent(AnalyticsType::Extras, {"Rate", std::to_string(StarsCount)});
  engine::Prefs::SetInt("Rating", StarsCount);
  if (Popup) Popup->SetActive(false);
  // 4 and 5 go on to the store review; 3 or fewer are only stored and reported.
  if (engine::Prefs::GetInt("Rating", 0) > 3) {
    engine::Log::Error("Rate Original");
    // Started on the AppRating component, so the routine belongs to that object and not to this
    // prompt.
    if (AppRating* review = AppRating::instance.Get()) review->StartRoutine(review->LaunchReview());
  }
  AdsManager* ads = AdsManager::Instance().Get();
  if (!ads) return engine::Log::Warning("FakeRating: no AdsManager, so no MREC", this);
  ads->ShowMREC();
}
