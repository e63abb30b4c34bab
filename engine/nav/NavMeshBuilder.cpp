/*
 * Turns world triangles into a Detour mesh, one square tile at a time. BuildNavMesh checks the
 * settings and indices, lays out the grid with one TileBaker, then lets several threads bake tiles
 * with a TileBaker each. Inside a tile, Recast voxelizes the triangles, filters and erodes the
 * ground, and traces it into polygons, which Pack hands to Detour as one block of data. The
 * threads share only the read-only input, an atomic tile counter and a result slot per tile. Once
 * they have joined, the calling thread adds the tiles to the mesh.
 */
#include "engine/nav/NavMeshBuilder.hpp"

#include "engine/core/Log.hpp"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <thread>

namespace engine {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// Every baked polygon is plain walkable ground: area 0, whose bit in an area mask is 1.
constexpr unsigned char kGroundArea = 0;
// Must not be zero: a Detour query filter passes a polygon only if it shares a flag bit with the
// filter.
constexpr unsigned short kGroundFlags = 1 << kGroundArea;
// Detour's 32-bit references leave 22 bits for tiles and polygons together; at most 14 go to
// tiles, so that a tile may hold at least 256 polygons.
constexpr int kReferenceBits = 22;
constexpr int kMaxTileBits = 14;
// Recast keeps an agent's size in voxels in a byte; tiles wider than this cost tens of megabytes
// of heightfield each.
constexpr float kMaxAgentVoxels = 255;
constexpr int kMaxTileSize = 1024;
// Ground up to 128 tiles of the largest size along each side: with 2^14 tiles at most, tiles
// never grow past that size to cover it.
constexpr double kMaxGroundVoxels = 128.0 * kMaxTileSize;

// The free function is part of the type, so the deleter holds no state and each early return in
// Bake releases what was allocated so far.
template <class T, void (*Free)(T*)> struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield,
                                RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using Polygons = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using Details =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The smallest number of bits that can number `value` things: 1 gives 0, 5 gives 3, 16384 gives
// 14.
int Log2Ceil(int value) {
  int bits = 0;
  while ((1 << bits) < value)
    ++bits;
  return bits;
}

// Bakes one square tile of the mesh at a time, each with a border of its neighbours' ground so
// that the tiles meet.
class TileBaker {
public:
  // Copies the settings but only refers to the vertices and triangles, so both lists must outlive
  // the baker and stay unchanged. At least one vertex is needed, because rcCalcBounds starts from
  // the first; BuildNavMesh makes sure of it through ValidTriangles.
  TileBaker(const NavMeshBuildSettings& s, const std::vector<Vector3>& vertices,
            const std::vector<int>& triangles)
      : settings_(s), vertices_(reinterpret_cast<const float*>(vertices.data())),
        vertexCount_(static_cast<int>(vertices.size())), triangles_(triangles) {
    cfg_.cs = std::max(0.01f, s.voxelSize);
    // Voxels are half as tall as they are wide, so heights are measured in finer steps than
    // distances across the ground.
    cfg_.ch = cfg_.cs * 0.5f;
    cfg_.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    // Height and radius round up and climb rounds down, so rounding never lets the agent through
    // where it would not fit. The defaults give 2 / 0.125 = 16, 0.75 / 0.125 = 6 and 0.5 / 0.25 =
    // 2 voxels.
    cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg_.ch));
    cfg_.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg_.ch));
    cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg_.cs));
    cfg_.maxEdgeLen = static_cast<int>(12 / cfg_.cs);
    cfg_.maxSimplificationError = 1.3f;
    // Counted in voxel columns: at a voxelSize of 0.25, 64 columns are 4 square metres.
    cfg_.minRegionArea = 8 * 8;
    cfg_.mergeRegionArea = 20 * 20;
    cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg_.tileSize = std::max(16, s.tileSize);
    // Wider than the agent's radius, so that erosion from the edge of the padded field does not
    // eat into the tile itself.
    cfg_.borderSize = cfg_.walkableRadius + 3;
    cfg_.detailSampleDist = cfg_.cs * 6;
    cfg_.detailSampleMaxError = cfg_.ch;
    rcCalcBounds(vertices_, vertexCount_, bmin_, bmax_);
    // Ground too wide for the tile limit at this tile size gets larger tiles, never fewer tiles.
    for (;; cfg_.tileSize *= 2) {
      // With 0.25 m voxels, 128-voxel tiles are 32 m wide. Ground 5000 m square would need 157 x
      // 157 = 24649 of them, over the limit of 16384, so the size doubles to 64 m and 79 x 79 =
      // 6241 tiles.
      tileWorld_ = static_cast<float>(cfg_.tileSize) * cfg_.cs;
      // At least one column and row, even when the ground has no extent along an axis.
      columns_ = std::max(1, static_cast<int>(std::ceil((bmax_[0] - bmin_[0]) / tileWorld_)));
      rows_ = std::max(1, static_cast<int>(std::ceil((bmax_[2] - bmin_[2]) / tileWorld_)));
      if (static_cast<long>(columns_) * rows_ <= (1L << kMaxTileBits)) break;
    }
    cfg_.width = cfg_.height = cfg_.tileSize + 2 * cfg_.borderSize;
    // 6241 tiles take 13 bits, which leaves 22 - 13 = 9 bits, or 512 polygons, for each tile.
    tileBits_ = Log2Ceil(columns_ * rows_);
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int tileSize() const { return cfg_.tileSize; }

  // The tile bits and polygon bits add up to kReferenceBits, leaving 10 of the 32 for Detour's
  // salt, the least that dtNavMesh::init accepts.
  dtNavMeshParams MeshParams() const {
    dtNavMeshParams params{};
    std::copy(bmin_, bmin_ + 3, params.orig);
    params.tileWidth = params.tileHeight = tileWorld_;
    params.maxTiles = 1 << tileBits_;
    params.maxPolys = MaxPolygons();
    return params;
  }
  int MaxPolygons() const { return 1 << (kReferenceBits - tileBits_); }

  // The tile's Detour data (freed by the mesh once added), or nothing for a tile without ground.
  bool Bake(int x, int z, unsigned char*& data, int& size) {
    // A copy, because the bounds set below differ from tile to tile while cfg_ keeps the shared
    // values. With 32 m tiles and a border of 5 voxels (1.25 m), column 1 spans 30.75 to 65.25 m
    // from the ground's edge: 34.5 m, the 138 voxels of cfg.width.
    rcConfig cfg = cfg_;
    float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = bmin_[0] + static_cast<float>(x) * tileWorld_ - border;
    // Each tile uses the full height range, so voxel layers line up between neighbours.
    cfg.bmin[1] = bmin_[1];
    cfg.bmin[2] = bmin_[2] + static_cast<float>(z) * tileWorld_ - border;
    cfg.bmax[0] = bmin_[0] + static_cast<float>(x + 1) * tileWorld_ + border;
    cfg.bmax[1] = bmax_[1];
    cfg.bmax[2] = bmin_[2] + static_cast<float>(z + 1) * tileWorld_ + border;

    Heightfield solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
      return false;
    if (!Rasterize(cfg, *solid)) return false;
    // The order matters: the first filter makes low obstacles walkable again, and the two after it
    // can still reject those spans for a ledge or too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

    Compact compact(rcAllocCompactHeightfield());
    // Each step reads what the one before left in `compact`: erosion has to shrink the ground
    // before distances are measured, and the regions are grown from those distances.
    if (!rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                   *compact) ||
        !rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *compact) ||
        !rcBuildDistanceField(&ctx_, *compact) ||
        !rcBuildRegions(&ctx_, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return false;
    Contours contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx_, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
        contours->nconts == 0)
      return false;
    Polygons polygons(rcAllocPolyMesh());
    // The detail mesh adds height samples, so that polygons follow uneven ground more closely than
    // their corners alone would.
    Details details(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMesh(&ctx_, *contours, cfg.maxVertsPerPoly, *polygons) ||
        !rcBuildPolyMeshDetail(&ctx_, *polygons, *compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *details) ||
        polygons->npolys == 0)
      return false;
    return Pack(cfg, x, z, *polygons, *details, data, size);
  }

private:
  // Picks the triangles whose box on the ground plane touches the padded tile, then voxelizes
  // them. False means that none did or that Recast failed.
  bool Rasterize(const rcConfig& cfg, rcHeightfield& solid) {
    tileTriangles_.clear();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
      // Index 0 is x and index 1 is z here, whereas in cfg.bmin and cfg.bmax z is index 2.
      float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
      for (size_t k = 0; k < 3; ++k) {
        const float* v = vertices_ + 3 * triangles_[i + k];
        lo[0] = std::min(lo[0], v[0]);
        hi[0] = std::max(hi[0], v[0]);
        lo[1] = std::min(lo[1], v[2]);
        hi[1] = std::max(hi[1], v[2]);
      }
      // The comparisons are strict, so a triangle that just touches the border is kept. Boxes may
      // let in a few triangles that miss the tile, and rasterizing clips those away.
      if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2])
        continue;
      tileTriangles_.insert(tileTriangles_.end(), triangles_.begin() + static_cast<long>(i),
                            triangles_.begin() + static_cast<long>(i) + 3);
    }
    int count = static_cast<int>(tileTriangles_.size() / 3);
    if (count == 0) return false;
    // Recast marks only the triangles within the slope limit, so the rest must start at 0,
    // unwalkable. They are still rasterized and block the ground as obstacles.
    areas_.assign(static_cast<size_t>(count), 0);
    rcMarkWalkableTriangles(&ctx_, cfg.walkableSlopeAngle, vertices_, vertexCount_,
                            tileTriangles_.data(), count, areas_.data());
    return rcRasterizeTriangles(&ctx_, vertices_, vertexCount_, tileTriangles_.data(),
                                areas_.data(), count, solid, cfg.walkableClimb);
  }

  bool Pack(const rcConfig& cfg, int x, int z, rcPolyMesh& polygons, rcPolyMeshDetail& details,
            unsigned char*& data, int& size) {
    // Polygons refer to vertices by 16-bit index, and 0xffff itself is reserved for "no vertex".
    if (polygons.nverts >= 0xffff) {
      Log::Error(
          fmt::format("Navigation mesh tile ({}, {}) has too many vertices; left out", x, z));
      return false;
    }
    // More polygons than this could not be numbered in the bits that the tile count leaves over.
    if (polygons.npolys > MaxPolygons()) {
      Log::Error(fmt::format("Navigation mesh tile ({}, {}) has {} polygons, more than the {} a "
                             "tile can hold; left out (a smaller tileSize fits)",
                             x, z, polygons.npolys, MaxPolygons()));
      return false;
    }
    // Recast marks ground with its own area value and leaves the flags at zero, so both are
    // replaced with the values that queries test.
    for (int i = 0; i < polygons.npolys; ++i) {
      polygons.areas[i] = kGroundArea;
      polygons.flags[i] = kGroundFlags;
    }
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = polygons.flags;
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = details.meshes;
    params.detailVerts = details.verts;
    params.detailVertsCount = details.nverts;
    params.detailTris = details.tris;
    params.detailTriCount = details.ntris;
    // Detour takes the agent in metres, so these come from the settings and not from the voxel
    // counts in cfg.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentClimb;
    params.tileX = x;
    params.tileY = z;
    // The polygon mesh's bounds already exclude the border, while cfg's still include it.
    std::copy(polygons.bmin, polygons.bmin + 3, params.bmin);
    std::copy(polygons.bmax, polygons.bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // On success `data` is a block from Detour's allocator that the caller owns until a mesh takes
    // it.
    return dtCreateNavMeshData(&params, &data, &size);
  }

  NavMeshBuildSettings settings_;
  const float* vertices_;
  int vertexCount_;
  const std::vector<int>& triangles_;
  rcConfig cfg_{};
  // False turns off Recast's logging and timers.
  rcContext ctx_{false};
  float bmin_[3], bmax_[3];
  float tileWorld_;
  int columns_, rows_, tileBits_;
  // Scratch lists refilled for each tile to reuse their memory, which is why a baker must not be
  // shared between threads.
  std::vector<int> tileTriangles_;
  std::vector<unsigned char> areas_;
};

// At least one triangle, and every index within the vertex list, which also proves that the list
// is not empty.
bool ValidTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  int count = static_cast<int>(vertices.size());
  return triangles.size() >= 3 && std::all_of(triangles.begin(), triangles.end(),
                                              [count](int i) { return i >= 0 && i < count; });
}

// Tests for being inside the range, so that NaN, which fails both comparisons, is reported too.
std::string OutOfRange(const char* field, double value, double lo, double hi, const char* unit) {
  if (value >= lo && value <= hi) return {};
  return fmt::format("{} is {:g} (from {:g} to {:g}{})", field, value, lo, hi, unit);
}

} // namespace

// voxelSize is checked first because the other limits scale with it. At 0.25 m the radius may
// reach 255 * 0.25 = 63.75 m, but height and climb only 31.875 m, since voxels are half as tall.
std::string BakeRangeError(const NavMeshBuildSettings& s, const std::vector<Vector3>& vertices) {
  std::string error = OutOfRange("voxelSize", s.voxelSize, 0.01, 10, " m");
  if (!error.empty()) return error;
  double agentMax = kMaxAgentVoxels * s.voxelSize, heightMax = agentMax / 2;
  for (auto check : {OutOfRange("agentRadius", s.agentRadius, 0, agentMax, " m at this voxelSize"),
                     OutOfRange("agentHeight", s.agentHeight, 0, heightMax, " m at this voxelSize"),
                     OutOfRange("agentClimb", s.agentClimb, 0, heightMax, " m at this voxelSize"),
                     OutOfRange("agentSlope", s.agentSlope, 0, 90, " degrees"),
                     OutOfRange("tileSize", s.tileSize, 16, kMaxTileSize, " voxels")})
    if (!check.empty()) return check;
  Vector3 lo(INFINITY), hi(-INFINITY);
  bool finite = true;
  for (const Vector3& v : vertices) {
    // Tracked apart from the bounds, since the comparisons in min and max can drop a NaN
    // unnoticed.
    finite = finite && std::isfinite(v.x) && std::isfinite(v.z);
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  double across = !finite ? INFINITY : vertices.empty() ? 0 : std::max(hi.x - lo.x, hi.z - lo.z);
  return OutOfRange("ground size", across, 0, kMaxGroundVoxels * s.voxelSize,
                    " m across at this voxelSize");
}

NavMeshData BuildNavMesh(const NavMeshBuildSettings& settings, const std::vector<Vector3>& vertices,
                         const std::vector<int>& triangles) {
  if (std::string error = BakeRangeError(settings, vertices); !error.empty()) {
    Log::Error(fmt::format("The navigation mesh's {}: nothing baked", error));
    return nullptr;
  }
  if (!ValidTriangles(vertices, triangles)) return nullptr;
  // Used only for the grid's layout; the workers below make their own bakers.
  TileBaker grid(settings, vertices, triangles);
  if (grid.tileSize() > std::max(16, settings.tileSize))
    Log::Warning(fmt::format("The navigation mesh's ground needs more than {} tiles of {} "
                             "voxels: baked with tiles of {} voxels",
                             1 << kMaxTileBits, settings.tileSize, grid.tileSize()));
  NavMeshData mesh(dtAllocNavMesh());
  dtNavMeshParams params = grid.MeshParams();
  if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;

  // Tiles are baked apart from each other, so workers share them out; they join the mesh in
  // order afterwards, which keeps the result the same however the work was shared.
  struct Tile {
    unsigned char* data = nullptr;
    int size = 0;
  };
  int columns = grid.columns(), count = columns * grid.rows();
  // Sized before the threads start and never resized, so each worker can write its own slot
  // without a lock.
  std::vector<Tile> tiles(static_cast<size_t>(count));
  std::atomic<int> next{0};
  auto work = [&] {
    TileBaker baker(settings, vertices, triangles);
    // Each index is handed out once, so quick workers simply take more tiles. With 3 columns,
    // index 7 is tile x = 1, z = 2.
    for (int i = next++; i < count; i = next++) {
      Tile& tile = tiles[static_cast<size_t>(i)];
      if (!baker.Bake(i % columns, i / columns, tile.data, tile.size)) tile = {};
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, hence the lower limit.
  int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread works as well: 8 workers and 3 tiles make 2 helpers.
  for (int i = 1; i < std::min(workers, count); ++i)
    helpers.emplace_back(work);
  work();
  // The helpers use this function's locals by reference, so they must finish before the slots are
  // read.
  for (auto& helper : helpers)
    helper.join();

  int added = 0, refused = 0;
  for (auto& tile : tiles) {
    if (!tile.data) continue;
    // The mesh takes ownership of the data only when the call succeeds; a refused tile is freed
    // here.
    if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tile.data);
      ++refused;
      continue;
    }
    ++added;
  }
  // A mesh with ground missing would send paths the wrong way: no mesh at all instead.
  if (refused > 0) {
    Log::Error(fmt::format("The navigation mesh could not take {} of its {} tiles; not baked",
                           refused, added + refused));
    // Dropping `mesh` also frees the tiles already added to it.
    return nullptr;
  }
  return added > 0 ? std::move(mesh) : nullptr;
}

} // namespace engine
