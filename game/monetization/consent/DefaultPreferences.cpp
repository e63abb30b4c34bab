#include "game/monetization/consent/DefaultPreferences.hpp"

#include "engine/platform/Prefs.hpp"
#include "sdk/consent/ConsentService.hpp"

#include <memory>

namespace {

// Looks the store up at each write, so a store opened again (a test's fresh process) is the one
// written to.
class PrefsWriter : public sdk::consent::DefaultPreferences {
public:
  void SetString(const std::string& key, const std::string& value) override {
    ::DefaultPreferences::Store().SetString(key, value);
  }
  void SetInt(const std::string& key, int value) override {
    ::DefaultPreferences::Store().SetInt(key, value);
  }
};

} // namespace

namespace DefaultPreferences {

engine::PrefsStore& Store() { return engine::Prefs::Named("android_default"); }

void ConnectConsentService() {
  sdk::consent::Service().SetDefaultPreferences(std::make_shared<PrefsWriter>());
}

} // namespace DefaultPreferences
