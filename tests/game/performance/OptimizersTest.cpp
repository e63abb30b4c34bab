/*
 * Checks three tools that adapt scene content: one switches, removes or copies objects by device
 * memory, one records and restores material render queues, and one lists materials and swaps their
 * shader. The memory size is overridden before an entry is tested or a scene is loaded, because
 * entries act when their component is created. The material tests build a small hierarchy of
 * renderers that share materials, then run the tool on its root. Sharing, empty slots and inactive
 * objects are mixed in on purpose, as they decide what gets counted.
 */
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Shader.hpp"
#include "game/performance/ChangeShader.hpp"
#include "game/performance/MobileOptimization.hpp"
#include "game/performance/Optimize_Materials.hpp"
#include "tests/game/performance/PerformanceTestSupport.hpp"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using MobileOptimization::ObjectOptimization;
using MobileOptimization::ObjectsAction;
using MobileOptimization::OptimizeForMobile;
using testing::ElementsAre;

class Optimizers : public PerformanceTest {
protected:
  // A queue of -1 leaves the choice to the shader: the Glass material below is made that way and
  // is recorded with 3000.
  static std::shared_ptr<engine::Material> MaterialOf(const std::string& name,
                                                      const std::string& shader, int queue = -1) {
    auto material = std::make_shared<engine::Material>(name, engine::Shader::Find(shader));
    material->SetRenderQueue(queue);
    return material;
  }

  // A null parent leaves the object at the root. The materials are held by shared pointer, so one
  // material given to two renderers is the same object in both, which the duplicate checks depend
  // on.
  engine::MeshRenderer& Mesh(const std::string& name, engine::GameObject* parent,
                             std::vector<std::shared_ptr<engine::Material>> materials) {
    auto& object = world.Create(name);
    if (parent) object.transform().SetParent(&parent->transform(), false);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
  }

  static std::vector<std::string>
  Names(const std::vector<std::shared_ptr<engine::Material>>& list) {
    std::vector<std::string> names;
    for (const auto& material : list)
      names.push_back(material ? material->name() : "<empty>");
    return names;
  }
};

// Megabytes are divided by 1024 and rounded up before the inclusive comparison: 4097 MB becomes 5
// and misses 1..4, while 2900 MB becomes 3 and fits 3..4 but not 1..2. An upper bound of 8 also
// admits larger devices, so 12288 MB, which is 12, fits 6..8 but not 6..7.
TEST_F(Optimizers, AnEntryAppliesWhenTheRoundedUpGigabytesLieInItsRange) {
  struct Case {
    float low, high;
    int megabytes;
    bool valid;
  };
  for (const Case c : {Case{1, 4, 4096, true},
                       {1, 4, 4097, false},
                       {1, 4, 1000, true},
                       {3, 4, 2900, true},
                       {1, 2, 2900, false},
                       {6, 8, 12288, true},
                       {6, 7, 12288, false},
                       {6, 8, 7168, true},
                       {2, 4, 1024, false}}) {
    engine::Device::OverrideSystemMemorySize(c.megabytes);
    ObjectOptimization entry;
    entry.RamRange = {c.low, c.high};
    EXPECT_EQ(entry.DeviceRamIsValid(), c.valid)
        << c.megabytes << " MB in " << c.low << ".." << c.high;
  }
}

TEST_F(Optimizers, EachEntryActsOnItsTargetWhenCreatedOnlyOnDevicesInItsRange) {
  // 3072 MB counts as 3 GB, so the range 3..3 applies and 4..8 does not.
  engine::Device::OverrideSystemMemorySize(3072);
  world.scenes().SetBuildList({"Yard"});
  // Going by the checks below, action 0 switches its target on, 1 switches it off, 2 removes it
  // and 3 copies it. The last entry has no target and must be passed over without an error.
  world.scenes().AddSceneText("Yard", R"({"objects": [
    {"id": 1, "name": "Shown", "active": false},
    {"id": 2, "name": "Hidden"},
    {"id": 3, "name": "Removed"},
    {"id": 4, "name": "Copied", "position": [5, 0, 2]},
    {"id": 5, "name": "OutOfRange"},
    {"name": "Optimizer", "components": [{"type": "OptimizeForMobile", "fields": {
      "m_ObjectsToOptimize": [
        {"Action": 0, "RamRange": [1, 4], "TargetObj": {"ref": 1}},
        {"Action": 1, "RamRange": [3, 3], "TargetObj": {"ref": 2}},
        {"Action": 2, "RamRange": [1, 8], "TargetObj": {"ref": 3}},
        {"Action": 3, "RamRange": [2, 4], "TargetObj": {"ref": 4}},
        {"Action": 1, "RamRange": [4, 8], "TargetObj": {"ref": 5}},
        {"Action": 1, "RamRange": [1, 4], "TargetObj": null}]}}]}]})");
  engine::SceneManager::LoadScene("Yard");
  world.Frame();

  // Find sees active objects only, so a null result means either switched off or gone.
  auto find = [](const char* name) { return engine::GameObject::Find(name); };
  ASSERT_NE(find("Shown"), nullptr);
  EXPECT_EQ(find("Hidden"), nullptr) << "switched off";
  EXPECT_EQ(find("Removed"), nullptr);
  auto* copy = find("Copied(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->transform().position(), engine::Vector3(5, 0, 2));
  EXPECT_NE(find("OutOfRange"), nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);

  auto& optimizer = *engine::FindFirstObjectByType<OptimizeForMobile>();
  // Resetting reverses the switching entries: Shown goes off again and Hidden comes back on.
  optimizer.ResetObjects();
  EXPECT_EQ(find("Shown"), nullptr) << "an Enable entry is undone";
  EXPECT_NE(find("Hidden"), nullptr);
  // Unlike the reset, this leaves the targets of both the Enable and the Disable entry switched
  // on.
  optimizer.ShowObjects();
  EXPECT_NE(find("Shown"), nullptr);
  EXPECT_NE(find("Hidden"), nullptr);
}

// Ground sits in two renderers but is recorded once, the null slot is skipped, and the list is
// sorted by rising queue.
TEST_F(Optimizers, MaterialsAreRecordedOnceByQueueAndTheirQueuesPutBack) {
  auto& root = world.Create("Level");
  auto ground = MaterialOf("Ground", "Standard", 2000);
  auto glass = MaterialOf("Glass", "Legacy/Transparent");
  auto road = MaterialOf("Road", "Standard", 2000);
  auto hidden = MaterialOf("Hidden", "Standard", 1000);
  Mesh("Terrain", &root, {ground, nullptr, glass});
  Mesh("Street", &root, {road, ground});
  Mesh("Ghost", &root, {hidden}).gameObject().SetActive(false);

  auto& tool = root.AddComponent<Optimize_Materials>();
  tool.InlcudeInactive = false;
  tool.FetchChildMaterials();
  std::vector<std::string> recorded;
  for (const auto& entry : tool.allMaterials)
    recorded.push_back(entry.material->name() + " " + std::to_string(entry.renderQueue));
  EXPECT_THAT(recorded, ElementsAre("Ground 2000", "Road 2000", "Glass 3000"));

  // A second fetch must clear the first: three materials plus Hidden make 4, where appending would
  // give more. Hidden comes first because its queue of 1000 is the lowest.
  tool.InlcudeInactive = true;
  tool.FetchChildMaterials();
  EXPECT_EQ(tool.allMaterials.size(), 4u) << "started anew, with the inactive one";
  EXPECT_EQ(tool.allMaterials.front().material, hidden);

  // The queue is changed after the recording, so only a restore from the recorded value can bring
  // back 3000.
  glass->SetRenderQueue(2450);
  tool.allMaterials.push_back({nullptr, 1}); // a material gone since the recording
  tool.SetRenderQueues();
  EXPECT_EQ(glass->renderQueue(), 3000);
}

// Seven slots hold three distinct materials and two empties; the empties collapse into a single
// entry, which makes 4.
TEST_F(Optimizers, ShaderListingCountsEveryMaterialOnceAndConversionSwapsOneShader) {
  auto& root = world.Create("Vehicle");
  auto body = MaterialOf("Body", "Standard");
  auto tyre = MaterialOf("Tyre", "Legacy/Diffuse");
  auto chrome = MaterialOf("Chrome", "Standard");
  Mesh("Hull", &root, {body, nullptr, tyre});
  Mesh("Wheel", &root, {tyre, nullptr});
  Mesh("Trim", &root, {chrome, body}).gameObject().SetActive(false);
  auto& tool = root.AddComponent<ChangeShader>();
  // The methods are called through the type registry by name, so a changed registration breaks
  // this test as well.
  const auto* type = engine::TypeRegistry::Global().Find("ChangeShader");

  type->FindMethod("GetShadersName")->call(&tool, {});
  EXPECT_THAT(Names(tool.listMat), ElementsAre("Body", "<empty>", "Tyre", "Chrome"));
  EXPECT_TRUE(log->Contains("Standard (Body)"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "An empty material slot"));
  EXPECT_TRUE(log->Contains("4 Materials Found!"));

  tool.toShader = "Mobile/Bumped";
  type->FindMethod("ConvertShader")->call(&tool, {});
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "~Shader Not Found : Mobile/Bumped"));
  EXPECT_EQ(tool.listMat.size(), 4u) << "left as it was";
  EXPECT_EQ(body->shader()->name(), "Standard");

  // Only the destination is set; the shader to be replaced stays at the tool's default, and the
  // result shows that Standard materials are swapped while Tyre is left alone. The list is then
  // rebuilt to hold just the converted ones.
  tool.toShader = "Mobile/Diffuse";
  type->FindMethod("ConvertShader")->call(&tool, {});
  EXPECT_THAT(Names(tool.listMat), ElementsAre("Body", "Chrome"));
  EXPECT_EQ(body->shader()->name(), "Mobile/Diffuse");
  EXPECT_EQ(chrome->shader()->name(), "Mobile/Diffuse") << "inactive renderers too";
  EXPECT_EQ(tyre->shader()->name(), "Legacy/Diffuse");
  EXPECT_TRUE(log->Contains("2 Materials Converted Into : Mobile/Diffuse"));
}

} // namespace
