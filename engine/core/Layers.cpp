/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. The built-in names are filled in on first use, with an empty slot 0 as the sign that this
 * is still to be done.
 */
#include "engine/core/Layers.hpp"

#include "engine/core/AssetDatabase.hpp"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names;
  return names;
}

void BuiltIn() {
  auto& names = Names();
  names.fill("");
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

} // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  auto& names = Names();
  if (names[0].empty()) BuiltIn();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  if (Names()[0].empty()) BuiltIn();
  return Names()[static_cast<size_t>(layer)];
}

// Unknown names add no bit. With the built-in layers, "Water" and "UI" give 16 | 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (auto& name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
  return mask;
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer < 0 || layer >= 32) return;
  if (Names()[0].empty()) BuiltIn();
  Names()[static_cast<size_t>(layer)] = name;
}

void LayerMask::LoadProjectSettings(const std::string& assetsDir) {
  BuiltIn();
  auto json = AssetDatabase::ReadJsonFile(std::filesystem::path(assetsDir) / "project.json");
  if (!json || !json->contains("layers") || !(*json)["layers"].is_array()) return;
  auto& layers = (*json)["layers"];
  // The array position is the layer number; an entry that is not a string leaves the built-in name
  // in place.
  for (size_t i = 0; i < layers.size() && i < 32; ++i)
    if (layers[i].is_string()) Names()[i] = layers[i].get<std::string>();
}

} // namespace engine
