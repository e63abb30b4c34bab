/*
 * Forwards each request to a callable held in one static record; an unset camera or fade link
 * answers null, while an unset popup link throws.
 */
#include "game/vehicles/GameplayLinks.hpp"

#include "game/foundation/ScreenFadeX.hpp"
#include "game/vehicles/CarCamera.hpp"

// Replaces all three links together, so one left unset in the new record is gone.
void GameplayLinks::Install(Links links) { links_ = std::move(links); }

engine::Ref<CarCamera> GameplayLinks::RccCam() { return links_.RccCam ? links_.RccCam() : nullptr; }

engine::Ref<ScreenFadeX> GameplayLinks::ScreenFade() {
  return links_.ScreenFade ? links_.ScreenFade() : nullptr;
}

void GameplayLinks::LevelCompletePopup(float delay) {
  if (!links_.LevelCompletePopup) throw engine::NullReferenceError("No in-game screens are linked");
  links_.LevelCompletePopup(delay);
}
