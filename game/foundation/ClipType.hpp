/*
 * Numbers the game's sounds from 0 and turns each number back into its name through a table
 * indexed by the enumeration value.
 */
#pragma once
#include <array>
#include <string_view>

// The sound identifiers of the audio table.
enum class ClipType {
  // Values follow position, so inserting or moving an entry renumbers those after it and needs the
  // same change in kNames.
  MenuMusic,
  GamePlayMusic,
  UIClick,
  TutorialFx,
  CheckPoint,
  LevelComplete,
  LevelFail,
  Booster,
  EngineStart,
  Wasted,
  Applause,
  NOsPick,
  CoinPick,
  BarrelBlast,
  Repair,
  TankExplosion,
};

// A value outside the table gives "?", so the result is printable for any input. The view points
// at static text and never expires.
inline std::string_view ClipTypeName(ClipType type) {
  static constexpr std::array<std::string_view, 16> kNames = {
      "MenuMusic", "GamePlayMusic", "UIClick",     "TutorialFx",   "CheckPoint", "LevelComplete",
      "LevelFail", "Booster",       "EngineStart", "Wasted",       "Applause",   "NOsPick",
      "CoinPick",  "BarrelBlast",   "Repair",      "TankExplosion"};
  auto index = static_cast<size_t>(type);
  return index < kNames.size() ? kNames[index] : "?";
}
