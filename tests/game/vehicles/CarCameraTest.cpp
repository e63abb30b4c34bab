// The chase camera rig and its touch orbit, following a vehicle of the gameplay test scene.
#include "game/vehicles/CarCamera.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "game/vehicles/CarController.hpp"
#include "game/vehicles/TouchField.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The scene's rig following a frozen vehicle (its body kinematic, so a test can place it) that
// has settled on its springs.
class ChaseCamera : public ::testing::Test {
protected:
  void SetUp() override {
    world.Load();
    rig = &world.Find<CarCamera>("RccCam");
    car = &world.Spawn();
    car->rigid->SetIsKinematic(true);
  }
  void Settle() { world.RunSeconds(0.5); }

  // Seen from above: +1 when the camera looks the vehicle's way, -1 when it looks back at it.
  float Facing() const {
    auto flat = [](Vector3 v) { return Vec::Normalized(Vec::ProjectOnPlane(v, Vec::Up)); };
    return Vec::Dot(flat(rig->transform().forward()), flat(car->transform().forward()));
  }
  // The rig's yaw from the vehicle's, degrees.
  float OrbitYaw() const {
    return Mathf::DeltaAngle(car->transform().eulerAngles().y, rig->transform().eulerAngles().y);
  }
  // How far behind the vehicle, along its forward axis, the rig stands.
  float Behind() const {
    return Vec::Dot(car->transform().position() - rig->transform().position(),
                    car->transform().forward());
  }
  void Drag(Vector2 by, double seconds = 0.25) {
    const Vector2 from = GameplayWorld::At("TouchField");
    GameplayWorld::Script().Drag(from, from + by, seconds);
    world.RunSeconds(seconds + 0.1);
  }

  GameplayWorld world;
  CarCamera* rig = nullptr;
  CarController* car = nullptr;
};

TEST_F(ChaseCamera, SetTargetFramesTheVehicleByItsPresetAndEasesTheOrbitDownFromTheRigsRest) {
  world.Frame(); // the vehicle starts and hands itself over
  EXPECT_TRUE(rig->hasTarget);
  EXPECT_EQ(rig->TPSDistance, 9);
  EXPECT_EQ(rig->TPSOffset, Vector3(0, 2, 0));
  EXPECT_EQ(rig->orbitY, 25);
  EXPECT_FLOAT_EQ(rig->orbitY_Smoothed, 70 + (25 - 70) * (40.0f / 64)) << "from the rig's 70";
  Settle();
  EXPECT_NEAR(rig->orbitY_Smoothed, 25, 1e-3f);
  EXPECT_GT(Behind(), 8);
  EXPECT_GT(rig->transform().position().y - car->transform().position().y, 7);
  const Vector3 toCar = car->transform().position() - rig->transform().position();
  EXPECT_GT(Vec::Dot(rig->transform().forward(), Vec::Normalized(toCar)), 0.98f) << "looks at it";
}

TEST_F(ChaseCamera, ADragTurnsTheOrbitByItsGainsWithinTheVerticalLimits) {
  struct Case {
    Vector2 drag; // pixels, y up
    float orbitX, orbitY;
  };
  const Case cases[] = {{{200, 0}, 20, 25}, // 0.1 degree per pixel
                        {{0, -100}, 0, 35},
                        {{0, 100}, 0, 25},  // the preset's lower limit
                        {{0, -300}, 0, 45}, // its upper limit
                        {{-150, -50}, -15, 30}};
  Settle();
  for (const Case& c : cases) {
    rig->SetTarget(car, car->CamSettings); // back to rest
    Drag(c.drag);
    world.RunSeconds(0.5);
    EXPECT_FALSE(rig->isDragging);
    EXPECT_NEAR(rig->orbitX, c.orbitX, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(rig->orbitY, c.orbitY, 1e-3f) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(OrbitYaw(), c.orbitX, 0.05f) << "at rest the orbit stays where it was left";
  }
}

TEST_F(ChaseCamera, TheOrbitFollowsThePressingFingerWhenAnEarlierFingerLifts) {
  Settle();
  ScriptedInput& fingers = GameplayWorld::Script();
  const Vector2 field = GameplayWorld::At("TouchField");
  fingers.TouchDown(0, GameplayWorld::At("Throttle"));
  world.Frame();
  fingers.TouchDown(1, field);
  world.Frame();
  fingers.TouchUp(0);
  world.Frame();
  // Now the touch list holds finger 1, then finger 2 on a steering button.
  fingers.TouchDown(2, GameplayWorld::At("Left"));
  world.Frame();
  for (int i = 1; i <= 5; ++i) {
    fingers.TouchMove(1, field + Vector2(10.0f * static_cast<float>(i), 0));
    world.Frame();
  }
  EXPECT_TRUE(rig->isDragging);
  EXPECT_NEAR(rig->orbitX, 5, 1e-3f) << "the 50 px of finger 1 alone";
  fingers.TouchUp(1);
  fingers.TouchUp(2);
  world.Frame();
  EXPECT_FALSE(rig->isDragging);
}

TEST_F(ChaseCamera, AtSpeedTheOrbitEasesBackWithoutSnappingAndTheViewWidens) {
  car->rigid->SetIsKinematic(false);
  Settle();
  Drag({200, 0});
  world.RunSeconds(2);
  EXPECT_EQ(rig->orbitX, 20) << "still at rest";
  EXPECT_NEAR(rig->actualCamera->fieldOfView, rig->TPSMinimumFOV, 0.01f);

  GameplayWorld::Script().Hold("Throttle", 7);
  world.RunSeconds(7);
  ASSERT_GT(car->speed, 24);
  EXPECT_LT(rig->orbitX, 2);
  EXPECT_GT(rig->orbitX, 0);
  EXPECT_NEAR(rig->actualCamera->fieldOfView, 40 + 20 * car->speed / car->maxSpeed, 0.5f);

  world.RunSeconds(0.5); // released
  GameplayWorld::Script().Hold("Reverse", 5);
  world.RunSeconds(5);
  ASSERT_LT(car->signedSpeed, -5);
  EXPECT_GT(Facing(), 0.99f) << "no reverse turn until a new target brings orbitX back to 0";
}

TEST_F(ChaseCamera, APausedGameHoldsTheRigWhileADragStillTurnsTheOrbit) {
  Settle();
  const Vector3 position = rig->transform().position();
  const Quaternion rotation = rig->transform().rotation();
  const float distance = Vec::Distance(position, car->transform().position());
  Time::SetTimeScale(0);
  car->transform().SetPositionAndRotation({20, GameplayWorld::kRestHeight, 5},
                                          Quat::Euler(0, 90, 0));
  Drag({100, 0});
  EXPECT_EQ(rig->transform().position(), position);
  EXPECT_LT(Quat::Angle(rig->transform().rotation(), rotation), 1e-3f);
  EXPECT_NEAR(rig->orbitX, 10, 1e-3f);
  EXPECT_EQ(rig->orbitX_Smoothed, 0);

  Time::SetTimeScale(1);
  world.RunSeconds(1);
  EXPECT_NEAR(Vec::Distance(rig->transform().position(), car->transform().position()), distance,
              0.01f);
  EXPECT_NEAR(OrbitYaw(), 10, 0.05f);
}

TEST_F(ChaseCamera, ASideHitShakesThePivotAndItEasesBack) {
  struct Case {
    Vector3 relativeVelocity, normal;
    bool shakes;
  };
  const Case cases[] = {{{10, 0, 0}, {1, 0, 0}, true},
                        {{0, -10, 0}, {0, 1, 0}, false}, // along the rig's up axis
                        {{3, 0, 0}, {1, 0, 0}, false}};  // too soft
  Settle();
  Transform& pivot = rig->pivot->transform();
  for (const Case& c : cases) {
    Collision hit;
    hit.relativeVelocity = c.relativeVelocity;
    hit.contacts.emplace_back().normal = c.normal;
    const float fieldOfView = rig->actualCamera->fieldOfView;
    rig->Collision(hit);
    world.Frame();
    EXPECT_EQ(pivot.localPosition().x < -0.1f, c.shakes) << c.relativeVelocity.x;
    EXPECT_EQ(rig->actualCamera->fieldOfView < fieldOfView - 0.5f, c.shakes);
    world.RunSeconds(2);
    EXPECT_LT(Vec::Magnitude(pivot.localPosition()), 1e-3f);
    EXPECT_LT(Quat::Angle(pivot.localRotation(), Quat::Identity()), 0.01f);
  }
}

TEST_F(ChaseCamera, AMissingCameraOrPivotIsLoggedOnceAndTheRigStillFollows) {
  ScopedLogCapture log;
  rig->actualCamera.Reset();
  rig->pivot.Reset();
  world.RunSeconds(1);
  EXPECT_GT(Behind(), 8);
  for (const char* missing :
       {"CarCamera on 'RccCam' has no camera", "CarCamera on 'RccCam' has no pivot"}) {
    EXPECT_EQ(LinesStartingWith(*log, missing), 1) << missing;
  }
}

// A slide to the right leans the view left: 15 x (clamp(vx) x |vx| / -250) x 1.5 degrees, the
// square of the slide up to 1 m/s and linear beyond.
TEST_F(ChaseCamera, ASideSlideLeansTheViewAgainstItByTheTiltRule) {
  car->rigid->SetIsKinematic(false);
  car->transform().SetPosition({0, 80, 0}); // in the air: the slide keeps its speed
  struct Case {
    float slide; // m/s to the vehicle's right
    float lean;  // degrees
  };
  for (const Case& c : {Case{1, -0.09f}, Case{0.5f, -0.0225f}, Case{3, -0.27f}, Case{-2, 0.18f}}) {
    car->rigid->SetVelocity(car->transform().right() * c.slide);
    world.Frames(2);
    ASSERT_NEAR(car->localVelocity().x, c.slide, 1e-3f);
    EXPECT_NEAR(rig->TPSTiltAngle, c.lean, 1e-4f) << c.slide;
    const Quaternion offset = Quat::Inverse(rig->TPSLastRotation) * rig->transform().rotation();
    EXPECT_LT(Quat::Angle(offset, Quat::Euler(rig->TPSPitch, 0, rig->TPSYaw + c.lean)), 1e-3f)
        << "the lean rolls the final offset rotation";
  }
}

// Without the orbit the follow rotation shows the vehicle's own angles: reversing turns the yaw
// round and negates the pitch, and the roll follows the vehicle's either way.
TEST_F(ChaseCamera, ReversingNegatesTheFollowedPitchAndKeepsTheRoll) {
  rig->useOrbitInTPSCameraMode = false;
  car->transform().SetRotation(Quat::Euler(8, 0, 5));
  Settle();
  EXPECT_LT(Quat::Angle(rig->TPSLastRotation, Quat::Euler(8, 0, 5)), 0.05f) << "forward";
  GameplayWorld::Script().Hold("Reverse", 3);
  world.RunSeconds(3);
  ASSERT_EQ(car->direction, -1);
  EXPECT_LT(Quat::Angle(rig->TPSLastRotation, Quat::Euler(-8, 180, 5)), 0.05f) << "reversing";
}

TEST_F(ChaseCamera, ADestroyedVehicleIsLoggedOnceAndTheRigWaitsForTheNext) {
  Settle();
  ScopedLogCapture log;
  const Vector3 stood = rig->transform().position();
  DestroyImmediate(car->gameObject());
  world.RunSeconds(1);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  EXPECT_EQ(LinesStartingWith(*log, "CarCamera on 'RccCam' has no followed vehicle"), 1);
  EXPECT_FALSE(rig->hasTarget);
  EXPECT_EQ(rig->transform().position(), stood);

  car = &world.Spawn({20, GameplayWorld::kRestHeight, 0});
  car->rigid->SetIsKinematic(true);
  Settle();
  EXPECT_TRUE(rig->hasTarget);
  EXPECT_NEAR(Behind(), 9, 1) << "the next vehicle is followed";
}

// Without a reference speed the view stays at its narrowest and the engine's high sound and the
// reverse sound at pitch 0; without a full brake torque the brake is silent.
TEST_F(ChaseCamera, ZeroMaxSpeedOrBrakeTorqueNeverPutsANaNIntoTheViewOrTheSounds) {
  car->maxSpeed = 0;
  car->breakTorque = 0;
  car->rigid->SetIsKinematic(false);
  Settle();
  auto expectSilentAndNarrow = [&](const char* when) {
    const Camera& camera = *rig->actualCamera;
    EXPECT_EQ(rig->targetFieldOfView, rig->TPSMinimumFOV) << when;
    EXPECT_TRUE(std::isfinite(camera.fieldOfView)) << when;
    EXPECT_EQ(car->engineSoundHigh->pitch, 0) << when;
    EXPECT_EQ(car->brakeSound->volume, 0) << when;
    EXPECT_EQ(car->reversingSound->volume, 0) << when;
    EXPECT_EQ(car->reversingSound->pitch, 0) << when;
  };
  expectSilentAndNarrow("at rest");
  GameplayWorld::Script().Hold("Reverse", 1);
  car->rigid->SetVelocity(car->transform().forward() * -4.0f);
  world.RunSeconds(0.25);
  ASSERT_GT(car->speed, 1);
  ASSERT_EQ(car->direction, -1);
  expectSilentAndNarrow("rolling backwards");
  world.RunSeconds(2);
  EXPECT_NEAR(rig->actualCamera->fieldOfView, rig->TPSMinimumFOV, 0.5f);
}

} // namespace
