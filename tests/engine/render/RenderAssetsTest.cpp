// Textures, sprites and materials found by name, from memory or from the asset files, and
// named from scene data.
#include "engine/render/RenderAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RegisterRenderTypes.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"
#include "tests/support/TestWorld.hpp"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Writes a small set of asset files into a temporary folder. The folder is declared before the
// world because the world takes its path, and so it also outlives the world. The files are written
// in the constructor's body, after the world was made, so the tests rely on assets being read when
// they are asked for.
class RenderAssetFiles : public ::testing::Test {
protected:
  RenderAssetFiles() {
    RegisterRenderTypes();
    for (auto folder : {"textures", "sprites", "materials"})
      std::filesystem::create_directories(assets / folder);
    WritePng("Camo", 128, 64);
    Write(
        "sprites/Button.sprite.json",
        R"({"texture": "Camo", "rect": [0, 0, 32, 16], "pivot": [0, 0], "border": [4, 4, 4, 4]})");
    Write("materials/Body.material.json",
          R"({"shader": "Mobile/Diffuse", "color": [1, 0, 0, 1], "mainTexture": "Camo",
              "renderQueue": 2450})");
    // Valid JSON that names an unknown shader, so the load fails on what the file says rather than
    // on its syntax.
    Write("materials/Broken.material.json", R"({"shader": "Nope"})");
  }
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(assets / path) << text;
  }
  // The signature and IHDR chunk of a PNG file: all a headless texture reads.
  void WritePng(const std::string& name, int width, int height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the text starts with zero bytes, at which a plain C string would
    // end. The 8 bytes are the chunk's length, 13, and its type.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // Width and height go out as four bytes each, highest first: 128 becomes 00 00 00 80.
    for (int value : {width, height})
      for (int shift : {24, 16, 8, 0})
        bytes += static_cast<char>((value >> shift) & 0xFF);
    // Binary mode keeps the line-end bytes of the signature as they are on platforms that
    // translate them in text files.
    std::ofstream(assets / "textures" / (name + ".png"), std::ios::binary) << bytes;
  }

  engine::test::TempFolder assets;
  TestWorld world{assets.Path().string()};
};

TEST_F(RenderAssetFiles, AssetsLoadByNameOnceWithWhatTheirFilesSay) {
  auto camo = Texture::Load("Camo");
  ASSERT_TRUE(camo);
  EXPECT_EQ(camo->width(), 128);
  EXPECT_EQ(camo->height(), 64);
  // A second load gives the same object, not an equal one. The sprite and the material below share
  // this one texture as well.
  EXPECT_EQ(Texture::Load("Camo"), camo);

  auto button = Sprite::Load("Button");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->texture(), camo);
  // The size is the last two numbers of the rect, not the 128 by 64 of the texture.
  EXPECT_EQ(button->size(), Vector2(32, 16));
  EXPECT_EQ(button->pivot, Vector2(0, 0));
  EXPECT_EQ(button->border, Vector4(4, 4, 4, 4));

  auto body = Material::Load("Body");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->shader(), Shader::Find("Mobile/Diffuse"));
  EXPECT_EQ(body->color, Color(1, 0, 0, 1));
  EXPECT_EQ(body->mainTexture(), camo);
  EXPECT_EQ(body->renderQueue(), 2450);
  EXPECT_EQ(Material::Load("Body"), body);
}

TEST_F(RenderAssetFiles, ATextureWithoutASpriteFileIsOneWholeSprite) {
  // No sprite file has this name, so the load falls back to the texture and makes a sprite of its
  // full size with the pivot in the middle.
  auto camo = Sprite::Load("Camo");
  ASSERT_TRUE(camo);
  EXPECT_EQ(camo->size(), Vector2(128, 64));
  EXPECT_EQ(camo->pivot, Vector2(0.5f, 0.5f));
}

TEST_F(RenderAssetFiles, AssetsAddedInMemoryComeFirst) {
  // Hides the file of the same name: the width below is 2, not the file's 128. It is added before
  // the sprite, which looks its texture up by name on the next line.
  Texture::Add("Camo", 2, 2);
  Sprite::Add(std::make_shared<Sprite>("Icon", Texture::Load("Camo"), TextureRect{0, 0, 2, 1}));
  Material::Add(std::make_shared<Material>("Body"));
  EXPECT_EQ(Texture::Load("Camo")->width(), 2);
  EXPECT_EQ(Sprite::Load("Icon")->size(), Vector2(2, 1));
  // The file would give Mobile/Diffuse; a null shader proves that the material from memory was
  // found.
  EXPECT_EQ(Material::Load("Body")->shader(), nullptr);
}

TEST_F(RenderAssetFiles, MissingOrBrokenAssetsAreNullAndLogged) {
  ScopedLogCapture log;
  EXPECT_FALSE(Texture::Load("Nowhere"));
  EXPECT_FALSE(Sprite::Load("Nowhere"));
  EXPECT_FALSE(Material::Load("Nowhere"));
  EXPECT_FALSE(Material::Load("Broken"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Texture 'Nowhere' not found"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Material 'Nowhere' not found"));
  // The broken material is reported by the name it could not resolve, so the message leads to the
  // faulty entry in its file.
  EXPECT_TRUE(log->Contains(LogLevel::Error, "shader: no asset named 'Nope'"));
}

TEST_F(RenderAssetFiles, SceneDataNamesSharedMaterialsAndCopiesShareThemToo) {
  // The null in sharedMaterials is an empty slot: it keeps its place, so the list has two entries
  // and the second is null.
  world.scenes().AddSceneText("S", R"({"objects": [
    {"name": "Truck", "components": [{"type": "MeshRenderer",
       "fields": {"sharedMaterials": ["Body", null]}}]},
    {"name": "Guide", "components": [{"type": "LineRenderer",
       "fields": {"positions": [[0, 0, 0], [0, 0, 5]], "useWorldSpace": false}}]}]})");
  world.scenes().SetBuildList({"S"});
  SceneManager::LoadScene("S");
  auto* truck = GameObject::Find("Truck")->GetComponent<MeshRenderer>();
  // The copied renderer points at the same material. Neither renderer is asked for material()
  // here, which would give it a copy of its own.
  auto& copy = Instantiate(*truck);
  ASSERT_EQ(truck->sharedMaterials().size(), 2u);
  EXPECT_EQ(truck->sharedMaterial(), Material::Load("Body"));
  EXPECT_EQ(truck->sharedMaterials()[1], nullptr);
  EXPECT_EQ(copy.sharedMaterial(), truck->sharedMaterial());
  auto* guide = GameObject::Find("Guide")->GetComponent<LineRenderer>();
  EXPECT_EQ(guide->positionCount(), 2);
  EXPECT_EQ(guide->GetPosition(1), Vector3(0, 0, 5));
  EXPECT_FALSE(guide->useWorldSpace);
}

} // namespace

// Follows who holds what through two unloads. An asset goes when nothing outside holds it and a
// file can bring it back. Painted is held by nobody here, yet it stays both times because it came
// from memory.
TEST_F(RenderAssetFiles, UnloadingUnusedAssetsDropsOnlyFileAssetsNothingHolds) {
  auto body = Material::Load("Body"); // holds the texture Camo
  auto dropped = Sprite::Load("Button");
  RenderAssets::Current().AddTexture(std::make_shared<Texture>("Painted", 4, 4));
  // A raw pointer adds no holder, so resetting body later really lets the material go.
  const Material* first = body.get();
  dropped.reset();

  // The texture Camo is used by the dropped sprite and by the material. The material is still held
  // through body, so Camo stays and the count is 1.
  EXPECT_EQ(RenderAssets::Current().UnloadUnusedAssets(), 1u) << "the sprite only";
  EXPECT_EQ(Material::Load("Body").get(), first);
  body.reset();
  // One call is enough for a chain: once the material is gone nothing holds its texture, which
  // goes in the same call and makes the count 2.
  EXPECT_EQ(RenderAssets::Current().UnloadUnusedAssets(), 2u) << "the material, then its texture";
  EXPECT_EQ(Texture::Load("Painted")->width(), 4) << "no file would bring it back";
  ASSERT_TRUE(Material::Load("Body")) << "read anew";
  EXPECT_EQ(Material::Load("Body")->renderQueue(), 2450);
}
