#pragma once
#include "engine/platform/PrefsStore.hpp"

// The app's default Android preferences, where the consent service leaves the IAB TCF values.
namespace DefaultPreferences {

engine::PrefsStore& Store();
// Hands the consent service this store to write its TCF values into (the player and tests, once).
void ConnectConsentService();

} // namespace DefaultPreferences
