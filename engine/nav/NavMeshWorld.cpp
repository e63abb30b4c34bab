#include "engine/nav/NavMeshWorld.hpp"

#include "engine/core/Log.hpp"
#include "engine/nav/NavMeshBuilder.hpp"
#include "engine/nav/NavMeshStore.hpp"
#include "engine/nav/NavPathSearch.hpp"

#include <DetourNavMeshQuery.h>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace engine {
namespace {

// How far from the mesh a path's ends may lie: a vehicle's origin sits above the ground.
constexpr float kEndSearch[3] = {2, 4, 2};
// Corridors come from NavPathSearch; the query's own work here (nearest polygon, straight path,
// closest point) opens no search nodes, so a small pool will do.
constexpr int kQueryNodes = 64;
constexpr int kMaxPathPolygons = 4096;
constexpr int kMaxCorners = 1024;

struct QueryFree {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

const float* Raw(const Vector3& v) { return &v.x; }

// A partial path ends at the point of its corridor nearest to the target: the search stops at
// the polygon whose entry looks closest, which a wide polygon passed on the way may beat.
// Cuts the corridor there and moves `target` onto that point; returns the corridor's length.
int EndNearest(const dtNavMeshQuery& query, const dtPolyRef* corridor, int count, Vector3& target) {
  int best = count - 1;
  Vector3 nearest = target;
  float distance = INFINITY;
  for (int i = 0; i < count; ++i) {
    Vector3 point;
    if (dtStatusFailed(query.closestPointOnPoly(corridor[i], Raw(target), &point.x, nullptr)))
      continue;
    if (float d = glm::distance(point, target); d < distance) {
      distance = d;
      best = i;
      nearest = point;
    }
  }
  target = nearest;
  return best + 1;
}

} // namespace

struct NavMeshWorld::Baked {
  NavMeshData mesh;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query{dtAllocNavMeshQuery()};
  std::unique_ptr<NavPathSearch> search;
  // Reused by every query: the guide line asks once per frame.
  std::vector<dtPolyRef> polygons = std::vector<dtPolyRef>(kMaxPathPolygons);
  std::vector<Vector3> corners = std::vector<Vector3>(kMaxCorners);
  // The last target's polygon and point on the mesh: a guide line's target stands still while
  // its source moves, and the search gives the same answer for the same point and flags.
  struct Snap {
    Vector3 point{NAN};
    unsigned short flags = 0;
    dtPolyRef polygon = 0;
    Vector3 onMesh{0};
  } target;
};

NavMeshWorld::NavMeshWorld() = default;
NavMeshWorld::~NavMeshWorld() = default;

namespace {

NavMeshData Bake(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                 const std::vector<int>& triangles, const NavMesh::StoredBake* stored, bool write) {
  if (!stored) return BuildNavMesh(settings, vertices, triangles);
  // Out of range settings are never stored, nor taken from a file that claims them.
  if (std::string error = BakeRangeError(settings, vertices); !error.empty()) {
    Log::Error(
        fmt::format("The navigation mesh's {}: nothing baked for '{}'", error, stored->name));
    return nullptr;
  }
  NavMeshKey key = KeyOfBake(settings, vertices, triangles);
  if (!write) {
    std::string why;
    if (NavMeshData mesh = ReadStoredNavMesh(stored->file, key, why)) return mesh;
    Log::Warning(fmt::format("The navigation mesh stored for '{}' is not used ({}): baked again",
                             stored->name, why));
  }
  NavMeshData mesh = BuildNavMesh(settings, vertices, triangles);
  if (write && mesh && !WriteStoredNavMesh(stored->file, key, *mesh))
    Log::Error(fmt::format("Could not store the navigation mesh for '{}' in {}", stored->name,
                           stored->file.generic_string()));
  return mesh;
}

} // namespace

bool NavMeshWorld::Build(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                         const std::vector<int>& triangles, const NavMesh::StoredBake* stored,
                         bool write) {
  baked_.reset();
  auto baked = std::make_unique<Baked>();
  baked->mesh = Bake(settings, vertices, triangles, stored, write);
  if (!baked->mesh || dtStatusFailed(baked->query->init(baked->mesh.get(), kQueryNodes)))
    return false;
  baked->search = std::make_unique<NavPathSearch>(*baked->mesh);
  baked_ = std::move(baked);
  return true;
}

void NavMeshWorld::Clear() { baked_.reset(); }

bool NavMeshWorld::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                 NavMeshPath& path) const {
  path.ClearCorners();
  if (!baked_) return false;
  dtNavMeshQuery& query = *baked_->query;
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  dtPolyRef start = 0, end = 0;
  Vector3 from, to;
  query.findNearestPoly(Raw(source), kEndSearch, &filter, &start, &from.x);
  auto& snap = baked_->target;
  if (std::memcmp(&snap.point, &target, sizeof target) != 0 ||
      snap.flags != filter.getIncludeFlags()) {
    snap = {target, filter.getIncludeFlags(), 0, Vector3(0)};
    query.findNearestPoly(Raw(target), kEndSearch, &filter, &snap.polygon, &snap.onMesh.x);
  }
  end = snap.polygon;
  to = snap.onMesh;
  if (!start || !end) return false;

  auto& polygons = baked_->polygons;
  int count = baked_->search->FindPath(start, end, Raw(from), Raw(to), filter.getIncludeFlags(),
                                       polygons.data(), kMaxPathPolygons);
  if (count == 0) return false;
  bool partial = polygons[static_cast<size_t>(count - 1)] != end;
  if (partial) count = EndNearest(query, polygons.data(), count, to);
  int corners = 0;
  auto& buffer = baked_->corners;
  query.findStraightPath(Raw(from), Raw(to), polygons.data(), count, &buffer[0].x, nullptr, nullptr,
                         &corners, kMaxCorners);
  path.corners_.assign(buffer.begin(), buffer.begin() + corners);
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return corners > 0;
}

} // namespace engine
