// Shared materials and the copies a renderer takes for itself; texture offsets and queues.
#include "engine/render/Material.hpp"
#include "engine/render/RegisterRenderTypes.hpp"
#include "engine/render/Renderer.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Members are built in the order they are declared and before the constructor's body, so the world
// stands when Shader::Find runs for body, and RegisterRenderTypes follows once both materials
// exist.
class Materials : public ::testing::Test {
protected:
  Materials() { RegisterRenderTypes(); }
  MeshRenderer& RendererWith(const std::string& name,
                             std::vector<std::shared_ptr<Material>> slots) {
    auto& renderer = world.Spawn<MeshRenderer>(name);
    renderer.SetSharedMaterials(std::move(slots));
    return renderer;
  }
  TestWorld world;
  std::shared_ptr<Material> body = std::make_shared<Material>("Body", Shader::Find("Standard"));
  // Made without a shader, so the tests can also see the queue a bare material falls back to.
  std::shared_ptr<Material> glass = std::make_shared<Material>("Glass");
};

TEST_F(Materials, ARendererChangesItsOwnCopyAndLeavesTheSharedMaterialAlone) {
  auto& tank = RendererWith("Tank", {body, glass});
  auto& jeep = RendererWith("Jeep", {body});
  // The first call to material() puts a copy into the tank's slot 0. From then on sharedMaterial()
  // gives that copy too, while the jeep still holds body itself.
  auto own = tank.material();
  own->SetTextureOffset("_MainTex", {0, 0.5f});
  EXPECT_EQ(own->name(), "Body (Instance)");
  EXPECT_EQ(tank.sharedMaterial(), own);
  EXPECT_EQ(jeep.sharedMaterial(), body);
  EXPECT_EQ(body->mainTextureOffset(), Vector2(0, 0));
  EXPECT_EQ(tank.material(), own); // one copy per slot, made once
  // Asking for all slots copies only those still shared: slot 0 keeps the copy made above, and
  // slot 1 gets its own copy of glass now.
  auto all = tank.materials();
  EXPECT_EQ(all[0], own);
  EXPECT_EQ(all[1]->name(), "Glass (Instance)");
  EXPECT_EQ(tank.materials(), all);
}

TEST_F(Materials, ACopyKeepsEverySettingOfItsSource) {
  auto texture = std::make_shared<Texture>("Camo", 64, 64);
  body->color = {1, 0, 0, 1};
  body->SetMainTexture(texture);
  // An offset under a second property name shows that the copy takes the offsets by name, not just
  // the main texture's.
  body->SetTextureOffset("_BumpMap", {0.25f, 0});
  body->SetRenderQueue(2450);
  Material copy(*body);
  EXPECT_EQ(copy.shader(), body->shader());
  EXPECT_EQ(copy.color, Color(1, 0, 0, 1));
  EXPECT_EQ(copy.mainTexture(), texture);
  EXPECT_EQ(copy.GetTextureOffset("_BumpMap"), Vector2(0.25f, 0));
  EXPECT_EQ(copy.renderQueue(), 2450);
}

TEST_F(Materials, OffsetsByNameAndByPropertyIdAreTheSame) {
  int texId = Shader::PropertyToID("_MainTex");
  EXPECT_EQ(Shader::PropertyToID("_MainTex"), texId);
  EXPECT_NE(Shader::PropertyToID("_DetailTex"), texId);
  // Written by id and read back by name: both reach the same entry, and mainTextureOffset() is the
  // entry of _MainTex. A property that was never set reads as (0, 0).
  body->SetTextureOffset(texId, {0, 3});
  EXPECT_EQ(body->GetTextureOffset("_MainTex"), Vector2(0, 3));
  EXPECT_EQ(body->mainTextureOffset(), Vector2(0, 3));
  EXPECT_EQ(body->GetTextureOffset("_DetailTex"), Vector2(0, 0));
}

TEST_F(Materials, TheRenderQueueComesFromTheShaderUntilSet) {
  auto transparent = std::make_shared<Material>("Smoke", Shader::Find("Unlit/Transparent"));
  EXPECT_EQ(transparent->renderQueue(), 3000);
  EXPECT_EQ(glass->renderQueue(), 2000); // no shader
  transparent->SetRenderQueue(3100);
  EXPECT_EQ(transparent->renderQueue(), 3100);
  // A queue set by hand outlives a change of shader. Setting -1 clears it, and the answer is then
  // the present shader's 2000, not the 3000 of the shader the material began with.
  transparent->SetShader(Shader::Find("Standard"));
  EXPECT_EQ(transparent->renderQueue(), 3100);
  transparent->SetRenderQueue(-1);
  EXPECT_EQ(transparent->renderQueue(), 2000);
}

TEST_F(Materials, ShadersAreFoundByNameAmongTheBuiltInsAndTheProjectsOwn) {
  EXPECT_TRUE(Shader::Find("Standard"));
  EXPECT_TRUE(Shader::Find("Mobile/Diffuse"));
  // This must come before Add, which makes the name known from then on.
  EXPECT_FALSE(Shader::Find("Custom/Snow"));
  Shader::Add("Custom/Snow", 2100);
  ASSERT_TRUE(Shader::Find("Custom/Snow"));
  EXPECT_EQ(Shader::Find("Custom/Snow")->renderQueue(), 2100);
}

} // namespace
