/*
 * Builds plain triangle lists on the CPU, for named shapes and for indexed vertex data, without
 * touching GL. Flat faces come from Quad, curved surfaces from Revolve, which samples an outline
 * function, and round caps from Disc. These helpers append to the mesh they are given, so a shape
 * can be put together from several parts, as the cylinder is.
 */
#include "engine/window/Primitives.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Steps around the y axis; the sphere and the capsule derive their ring counts from it as well.
constexpr int kSegments = 24;
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Corners run around the outline and span the texture once, from (0, 0) at a to (1, 1) at c. The
// normal is taken as given, not worked out from the corner order.
void Quad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  MeshVertex va{a, normal, {0, 0}}, vb{b, normal, {1, 0}}, vc{c, normal, {1, 1}},
      vd{d, normal, {0, 1}};
  mesh.vertices.insert(mesh.vertices.end(), {va, vb, vc, va, vc, vd});
}

MeshData Cube() {
  MeshData mesh;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // For axis 0 and side 1 the normal is (1, 0, 0), u runs along y and v along z, and the face
      // centre lies at x = 0.5.
      Vector3 n{0, 0, 0};
      n[axis] = side;
      Vector3 u{0, 0, 0}, v{0, 0, 0};
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      Vector3 c = n * h;
      Quad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return mesh;
}

// A surface of revolution around y: `outline` gives (radius, height) for t in 0..1, bottom to top.
template <class F> void Revolve(MeshData& mesh, F outline, int rings) {
  // Needs at least one ring, as the ring count is a divisor here.
  auto point = [&](int ring, int segment) {
    auto [r, y] = outline(static_cast<float>(ring) / static_cast<float>(rings));
    float a = kTau * static_cast<float>(segment) / kSegments;
    return Vector3{r * std::cos(a), y, r * std::sin(a)};
  };
  auto normal = [&](int ring, int segment) {
    // Normal from the neighbouring outline points, turned to the segment's direction.
    float t0 = static_cast<float>(std::max(ring - 1, 0)) / static_cast<float>(rings);
    float t1 = static_cast<float>(std::min(ring + 1, rings)) / static_cast<float>(rings);
    auto [r0, y0] = outline(t0);
    auto [r1, y1] = outline(t1);
    // The outline's direction (dr, dy) turned a quarter to (dy, -dr), which points outwards when
    // the outline runs upwards. The cylinder's side has dr = 0 and dy = 2, giving (1, 0). At the
    // first and last ring the clamping above leaves a one-sided difference.
    Vector2 n = glm::normalize(Vector2{y1 - y0, -(r1 - r0)});
    float a = kTau * static_cast<float>(segment) / kSegments;
    return Vector3{n.x * std::cos(a), n.y, n.x * std::sin(a)};
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int s = 0; s < kSegments; ++s) {
      auto v = [&](int r, int sg) {
        return MeshVertex{point(r, sg),
                          normal(r, sg),
                          {static_cast<float>(sg) / kSegments, static_cast<float>(r) / rings}};
      };
      // Segment s + 1 reaches 24 on the last step: the same place as segment 0, but with u = 1, so
      // the texture closes without running backwards.
      MeshVertex a = v(ring, s), b = v(ring, s + 1), c = v(ring + 1, s + 1), d = v(ring + 1, s);
      mesh.vertices.insert(mesh.vertices.end(), {a, c, b, a, d, c});
    }
}

// The facing value, 1 or -1, sets only the normal. Each slice maps the same triangle of the
// texture.
void Disc(MeshData& mesh, float y, float radius, float facing) {
  Vector3 n{0, facing, 0};
  for (int s = 0; s < kSegments; ++s) {
    float a0 = kTau * static_cast<float>(s) / kSegments;
    float a1 = kTau * static_cast<float>(s + 1) / kSegments;
    MeshVertex c{{0, y, 0}, n, {0.5f, 0.5f}};
    MeshVertex p0{{radius * std::cos(a0), y, radius * std::sin(a0)}, n, {0, 0}};
    MeshVertex p1{{radius * std::cos(a1), y, radius * std::sin(a1)}, n, {1, 0}};
    mesh.vertices.insert(mesh.vertices.end(), {c, p0, p1});
  }
}

using Outline = std::pair<float, float>;

MeshData Sphere() {
  MeshData mesh;
  Revolve(
      mesh,
      [](float t) {
        // The angle runs from -90 to 90 degrees: radius 0 at the bottom, 0.5 at t = 0.5 and 0
        // again at the top.
        float a = std::numbers::pi_v<float> * (t - 0.5f);
        return Outline{0.5f * std::cos(a), 0.5f * std::sin(a)};
      },
      kSegments / 2);
  return mesh;
}

MeshData Cylinder() {
  MeshData mesh;
  // One ring is enough for a straight side. The caps have vertices of their own, which keeps the
  // rim a hard edge in the lighting.
  Revolve(
      mesh,
      [](float t) {
        return Outline{0.5f, 2 * t - 1};
      },
      1);
  Disc(mesh, -1, 0.5f, -1);
  Disc(mesh, 1, 0.5f, 1);
  return mesh;
}

// Half-spheres of 0.5 m on a 1 m straight middle: 2 m tall in all.
MeshData Capsule() {
  MeshData mesh;
  Revolve(
      mesh,
      [](float t) {
        // Each cap takes a quarter of t and the middle takes half. With 24 rings the joints at
        // 0.25 and 0.75 fall exactly on rings 6 and 18, where both formulas give radius 0.5 and
        // height -0.5 or 0.5.
        if (t <= 0.25f) {
          float a = std::numbers::pi_v<float> * (t / 0.25f * 0.5f - 0.5f);
          return Outline{0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)};
        }
        if (t >= 0.75f) {
          float a = std::numbers::pi_v<float> * ((t - 0.75f) / 0.25f * 0.5f);
          return Outline{0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)};
        }
        return Outline{0.5f, (t - 0.5f) * 2};
      },
      kSegments);
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  Quad(mesh, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
  return mesh;
}

MeshData FacingQuad() {
  MeshData mesh;
  Quad(mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return mesh;
}

} // namespace

MeshData MakeMesh(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  MeshData mesh;
  auto count = static_cast<int>(vertices.size());
  // Written as i + 2 so that an empty list does not wrap below zero; one or two leftover indices
  // are ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count) continue;
    Vector3 pa = vertices[static_cast<size_t>(a)], pb = vertices[static_cast<size_t>(b)],
            pc = vertices[static_cast<size_t>(c)];
    Vector3 n = glm::cross(pb - pa, pc - pa);
    // A triangle without area has a zero cross product, which cannot be normalized, so it gets an
    // upward normal.
    n = glm::dot(n, n) > 0 ? glm::normalize(n) : Vector3{0, 1, 0};
    for (Vector3 p : {pa, pb, pc})
      mesh.vertices.push_back({p, n, {p.x, p.z}});
  }
  return mesh;
}

// Names match exactly, including case, and the shape is built anew on each call.
std::optional<MeshData> MakePrimitive(const std::string& name) {
  if (name == "Cube") return Cube();
  if (name == "Sphere") return Sphere();
  if (name == "Cylinder") return Cylinder();
  if (name == "Capsule") return Capsule();
  if (name == "Plane") return Plane();
  if (name == "Quad") return FacingQuad();
  return std::nullopt;
}

} // namespace engine
