#pragma once
#include "engine/math/Types.hpp"

#include <epoxy/gl.h>
#include <string>
#include <vector>

namespace engine {

// A linked GL program with its uniforms looked up by name.
class GlProgram {
public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  void Set(const char* name, const Matrix4x4& value) const;
  void Set(const char* name, const glm::mat3& value) const;
  void Set(const char* name, const Vector4& value) const;
  void Set(const char* name, const Vector3& value) const;
  void Set(const char* name, const Vector2& value) const;
  void Set(const char* name, float value) const;
  void Set(const char* name, int value) const;

private:
  GLint Location(const char* name) const { return glGetUniformLocation(program_, name); }
  GLuint program_ = 0;
};

// Lit (or unlit) meshes with a colour, a main texture and its offset, one directional light
// and distance fog. Attributes: 0 position, 1 normal, 2 uv.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// Flat geometry with a colour per vertex and an optional texture: UI, lines, particles, text.
// Attributes: 0 position, 1 uv, 2 colour. `mode` 0: colour only, 1: texture × colour,
// 2: the texture's red channel as coverage (font atlas).
extern const char* const kFlatVertexShader;
extern const char* const kFlatFragmentShader;

struct FlatVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

// Flat triangles gathered on the CPU and drawn in one call per texture.
class FlatBatch {
public:
  explicit FlatBatch(const GlProgram& program);
  ~FlatBatch();
  FlatBatch(const FlatBatch&) = delete;
  FlatBatch& operator=(const FlatBatch&) = delete;

  // Starts gathering for this texture and mode (flushing what was gathered for another).
  void Begin(GLuint texture, int mode);
  void Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c);
  // A quad a-b-c-d, counter-clockwise or not.
  void Quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c, const FlatVertex& d);
  // Draws what was gathered with the program (already in use) and empties the batch.
  void Flush();

private:
  std::vector<FlatVertex> vertices_;
  GLuint texture_ = 0;
  int mode_ = 0;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  const GlProgram* program_;
};

} // namespace engine
