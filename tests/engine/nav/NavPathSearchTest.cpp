/*
 * NavPathSearch is compared with Detour's own findPath on the same mesh: for thousands of random
 * pairs of points both must return the same polygons in the same order. The fixture builds
 * triangles from boxes, bakes them and opens a Detour query, which supplies both the random points
 * and the reference corridors. Counters at the end make sure the pairs really included partial
 * paths and tile crossings, since agreement on easy pairs alone would prove little.
 */
#include "engine/nav/NavPathSearch.hpp"
#include "engine/nav/NavMeshBuilder.hpp"

#include <DetourNavMeshQuery.h>
#include <array>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace {

// Detour draws random points through a plain function, so the generator lives outside the
// fixture; each test seeds it afresh and draws the same points in any order of tests.
std::mt19937 draws;

// A 60 m yard in 16 m tiles with walls, pillars and a closed pen: corridors cross tile borders,
// go round obstacles and, into the pen, end partial.
class NavPathSearchTest : public ::testing::Test {
protected:
  NavPathSearchTest() {
    draws.seed(7);
    Box({0, -0.5f, 0}, {60, 1, 60});
    Box({-8, 1.5f, 0}, {2, 3, 30});
    Box({8, 1.5f, 10}, {30, 3, 2});
    // Five pillars in a slanting row, from (-22, -20) to (-2, -8) in x and z.
    for (int i = 0; i < 5; ++i)
      Box({-22.0f + 5 * i, 1.5f, -20.0f + 3 * i}, {2, 3, 2});
    // Four walls around (20, -18), each 9 m long and 8 m from the opposite one, so they meet at
    // the corners and close the pen.
    Box({20, 1.5f, -14}, {9, 3, 1});
    Box({20, 1.5f, -22}, {9, 3, 1});
    Box({16, 1.5f, -18}, {1, 3, 9});
    Box({24, 1.5f, -18}, {1, 3, 9});
    NavMeshBuildSettings settings;
    // 32 voxels of 0.5 m make the 16 m tiles.
    settings.voxelSize = 0.5f;
    settings.tileSize = 32;
    // The boxes must all be in the arrays by now. The query then works on this mesh without owning
    // it.
    mesh = BuildNavMesh(settings, vertices, triangles);
    query->init(mesh.get(), 4096);
  }
  // An axis-aligned box's twelve triangles.
  void Box(Vector3 centre, Vector3 size) {
    // Indices count from the vertices already there, so several boxes can share the arrays.
    const int base = static_cast<int>(vertices.size());
    // The bits of the corner number choose the side: bit 0 for x, bit 1 for y, bit 2 for z. Corner
    // 5 is therefore at +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner)
      vertices.push_back(
          centre +
          0.5f * size * Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1));
    // Each face lists its corners in order around the edge, so splitting it from the first to the
    // third gives two triangles that cover it. The winding still varies from face to face.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces)
      for (auto [i, j, k] : {std::array{f[0], f[1], f[2]}, std::array{f[0], f[2], f[3]}}) {
        // Wound to face outwards: the bake walks on triangles that face up.
        const Vector3 &a = vertices[base + i], &b = vertices[base + j], &c = vertices[base + k];
        // The cross product is the triangle's normal and the second vector leads from the box's
        // centre to the triangle. A negative dot product means the normal points inwards, and
        // swapping two indices turns it round.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) < 0) std::swap(j, k);
        triangles.insert(triangles.end(), {base + i, base + j, base + k});
      }
  }
  // A polygon of 0 is Detour's null reference, so a draw that finds nothing can be recognised by
  // it.
  struct Point {
    dtPolyRef polygon = 0;
    float position[3] = {};
  };
  Point RandomPoint() {
    Point point;
    // The lambda captures nothing, which lets it convert to the plain function pointer Detour
    // takes. The range stops just short of 1 because Detour expects numbers below it.
    query->findRandomPoint(
        &filter, [] { return std::uniform_real_distribution<float>(0, 0.9999f)(draws); },
        &point.polygon, point.position);
    return point;
  }
  // The buffer has the full size during the call and is then cut to the polygons written. The
  // count starts at 0, so a failed search yields an empty corridor.
  std::vector<dtPolyRef> DetourCorridor(const Point& a, const Point& b, int maxPath) const {
    std::vector<dtPolyRef> path(static_cast<size_t>(maxPath));
    int count = 0;
    query->findPath(a.polygon, b.polygon, a.position, b.position, &filter, path.data(), &count,
                    maxPath);
    path.resize(static_cast<size_t>(count));
    return path;
  }

  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  NavMeshData mesh;
  // Detour allocates and frees the query with its own functions, hence the deleter. Being declared
  // after mesh, the query is destroyed first, while the mesh it points to still exists.
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(),
                                                                   dtFreeNavMeshQuery};
  dtQueryFilter filter;
};

TEST_F(NavPathSearchTest, FindsDetoursCorridorBetweenRandomPoints) {
  ASSERT_TRUE(mesh);
  NavPathSearch search(*mesh);
  int partial = 0, crossings = 0;
  for (int pair = 0; pair < 2000; ++pair) {
    const Point a = RandomPoint(), b = RandomPoint();
    ASSERT_TRUE(a.polygon && b.polygon);
    // A short buffer too, which keeps the corridor's start.
    for (int maxPath : {4096, 3}) {
      std::vector<dtPolyRef> ours(static_cast<size_t>(maxPath));
      // FindPath returns how many polygons it wrote, and trimming to that number lets the vectors
      // be compared whole.
      ours.resize(
          static_cast<size_t>(search.FindPath(a.polygon, b.polygon, a.position, b.position,
                                              filter.getIncludeFlags(), ours.data(), maxPath)));
      const std::vector<dtPolyRef> detours = DetourCorridor(a, b, maxPath);
      ASSERT_EQ(ours, detours) << "pair " << pair << ", buffer " << maxPath;
    }
    // Searched again with the large buffer, as a corridor cut to 3 polygons would look partial
    // when it is not.
    const std::vector<dtPolyRef> corridor = DetourCorridor(a, b, 4096);
    // A corridor that does not end in the target's polygon stopped at the nearest one it could
    // reach.
    partial += corridor.back() != b.polygon;
    crossings += mesh->decodePolyIdTile(a.polygon) != mesh->decodePolyIdTile(b.polygon);
  }
  EXPECT_GT(partial, 20) << "pairs with one end in the pen";
  EXPECT_GT(crossings, 1000) << "pairs across tile borders";
}

TEST_F(NavPathSearchTest, UnknownPolygonsGiveNoCorridor) {
  ASSERT_TRUE(mesh);
  NavPathSearch search(*mesh);
  const Point a = RandomPoint();
  dtPolyRef path[8];
  // Reference 0 is no polygon, and neither end may be one. The last call shows the smallest valid
  // corridor: start and end in the same polygon give just that polygon.
  EXPECT_EQ(search.FindPath(a.polygon, 0, a.position, a.position, 0xffff, path, 8), 0);
  EXPECT_EQ(search.FindPath(0, a.polygon, a.position, a.position, 0xffff, path, 8), 0);
  EXPECT_EQ(search.FindPath(a.polygon, a.polygon, a.position, a.position, 0xffff, path, 8), 1);
  EXPECT_EQ(path[0], a.polygon);
}

} // namespace
