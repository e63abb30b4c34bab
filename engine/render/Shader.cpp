/*
 * Forwards shader lookup and registration to the current engine's RenderAssets, while property
 * numbers live in one process-wide table.
 */
#include "engine/render/Shader.hpp"

#include "engine/render/RenderAssets.hpp"

#include <map>
#include <mutex>

namespace engine {

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  return RenderAssets::Current().FindShader(name);
}

std::shared_ptr<Shader> Shader::Add(const std::string& name, int renderQueue) {
  return RenderAssets::Current().AddShader(name, renderQueue);
}

int Shader::PropertyToID(const std::string& property) {
  static std::mutex mutex;
  static std::map<std::string, int> ids;
  std::lock_guard lock(mutex);
  // Numbers start at 1 in order of first request; a known name keeps its number.
  return ids.try_emplace(property, static_cast<int>(ids.size()) + 1).first->second;
}

} // namespace engine
