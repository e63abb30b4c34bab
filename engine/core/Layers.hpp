#pragma once
#include <initializer_list>
#include <string>

namespace engine {

// The project's 32 named layers (assets/project.json: {"layers": [...]}) and layer masks.
class LayerMask {
public:
  static constexpr int kLayerCount = 32;
  static int NameToLayer(const std::string& name); // -1 when no layer has that name
  static std::string LayerToName(int layer);
  static int GetMask(std::initializer_list<std::string> names);
  static void SetLayerName(int layer, const std::string& name);
  // Back to the built-in layers, then the names of assets/project.json if present.
  static void LoadProjectSettings(const std::string& assetsDir);
};

} // namespace engine
