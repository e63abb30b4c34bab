#pragma once
#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Types.hpp"
#include "engine/window/GlAssets.hpp"
#include "engine/window/GlShaders.hpp"
#include "engine/window/UiPainter.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class MeshFilter;
struct MeshData;

// Draws the running engine's render and UI state into the current GL context at the end of
// every frame's presentation, after the overlay pass: each camera by depth into its viewport
// (mesh renderers with their primitive shapes and materials, one directional light, fog towards
// the far clip, line renderers, particles), then the canvases and the overlay on top.
class GlRenderer : public EngineSystem {
public:
  // Needs the GL context current. The modules it draws from are made first, so that their
  // passes of the frame are over when it draws.
  GlRenderer();
  ~GlRenderer() override;

  // The drawable size in pixels (the window's).
  void SetSurfaceSize(int width, int height);
  void AfterGUI() override { Draw(); }
  void Draw();

private:
  struct Mesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
  };
  // The filter's own triangles when it has vertices, else its primitive.
  const Mesh* FindMesh(const MeshFilter& filter);
  static Mesh Upload(const MeshData& data);
  static void Release(Mesh& mesh);
  void DrawCamera(Camera& camera);
  void DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection, bool transparent);
  void DrawLines(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection);

  GlAssets assets_;
  GlProgram meshProgram_;
  GlProgram flatProgram_;
  FlatBatch world_;
  UiPainter ui_;
  std::map<std::string, Mesh> meshes_;
  // Meshes of scene data, rebuilt when the filter's data changes, dropped with the filter.
  struct OwnMesh {
    Ref<MeshFilter> filter;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    Mesh mesh;
  };
  std::map<const MeshFilter*, OwnMesh> ownMeshes_;
  int width_ = 1;
  int height_ = 1;
};

} // namespace engine
