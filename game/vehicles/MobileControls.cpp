/*
 * Copies the touch controls' current values into the static record on each Update.
 */
#include "game/vehicles/MobileControls.hpp"

#include "engine/core/Time.hpp"

namespace MobileControls {

void MobileControls::FeedMobileInputs() {
  mobileInputs.throttleInput = throttleInput->Output;
  mobileInputs.reverseInput = reverseInput->Output;
  // Both buttons fully held cancel out: 1 - 1 = 0.
  mobileInputs.steerInput = rightAxis->Output - leftAxis->Output;
  // A press in frame 10 sets this in frame 11 alone.
  mobileInputs.tankShoot = engine::Time::FrameCount() == tankShoot->m_LastPressedFrame + 1;
}

} // namespace MobileControls
