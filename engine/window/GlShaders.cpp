/*
 * Compiles GLSL into programs, sets their uniforms and collects flat-coloured or textured
 * triangles for drawing. FlatBatch keeps vertices on the CPU until its texture or mode changes or
 * Flush is called, then hands them to one GL draw. Uniforms go to whichever program is current, so
 * Use must come before Set and before anything that can flush. The shader sources at the end fix
 * the attribute locations that vertex layouts must follow. All of it needs the GL context current,
 * destructors included.
 */
#include "engine/window/GlShaders.hpp"

#include "engine/core/Log.hpp"

#include <cstddef>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Shaders and programs report failure the same way: a status to ask for and a log to read.
template <class GetStatus, class GetLog>
void ReportFailure(GLuint object, GLenum status, GetStatus getStatus, GetLog getLog,
                   const char* what) {
  // Stays 0, which counts as failure, should the query write nothing. A log longer than the buffer
  // is cut off but still ends in a zero.
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return;
  char log[1024] = {};
  getLog(object, sizeof log, nullptr, log);
  Log::Error(fmt::format("GL {}: {}", what, log));
}

// A shader that fails to compile is logged and still returned, so the link that follows reports an
// error too.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  ReportFailure(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                "shader does not compile");
  return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  ReportFailure(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                "program does not link");
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

// The location is looked up by name on each call. A name the linked program does not use gives -1,
// which GL ignores silently, so a misspelt uniform shows no error.
void GlProgram::Set(const char* name, const Matrix4x4& value) const {
  // GL_FALSE means no transposing: glm already stores matrices column by column, as GL reads them.
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat3& value) const {
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const Vector4& value) const {
  glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const Vector3& value) const {
  glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const Vector2& value) const {
  glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, float value) const { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, int value) const { glUniform1i(Location(name), value); }

// Keeps a pointer to the program, which therefore has to outlive the batch. The vertex array
// records the attribute layout and its buffer once, so Flush only has to bind it again.
FlatBatch::FlatBatch(const GlProgram& program) : program_(&program) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // With a buffer bound, GL reads the pointer argument as a byte offset into each FlatVertex.
  auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(FlatVertex, position));
  attribute(1, 2, offsetof(FlatVertex, uv));
  attribute(2, 4, offsetof(FlatVertex, color));
  glBindVertexArray(0);
}

FlatBatch::~FlatBatch() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Must precede the triangles it applies to. Repeating the current texture and mode costs nothing,
// so neighbouring draws that share them end up in one draw call.
void FlatBatch::Begin(GLuint texture, int mode) {
  if (texture == texture_ && mode == mode_) return;
  Flush();
  texture_ = texture;
  mode_ = mode;
}

void FlatBatch::Triangle(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void FlatBatch::Quad(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c,
                     const FlatVertex& d) {
  // Split along the diagonal a-c, so the corners must be given in order around the outline.
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void FlatBatch::Flush() {
  if (vertices_.empty()) return;
  program_->Set("uMode", mode_);
  // The sampler reads texture unit 0, the unit the texture is bound to just below.
  program_->Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  // The array buffer binding is not part of the vertex array's state, so it is set again for the
  // upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(FlatVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  // Texture and mode stay as they were, so gathering can go on without another Begin.
  vertices_.clear();
}

// Normals get their own matrix because the model matrix would tilt them under uneven scaling.
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// The light direction is the way the light travels, hence the minus, and is expected at unit
// length; only the interpolated normal is normalized here. Fog grows linearly with distance from
// the camera: with a range of 10 to 110, a fragment at 60 gets 0.5, and a fog alpha of 0.5 halves
// that to a 0.25 blend. The lower bound of 0.001 avoids dividing by zero when both ends of the
// range are equal.
const char* const kMeshFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec2 uUvOffset;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec4 color = uColor;
  if (uTextured == 1) color *= texture(uTexture, vUv + uUvOffset);
  if (uLit == 1) {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    color.rgb *= uAmbient + uLightColor * diffuse;
  }
  float distance = length(vWorld - uCameraPosition);
  float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  color.rgb = mix(color.rgb, uFogColor.rgb, fog * uFogColor.a);
  fragColor = color;
}
)";

const char* const kFlatVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Mode 2 takes only the red channel and applies it to alpha, so glyph edges fade while the vertex
// colour stays pure.
const char* const kFlatFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (uMode == 1) fragColor = vColor * texture(uTexture, vUv);
  else if (uMode == 2) fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
  else fragColor = vColor;
}
)";

} // namespace engine
