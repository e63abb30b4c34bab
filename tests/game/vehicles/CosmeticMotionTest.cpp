// The dummy cargo of a carrier vehicle and the cosmetic motion of tyres, tracks, propellers and
// props, driven by their objects' own travel.
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "game/vehicles/DeltaPosition.hpp"
#include "game/vehicles/DummyCargoFans.hpp"
#include "game/vehicles/DummyTankChain.hpp"
#include "game/vehicles/DummyVehicleTyre.hpp"
#include "game/vehicles/RotateObject.hpp"
#include "game/vehicles/SpawnDummyVehicles.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

// The refs 2 and 3 point at the two child tyres by id. The offset and the 30 degree turn give the
// spawned copy a local pose worth checking, and TyreL starts turned by 90 degrees so that the
// tyres agree only once they are driven.
constexpr const char* kDummyJeep = R"({"object": {"name": "DummyJeep", "position": [0, 0.5, 1],
  "rotation": [0, 30, 0], "components": [{"type": "DeltaPosition", "fields": {"Speed": 100}},
    {"type": "DummyVehicleTyre", "fields": {"RotateTyres": true, "tyres": [{"ref": 2}, {"ref": 3}]}}],
  "children": [{"id": 2, "name": "TyreL", "rotation": [0, 0, 90]}, {"id": 3, "name": "TyreR"}]}})";

// chainRenderer refers to id 1, the tank's own object, whose renderer uses the material that Cargo
// registers by name.
constexpr const char* kDummyTank = R"({"object": {"id": 1, "name": "DummyTank",
  "position": [0, 0.5, -1], "components": [{"type": "DeltaPosition", "fields": {"Speed": 1}},
    {"type": "MeshRenderer", "fields": {"sharedMaterials": ["DummyTrack"]}},
    {"type": "DummyTankChain", "fields": {"RotateChains": true, "chainRenderer": {"ref": 1}}}]}})";

// A cargo plane of sorts: propellers that idle at 90 degrees a second, and the two spawn points.
constexpr const char* kCarrier = R"({"name": "Carrier", "components": [
    {"type": "DeltaPosition", "fields": {"Speed": 100}},
    {"type": "DummyCargoFans", "fields": {"RotateFans": true, "IdleRotSpeed": 90, "fans": [{"ref": 11}]}},
    {"type": "SpawnDummyVehicles", "fields": {"DummyJeep": {"template": "Dummies/Jeep"},
      "JeepSpawnPt": {"ref": 12}, "DummyTank": {"template": "Dummies/Tank"}, "TankSpawnPt": {"ref": 13}}}],
  "children": [{"id": 11, "name": "Propeller"}, {"id": 12, "name": "JeepSpawnPt", "position": [0, 1, 3]},
    {"id": 13, "name": "TankSpawnPt", "position": [0, 1, -3]}]})";

// -1, 0 or +1, with a margin for rounding.
int SignOf(float value) { return value > 1e-2f ? 1 : value < -1e-2f ? -1 : 0; }

// Builds the carrier scene for the tests below. The material and both templates are registered
// before the scene is loaded, because the carrier names the templates and the tank template names
// the material.
struct Cargo {
  Cargo() {
    Material::Add(std::make_shared<Material>("DummyTrack"));
    world.AddTemplate("Dummies/Jeep", kDummyJeep);
    world.AddTemplate("Dummies/Tank", kDummyTank);
    world.Load({.objects = {kCarrier}});
    carrier = &GameplayWorld::Find("Carrier").transform();
  }
  SpawnDummyVehicles& Spawner() const {
    return *carrier->gameObject().GetComponent<SpawnDummyVehicles>();
  }
  // The name must be that of one of the carrier's children, since the result of Find is
  // dereferenced unchecked.
  Transform& SpawnPoint(const char* name) const { return *carrier->Find(name); }

  GameplayWorld world;
  Transform* carrier = nullptr;
};

TEST(DummyVehicles, EachCreateAddsAJeepAndATankPosedLocallyUnderTheSpawnPoints) {
  Cargo cargo;
  // Called twice to show that a second call adds another pair and does not replace the first.
  cargo.Spawner().Create();
  cargo.Spawner().Create();
  for (const char* point : {"JeepSpawnPt", "TankSpawnPt"})
    EXPECT_EQ(cargo.SpawnPoint(point).childCount(), 2) << point;
  for (int i = 0; i < 2; ++i) {
    Transform& jeep = *cargo.SpawnPoint("JeepSpawnPt").GetChild(i);
    // The template's position must be kept relative to the spawn point, not read as a world
    // position: the point is at height 1, so the jeep really sits at 1.5.
    EXPECT_EQ(jeep.localPosition(), Vector3(0, 0.5f, 1));
    EXPECT_LT(Quat::Angle(jeep.localRotation(), Quat::Euler(0, 30, 0)), 1e-3f);
  }
}

TEST(DummyVehicles, TyresTracksAndPropellersFollowTheCarriersTravel) {
  struct Case {
    float velocity; // m/s along the carrier's forward axis
    int sign;
  };
  for (const Case& c : {Case{5, 1}, Case{-5, -1}, Case{0, 0}}) {
    Cargo cargo;
    cargo.Spawner().Create();
    // Lets the components start before the propeller's angle is taken as the baseline.
    cargo.world.Frame();
    auto& fans = *cargo.carrier->gameObject().GetComponent<DummyCargoFans>();
    const float idleStart = fans.rot.z;
    for (int frame = 0; frame < 64; ++frame) {
      // The carrier is moved by hand, 5/64 m a frame at 5 m/s, and no physics is involved; the
      // cosmetic parts see only the change of position.
      const float step = c.velocity * static_cast<float>(TestWorld::kFrame);
      cargo.carrier->SetPosition(cargo.carrier->position() + cargo.carrier->forward() * step);
      cargo.world.Frame();
    }
    auto& jeep =
        *cargo.SpawnPoint("JeepSpawnPt").GetChild(0)->gameObject().GetComponent<DummyVehicleTyre>();
    auto& tank =
        *cargo.SpawnPoint("TankSpawnPt").GetChild(0)->gameObject().GetComponent<DummyTankChain>();
    EXPECT_EQ(SignOf(jeep.rot.x), c.sign) << c.velocity;
    // The track has the smallest motion to detect: at Speed 1 and 5 m/s it scrolls about 0.0024 a
    // frame, some 0.15 in the second, well beyond SignOf's margin of 0.01.
    EXPECT_EQ(SignOf(tank.offset.y), c.sign) << c.velocity;
    // The offset has to reach the registered material itself, which everything using that track
    // shares.
    EXPECT_EQ(Material::Load("DummyTrack")->mainTextureOffset(), tank.offset);
    for (auto& tyre : jeep.tyres)
      EXPECT_LT(Quat::Angle(tyre->localRotation(), Quat::Euler(jeep.rot)), 1e-2f)
          << "all tyres share the one angle";
    // 90 degrees in the second of travel even standing still, more when travelling forward.
    const float byTravel = fans.rot.z - idleStart + 90;
    // Propellers turn toward negative z. Standing still, -90 + 90 leaves 0; at 5 m/s the travel
    // takes off roughly another 15 degrees, so the sign is flipped to compare it with the
    // direction of travel.
    EXPECT_EQ(SignOf(-byTravel), c.sign) << c.velocity;
    EXPECT_LT(Quat::Angle(fans.fans[0]->localRotation(), Quat::Euler(fans.rot)), 1e-2f);
  }
}

// Each frame a tyre turns, a track scrolls and a propeller spins by the travel that its object's
// DeltaPosition sampled last (a propeller also by its idle speed): distance x Speed x frame time,
// taken once more than 0.02 s have passed, so every second frame at 64 frames a second.
TEST(DummyVehicles, EachFrameMovesTyresTracksAndPropellersByTheSampledTravel) {
  Cargo cargo;
  cargo.Spawner().Create();
  cargo.world.Frame();
  GameObject& jeepObject = cargo.SpawnPoint("JeepSpawnPt").GetChild(0)->gameObject();
  GameObject& tankObject = cargo.SpawnPoint("TankSpawnPt").GetChild(0)->gameObject();
  auto& jeep = *jeepObject.GetComponent<DummyVehicleTyre>();
  auto& tank = *tankObject.GetComponent<DummyTankChain>();
  auto& fans = *cargo.carrier->gameObject().GetComponent<DummyCargoFans>();
  auto& jeepTravel = *jeepObject.GetComponent<DeltaPosition>();
  auto& tankTravel = *tankObject.GetComponent<DeltaPosition>();
  auto& fanTravel = *cargo.carrier->gameObject().GetComponent<DeltaPosition>();
  constexpr float dt = static_cast<float>(TestWorld::kFrame);
  // The second speed follows without a reset, so the change from forward to backward travel is
  // covered as well.
  for (float velocity : {5.0f, -3.0f}) {
    for (int frame = 0; frame < 32; ++frame) {
      const float tyre = jeep.rot.x, track = tank.offset.y, fan = fans.rot.z;
      // Read before the frame runs, because the parts move by the sample already there; one taken
      // during this frame takes effect in the next.
      const float tyreStep = jeepTravel.DeltaPos, trackStep = tankTravel.DeltaPos;
      const float fanStep = fanTravel.DeltaPos;
      cargo.carrier->SetPosition(cargo.carrier->position() +
                                 cargo.carrier->forward() * (velocity * dt));
      cargo.world.Frame();
      ASSERT_NEAR(jeep.rot.x - tyre, tyreStep, 1e-4f) << velocity << " frame " << frame;
      ASSERT_NEAR(tank.offset.y - track, trackStep, 1e-6f) << velocity << " frame " << frame;
      // The operands are swapped because the propeller's angle falls. Its idle share is 90/64,
      // about 1.41 degrees a frame, whatever the carrier does.
      ASSERT_NEAR(fan - fans.rot.z, fanStep + 90 * dt, 1e-4f) << velocity << " frame " << frame;
    }
    // Two frames of travel at that speed, signed by the travel's direction.
    const float sampled = 2 * velocity * dt * dt;
    EXPECT_NEAR(jeepTravel.DeltaPos, sampled * 100, 1e-5f) << velocity;
    EXPECT_NEAR(tankTravel.DeltaPos, sampled * 1, 1e-7f) << velocity;
    EXPECT_NEAR(fanTravel.DeltaPos, sampled * 100, 1e-5f) << velocity;
  }
}

TEST(RotatingProps, APropSpinsAboutItsOwnZAxisInThePhysicsStep) {
  GameplayWorld world;
  world.Load({.objects = {R"({"name": "Windmill", "rotation": [0, 90, 0], "components": [
    {"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "RotateObject"}]})"}});
  // Fifty frames of 0.02 s make one second, one physics step to a frame.
  world.Frames(50, 0.02);
  const Quaternion turned = GameplayWorld::Find("Windmill").transform().rotation();
  // The spin is multiplied on the right, so it is about the prop's own z axis after the 90 degree
  // turn; on the left it would be about the world's.
  EXPECT_LT(Quat::Angle(turned, Quat::Euler(0, 90, 0) * Quat::Euler(0, 0, 25)), 0.05f)
      << "25 degrees in a second";
}

} // namespace
