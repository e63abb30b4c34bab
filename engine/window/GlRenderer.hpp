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
class Material;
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
    Vector3 lo{0}, hi{0}; // the vertices' bounds, in the mesh's own space
    bool closed = false;  // a solid: its faces turned away are never seen from outside
    bool inward = false;  // its winding turns about inward normals
  };
  // A mesh renderer this camera sees, with what drawing it needs.
  struct Draw3d {
    const MeshFilter* filter;
    std::shared_ptr<Material> material;
    const Mesh* mesh;
    Matrix4x4 model;
    float depth;   // of the bounds' farthest corner, in clip space
    bool cullBack; // a solid seen from outside: its faces turned away are skipped
  };
  // The filter's own triangles when it has vertices, else its primitive.
  const Mesh* FindMesh(const MeshFilter& filter);
  static Mesh Upload(const MeshData& data);
  static void Release(Mesh& mesh);
  void DrawCamera(Camera& camera);
  void DrawView(Camera& camera, float aspect);
  // An offscreen colour and depth target, remade when its size changes.
  struct Target {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
  };
  static void Prepare(Target& target, int width, int height);
  static void Release(Target& target);
  void DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection, bool transparent);
  // The camera's mesh renderers of one kind (opaque or transparent) inside its view volume.
  void Gather(const Camera& camera, const Matrix4x4& viewProjection, bool transparent);
  void DrawMesh(const Draw3d& item);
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
  std::vector<Draw3d> draws_; // kept from frame to frame
  Target inset_;              // a camera's view drawn into a corner of the surface
  int width_ = 1;
  int height_ = 1;
};

} // namespace engine
