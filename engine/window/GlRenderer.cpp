#include "engine/window/GlRenderer.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Display.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Overlay.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/window/Primitives.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr int kTransparentQueue = 2500; // queues above draw blended, after the opaque ones
constexpr Vector3 kAmbient{0.45f, 0.45f, 0.5f};
constexpr float kFogStart = 0.35f; // fraction of the far clip where fog begins
constexpr int kParticleCap = 4000;
constexpr int kInsetDivisor = 2; // a corner view's resolution, against its size on the surface

bool Sees(const Camera& camera, const GameObject& object) {
  // Bit n of the mask stands for layer n. The shift is done on an unsigned value so that a mask
  // with the top bit set behaves like any other.
  return ((static_cast<unsigned>(camera.cullingMask) >> object.layer()) & 1u) != 0;
}

Matrix4x4 ViewOf(const Transform& t) {
  Vector3 eye = t.position();
  // The up vector comes from the rotation, so a camera that rolls tilts its picture.
  return glm::lookAtLH(eye, eye + t.forward(), t.rotation() * Vector3{0, 1, 0});
}

Matrix4x4 ProjectionOf(const Camera& camera, float aspect) {
  if (camera.orthographic) {
    // The orthographic size is half the view's height: size 5 at aspect 2 shows 10 units up and 20
    // across.
    float h = camera.orthographicSize, w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, camera.nearClipPlane, camera.farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane,
                               camera.farClipPlane);
}

// The light the scene is shaded by: the first enabled directional light, else one from above.
std::pair<Vector3, Vector3> SunOf() {
  for (Light* light : FindObjectsByType<Light>())
    if (light->enabled() && light->type == LightType::Directional)
      return {glm::normalize(light->transform().forward()),
              Vector3(light->color) * light->intensity};
  // The first vector is the direction the light travels, so the fallback points downwards.
  return {glm::normalize(Vector3{-0.3f, -1, 0.4f}), Vector3{1, 1, 1}};
}

bool ClearsColour(const Camera& camera) {
  return camera.clearFlags == CameraClearFlags::Skybox ||
         camera.clearFlags == CameraClearFlags::SolidColor;
}

bool ClearsWholeSurface(const Camera& camera) {
  const Vector4& r = camera.rect;
  return ClearsColour(camera) && r.x <= 0 && r.y <= 0 && r.x + r.z >= 1 && r.y + r.w >= 1;
}

// Whether any of the box lo..hi, taken by `toClip` into clip space, can fall in the view
// volume: false only when all eight corners lie beyond one of its six planes, so nothing seen
// is ever left out. `depth` is the clip-space depth of its farthest corner: ground that reaches
// far into the view sorts behind the things standing on it, however near its centre lies.
bool InView(const Matrix4x4& toClip, const Vector3& lo, const Vector3& hi, float& depth) {
  int outside[6] = {};
  depth = -INFINITY;
  for (int i = 0; i < 8; ++i) {
    Vector4 c = toClip * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1);
    depth = std::max(depth, c.z);
    outside[0] += c.x < -c.w;
    outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w;
    outside[5] += c.z > c.w;
  }
  return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

// Orders each triangle so that its right-handed winding turns about its outward normal.
void WindOutwards(MeshData& data) {
  auto& v = data.vertices;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector3 n = v[i].normal + v[i + 1].normal + v[i + 2].normal;
    Vector3 turn = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
    if (glm::dot(turn, n) < 0) std::swap(v[i + 1], v[i + 2]);
  }
}

// Whether the triangles enclose a solid: each edge is met once each way, by two triangles that
// agree on their winding. `inward` tells whether that winding turns about inward normals
// (a negative volume).
bool Closed(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, bool& inward) {
  std::map<std::pair<int, int>, int> edges;
  double volume = 0;
  auto count = static_cast<int>(vertices.size());
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int t[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
    if (std::min({t[0], t[1], t[2]}) < 0 || std::max({t[0], t[1], t[2]}) >= count) return false;
    for (int k = 0; k < 3; ++k)
      if (++edges[{t[k], t[(k + 1) % 3]}] > 1) return false;
    const Vector3 &a = vertices[static_cast<size_t>(t[0])],
                  &b = vertices[static_cast<size_t>(t[1])],
                  &c = vertices[static_cast<size_t>(t[2])];
    volume += glm::dot(a, glm::cross(b, c));
  }
  for (const auto& [edge, n] : edges)
    if (!edges.contains({edge.second, edge.first})) return false;
  inward = volume < 0;
  return !edges.empty() && volume != 0;
}

// Whether the near-plane quad may reach into the box lo..hi of a mesh whose world-to-local
// transform is `toLocal`: the quad's bounds in the mesh's space against the box, so a mesh
// whose inside may show is never counted out.
bool Cuts(const std::array<Vector3, 4>& nearPlane, const Matrix4x4& toLocal, const Vector3& lo,
          const Vector3& hi) {
  Vector3 qlo(INFINITY), qhi(-INFINITY);
  for (const Vector3& corner : nearPlane) {
    Vector3 p = Vector3(toLocal * Vector4(corner, 1));
    qlo = glm::min(qlo, p);
    qhi = glm::max(qhi, p);
  }
  constexpr float kMargin = 1e-3f;
  return glm::all(glm::lessThanEqual(qlo, hi + kMargin)) &&
         glm::all(glm::greaterThanEqual(qhi, lo - kMargin));
}

// A stable pseudo-random number in 0..1 for a particle and its life.
float Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  // The low 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

} // namespace

GlRenderer::GlRenderer()
    : meshProgram_(kMeshVertexShader, kMeshFragmentShader),
      flatProgram_(kFlatVertexShader, kFlatFragmentShader), world_(flatProgram_),
      ui_(assets_, flatProgram_) {
  UiSystem::Current();
  Overlay::Current();
  AudioMixer::Current();
}

GlRenderer::~GlRenderer() {
  Release(inset_);
  for (auto& [name, mesh] : meshes_)
    Release(mesh);
  for (auto& [filter, own] : ownMeshes_)
    Release(own.mesh);
}

void GlRenderer::SetSurfaceSize(int width, int height) {
  // At least one pixel each way, even if the window reports a size of 0.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

GlRenderer::Mesh GlRenderer::Upload(const MeshData& data) {
  Mesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(MeshVertex, position));
  attribute(1, 3, offsetof(MeshVertex, normal));
  attribute(2, 2, offsetof(MeshVertex, uv));
  glBindVertexArray(0);
  mesh.count = static_cast<GLsizei>(data.vertices.size());
  if (!data.vertices.empty()) mesh.lo = mesh.hi = data.vertices.front().position;
  for (const MeshVertex& v : data.vertices) {
    mesh.lo = glm::min(mesh.lo, v.position);
    mesh.hi = glm::max(mesh.hi, v.position);
  }
  return mesh;
}

void GlRenderer::Prepare(Target& target, int width, int height) {
  if (target.framebuffer && target.width == width && target.height == height) return;
  Release(target);
  target.width = width;
  target.height = height;
  glGenTextures(1, &target.colour);
  glBindTexture(GL_TEXTURE_2D, target.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &target.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Release(Target& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteRenderbuffers(1, &target.depth);
  glDeleteTextures(1, &target.colour);
  target = {};
}

void GlRenderer::Release(Mesh& mesh) {
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteVertexArrays(1, &mesh.vao);
  // Resetting the handles to 0 makes a second release harmless, since GL ignores the deletion of
  // 0.
  mesh = {};
}

const GlRenderer::Mesh* GlRenderer::FindMesh(const MeshFilter& filter) {
  if (!filter.vertices.empty()) {
    OwnMesh& own = ownMeshes_[&filter];
    if (own.filter.Get() != &filter || own.vertices != filter.vertices ||
        own.triangles != filter.triangles) {
      Release(own.mesh);
      own = {Ref<MeshFilter>(const_cast<MeshFilter*>(&filter)), filter.vertices, filter.triangles,
             Upload(MakeMesh(filter.vertices, filter.triangles))};
      own.mesh.closed = Closed(filter.vertices, filter.triangles, own.mesh.inward);
    }
    return own.mesh.count ? &own.mesh : nullptr;
  }
  if (auto it = meshes_.find(filter.mesh); it != meshes_.end())
    return it->second.count ? &it->second : nullptr;
  Mesh& mesh = meshes_[filter.mesh];
  auto data = MakePrimitive(filter.mesh);
  if (!data) {
    Log::Error(fmt::format("MeshFilter: no mesh named '{}'", filter.mesh), &filter);
    return nullptr;
  }
  // The closed shapes hide their own inner faces: those need no shading.
  bool closed = filter.mesh == "Cube" || filter.mesh == "Sphere" || filter.mesh == "Cylinder" ||
                filter.mesh == "Capsule";
  if (closed) WindOutwards(*data);
  mesh = Upload(*data);
  mesh.closed = closed;
  return &mesh;
}

void GlRenderer::Draw() {
  for (auto it = ownMeshes_.begin(); it != ownMeshes_.end();) {
    if (it->second.filter) {
      ++it;
      continue;
    }
    Release(it->second.mesh);
    it = ownMeshes_.erase(it);
  }
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  std::vector<Camera*> cameras = Camera::allCameras();
  // The first camera clears what it covers; only what it leaves needs a clear of its own.
  if (cameras.empty() || !ClearsWholeSurface(*cameras.front())) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* camera : cameras)
    DrawCamera(*camera);

  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  flatProgram_.Use();
  float w = static_cast<float>(Display::Width()), h = static_cast<float>(Display::Height());
  flatProgram_.Set("uProjection", glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f));
  ui_.Paint(UiSystem::Current().LastFrame(), Overlay::Current().LastFrame(), h);
}

void GlRenderer::DrawCamera(Camera& camera) {
  const Vector4& r = camera.rect;
  int x = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * static_cast<float>(width_)));
  int y = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * static_cast<float>(height_)));
  int w = static_cast<int>(std::lround(std::clamp(r.z, 0.0f, 1.0f) * static_cast<float>(width_)));
  int h = static_cast<int>(std::lround(std::clamp(r.w, 0.0f, 1.0f) * static_cast<float>(height_)));
  w = std::min(w, width_ - x);
  h = std::min(h, height_ - y);
  if (w <= 0 || h <= 0) return;
  float aspect = static_cast<float>(w) / static_cast<float>(h);
  // A camera that covers a corner of the surface with a picture of its own (a minimap) draws it
  // at half its size in each direction, then scales it into place: a quarter of the pixels to
  // shade, for a view that is only glanced at.
  if (!ClearsColour(camera) || 4 * w * h > width_ * height_) {
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    return DrawView(camera, aspect);
  }
  int tw = std::max(1, w / kInsetDivisor), th = std::max(1, h / kInsetDivisor);
  Prepare(inset_, tw, th);
  glBindFramebuffer(GL_FRAMEBUFFER, inset_.framebuffer);
  glViewport(0, 0, tw, th);
  glScissor(0, 0, tw, th);
  glEnable(GL_SCISSOR_TEST);
  DrawView(camera, aspect);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glScissor(x, y, w, h);
  glBlitFramebuffer(0, 0, tw, th, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The camera's clear and its scene into the viewport and scissor set.
void GlRenderer::DrawView(Camera& camera, float aspect) {
  GLbitfield clear = 0;
  if (ClearsColour(camera)) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
  glClear(clear);

  Matrix4x4 viewProjection = ProjectionOf(camera, aspect) * ViewOf(camera.transform());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  DrawMeshes(camera, viewProjection, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawMeshes(camera, viewProjection, true);
  glDepthMask(GL_FALSE);
  flatProgram_.Use();
  flatProgram_.Set("uProjection", viewProjection);
  DrawLines(camera, viewProjection);
  DrawParticles(camera, viewProjection);
  world_.Flush();
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection,
                            bool transparent) {
  meshProgram_.Use();
  auto [sun, sunColor] = SunOf();
  meshProgram_.Set("uViewProjection", viewProjection);
  meshProgram_.Set("uLightDirection", sun);
  meshProgram_.Set("uLightColor", sunColor);
  meshProgram_.Set("uAmbient", kAmbient);
  meshProgram_.Set("uCameraPosition", camera.transform().position());
  meshProgram_.Set("uFogColor", Color(Vector3(camera.backgroundColor), 1));
  meshProgram_.Set("uFogRange", Vector2{camera.farClipPlane * kFogStart, camera.farClipPlane});
  meshProgram_.Set("uTexture", 0);
  Gather(camera, viewProjection, transparent);
  // Opaque meshes nearest first, so that the depth test spares the pixels they hide; blended
  // ones keep their order. Where two surfaces meet at one depth (a slab laid flush on the
  // ground), the one drawn later wins, as the ground drawn before everything always did:
  // ground sorts last, since it reaches farthest.
  if (!transparent) {
    std::stable_sort(draws_.begin(), draws_.end(),
                     [](const Draw3d& a, const Draw3d& b) { return a.depth < b.depth; });
    glDepthFunc(GL_LEQUAL);
  }
  for (const Draw3d& item : draws_)
    DrawMesh(item);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void GlRenderer::Gather(const Camera& camera, const Matrix4x4& viewProjection, bool transparent) {
  draws_.clear();
  // The visible part of the near plane, in the world: where it cuts through a solid, the
  // camera looks into it, and its inner faces show.
  Matrix4x4 toWorld = glm::inverse(viewProjection);
  std::array<Vector3, 4> nearPlane;
  for (int i = 0; i < 4; ++i) {
    Vector4 p = toWorld * Vector4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, -1, 1);
    nearPlane[static_cast<size_t>(i)] = Vector3(p) / p.w;
  }
  for (MeshRenderer* renderer : FindObjectsByType<MeshRenderer>()) {
    if (!renderer->enabled() || !Sees(camera, renderer->gameObject())) continue;
    auto* filter = renderer->GetComponent<MeshFilter>();
    if (!filter) continue;
    auto material = renderer->sharedMaterial();
    int queue = material ? material->renderQueue() : 2000;
    if ((queue > kTransparentQueue) != transparent) continue;
    const Mesh* mesh = FindMesh(*filter);
    if (!mesh) continue;
    Matrix4x4 model = renderer->transform().localToWorldMatrix();
    float depth = 0;
    if (!InView(viewProjection * model, mesh->lo, mesh->hi, depth)) continue;
    bool cull = mesh->closed && !Cuts(nearPlane, glm::inverse(model), mesh->lo, mesh->hi);
    draws_.push_back({filter, std::move(material), mesh, model, depth, cull});
  }
}

void GlRenderer::DrawMesh(const Draw3d& item) {
  const Material* material = item.material.get();
  Color color = item.filter->color * (material ? material->color : Color{1, 1, 1, 1});
  GLuint texture = 0;
  Vector2 offset{0, 0};
  bool lit = true;
  if (material) {
    if (auto main = material->mainTexture()) texture = assets_.Texture(main->name());
    offset = material->mainTextureOffset();
    lit = !material->shader() || material->shader()->name().find("Unlit") == std::string::npos;
  }
  meshProgram_.Set("uModel", item.model);
  meshProgram_.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
  meshProgram_.Set("uColor", color);
  meshProgram_.Set("uLit", lit ? 1 : 0);
  meshProgram_.Set("uTextured", texture ? 1 : 0);
  meshProgram_.Set("uUvOffset", offset);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Seen through the left-handed view, an outward right-handed winding turns clockwise; a
  // mirroring model turns it back.
  if (item.cullBack) {
    glEnable(GL_CULL_FACE);
    bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
    glFrontFace(mirrored != item.mesh->inward ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glBindVertexArray(item.mesh->vao);
  glDrawArrays(GL_TRIANGLES, 0, item.mesh->count);
}

// Each segment is a ribbon turned towards the camera, as wide as the line is at its ends.
void GlRenderer::DrawLines(const Camera& camera, const Matrix4x4&) {
  Vector3 eye = camera.transform().position();
  world_.Begin(assets_.White(), 1);
  for (LineRenderer* line : FindObjectsByType<LineRenderer>()) {
    if (!line->enabled() || !Sees(camera, line->gameObject())) continue;
    std::vector<Vector3> points = line->positions();
    // points is a local copy, so moving it to world space leaves the line's own positions as they
    // were.
    if (!line->useWorldSpace)
      for (auto& p : points)
        p = line->transform().TransformPoint(p);
    // Repeating the first point adds the closing segment. With two points that would only retrace
    // the single one.
    if (line->loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) continue;
    auto material = line->sharedMaterial();
    Color tint = material ? material->color : Color{1, 1, 1, 1};
    // Width and colour advance by point index, not by distance: five points give n = 4 and steps
    // of 0.25 however far apart they are.
    auto n = static_cast<float>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
      Vector3 a = points[i], b = points[i + 1];
      Vector3 along = b - a;
      // Segments without length, and below those that point straight at the eye, have no sideways
      // direction; normalizing it would divide by zero.
      if (glm::dot(along, along) < 1e-12f) continue;
      Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
      if (glm::dot(side, side) < 1e-12f) continue;
      // Half a unit to each side makes the ribbon as wide as the line: a width of 0.2 reaches 0.1
      // either way.
      side = glm::normalize(side) * 0.5f;
      float w0 = line->startWidth + (line->endWidth - line->startWidth) * t0;
      float w1 = line->startWidth + (line->endWidth - line->startWidth) * t1;
      Color c0 = tint * glm::mix(line->startColor, line->endColor, t0);
      Color c1 = tint * glm::mix(line->startColor, line->endColor, t1);
      world_.Quad({a - side * w0, {0, 0}, c0}, {a + side * w0, {0, 1}, c0},
                  {b + side * w1, {1, 1}, c1}, {b - side * w1, {1, 0}, c1});
    }
  }
}

// Particles are worked out from the system's time of emitting alone: particle i first leaves
// at a fixed fraction of the lifetime and is born again every lifetime at a fresh random point.
void GlRenderer::DrawParticles(const Camera& camera, const Matrix4x4&) {
  Vector3 right = camera.transform().rotation() * Vector3{1, 0, 0};
  Vector3 up = camera.transform().rotation() * Vector3{0, 1, 0};
  world_.Begin(assets_.White(), 1);
  for (ParticleSystem* system : FindObjectsByType<ParticleSystem>()) {
    if (system->isStopped() || !Sees(camera, system->gameObject())) continue;
    float life = std::max(system->startLifetime, 0.01f);
    int count = std::clamp(system->maxParticles, 0, kParticleCap);
    const Transform& t = system->transform();
    Vector3 velocity = t.rotation() * Vector3{0, system->startSpeed, 0};
    Vector3 gravity{0, -9.81f * system->gravityModifier, 0};
    float half = system->startSize * 0.5f;
    for (int i = 0; i < count; ++i) {
      float born = life * static_cast<float>(i) / static_cast<float>(std::max(count, 1));
      float since = static_cast<float>(system->emittingFor()) - born;
      if (since < 0) continue;
      auto life_ = static_cast<uint32_t>(since / life);
      float age = since - static_cast<float>(life_) * life;
      auto index = static_cast<uint32_t>(i);
      Vector3 local{(Hash(index, life_ * 3) - 0.5f) * system->shapeBox.x,
                    (Hash(index, life_ * 3 + 1) - 0.5f) * system->shapeBox.y,
                    (Hash(index, life_ * 3 + 2) - 0.5f) * system->shapeBox.z};
      Vector3 p = t.TransformPoint(local) + velocity * age + gravity * (0.5f * age * age);
      Color c = system->startColor;
      world_.Quad(
          {p - right * half - up * half, {0, 0}, c}, {p + right * half - up * half, {1, 0}, c},
          {p + right * half + up * half, {1, 1}, c}, {p - right * half + up * half, {0, 1}, c});
    }
  }
}

} // namespace engine
