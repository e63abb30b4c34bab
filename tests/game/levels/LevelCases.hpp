#pragma once
// Every authored level of the three modes, for the tests that go through each of them.
#include "game/foundation/GameModes.hpp"

#include <functional>

struct LevelCase {
  const char* name;
  GameModes mode;
  int level;     // counted from 1
  double budget; // s of game time the route driver may take
};

inline constexpr LevelCase kLevels[] = {
    {"Career1", GameModes::Career, 1, 30},  {"Career2", GameModes::Career, 2, 75},
    {"Career3", GameModes::Career, 3, 70},  {"Career4", GameModes::Career, 4, 75},
    {"Career5", GameModes::Career, 5, 110}, {"Snow1", GameModes::Snow, 1, 30},
    {"Snow2", GameModes::Snow, 2, 65},      {"Snow3", GameModes::Snow, 3, 85},
    {"Snow4", GameModes::Snow, 4, 100},     {"Snow5", GameModes::Snow, 5, 110},
    {"Free1", GameModes::Free, 1, 45},      {"Free2", GameModes::Free, 2, 45},
    {"Free3", GameModes::Free, 3, 40},      {"Free4", GameModes::Free, 4, 35},
    {"Free5", GameModes::Free, 5, 45},      {"Free6", GameModes::Free, 6, 40}};

// How many of the Career and Snow levels `holds` is true of.
inline int CountModesLevels(const std::function<bool(const LevelCase&)>& holds) {
  int count = 0;
  for (const LevelCase& c : kLevels)
    if (c.mode != GameModes::Free && holds(c)) ++count;
  return count;
}
