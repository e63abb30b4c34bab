/*
 * Start applies the static flag to a newly loaded copy; Update adds up unscaled time and acts on
 * the first touch it sees past one second.
 */
#include "game/monetization/startup/AppOpenStandby.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "game/monetization/ads/AdsManager.hpp"

void AppOpenStandby::Start() { gameObject().SetActive(flag); }

void AppOpenStandby::Update() {
  timer += engine::Time::UnscaledDeltaTime();
  if (!flag || engine::Input::touchCount() == 0 || timer <= 1) return;
  flag = false;
  gameObject().SetActive(false);
  if (const auto ads = AdsManager::Instance()) ads->SetAppOpenAutoShow(false);
}
