#pragma once
#include "engine/math/Types.hpp"

#include <vector>

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// The result of a path query: the corners from start to end (or to the last reachable point of
// a partial path); none, and PathInvalid, when no path was found.
class NavMeshPath {
public:
  const std::vector<Vector3>& corners() const { return corners_; }
  NavMeshPathStatus status() const { return status_; }
  void ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
  }

private:
  friend class NavMeshWorld;
  std::vector<Vector3> corners_;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

} // namespace engine
