#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Faults a run scripts into the simulated services before the game starts: "nofill" (neither
// advert network fills any unit) and "consent-error" (the first consent update fails). The
// connection comes and goes by the player's network schedule instead.
class ServiceFaults {
public:
  // Splits a comma list; false with `error` naming the first fault it does not know.
  static bool Parse(const std::string& list, std::vector<std::string>& faults, std::string& error);
  // `assetsDir` and the data folder hold the advert unit ids that no-fill applies to.
  static void Apply(const std::vector<std::string>& faults, const std::filesystem::path& assetsDir);
};
