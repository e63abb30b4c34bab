#pragma once
#include <string>

// Constants the game shares. Of them only the vehicle tag is read: the mission triggers react to
// colliders tagged with it.
class GameConstants {
public:
  static constexpr const char* Tag_Player = "Player";
  static constexpr const char* Tag_Ball = "Ball";
  static constexpr const char* Tag_Vehicle = "Vehicle";
  // The project's layers named "Car" and "Hurdle", looked up on first use; -1 when the project
  // has no such layer.
  static int Layer_Car();
  static int Layer_Hurdle();
  static constexpr int Car_MaxRespawnCount = 5;
  static constexpr int Car_MaxSelectedCount = 4;

  // "Lvl " and the selected level of the active mode.
  static std::string levelID();
};
