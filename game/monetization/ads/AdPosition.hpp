#pragma once

// Where a banner or an MREC sits on screen, as the second advert network names the places; the
// facade translates it for the mediation network.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};
