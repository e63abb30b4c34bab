/*
 * Turns collider shapes into world-space triangles and gathers those of the static colliders into
 * one vertex list and one index list. CollectStaticGeometry picks the records, Triangulate works
 * out the scaled dimensions of each, and Mesher appends the points and faces. Both lists belong to
 * the caller and are only added to, so indices count from the start of the whole list and several
 * shapes can share it.
 */
#include "engine/core/GameObject.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/PhysicsScene.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Round shapes are laid out coarsely: enough for a navigation mesh to see their footprint.
constexpr int kSlices = 12;
// Even, so that one ring of points, stack 3 of 0 to 6, lies exactly on the equator.
constexpr int kStacks = 6;

class Mesher {
public:
  Mesher(const Pose& pose, const Vector3& scale, std::vector<Vector3>& vertices,
         std::vector<int>& triangles)
      : pose_(pose), scale_(scale), vertices_(vertices), triangles_(triangles) {}

  // A point of the shape, in its object's unscaled local space plus an already scaled offset.
  int Add(const Vector3& local, const Vector3& scaledOffset = Vector3(0)) {
    // The offset skips the scale but still turns with the object, which lets round shapes stay
    // round under a non-uniform scale.
    vertices_.push_back(pose_.position +
                        Quat::Rotate(pose_.rotation, local * scale_ + scaledOffset));
    return static_cast<int>(vertices_.size()) - 1;
  }

  // A face of a convex shape, turned so that its normal points away from `centre`.
  void Outward(int a, int b, int c, const Vector3& centre) {
    const Vector3 &pa = vertices_[static_cast<size_t>(a)], &pb = vertices_[static_cast<size_t>(b)],
                  &pc = vertices_[static_cast<size_t>(c)];
    Vector3 normal = glm::cross(pb - pa, pc - pa);
    // The test runs on world points, so faces come out right under a mirroring scale too. A
    // triangle with no area gives 0 and keeps its order.
    if (glm::dot(normal, (pa + pb + pc) / 3.0f - centre) < 0) std::swap(b, c);
    triangles_.insert(triangles_.end(), {a, b, c});
  }

  Vector3 World(const Vector3& local) const {
    return pose_.position + Quat::Rotate(pose_.rotation, local * scale_);
  }

  void Box(const ColliderGeometry& g) {
    int first = static_cast<int>(vertices_.size());
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of the corner number choose the positive side of x, y and z: corner 5 is
      // at +x, -y, +z.
      Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      Add(g.center + corner * g.size);
    }
    // Each face by its corner bits: the axis held fixed and its side.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    Vector3 centre = World(g.center);
    for (auto& f : kFaces) {
      // The four corners run around the face, so both triangles share the diagonal from f[0] to
      // f[2].
      Outward(first + f[0], first + f[1], first + f[2], centre);
      Outward(first + f[0], first + f[2], first + f[3], centre);
    }
  }

  // A sphere split at its equator, the halves pushed apart by `stretch` along `axis`: a sphere
  // for a stretch of 0, a capsule otherwise.
  void Round(const Vector3& center, float radius, int axis, float stretch) {
    Vector3 up(0), u(0), v(0);
    up[axis] = 1;
    u[(axis + 1) % 3] = 1;
    v[(axis + 2) % 3] = 1;
    Vector3 offset = center * scale_;
    auto point = [&](int stack, int slice) {
      float polar = std::numbers::pi_v<float> * static_cast<float>(stack) / kStacks;
      float around = 2 * std::numbers::pi_v<float> * static_cast<float>(slice) / kSlices;
      Vector3 dir =
          up * std::cos(polar) + (u * std::cos(around) + v * std::sin(around)) * std::sin(polar);
      // Stacks 0 to 3 move up and 4 to 6 down, so the band between stacks 3 and 4 stretches into
      // the capsule's straight side.
      float shift = stack * 2 <= kStacks ? stretch * 0.5f : -stretch * 0.5f;
      return Add(Vector3(0), offset + dir * radius + up * shift);
    };
    // World() would not do here, as the offset already has the scale in it.
    Vector3 centre = pose_.position + Quat::Rotate(pose_.rotation, offset);
    for (int stack = 0; stack < kStacks; ++stack)
      for (int slice = 0; slice < kSlices; ++slice) {
        // Each quad adds four points of its own, 288 for the whole shape. At the poles two of them
        // coincide, leaving one of the quad's triangles practically without area.
        int a = point(stack, slice), b = point(stack, slice + 1);
        int c = point(stack + 1, slice), d = point(stack + 1, slice + 1);
        Outward(a, b, d, centre);
        Outward(a, d, c, centre);
      }
  }

  void Mesh(const ColliderGeometry& g) {
    if (!g.vertices || !g.triangles) return;
    int first = static_cast<int>(vertices_.size());
    int count = static_cast<int>(g.vertices->size());
    for (auto& p : *g.vertices)
      Add(p);
    // An incomplete last triple is dropped: seven indices give two triangles.
    for (size_t i = 0; i + 2 < g.triangles->size(); i += 3) {
      int a = (*g.triangles)[i], b = (*g.triangles)[i + 1], c = (*g.triangles)[i + 2];
      // Indices are checked against this mesh's own vertex count before being shifted by `first`;
      // a bad one costs only its triangle. The mesh's own winding is kept, as it need not be
      // convex.
      if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= count) continue;
      triangles_.insert(triangles_.end(), {first + a, first + b, first + c});
    }
  }

private:
  Pose pose_;
  Vector3 scale_;
  std::vector<Vector3>& vertices_;
  std::vector<int>& triangles_;
};

} // namespace

void Triangulate(const ColliderGeometry& g, const Vector3& scale, const Pose& pose,
                 std::vector<Vector3>& vertices, std::vector<int>& triangles) {
  Mesher mesher(pose, scale, vertices, triangles);
  // Sizes use the scale without its sign, so mirroring cannot make a radius negative; the mesher
  // keeps the signed scale for placing points.
  Vector3 s = glm::abs(scale);
  switch (g.kind) {
  case ColliderGeometry::Kind::Box:
    mesher.Box(g);
    break;
  case ColliderGeometry::Kind::Sphere:
    mesher.Round(g.center, g.radius * std::max({s.x, s.y, s.z}), 1, 0);
    break;
  case ColliderGeometry::Kind::Capsule: {
    int axis = std::clamp(g.direction, 0, 2);
    float radius = g.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The height includes both caps. With radius 0.5, height 2, direction 1 and scale (1, 2, 3),
    // the radius becomes 1.5 and the stretch 4 - 3 = 1. A height below two radii leaves a sphere.
    mesher.Round(g.center, radius, axis, std::max(0.0f, g.height * s[axis] - 2 * radius));
    break;
  }
  case ColliderGeometry::Kind::Mesh:
    mesher.Mesh(g);
    break;
  case ColliderGeometry::Kind::None:
    break;
  }
}

void PhysicsWorld::CollectStaticGeometry(int layerMask, std::vector<Vector3>& vertices,
                                         std::vector<int>& triangles) {
  // Modes, poses and scales are read from the records, so pending changes must reach them first.
  SyncTransforms();
  for (auto& r : scene_->colliders) {
    bool isStatic = r->mode == ColliderRecord::Mode::Standalone && !r->body && !r->trigger;
    // The mask holds one bit per layer: a collider on layer 3 needs the bit of value 8.
    if (isStatic && (layerMask & (1 << r->collider->gameObject().layer())))
      Triangulate(r->geometry, r->scale, r->pose, vertices, triangles);
  }
}

} // namespace engine
