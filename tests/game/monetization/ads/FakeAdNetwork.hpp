#pragma once
#include "game/monetization/ads/AdNetworkBase.hpp"

#include <algorithm>
#include <string>
#include <vector>

// A second advert network for the facade's tests: started or not, with adverts ready as the
// test says, noting every call the facade makes.
class FakeAdNetwork : public AdNetworkBase {
public:
  void Initialize() override { Note("Initialize"); }
  bool HasInterstitial(bool doRequest) override {
    Note(doRequest ? "HasInterstitial(true)" : "HasInterstitial(false)");
    return interstitialReady;
  }
  bool HasRewarded(bool doRequest) override {
    Note(doRequest ? "HasRewarded(true)" : "HasRewarded(false)");
    return rewardedReady;
  }
  void ShowInterstitial() override { Note("ShowInterstitial"); }
  void ShowRewardedAd() override { Note("ShowRewardedAd"); }
  void ShowBanner() override { Note("ShowBanner"); }
  void HideBanner() override { Note("HideBanner"); }
  void DestroyBanner() override { Note("DestroyBanner"); }
  void ShowMREC() override { Note("ShowMREC"); }
  void HideMREC() override { Note("HideMREC"); }
  void DestroyMREC() override { Note("DestroyMREC"); }

  size_t Count(const std::string& call) const { return std::ranges::count(calls, call); }
  // The last of the given calls, or "" when none was made.
  std::string Last(const std::vector<std::string>& among) const {
    auto found = std::find_if(calls.rbegin(), calls.rend(), [&](const std::string& call) {
      return std::ranges::find(among, call) != among.end();
    });
    return found == calls.rend() ? "" : *found;
  }

  bool interstitialReady = false;
  bool rewardedReady = false;
  std::vector<std::string> calls;

private:
  void Note(const char* call) { calls.emplace_back(call); }
};
