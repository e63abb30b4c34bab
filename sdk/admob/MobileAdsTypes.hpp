#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace sdk::admob {

// Where a banner view sits on screen.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

// The application's state as the app-state event reports it.
enum class AppState {
  Background = 0,
  Foreground = 1,
};

// The under-age-of-consent tag of the request configuration.
enum class TagForUnderAgeOfConsent {
  Unspecified = -1,
  False = 0,
  True = 1,
};

// How exact a paid value is.
enum class PrecisionType {
  Unknown = 0,
  Estimated = 1,
  PublisherProvided = 2,
  Precise = 3,
};

// How a shown full-screen advert ends: by itself at once, by the close button, or never.
enum class CloseMode {
  AtOnce,
  OnClose,
  Never,
};

enum class AdKind {
  Banner,
  Interstitial,
  Rewarded,
};

const char* ToString(AdPosition position);
const char* ToString(AdKind kind);
const char* ToString(PrecisionType precision);

struct RequestConfiguration {
  TagForUnderAgeOfConsent UnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
};

// A banner size in density-independent pixels; a width of FullWidth spans the screen.
struct AdSize {
  static constexpr int FullWidth = -1;
  int Width = 320;
  int Height = 50;
  bool operator==(const AdSize&) const = default;
};

// One advert request: its extras ("npa" and the like).
struct AdRequest {
  std::map<std::string, std::string> Extras;
};

// The revenue of one paid impression, in micro-units of its currency.
struct AdValue {
  std::int64_t Value = 0;
  std::string CurrencyCode = "USD";
  PrecisionType Precision = PrecisionType::Precise;
};

struct AdError {
  int Code = 0;
  std::string Message;
};

struct Reward {
  std::string Type = "coins";
  double Amount = 1;
};

// Error codes the service reports.
namespace ErrorCode {
constexpr int InternalError = 0;
constexpr int InvalidRequest = 1;
constexpr int NetworkError = 2;
constexpr int NoFill = 3;
constexpr int AdAlreadyUsed = 19;
constexpr int NotReady = 20;
} // namespace ErrorCode

// The advert on screen, as the advert panel draws it.
struct ShownAd {
  AdKind kind = AdKind::Interstitial;
  std::string adUnitId;
  CloseMode closeMode = CloseMode::AtOnce;
  std::uint64_t serial = 0;
};

// What a banner view looks like from outside.
struct BannerState {
  std::string adUnitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  bool loaded = false;
  bool visible = true; // a view shows once loaded, until it is hidden
  bool destroyed = false;
  int loads = 0;
  AdRequest lastRequest;
};

} // namespace sdk::admob
