#pragma once
#include "game/monetization/services/AdFormat.hpp"

#include <optional>
#include <string>

// The kit's two stored flags, "PrivacyPolicy" and "UseLogs" (nothing writes 0 back into either),
// the internet reachability test, and the second advert network's sample units for test mode.
class AdConstants {
public:
  // A carrier data network or a local network both count as online.
  static bool InternetAvailable();
  static bool PolicyAccepted();
  static bool UseLogs();

  // Both flush the settings store at once, so the flag survives a kill right after.
  static void AcceptPolicy();
  static void EnableLogs();

  // The network's published sample unit of the format; none for RewardedInt and Collapsible.
  static std::optional<std::string> GetAdmobTestID(AdFormat format);
};
