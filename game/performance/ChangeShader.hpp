#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/render/Material.hpp"

#include <memory>
#include <string>
#include <vector>

// A set-up tool run by hand from the scene editor's menu: lists the shaders of the materials
// below its object, or gives the materials of one shader another.
class ChangeShader : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<ChangeShader>& t) {
    t.Field("fromShader", &ChangeShader::fromShader)
        .Field("toShader", &ChangeShader::toShader)
        .Method("GetShadersName", &ChangeShader::GetShadersName)
        .Method("ConvertShader", &ChangeShader::ConvertShader);
  }

  std::string fromShader = "Standard";
  std::string toShader = "Mobile/Diffuse";
  // The materials of the latest listing or conversion.
  std::vector<std::shared_ptr<engine::Material>> listMat;

private:
  // Logs each distinct material's shader (an empty slot counts once), then the count.
  void GetShadersName();
  // Gives every material of fromShader the shader toShader; changes nothing when that is missing.
  void ConvertShader();
};
