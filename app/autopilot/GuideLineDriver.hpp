#pragma once
#include "app/autopilot/Driver.hpp"

// Follows the guide line: steers toward the point a few metres ahead on it, eases off before a
// sharp bend and backs up when the line leads behind the vehicle.
class GuideLineDriver : public Driver {
public:
  DriveCommand Drive(const DriveView& view) override;
};
