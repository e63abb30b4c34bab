#pragma once
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <string>

namespace engine {

// Objects loaded by path from assets/resources; a missing one gives an empty Ref and a log line.
class Resources {
public:
  static Ref<GameObject> Load(const std::string& path) {
    return Engine::Current().assets().LoadResource(path);
  }
};

} // namespace engine
