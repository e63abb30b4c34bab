#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sdk::applovin {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* ToString(AdFormat format);

enum class BannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  CenterLeft,
  Centered,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};
const char* ToString(BannerPosition position);

// A colour as four floats from 0 to 1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

// What the service tells about one advert with its events. Revenue is in US dollars.
struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat adFormat = AdFormat::Banner;
  std::string networkName;
  std::string placement; // the show's placement; empty without one
  double revenue = 0;
  std::string revenuePrecision;
};

// The error codes the simulated service uses itself; a script may answer with any other.
namespace ErrorCode {
inline constexpr int NoFill = 204;
inline constexpr int NetworkError = -1000;
inline constexpr int NotInitialized = -5000;
inline constexpr int AdNotReady = -24;
inline constexpr int AdAlreadyShowing = -23;
} // namespace ErrorCode

struct ErrorInfo {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string label;
  int amount = 0;
};

// What the SDK-initialised event carries.
struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

// How a displayed full-screen advert ends.
enum class CloseMode {
  AtOnce,  // the hidden event follows the display at once (a rewarded advert rewards first)
  OnClose, // the advert stays on screen until its panel is closed
  Never,   // the service never sends the hidden event; closing the panel does nothing
};

// The full-screen advert on screen, for the interface layer to draw as a panel. A rewarded
// advert shown with a close button counts down before it rewards; closing it earlier forfeits
// the reward.
struct ShownAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string placement;
  CloseMode closeMode = CloseMode::AtOnce;
  bool rewardCountdownRunning = false;
  std::chrono::steady_clock::time_point rewardAt; // when the countdown ends
  std::uint64_t serial = 0;                       // grows with every display
};

// A banner or MREC as the service holds it.
struct AdViewState {
  AdFormat format = AdFormat::Banner;
  BannerPosition position = BannerPosition::BottomCenter;
  bool visible = false;
  bool loaded = false;
  bool autoRefresh = false;
  std::optional<float> width;
  std::optional<Color> backgroundColor;
  std::map<std::string, std::string> extraParameters;
};

} // namespace sdk::applovin
