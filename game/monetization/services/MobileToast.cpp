#include "game/monetization/services/MobileToast.hpp"

#include "sdk/android/JavaClasses.hpp"

void MobileToast::Show(const std::string& message, bool isLong) {
  using sdk::android::Toast;
  try {
    const auto activity = sdk::android::Player::currentActivity();
    if (!activity) return;
    const int length = isLong ? Toast::LENGTH_LONG() : Toast::LENGTH_SHORT();
    Toast::makeText(activity, message, length).show();
  } catch (...) {
    // A toast is a courtesy: its failure must not reach whoever wanted to tell the player.
  }
}
