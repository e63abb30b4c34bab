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
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr int kTransparentQueue = 2500; // queues above draw blended, after the opaque ones
constexpr Vector3 kAmbient{0.45f, 0.45f, 0.5f};
constexpr float kFogStart = 0.35f; // fraction of the far clip where fog begins
constexpr int kParticleCap = 4000;

bool Sees(const Camera& camera, const GameObject& object) {
  return ((static_cast<unsigned>(camera.cullingMask) >> object.layer()) & 1u) != 0;
}

Matrix4x4 ViewOf(const Transform& t) {
  Vector3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.rotation() * Vector3{0, 1, 0});
}

Matrix4x4 ProjectionOf(const Camera& camera, float aspect) {
  if (camera.orthographic) {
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
  return {glm::normalize(Vector3{-0.3f, -1, 0.4f}), Vector3{1, 1, 1}};
}

// A stable pseudo-random number in 0..1 for a particle and its life.
float Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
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
  for (auto& [name, mesh] : meshes_)
    Release(mesh);
  for (auto& [filter, own] : ownMeshes_)
    Release(own.mesh);
}

void GlRenderer::SetSurfaceSize(int width, int height) {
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
  return mesh;
}

void GlRenderer::Release(Mesh& mesh) {
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteVertexArrays(1, &mesh.vao);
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
  mesh = Upload(*data);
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
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  for (Camera* camera : Camera::allCameras())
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
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  GLbitfield clear = 0;
  if (camera.clearFlags == CameraClearFlags::Skybox ||
      camera.clearFlags == CameraClearFlags::SolidColor) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (camera.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
  glClear(clear);

  Matrix4x4 viewProjection = ProjectionOf(camera, static_cast<float>(w) / static_cast<float>(h)) *
                             ViewOf(camera.transform());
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
  for (MeshRenderer* renderer : FindObjectsByType<MeshRenderer>()) {
    if (!renderer->enabled() || !Sees(camera, renderer->gameObject())) continue;
    auto* filter = renderer->GetComponent<MeshFilter>();
    if (!filter) continue;
    auto material = renderer->sharedMaterial();
    int queue = material ? material->renderQueue() : 2000;
    if ((queue > kTransparentQueue) != transparent) continue;
    const Mesh* mesh = FindMesh(*filter);
    if (!mesh) continue;
    Color color = filter->color * (material ? material->color : Color{1, 1, 1, 1});
    GLuint texture = 0;
    Vector2 offset{0, 0};
    bool lit = true;
    if (material) {
      if (auto main = material->mainTexture()) texture = assets_.Texture(main->name());
      offset = material->mainTextureOffset();
      lit = !material->shader() || material->shader()->name().find("Unlit") == std::string::npos;
    }
    Matrix4x4 model = renderer->transform().localToWorldMatrix();
    meshProgram_.Set("uModel", model);
    meshProgram_.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    meshProgram_.Set("uColor", color);
    meshProgram_.Set("uLit", lit ? 1 : 0);
    meshProgram_.Set("uTextured", texture ? 1 : 0);
    meshProgram_.Set("uUvOffset", offset);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh->vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh->count);
  }
  glBindVertexArray(0);
}

// Each segment is a ribbon turned towards the camera, as wide as the line is at its ends.
void GlRenderer::DrawLines(const Camera& camera, const Matrix4x4&) {
  Vector3 eye = camera.transform().position();
  world_.Begin(assets_.White(), 1);
  for (LineRenderer* line : FindObjectsByType<LineRenderer>()) {
    if (!line->enabled() || !Sees(camera, line->gameObject())) continue;
    std::vector<Vector3> points = line->positions();
    if (!line->useWorldSpace)
      for (auto& p : points)
        p = line->transform().TransformPoint(p);
    if (line->loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) continue;
    auto material = line->sharedMaterial();
    Color tint = material ? material->color : Color{1, 1, 1, 1};
    auto n = static_cast<float>(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
      Vector3 a = points[i], b = points[i + 1];
      Vector3 along = b - a;
      if (glm::dot(along, along) < 1e-12f) continue;
      Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
      if (glm::dot(side, side) < 1e-12f) continue;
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
