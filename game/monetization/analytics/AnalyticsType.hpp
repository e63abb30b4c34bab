#pragma once

// The two AppMetrica custom events of the game; the value's name is the event's name.
enum class AnalyticsType {
  Extras = 0,
  GameData = 1,
};

const char* ToString(AnalyticsType type);
