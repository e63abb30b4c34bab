#include "engine/nav/NavMeshStore.hpp"
#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Log.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshSurface.hpp"
#include "engine/nav/NavTypes.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "tests/support/TestWorld.hpp"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 30 m yard with a wall across it from z -8 to 8, as a template file in an assets folder of
// its own; its stored bake sits beside it.
constexpr const char* kYard = R"({"object": {"name": "Yard", "children": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]})";
constexpr const char* kWall = R"(,
  {"name": "Wall", "position": [0, 1.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [2, 3, 16]}}]})";

class StoredBakeTest : public ::testing::Test {
protected:
  StoredBakeTest() {
    fs::create_directories(assets / "templates");
    std::ofstream(assets / "templates/Yard.json") << kYard << kWall << "]}}";
    std::ofstream(assets / "templates/OpenYard.json") << kYard << "]}}";
    RegisterPhysicsTypes();
    RegisterNavTypes();
    NavMesh::SetGeometrySource(&Physics::CollectStaticGeometry);
  }
  ~StoredBakeTest() override {
    NavMesh::SetStoredBakes(NavMesh::StoredBakes::Load);
    fs::remove_all(assets);
  }

  // What a surface bakes from: the yard, or the wall-less one, placed alone.
  struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
  };
  Geometry Collect(const std::string& yard) {
    GameObject& placed = Instantiate(*world.engine().assets().LoadTemplate(yard));
    Geometry g;
    Physics::CollectStaticGeometry(~0, g.vertices, g.triangles);
    DestroyImmediate(placed);
    return g;
  }
  // Stores the wall-less yard's mesh beside the yard's template under `key`, spoilt by `spoil`.
  void Store(NavMeshKey key, const std::function<void(std::string&)>& spoil = {}) {
    Geometry open = Collect("OpenYard");
    NavMeshData mesh = BuildNavMesh(settings, open.vertices, open.triangles);
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(WriteStoredNavMesh(stored, key, *mesh));
    if (!spoil) return;
    std::string bytes;
    {
      std::ifstream in(stored, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    spoil(bytes);
    std::ofstream(stored, std::ios::binary | std::ios::trunc) << bytes;
  }
  NavMeshKey KeyOf(const std::string& yard, const NavMeshBuildSettings& s) {
    Geometry g = Collect(yard);
    return KeyOfBake(s, g.vertices, g.triangles);
  }
  // Bakes the placed yard's navigation as a scene's surface does, in place of an earlier one.
  void Bake() {
    if (surface) DestroyImmediate(*surface);
    surface = &world.Create("Navigation");
    surface->AddComponent<NavMeshSurface>();
  }
  // Whether the path across the yard goes round the wall (a bake of the yard) or straight
  // through (the wall-less mesh that a test stored).
  bool GoesRound() {
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-10, 0.5f, 0}, {10, 0.5f, 0}, NavMesh::AllAreas, path));
    return path.corners().size() >= 3;
  }
  void PlaceYard() { Instantiate(*world.engine().assets().LoadTemplate("Yard")); }

  fs::path assets = fs::temp_directory_path() /
                    fmt::format("convoy-nav-{}-{}", ::getpid(),
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path stored = assets / "templates/Yard.navmesh";
  NavMeshBuildSettings settings;
  TestWorld world{assets.string()};
  GameObject* surface = nullptr;
};

TEST_F(StoredBakeTest, AMatchingKeyLoadsTheStoredMeshWithoutABake) {
  Store(KeyOf("Yard", settings));
  PlaceYard();
  ScopedLogCapture log;
  Bake();
  EXPECT_FALSE(GoesRound()) << "a bake would go round the wall";
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

// Whatever is wrong with the stored file, the load bakes (the path goes round the wall) and a
// warning names the template.
TEST_F(StoredBakeTest, AStaleDamagedOrCutShortStoredMeshIsBakedAgainWithAWarning) {
  NavMeshBuildSettings wider = settings;
  wider.agentRadius = 0.75f;
  NavMeshKey right = KeyOf("Yard", settings);
  struct Case {
    const char* name;
    NavMeshKey key;
    std::function<void(std::string&)> spoil;
  };
  std::vector<Case> cases = {
      {"baked from other geometry", KeyOf("OpenYard", settings), {}},
      {"baked with other settings", KeyOf("Yard", wider), {}},
      {"a byte flipped mid-way", right, [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
      {"cut to half", right, [](std::string& b) { b.resize(b.size() / 2); }},
      {"cut before its tiles", right, [](std::string& b) { b.resize(20); }},
      {"empty", right, [](std::string& b) { b.clear(); }},
      {"text in place of a mesh", right, [](std::string& b) { b = R"({"not": "a mesh"})"; }},
  };
  PlaceYard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.key, c.spoil);
    ScopedLogCapture log;
    Bake();
    EXPECT_TRUE(GoesRound());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "The navigation mesh stored for 'Yard'"));
  }
}

TEST_F(StoredBakeTest, WritingStoresABakeThatTheNextLoadUsesAsItIs) {
  PlaceYard();
  NavMesh::SetStoredBakes(NavMesh::StoredBakes::Write);
  Bake();
  ASSERT_TRUE(fs::exists(stored));
  NavMesh::SetStoredBakes(NavMesh::StoredBakes::Load);
  ScopedLogCapture log;
  Bake();
  EXPECT_TRUE(GoesRound());
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

// A template given as text is no file: a stored mesh beside the file of that name is not its.
TEST_F(StoredBakeTest, ATemplateGivenAsTextBakesWithoutTheStoredMesh) {
  Store(KeyOf("Yard", settings));
  world.engine().assets().AddTemplateText("Text", std::string(kYard) + kWall + "]}}");
  Instantiate(*world.engine().assets().LoadTemplate("Text"));
  ScopedLogCapture log;
  Bake();
  EXPECT_TRUE(GoesRound());
  EXPECT_EQ(log->Count(LogLevel::Warning), 0u);
}

// Out of range, the bake is refused before it starts: an error names the field, no mesh is
// made and nothing is stored.
TEST_F(StoredBakeTest, SettingsAndGroundOutOfRangeAreRefusedNamingTheField) {
  struct Case {
    const char* field;
    std::function<void(NavMeshBuildSettings&)> set;
    float groundSize = 30;
  };
  std::vector<Case> cases = {
      {"agentRadius", [](auto& s) { s.agentRadius = 3e7f; }},
      {"agentRadius", [](auto& s) { s.agentRadius = -1; }},
      {"agentHeight", [](auto& s) { s.agentHeight = NAN; }},
      {"agentHeight", [](auto& s) { s.agentHeight = 1e6f; }},
      {"agentClimb", [](auto& s) { s.agentClimb = INFINITY; }},
      {"agentSlope", [](auto& s) { s.agentSlope = 120; }},
      {"voxelSize", [](auto& s) { s.voxelSize = 0; }},
      {"voxelSize", [](auto& s) { s.voxelSize = 1e-9f; }},
      {"voxelSize", [](auto& s) { s.voxelSize = 1e6f; }},
      {"tileSize", [](auto& s) { s.tileSize = 1 << 30; }},
      {"tileSize", [](auto& s) { s.tileSize = -5; }},
      {"ground size", [](auto&) {}, 1e12f},
      {"ground size", [](auto&) {}, INFINITY},
      {"ground size", [](auto& s) { s.voxelSize = 0.05f; }, 10000},
  };
  NavMesh::SetStoredBakes(NavMesh::StoredBakes::Write);
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} (ground {} m)", c.field, c.groundSize));
    NavMeshBuildSettings s;
    c.set(s);
    float h = c.groundSize / 2;
    std::vector<Vector3> vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    ScopedLogCapture log;
    EXPECT_FALSE(NavMesh::Build(s, vertices, {0, 2, 1, 0, 3, 2}));
    EXPECT_TRUE(log->Contains(LogLevel::Error, fmt::format("mesh's {} is", c.field)));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "nothing baked"));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
  }
  // The same through a surface with a stored bake: refused, and no file written.
  ScopedLogCapture log;
  PlaceYard();
  GameObject& navigation = world.Create("Navigation");
  navigation.SetActive(false);
  navigation.AddComponent<NavMeshSurface>().settings.agentRadius = 3e7f;
  navigation.SetActive(true);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "mesh's agentRadius is"));
  EXPECT_FALSE(fs::exists(stored));
}

} // namespace
