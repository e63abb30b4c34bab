#pragma once
#include <string>

// The kit's one way to show the player a short text: an Android toast, on the calling thread.
class MobileToast {
public:
  // Shows nothing without a current activity; never throws.
  static void Show(const std::string& message, bool isLong);
};
