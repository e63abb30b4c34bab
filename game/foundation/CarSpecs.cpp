/*
 * Builds a car's display name by using its enumeration value as an index into a table of
 * identifiers and turning the underscores into spaces.
 */
#include "game/foundation/CarSpecs.hpp"

#include <algorithm>
#include <array>

namespace {

// Kept in the order of CarName's values, since the value is the index.
constexpr std::array<const char*, 6> kCarNames{"Army_Jeep",   "Battle_Tank",    "Trailer_Truck",
                                               "Cargo_Plane", "Army_Ambulance", "Prisoner_Truck"};

// An enumeration value without a name reads as its number.
std::string EnumName(CarName name) {
  // A negative value wraps to a huge index, so it also fails the bound check: -1 reads "-1".
  auto index = static_cast<size_t>(name);
  return index < kCarNames.size() ? kCarNames[index] : std::to_string(static_cast<int>(name));
}

} // namespace

std::string CarSpecs::VehicleName() const {
  std::string text = EnumName(Name);
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}
