#pragma once
#include "engine/render/NamedAssetCodec.hpp"

#include <memory>
#include <string>

namespace engine {

// A shader as the render state knows it: a name and the render queue its materials draw in by
// default (1000 background, 2000 geometry, 2450 alpha test, 3000 transparent, 4000 overlay).
class Shader {
public:
  Shader(std::string name, int renderQueue) : name_(std::move(name)), renderQueue_(renderQueue) {}

  // The shader of that name among the engine's built-in shaders and those added with Add;
  // nullptr when there is none.
  static std::shared_ptr<Shader> Find(const std::string& name);
  // Adds (or replaces) a shader of the project.
  static std::shared_ptr<Shader> Add(const std::string& name, int renderQueue);
  // A stable number for a material property name ("_MainTex"), the same for the whole run.
  static int PropertyToID(const std::string& property);

  const std::string& name() const { return name_; }
  int renderQueue() const { return renderQueue_; }

private:
  std::string name_;
  int renderQueue_;
};

template <> struct Codec<std::shared_ptr<Shader>> : NamedAssetCodec<Shader, &Shader::Find> {};

} // namespace engine
