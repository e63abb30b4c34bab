/*
 * Passes the presence result straight through and warns only on the first absence.
 */
#include "game/vehicles/MissingReference.hpp"

#include "engine/core/Log.hpp"

#include <fmt/format.h>

bool MissingReference::Check(bool present, const engine::Component& owner) {
  // logged_ is never reset, so a reference that returns and is lost again gives no second warning.
  if (present || logged_) return present;
  logged_ = true;
  engine::Log::Warning(fmt::format("{} on '{}' has no {}; it goes on without it", owner.TypeName(),
                                   owner.name(), what_),
                       &owner);
  return false;
}
