// The authored gameplay content as data: the "GamePlay" scene's tables and every level template
// are complete and consistent, so each level can be played as authored.
#include "engine/core/Fields.hpp"
#include "tests/game/levels/ContentJson.hpp"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Json;

// Parses the authored JSON straight from disk and checks it without creating an engine object.
// ReadAsset loads a file, Component and Fields pick a component out of an object, and Objects
// resolves the id references within one template. The cached GamePlayHandler fields supply both
// the vehicle table and the level lists, so CheckLevel can hold each job against the vehicle
// template it asks for. CheckLevel also notes the job kinds it meets in a Coverage shared by the
// levels of both modes. The last test instead walks the scene and template folders for whatever is
// drawn.
Json ReadAsset(const std::string& path) {
  std::ifstream in(std::string(CONVOY_ASSETS_DIR) + "/" + path);
  EXPECT_TRUE(in) << path;
  return in ? Json::parse(in) : Json();
}

// Returns a copy, empty when the component is missing, so callers can look up fields without a
// null check and the lack shows as a missing field.
Json Fields(const Json& object, const std::string& type) {
  const Json* c = Component(object, type);
  return c ? c->value("fields", Json::object()) : Json::object();
}

// Every object of a file by its id, and each object's parent.
struct Objects {
  // Both maps point into the parsed tree, so the Json given to the constructor must outlive this
  // object and stay unchanged. If an id occurs twice, the object visited later wins.
  std::map<long long, const Json*> byId;
  std::map<const Json*, const Json*> parent;

  explicit Objects(const Json& root) { Add(root, nullptr); }
  void Add(const Json& object, const Json* up) {
    if (object.contains("id")) byId[object["id"].get<long long>()] = &object;
    parent[&object] = up;
    if (auto children = object.find("children"); children != object.end())
      for (const Json& child : *children)
        Add(child, &object);
  }
  // An absent field, a null, a value without "ref" and an id that no object carries all give
  // nullptr, so one EXPECT_TRUE covers both a missing and a dangling reference.
  const Json* Ref(const Json& reference) const {
    if (!reference.is_object() || !reference.contains("ref")) return nullptr;
    auto it = byId.find(reference["ref"].get<long long>());
    return it == byId.end() ? nullptr : it->second;
  }
};

// The fallback stands in only for an absent key; a stored array comes back at its own length, and
// Inside needs three numbers.
std::vector<float> Vec(const Json& object, const char* key, std::vector<float> fallback) {
  return object.contains(key) ? object[key].get<std::vector<float>>() : fallback;
}

const Json& GamePlayHandlerFields() {
  // The scene is parsed once, on the first call. Being static, the result may be held by
  // reference, as the tests do when they loop over its tables.
  static const Json fields = [] {
    const Json scene = ReadAsset("scenes/GamePlay.scene.json");
    for (const Json& object : scene["objects"])
      if (Component(object, "GamePlayHandler")) return Fields(object, "GamePlayHandler");
    return Json::object();
  }();
  return fields;
}

std::string TemplateOf(const Json& reference) { return reference.value("template", ""); }

constexpr int kVehicleTypes = 8, kThemes = 2;
// Numbers as the content stores them in "Type" and "VehicleType"; only the types with rules of
// their own are named here.
enum { Tank = 1, TrailerTruck = 2, CargoPlane = 3, PrisonerTruck = 5 };

TEST(Content, GamePlayIsSceneTwoOfTheBuildList) {
  EXPECT_EQ(ReadAsset("build.json")["scenes"][2], "GamePlay");
}

TEST(Content, TheVehicleTableHoldsEveryTypeInBothThemesWithWhatTheMissionsNeed) {
  std::set<std::pair<int, int>> pairs;
  for (const Json& entry : GamePlayHandlerFields()["AllVehicles"])
    for (const Json& variant : entry["Variants"]) {
      int type = entry["Type"], theme = variant["Theme"];
      pairs.insert({type, theme});
      std::string path = TemplateOf(variant["Vehicle"]);
      SCOPED_TRACE(path);
      // Copied out by value, because the parsed file is a temporary that is gone after this
      // statement.
      const Json root = ReadAsset("templates/" + path + ".json")["object"];
      EXPECT_EQ(root.value("tag", ""), "Vehicle"); // the tagged collider sits on the root
      for (const char* needed : {"Rigidbody", "BoxCollider", "CarController", "VehicleRefers"})
        EXPECT_TRUE(Component(root, needed)) << needed;
      Json refers = Fields(root, "VehicleRefers");
      // Equality checks both directions: a tank without the field fails, and so does any other
      // type that has it.
      EXPECT_EQ(refers.contains("TankScope"), type == Tank);
      EXPECT_EQ(refers.contains("Prisoners"), type == PrisonerTruck);
      bool carrier = type == TrailerTruck || type == CargoPlane;
      EXPECT_EQ(Component(root, "SpawnDummyVehicles") != nullptr, carrier);
      EXPECT_GE(Fields(root, "CarController")["CarWheels"].size(), 2u);
    }
  // 8 types in 2 themes make 16 pairs. The set folds duplicates, so 16 entries with one pair
  // repeated count as 15 and fail.
  EXPECT_EQ(pairs.size(), size_t(kVehicleTypes * kThemes));
}

// What a job may ask of its vehicle template.
struct VehicleData {
  bool dummies = false;
};

std::map<std::pair<int, int>, VehicleData> VehicleTable() {
  std::map<std::pair<int, int>, VehicleData> table;
  for (const Json& entry : GamePlayHandlerFields()["AllVehicles"])
    for (const Json& variant : entry["Variants"]) {
      const Json root =
          ReadAsset("templates/" + TemplateOf(variant["Vehicle"]) + ".json")["object"];
      table.emplace(std::pair{entry["Type"].get<int>(), variant["Theme"].get<int>()},
                    VehicleData{Component(root, "SpawnDummyVehicles") != nullptr});
    }
  return table;
}

// The point must be in the zone's own coordinates, as a direct child's position is. The border
// counts as inside: with height 3 centred at 1.5, a point at height 0 is exactly 1.5 away and
// passes.
bool Inside(const std::vector<float>& point, const Json& zone) {
  Json box = Fields(zone, "BoxCollider");
  auto size = Vec(box, "size", {1, 1, 1}), centre = Vec(box, "center", {0, 0, 0});
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(point[axis] - centre[axis]) > size[axis] / 2) return false;
  return true;
}

// What the levels of a mode cover between them.
struct Coverage {
  bool parking = false, multiJob = false, timelines = false, ambulance = false, prisoner = false,
       carrier = false, tank = false;
};

// A failed ASSERT leaves only this function, so the remaining levels are still checked.
void CheckLevel(const std::string& path, bool winter, Coverage& seen) {
  SCOPED_TRACE(path);
  const Json file = ReadAsset("templates/" + path + ".json");
  const Json& root = file["object"];
  Objects objects(root);
  Json level = Fields(root, "LevelProperties");
  EXPECT_EQ(level.value("weatherCondition", 0), winter ? 1 : 0);
  EXPECT_TRUE(objects.Ref(level["CommonObjects"]));
  const auto table = VehicleTable();
  const Json& jobs = level["Jobs"];
  ASSERT_FALSE(jobs.empty());
  seen.multiJob |= jobs.size() > 1;
  for (size_t j = 0; j < jobs.size(); ++j) {
    const Json* job = objects.Ref(jobs[j]);
    ASSERT_TRUE(job);
    SCOPED_TRACE(job->value("name", ""));
    // The default of true makes a job that doesn't state "active" fail: it must be switched off
    // explicitly.
    EXPECT_FALSE(job->value("active", true)); // later jobs' zones wait switched off
    Json fields = Fields(*job, "VehicleJobs");
    int type = fields.value("VehicleType", 0);
    auto vehicle = table.find({type, fields.value("VehicleTheme", 0)});
    ASSERT_NE(vehicle, table.end());
    EXPECT_TRUE(objects.Ref(fields["SpawnPoint"]));
    ASSERT_EQ(fields["Tasks"].size(), 1u); // a further task would never start
    EXPECT_TRUE(objects.Ref(fields["Tasks"][0]["ParkingPt"]));
    bool dummies = fields.value("SpawnDummies", false);
    // An implication: only a job that asks for dummies needs a vehicle template with
    // SpawnDummyVehicles.
    EXPECT_TRUE(!dummies || vehicle->second.dummies);
    seen.carrier |= dummies;
    seen.timelines |= fields.contains("StartTimeLine") || fields.contains("EndingTimeLine");
    if (type == Tank) {
      EXPECT_EQ(j, jobs.size() - 1); // the shot ends the level
      EXPECT_TRUE(objects.Ref(level["TankSpot"]));
      seen.tank = true;
    }
    // A std::function so that the lambda can call itself. A failed ASSERT inside ends the visit of
    // that object and its children, while its siblings are still visited.
    std::function<void(const Json&)> visit = [&](const Json& object) {
      if (Component(object, "VehicleParkTrigger")) {
        const Json* target = objects.Ref(Fields(object, "VehicleParkTrigger")["target"]);
        ASSERT_TRUE(target);
        // The target must be a direct child, or its position would not be relative to the zone and
        // the Inside check would compare different coordinates.
        EXPECT_EQ(objects.parent.at(target), &object);
        EXPECT_TRUE(Inside(Vec(*target, "position", {0, 0, 0}), object));
        seen.parking = true;
      }
      for (const char* pickup : {"AmbulanceTrigger", "PrisonerTrigger"})
        if (Component(object, pickup)) {
          EXPECT_TRUE(objects.Ref(Fields(object, pickup)["ParkingSpot"]));
          (std::string(pickup) == "AmbulanceTrigger" ? seen.ambulance : seen.prisoner) = true;
        }
      if (auto children = object.find("children"); children != object.end())
        for (const Json& child : *children)
          visit(child);
    };
    visit(*job);
  }
}

TEST(Content, EveryLevelIsCompleteAndBothModesCoverEveryJobKind) {
  const Json& modes = GamePlayHandlerFields()["gameModes"];
  ASSERT_GE(modes.size(), 2u);
  // Gathered over both modes, so a job kind found in either one is enough.
  Coverage seen;
  for (int mode : {0, 1}) {
    const Json& levels = modes[mode]["Levels"];
    EXPECT_EQ(levels.size(), 5u); // one per level of the mode in the progress record
    for (const Json& level : levels)
      CheckLevel(TemplateOf(level), mode == 1, seen);
  }
  EXPECT_TRUE(seen.parking && seen.multiJob && seen.timelines && seen.ambulance && seen.prisoner &&
              seen.carrier && seen.tank);
}

// Every object a scene or template draws has a shape the renderer knows, in materials that
// exist: a renderer without one draws nothing, and a person cannot tell what stands there.
TEST(Content, EveryMeshRendererHasAShapeAndItsMaterials) {
  const std::set<std::string> primitives = {"Cube",    "Sphere", "Cylinder",
                                            "Capsule", "Plane",  "Quad"};
  const std::string assets = CONVOY_ASSETS_DIR;
  int renderers = 0;
  std::function<void(const Json&, const std::string&)> check = [&](const Json& object,
                                                                   const std::string& file) {
    if (Component(object, "MeshRenderer")) {
      SCOPED_TRACE(fmt::format("{}: {}", file, object.value("name", "")));
      ++renderers;
      const Json* filter = Component(object, "MeshFilter");
      ASSERT_NE(filter, nullptr) << "a MeshRenderer without a MeshFilter";
      Json fields = Fields(object, "MeshFilter");
      Json vertices = fields.value("vertices", Json::array());
      Json triangles = fields.value("triangles", Json::array());
      // Without vertices of its own the filter names a primitive, and an absent name counts as
      // "Cube".
      if (vertices.empty()) {
        EXPECT_TRUE(primitives.contains(fields.value("mesh", "Cube")));
      } else {
        EXPECT_FALSE(triangles.empty());
        EXPECT_EQ(triangles.size() % 3, 0u);
        // Indices count from 0, so a mesh of 4 vertices allows 0 to 3.
        for (const Json& index : triangles)
          EXPECT_LT(index.get<size_t>(), vertices.size());
      }
      for (const Json& material : Fields(object, "MeshRenderer").value("sharedMaterials", Json()))
        EXPECT_TRUE(std::filesystem::exists(
            fmt::format("{}/materials/{}.material.json", assets, material.get<std::string>())))
            << material;
    }
    for (const Json& child : object.value("children", Json::array()))
      check(child, file);
  };
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets + "/" + folder)) {
      if (entry.path().extension() != ".json") continue;
      std::string file = std::filesystem::relative(entry.path(), assets).string();
      Json data = ReadAsset(file);
      // A template holds a single "object" and a scene a list of "objects"; each file is checked
      // for both.
      if (data.contains("object")) check(data["object"], file);
      for (const Json& object : data.value("objects", Json::array()))
        check(object, file);
    }
  // Keeps the test from passing on nothing, should the walk find no files or no renderers.
  EXPECT_GT(renderers, 100);
}

} // namespace
