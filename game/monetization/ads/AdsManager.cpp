#include "game/monetization/ads/AdsManager.hpp"

#include "engine/core/JsonRecord.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"

#include <string>

namespace {

constexpr const char* RemoteValuesKey = "RemoteValues";

// Written without flushing: it reaches the disk with the engine's next save.
std::string Store(const AdsRemoteSettings& settings) {
  std::string text = engine::JsonRecord::Write(settings);
  engine::Prefs::SetString(RemoteValuesKey, text);
  return text;
}

} // namespace

const AdsRemoteSettings& AdsManager::RemoteSettings() {
  if (!m_Remote) m_Remote = LoadRemoteSettings();
  return *m_Remote;
}

void AdsManager::SetRemoteSettings(const AdsRemoteSettings& value) {
  m_Remote = value;
  engine::Log::Info("Cloud RemoteValues : " + Store(value));
}

AdsRemoteSettings AdsManager::LoadRemoteSettings() {
  AdsRemoteSettings settings;
  std::string logged;
  if (engine::Prefs::HasKey(RemoteValuesKey)) {
    logged = engine::Prefs::GetString(RemoteValuesKey);
    const auto result = engine::JsonRecord::Read(logged, settings);
    // The kit only ever stores a record's text; anything else gets the defaults, stored afresh
    // so that the next run reads a good copy.
    if (!result.ok()) {
      engine::Log::Warning("RemoteValues does not parse (" + result.error + "): " + logged +
                           "; the defaults are used");
      logged = Store(settings);
    }
  } else {
    logged = Store(settings);
  }
  engine::Log::Info("Local RemoteValues : " + logged);
  return settings;
}
