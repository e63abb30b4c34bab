/*
 * Checks the geometry that MakePrimitive builds by name and MakeMesh builds from scene data. Both
 * return a plain list of vertices, three to a triangle, so the tests walk that list and need no
 * window or graphics context. An unknown shape name must give an empty result.
 */
#include "engine/window/Primitives.hpp"

#include <gtest/gtest.h>

using namespace engine;

// Each shape has its documented size, whole triangles, and unit normals that face outwards
// (away from the centre for the solids, up or towards -z for the flat ones).
TEST(Primitives, BuiltInShapesHaveTheirSizesAndOutwardNormals) {
  struct Case {
    std::string name;
    Vector3 extent; // half sizes
    bool solid;
    Vector3 facing; // flat shapes
  };
  const Case cases[] = {
      {"Cube", {0.5f, 0.5f, 0.5f}, true, {}},  {"Sphere", {0.5f, 0.5f, 0.5f}, true, {}},
      {"Cylinder", {0.5f, 1, 0.5f}, true, {}}, {"Capsule", {0.5f, 1, 0.5f}, true, {}},
      {"Plane", {5, 0, 5}, false, {0, 1, 0}},  {"Quad", {0.5f, 0.5f, 0}, false, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = MakePrimitive(c.name);
    ASSERT_TRUE(mesh);
    ASSERT_FALSE(mesh->vertices.empty());
    EXPECT_EQ(mesh->vertices.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both. Comparing them with plus and
    // minus the extent also proves that the shape is centred on the origin.
    Vector3 low{1e9f}, high{-1e9f};
    for (const auto& v : mesh->vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
      if (c.solid)
        EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
      else
        EXPECT_EQ(v.normal, c.facing);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(high[axis], c.extent[axis], 1e-4f);
      EXPECT_NEAR(low[axis], -c.extent[axis], 1e-4f);
    }
  }
  EXPECT_FALSE(MakePrimitive("Teapot"));
}

TEST(Primitives, SceneMeshesGetFlatNormalsAndDropTrianglesWithBadIndices) {
  std::vector<Vector3> vertices{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  // Only 0, 1, 2 survives: 7 is past the three vertices, -1 is before them, and the last two
  // indices make no whole triangle.
  auto mesh = MakeMesh(vertices, {0, 1, 2, 0, 1, 7, 2, -1, 0, 0, 1});
  ASSERT_EQ(mesh.vertices.size(), 3u) << "one whole, valid triangle";
  for (const auto& v : mesh.vertices)
    EXPECT_EQ(v.normal, (Vector3{0, 1, 0}));
  EXPECT_EQ(mesh.vertices[1].uv, (Vector2{0, 1}));
}
