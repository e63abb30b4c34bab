#pragma once
#include "engine/core/Behaviour.hpp"
#include "game/monetization/ads/AdsRemoteSettings.hpp"

#include <optional>

// The advert facade. So far: the kit's version and the remote settings of this run.
class AdsManager : public engine::Behaviour {
public:
  static constexpr const char* Version = "3.0.0";

  // Main thread. The first read of a run loads the copy an earlier run stored under
  // "RemoteValues", or the defaults; readers read it when they need a value and keep no copy.
  static const AdsRemoteSettings& RemoteSettings();
  // Main thread. Replaces the record for the rest of the run and stores it for the next one.
  static void SetRemoteSettings(const AdsRemoteSettings& value);

  // Forgets this run's record (tests: a new run).
  static void ResetForTests() { m_Remote.reset(); }

private:
  static AdsRemoteSettings LoadRemoteSettings();

  static inline std::optional<AdsRemoteSettings> m_Remote;
};
