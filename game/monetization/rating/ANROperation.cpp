#include "game/monetization/rating/ANROperation.hpp"

#include "engine/core/Objects.hpp"
#include "sdk/android/JavaClasses.hpp"

void ANROperation::Awake() { engine::DontDestroyOnLoad(gameObject()); }

// A bridge failure is left to the engine, which logs it as an error.
void ANROperation::Start() {
  sdk::android::ANRSucker::create();
  sdk::android::ANRSucker::start();
}
