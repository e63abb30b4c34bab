/*
 * Turns a comma list of fault names into scripted answers of the simulated services. Parse checks
 * names against one table; Apply then acts on the names it is given and passes over any it does
 * not know. For no-fill it gathers the unit ids from the advert id files, because the default
 * answer is set per unit.
 */
#include "app/autopilot/ServiceFaults.hpp"

#include "sdk/DataFolder.hpp"
#include "sdk/admob/MobileAds.hpp"
#include "sdk/applovin/MaxSdk.hpp"
#include "sdk/consent/ConsentService.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

constexpr std::array kFaults{"nofill", "consent-error"};

// The unit ids of one network's keys, from the machine's own file and the placeholders.
std::vector<std::string> UnitIds(const std::filesystem::path& assetsDir, bool mediation) {
  // Both files count: the machine's own does not replace the shipped one, so an id in both is
  // listed twice and simply gets the same default again.
  std::vector<std::string> texts;
  if (auto own = sdk::ReadDataFile("AdIds.json")) texts.push_back(*own);
  std::ifstream shipped(assetsDir / "settings" / "AdIds.json");
  std::stringstream text;
  text << shipped.rdbuf();
  texts.push_back(text.str());
  std::vector<std::string> ids;
  for (const std::string& content : texts) {
    // Parsing without exceptions: a missing shipped file gives empty text, which is no object and
    // is skipped like malformed JSON.
    const auto json = nlohmann::json::parse(content, nullptr, false);
    if (!json.is_object()) continue;
    for (const auto& [key, value] : json.items())
      if (value.is_string() && key.starts_with("Max") == mediation)
        ids.push_back(value.get<std::string>());
  }
  return ids;
}

} // namespace

bool ServiceFaults::Parse(const std::string& list, std::vector<std::string>& faults,
                          std::string& error) {
  std::stringstream in(list);
  // An empty list gives no names and passes, while "nofill,,consent-error" holds an empty name and
  // is refused.
  for (std::string fault; std::getline(in, fault, ',');) {
    if (std::ranges::find(kFaults, fault) == kFaults.end()) {
      error = "no fault '" + fault + "' (nofill, consent-error)";
      return false;
    }
    // Names before a bad one stay in the list, so it is only complete when the result is true.
    faults.push_back(fault);
  }
  return true;
}

void ServiceFaults::Apply(const std::vector<std::string>& faults,
                          const std::filesystem::path& assetsDir) {
  for (const std::string& fault : faults) {
    if (fault == "consent-error")
      sdk::consent::Service().Script().Queue("Update", sdk::Outcome::Error(1, "Internal error"));
    if (fault != "nofill") continue;
    for (const std::string& unit : UnitIds(assetsDir, true))
      sdk::applovin::Service().Script().SetDefault("Load:" + unit,
                                                   sdk::applovin::MaxSdkService::NoFill());
    for (const std::string& unit : UnitIds(assetsDir, false))
      sdk::admob::Service().Script().SetDefault("Load:" + unit,
                                                sdk::admob::MobileAdsService::NoFill());
  }
}
