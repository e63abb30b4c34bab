// The levels' roads as data: every job's goal can be reached on the baked navigation mesh, the
// way there bends round the scenery instead of running straight, and nothing a job needs stands
// inside a wall.
#include "engine/nav/NavMesh.hpp"
#include "tests/game/levels/ContentJson.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"
#include "tests/game/levels/LevelCases.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Json;
using engine::Vector3;

// The ground rectangle a static box collider of the level covers.
struct Obstacle {
  std::string name;
  float x0, z0, x1, z1;

  bool Covers(const Vector3& p, float margin) const {
    return p.x > x0 - margin && p.x < x1 + margin && p.z > z0 - margin && p.z < z1 + margin;
  }
  // Whether the segment a-b crosses or grazes the rectangle (slab test on the ground plane): a
  // line along the seam of two boxes standing end to end is blocked by both.
  bool Crosses(const Vector3& a, const Vector3& b) const {
    float t0 = 0, t1 = 1;
    const float from[2] = {a.x, a.z}, step[2] = {b.x - a.x, b.z - a.z};
    const float lo[2] = {x0, z0}, hi[2] = {x1, z1};
    for (int axis = 0; axis < 2; ++axis) {
      if (std::abs(step[axis]) < 1e-6f) {
        if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
        continue;
      }
      float ta = (lo[axis] - from[axis]) / step[axis], tb = (hi[axis] - from[axis]) / step[axis];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return false;
    }
    return true;
  }
};

// One leg a job asks for: from where the vehicle starts to where the guide line leads.
struct Leg {
  std::string name;
  Vector3 from, to;
};

struct LevelData {
  std::vector<Obstacle> obstacles;
  std::vector<Leg> legs; // each job's drive to its goal, then a pickup's drive to its drop-off
};

Vector3 Position(const Json& object) {
  auto p = object.value("position", std::vector<float>{0, 0, 0});
  return {p[0], p[1], p[2]};
}

// Reads the template's static scenery and its jobs' legs. Jobs and scenery stand unrotated
// under the level root, so a child's position is its place in the level.
LevelData ReadLevel(const std::string& path) {
  std::ifstream in(std::string(CONVOY_ASSETS_DIR) + "/templates/" + path + ".json");
  const Json root = Json::parse(in)["object"];
  LevelData level;
  std::map<long long, const Json*> byId;
  std::function<void(const Json&, Vector3)> visit = [&](const Json& object, Vector3 base) {
    if (object.contains("id")) byId[object["id"].get<long long>()] = &object;
    const Vector3 at = base + Position(object);
    const Json* box = Component(object, "BoxCollider");
    if (box && !box->value("fields", Json::object()).value("isTrigger", false) &&
        !Component(object, "Rigidbody")) {
      const Json fields = box->value("fields", Json::object());
      auto size = fields.value("size", std::vector<float>{1, 1, 1});
      auto centre = fields.value("center", std::vector<float>{0, 0, 0});
      const float yaw = object.value("rotation", std::vector<float>{0, 0, 0})[1];
      if (std::fmod(std::abs(yaw), 180.0f) > 45) std::swap(size[0], size[2]);
      const float cx = at.x + centre[0], cz = at.z + centre[2];
      level.obstacles.push_back({object.value("name", ""), cx - size[0] / 2, cz - size[2] / 2,
                                 cx + size[0] / 2, cz + size[2] / 2});
    }
    if (auto children = object.find("children"); children != object.end())
      for (const Json& child : *children)
        visit(child, at);
  };
  visit(root, {0, 0, 0});
  auto place = [&](const Json& ref) { return Position(*byId.at(ref["ref"].get<long long>())); };
  for (const Json& jobRef : Component(root, "LevelProperties")->at("fields")["Jobs"]) {
    const Json& job = *byId.at(jobRef["ref"].get<long long>());
    const Json fields = Component(job, "VehicleJobs")->at("fields");
    const Json& goalRef = fields["Tasks"][0]["ParkingPt"];
    const Json& goal = *byId.at(goalRef["ref"].get<long long>());
    const std::string name = job.value("name", "");
    level.legs.push_back({name, place(fields["SpawnPoint"]), Position(goal)});
    for (const char* pickup : {"AmbulanceTrigger", "PrisonerTrigger"})
      if (const Json* trigger = Component(goal, pickup))
        level.legs.push_back({name + " to its drop-off", Position(goal),
                              place(trigger->at("fields")["ParkingSpot"])});
  }
  return level;
}

float Length(const std::vector<Vector3>& corners) {
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i)
    length += std::hypot(corners[i].x - corners[i - 1].x, corners[i].z - corners[i - 1].z);
  return length;
}

float Flat(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

std::string TemplateOf(const LevelCase& c) {
  if (c.mode == GameModes::Free) return fmt::format("frontend/FreeLevels/Level{}", c.level);
  return fmt::format("Levels/{}/Level{}", c.mode == GameModes::Career ? "Career" : "Snow", c.level);
}

constexpr float kDetour = 1.4f; // the least route length over straight distance of any leg

class LevelRoutes : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelRoutes, EveryLegIsOpenOnTheNavigationMeshAndBendsRoundTheScenery) {
  const LevelData level = ReadLevel(TemplateOf(GetParam()));
  GamePlaySceneWorld world;
  if (GetParam().mode == GameModes::Free)
    world.PlayFree(GetParam().level - 1);
  else
    world.Play(GetParam().mode, GetParam().level);
  for (const Leg& leg : level.legs) {
    SCOPED_TRACE(leg.name);
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(leg.from, leg.to, engine::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete);
    EXPECT_LT(Flat(path.corners().back(), leg.to), 1.0f); // reached, not the nearest point short
    const float straight = Flat(leg.from, leg.to), route = Length(path.corners());
    EXPECT_GE(route, kDetour * straight) << fmt::format("{:.0f} m for {:.0f} m", route, straight);
    fmt::print("{} {}: {:.1f} m straight, {:.1f} m on the mesh ({:.2f})\n", GetParam().name,
               leg.name, straight, route, route / straight);
    for (const Vector3& end : {leg.from, leg.to})
      for (const Obstacle& o : level.obstacles)
        EXPECT_FALSE(o.Covers(end, 1.0f)) << o.name << " stands on " << end.x << ", " << end.z;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRoutes, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// A goal in plain view of the spawn asks nothing of the driver: in all but two of the Career
// and Snow levels, scenery stands on the straight line to the first goal.
TEST(LevelRoutesData, TheFirstGoalIsOutOfStraightReachInAllButTwoOfTheModesLevels) {
  const int blocked = CountModesLevels([](const LevelCase& c) {
    const LevelData level = ReadLevel(TemplateOf(c));
    const Leg& first = level.legs.front();
    return std::ranges::any_of(level.obstacles,
                               [&](const Obstacle& o) { return o.Crosses(first.from, first.to); });
  });
  EXPECT_GE(blocked, 8);
}

// The test's own geometry: a wall between two points blocks them, one beside it does not, one
// whose face the line runs along does.
TEST(LevelRoutesData, ASegmentCrossesOnlyTheRectanglesOnIt) {
  const Obstacle wall{"Wall", -1, -10, 1, 10};
  EXPECT_TRUE(wall.Crosses({-5, 0, 0}, {5, 0, 3}));
  EXPECT_FALSE(wall.Crosses({-5, 0, 11}, {5, 0, 12}));
  EXPECT_FALSE(wall.Crosses({-5, 0, 0}, {-2, 0, 0}));
  EXPECT_TRUE(wall.Crosses({0, 0, -20}, {0, 0, 20})); // along it
  EXPECT_FALSE(wall.Crosses({3, 0, -20}, {3, 0, 20}));
  EXPECT_TRUE(wall.Crosses({1, 0, -20}, {1, 0, 20})); // along its face
}

} // namespace
