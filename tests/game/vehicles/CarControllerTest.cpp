// The drive model on the touch controls: scripted pedal touches in a gameplay test scene, and
// what the model sends to the wheels and what the wheels make of it.
#include "game/vehicles/CarController.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Vec.hpp"
#include "game/vehicles/CarCamera.hpp"
#include "game/vehicles/MobileControls.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Half a second is 25 physics steps of 0.02 s; without that wait the first load and speed readings
// would include the drop onto the springs.
constexpr double kSettle = 0.5; // a spawned vehicle rests on its springs

// Front wheels 0 and 1 steer, rear wheels 2 and 3 drive.
WheelCollider& Wheel(const CarController& car, int index) {
  // at() throws on an index past the last wheel instead of reading outside the list, and a
  // negative index turns into a huge size_t that throws as well.
  return *car.CarWheels.at(static_cast<size_t>(index))->wheelCollider;
}

// Degrees, -180..180, positive to the right.
float Yaw(const CarController& car) {
  // DeltaAngle folds the heading into a signed turn, so a heading of 350 comes out as -10 and a
  // test can multiply it by a side of +1 or -1.
  return Mathf::DeltaAngle(0, car.transform().eulerAngles().y);
}

// The part of the vehicle's weight and downforce that its springs carry, in newtons.
float WheelLoad(const CarController& car) {
  // A wheel that reports no ground hit adds nothing, so a vehicle in the air has a load of 0.
  float load = 0;
  for (auto& wheel : car.CarWheels)
    if (WheelHit hit; wheel->wheelCollider->GetGroundHit(hit)) load += hit.force;
  return load;
}

// The gameplay scene with one vehicle at the origin, come to rest on its springs.
CarController& SpawnSettled(GameplayWorld& world) {
  // The scene has to be loaded before the vehicle is spawned into it, and the returned reference
  // is good only as long as the caller's world.
  world.Load();
  CarController& car = world.Spawn();
  world.RunSeconds(kSettle);
  return car;
}

// Scripts all the named controls for the same length of time, starting together. Nothing moves
// until the caller runs the world, so a hold longer than the following run is still down when the
// checks are made.
void Hold(std::initializer_list<const char*> controls, double seconds) {
  for (const char* control : controls)
    GameplayWorld::Script().Hold(control, seconds);
}

// The hold of 8 s outlasts the 1 s and 6 s that are run, so the pedal stays down for every check
// and a torque of 0 can only come from the speed limit.
TEST(Driving, ThrottleRaisesTheSpeedUpToMaxSpeedAndNoFurther) {
  GameplayWorld world;
  CarController& car = SpawnSettled(world);
  Hold({"Throttle"}, 8);
  world.RunSeconds(1);
  EXPECT_EQ(Wheel(car, 2).motorTorque, 500) << "the motor torque shared by the two rear wheels";
  EXPECT_EQ(Wheel(car, 0).motorTorque, 0);

  float lastSecond = car.speed;
  float top = 0;
  // At 64 frames a second this loop covers six seconds.
  for (int frame = 0; frame < 6 * 64; ++frame) {
    world.Frame();
    top = std::max(top, car.speed);
    if (car.speed > car.maxSpeed) {
      EXPECT_EQ(Wheel(car, 2).motorTorque, 0) << "cut above maxSpeed";
    }
    // Compares once a second, on frames 63, 127 and so on. When the last compared speed is within
    // 6 km/h of maxSpeed the comparison ends for good, because a second at 1.5 m/s² adds 5.4 km/h
    // and would run into the limit.
    if (frame % 64 != 63 || lastSecond > car.maxSpeed - 6) continue;
    EXPECT_GT(car.speed, lastSecond + 4) << "about 1.5 m/s² below maxSpeed";
    lastSecond = car.speed;
  }
  EXPECT_GT(car.speed, car.maxSpeed - 1);
  // The torque is cut only once the speed is above maxSpeed, so a small overshoot is normal and
  // the bound leaves 0.3 km/h for it.
  EXPECT_LT(top, car.maxSpeed + 0.3f);
  EXPECT_NEAR(car.transform().position().x, 0, 0.01f) << "straight ahead";
}

TEST(Driving, ReversingDrivesBackwardsAndTurnsTheCameraRound) {
  GameplayWorld world;
  CarController& car = SpawnSettled(world);
  auto& rig = world.Find<CarCamera>("RccCam").transform();
  // Seen from above: +1 when the camera looks the vehicle's way, -1 when it looks back at it.
  auto facing = [&] {
    // Both directions are flattened onto the ground plane and normalized first; otherwise the
    // camera's downward tilt would keep the dot product short of 1 even when it is exactly behind
    // the vehicle.
    auto flat = [](Vector3 v) { return Vec::Normalized(Vec::ProjectOnPlane(v, Vec::Up)); };
    return Vec::Dot(flat(rig.forward()), flat(car.transform().forward()));
  };
  EXPECT_GT(facing(), 0.999f);

  // The checks below come 0.25 s and 3.75 s into this hold of 4 s, so the pedal is still down at
  // both.
  Hold({"Reverse"}, 4);
  world.RunSeconds(0.25);
  EXPECT_EQ(car.direction, -1);
  EXPECT_EQ(Wheel(car, 3).motorTorque, -500);
  world.RunSeconds(3.5);
  // signedSpeed is in km/h and localVelocity in m/s: -5 km/h is about -1.39 m/s, so the two limits
  // ask for nearly the same motion.
  EXPECT_LT(car.signedSpeed, -5);
  EXPECT_LT(car.localVelocity().z, -1.5f);
  EXPECT_LT(facing(), -0.999f);
  EXPECT_TRUE(car.reversingSound->isPlaying());
  EXPECT_FLOAT_EQ(car.reversingSound->volume, car.speed / car.maxSpeed);

  // The hold has 0.25 s left here, so the pedal comes up halfway through this run and the throttle
  // starts with the reverse pedal released.
  world.RunSeconds(0.5); // released
  Hold({"Throttle"}, 5);
  world.RunSeconds(5);
  EXPECT_GT(car.signedSpeed, 5);
  EXPECT_GT(facing(), 0.999f) << "driving forward turns it back";
  EXPECT_FALSE(car.reversingSound->isPlaying());
  EXPECT_EQ(car.reversingSound->volume, 0);
}

TEST(Driving, SteeringTurnsThePathTowardTheHeldButton) {
  struct Case {
    const char* button;
    float side; // +1 right
  };
  for (const Case& c : {Case{"Right", 1}, Case{"Left", -1}}) {
    GameplayWorld world;
    CarController& car = SpawnSettled(world);
    Hold({"Throttle", c.button}, 3);
    world.RunSeconds(0.5);
    // Half a second is well past the 0.1 s an axis needs to ramp from 0 to 1, so the steer angle
    // can be compared exactly with its full value.
    EXPECT_EQ(Wheel(car, 0).steerAngle, c.side * car.maxSteerAngle) << c.button;
    EXPECT_EQ(Wheel(car, 2).steerAngle, 0) << c.button;
    world.RunSeconds(2.5);
    // Multiplying by the side lets one limit serve both cases: a yaw of -40 with the left button
    // held gives 40.
    EXPECT_GT(c.side * Yaw(car), 30) << c.button;
    EXPECT_GT(c.side * car.transform().position().x, 1) << c.button;
  }
}

TEST(Driving, DriftTorqueTurnsTheVehicleFurtherWhileAPedalIsDown) {
  struct Case {
    std::initializer_list<const char*> held;
    float sign; // of the drifting vehicle's extra yaw
  };
  const Case cases[] = {{{"Throttle", "Right"}, 1}, {{"Reverse", "Right"}, -1}, {{"Right"}, 0}};
  for (const Case& c : cases) {
    GameplayWorld world;
    world.Load();
    // Both vehicles read the same touch input and differ only in driftTorque, so subtracting their
    // yaws leaves what that torque did. They stand 20 m apart to keep out of each other's way.
    CarController& drifting = world.Spawn({-10, GameplayWorld::kRestHeight, 0});
    CarController& gripping = world.Spawn({10, GameplayWorld::kRestHeight, 0});
    gripping.driftTorque = 0;
    world.RunSeconds(kSettle);
    Hold(c.held, 1.5);
    world.RunSeconds(1.5);
    float extra = Yaw(drifting) - Yaw(gripping);
    if (c.sign == 0) {
      EXPECT_NEAR(extra, 0, 0.01f) << "no drift torque without a pedal";
      EXPECT_NEAR(Yaw(drifting), 0, 0.01f);
    } else {
      // The drift torque is multiplied by the travel direction, so with Reverse held the extra yaw
      // points the other way although Right is held in both cases.
      EXPECT_GT(c.sign * extra, 1) << *c.held.begin();
    }
  }
}

TEST(Driving, DownforcePressesTheWheelsInProportionToForwardSpeedOnly) {
  GameplayWorld world;
  world.Load();
  CarController& plain = world.Spawn({-10, GameplayWorld::kRestHeight, 0});
  CarController& pressed = world.Spawn({10, GameplayWorld::kRestHeight, 0});
  // Weight is the same for both vehicles, so the difference of their wheel loads is the downforce
  // alone.
  plain.downForce = 0;
  pressed.downForce = 1000; // N per m/s
  world.RunSeconds(kSettle);
  Hold({"Throttle"}, 4);
  world.RunSeconds(4);
  const float forward = pressed.localVelocity().z;
  // Guards the next check: near standstill both sides would be close to 0 and the comparison would
  // pass without showing anything.
  ASSERT_GT(forward, 5);
  EXPECT_NEAR(WheelLoad(pressed) - WheelLoad(plain), 1000 * forward, 50 * forward);

  world.RunSeconds(0.5);
  Hold({"Reverse"}, 6);
  world.RunSeconds(6);
  // At 1 m/s a downforce that ignored direction would add 1000 N, fifty times the tolerance of 20
  // N used below, so this speed is enough to expose it.
  ASSERT_LT(pressed.localVelocity().z, -1);
  EXPECT_NEAR(WheelLoad(pressed), WheelLoad(plain), 20) << "none while reversing";
}

TEST(Driving, TheOppositePedalAtSpeedBrakesHardThenDrivesTheOtherWay) {
  GameplayWorld world;
  CarController& car = SpawnSettled(world);
  Hold({"Throttle"}, 6);
  world.RunSeconds(6);
  // The vehicle must be well above 5 km/h, where the opposite pedal brakes; a slower start would
  // only show ordinary reversing.
  ASSERT_GT(car.speed, 24);
  Hold({"Reverse"}, 4);
  // Half a second is 25 steps, and 0.96 to the power of 25 is about 0.36, so a vehicle at 30 km/h
  // drops to about 11.
  world.RunSeconds(0.5);
  // The reverse torque alone would take off less than 4 km/h here; the damping takes 4 % a step.
  EXPECT_LT(car.speed, 12);
  world.RunSeconds(3.5);
  EXPECT_LT(car.signedSpeed, -5) << "below 5 km/h the pedal simply reverses";
}

TEST(Driving, AFrozenVehicleRevsItsEngineAndSendsTorqueButStaysPut) {
  GameplayWorld world;
  world.Load();
  CarController& running = world.Spawn({-5, GameplayWorld::kRestHeight, 0});
  CarController& off = world.Spawn({5, GameplayWorld::kRestHeight, 0});
  off.engineRunning = false;
  world.RunSeconds(kSettle);
  const Vector3 parked = running.transform().position();
  // Made kinematic only after settling, so the wheels keep their ground contact while forces no
  // longer move the body.
  for (CarController* car : {&running, &off})
    car->rigid->SetIsKinematic(true);

  // The rpm is expected to be the same whether or not the engine runs; engineRunning decides only
  // whether the idle sound gets a volume and a pitch.
  auto expectRpmAndSounds = [&](float rpm, const char* when) {
    for (CarController* car : {&running, &off}) {
      EXPECT_NEAR(car->engineRPMRaw, rpm, 1) << when;
      const float ratio = car->engineRPM / car->maxEngineRPM;
      const bool on = car->engineRunning;
      // The idle sound fades as the smoothed rpm rises: with a maximum of 7000, 1000 rpm gives
      // 0.85 * 6/7, about 0.73, and 6525 rpm gives about 0.06.
      EXPECT_FLOAT_EQ(car->engineSoundIdle->volume, on ? 0.85f * (1 - ratio) : 0) << when;
      EXPECT_FLOAT_EQ(car->engineSoundIdle->pitch, on ? Mathf::Lerp(0.75f, 1.75f, ratio) : 0);
      EXPECT_EQ(car->engineSoundHigh->pitch, 0) << "standing still";
      EXPECT_EQ(car->brakeSound->volume, 0) << "no control feeds the brake";
    }
  };
  // The engine spring starts from rest in every step, so it closes about 4 % of the gap a step.
  world.RunSeconds(5);
  // Five seconds are 250 steps, and 0.96 to the power of 250 leaves less than a ten-thousandth of
  // the gap. Even a gap of 5525 rpm has then shrunk below the tolerance of 1.
  expectRpmAndSounds(1000, "idle");

  Hold({"Throttle"}, 6);
  // The peak is tracked on every frame because an overshoot of the spring would be gone by the
  // time the final value is read.
  float highest = 0;
  for (int frame = 0; frame < 5 * 64; ++frame) {
    world.Frame();
    highest = std::max(highest, running.engineRPMRaw);
  }
  expectRpmAndSounds(6525, "full throttle, wheels at rest"); // Lerp(1000, 7500, 0.85)
  EXPECT_LE(highest, running.maxEngineRPM + 500);
  EXPECT_EQ(Wheel(running, 2).motorTorque, 500);
  // Exact equality is right here, since a kinematic body ignores forces and nothing else moves it.
  EXPECT_EQ(running.transform().position(), parked);

  // One second of the 6 s hold is still left, so this run gives five seconds with the pedal up, as
  // long as the first wait for idle.
  world.RunSeconds(6);
  expectRpmAndSounds(1000, "released");
}

TEST(Driving, StartMakesTheFiveSoundsUnderOneContainer) {
  GameplayWorld world;
  world.Load();
  // Placed off the origin and turned by 90 degrees so that a sound offset taken in world axes
  // would show: 1.5 m ahead of (3, 7) must come out at x = 4.5, z = 7.
  CarController& car = world.Spawn({3, GameplayWorld::kRestHeight, 7}, 90);
  world.Frame();
  struct Expected {
    const char* name;
    float minDistance, maxDistance;
    bool loop, playing;
  };
  // The table is matched to the container's children by index, so its order is the order in which
  // the sounds are created.
  const Expected sounds[] = {{"Engine Start AudioSource", 1, 10, false, true},
                             {"Engine Sound High AudioSource", 5, 50, true, true},
                             {"Engine Sound Idle AudioSource", 5, 25, true, true},
                             {"Reverse Sound AudioSource", 10, 50, true, false},
                             {"Brake Sound AudioSource", 1, 10, true, true}};
  Transform* container = car.transform().Find("All Audio Sources");
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->childCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const Expected& e = sounds[i];
    Transform& child = *container->GetChild(i);
    EXPECT_EQ(child.gameObject().name(), e.name);
    auto& source = *child.gameObject().GetComponent<AudioSource>();
    EXPECT_EQ(source.minDistance, e.minDistance) << e.name;
    EXPECT_EQ(source.maxDistance, e.maxDistance) << e.name;
    EXPECT_EQ(source.loop, e.loop) << e.name;
    EXPECT_EQ(source.isPlaying(), e.playing) << e.name;
    EXPECT_EQ(source.spatialBlend, 1) << e.name;
    EXPECT_EQ(source.dopplerLevel, 0.5f) << e.name;
    EXPECT_LT(Vec::Distance(child.position(), car.transform().TransformPoint({0, 0, 1.5f})), 1e-4f);
  }
  world.RunSeconds(1.1);
  EXPECT_EQ(container->childCount(), 4) << "the start sound goes when its clip has played";
  // Once its object has been destroyed, the reference held by the vehicle must test as empty, so
  // later code can check it before use.
  EXPECT_FALSE(car.engineStartSound);
}

TEST(Driving, AMissingChaseCameraOrCentreOfMassIsLoggedOnceAndTheVehicleStillDrives) {
  // Declared before the world, so it is already capturing when the scene loads and is destroyed
  // after the world.
  ScopedLogCapture log;
  GameplayWorld world;
  world.Load({.controller = false});
  CarController& car = world.Spawn();
  // Cleared before the first frame runs, so the vehicle never sees a centre-of-mass object.
  car.COM.Reset();
  world.RunSeconds(kSettle);
  Hold({"Throttle"}, 2);
  world.RunSeconds(2);
  EXPECT_GT(car.speed, 8);
  for (const char* missing : {"CarController on 'Jeep(Clone)' has no chase camera",
                              "CarController on 'Jeep(Clone)' has no centre-of-mass object",
                              "TouchField on 'TouchField' has no chase camera"}) {
    // A count of exactly 1 after two and a half seconds shows that the message is not repeated
    // with each frame or step.
    EXPECT_EQ(LinesStartingWith(*log, missing), 1) << missing;
  }
}

TEST(Driving, FewerWheelModelsThanWheelsAreLoggedOnceAndTheVehicleStillDrives) {
  ScopedLogCapture log;
  GameplayWorld world;
  std::string jeep = gameplay_scene::Jeep("Jeep3");
  const std::string lastModel = R"(, {"ref": 23}])";
  // If the template's text changes and the fragment is gone, the test stops here; otherwise
  // replace would be called with npos and throw.
  ASSERT_NE(jeep.find(lastModel), std::string::npos);
  // Putting back only the bracket drops the last entry and its comma, so the list stays valid JSON
  // with one model fewer.
  jeep.replace(jeep.find(lastModel), lastModel.size(), "]");
  world.AddTemplate("Vehicles/Jeep3", jeep);
  world.Load();
  CarController& car = world.Spawn({0, GameplayWorld::kRestHeight, 0}, 0, "Vehicles/Jeep3");
  world.RunSeconds(kSettle);
  Hold({"Throttle"}, 2);
  world.RunSeconds(2);
  EXPECT_GT(car.speed, 8);
  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  EXPECT_EQ(LinesStartingWith(*log, "CarController on 'Jeep3(Clone)' has no visual wheel"), 1);
  Vector3 position;
  Quaternion rotation;
  Wheel(car, 2).GetWorldPose(position, rotation);
  // GetWorldPose fills position and rotation, and the third model must stand where its wheel does,
  // which shows that the shorter list did not shift the pairing.
  EXPECT_LT(Vec::Distance(car.WheelModels[2]->position(), position), 1e-4f)
      << "the wheels that have a model show it";
}

// What the drive model left in one physics step, read right after it ran and before the physics
// engine moved the body: so the velocity is the one the model damped, and the wheel rpm the one
// it read.
struct StepRecord {
  Vector3 velocity, angularVelocity;
  float speed, signedSpeed, throttleInput, engineRPM, engineRPMRaw, wheelRpm;
  int direction, poweredWheels;
  bool highSpeeding;
};

// Made after the vehicle, so its physics step runs after the vehicle's.
class StepRecorder : public Behaviour {
public:
  // Must be set before the next physics step, because FixedUpdate uses it without a null check;
  // Record does this right after adding the component.
  CarController* car = nullptr;
  std::vector<StepRecord> steps;

protected:
  // Sums the absolute rpm of the powered wheels, so that wheels rolling backwards count like
  // wheels rolling forwards and opposite turns do not cancel.
  void FixedUpdate() override {
    float wheelRpm = 0;
    for (auto& wheel : car->CarWheels)
      if (wheel->canPower) wheelRpm += std::abs(wheel->wheelCollider->rpm());
    // The values are matched to StepRecord's fields by position, so both orders have to change
    // together.
    steps.push_back({car->rigid->velocity(), car->rigid->angularVelocity(), car->speed,
                     car->signedSpeed, car->throttleInput, car->engineRPM, car->engineRPMRaw,
                     wheelRpm, car->direction, car->poweredWheels, car->highSpeeding});
  }
};

// Pedals and steering straight into the input record, with the touch controls switched off so
// that they leave it as set.
void SetInputs(float throttle, float reverse, float steer) {
  // Needs a loaded scene that contains the canvas. Without switching the component off, its next
  // update would overwrite the record with the state of the untouched buttons. The values then
  // hold until the next call.
  GameplayWorld::Find<MobileControls::MobileControls>("ControlsCanvas").SetEnabled(false);
  auto& record = MobileControls::MobileControls::mobileInputs;
  record.throttleInput = throttle;
  record.reverseInput = reverse;
  record.steerInput = steer;
}

// Recording starts at the call, so a test calls it after its run-up and gets only the steps it
// wants to judge.
StepRecorder& Record(GameplayWorld& world, CarController& car) {
  auto& recorder = world.Create("Recorder").AddComponent<StepRecorder>();
  recorder.car = &car;
  return recorder;
}

// High above the ground the wheels touch nothing, so only the drive model's own forces and
// gravity move the body.
constexpr Vector3 kInTheAir{0, 80, 0};

TEST(DriveModel, TheOppositePedalDampsTheVelocityByBreakForceEachStepInEitherDirection) {
  struct Case {
    const char* what;
    float travel; // m/s along the vehicle's forward axis
    float throttle, reverse;
    float factor; // of the velocity per step
  };
  // The factor is 1 minus step time times breakForce: 1 - 0.02 * 3 = 0.94. A pedal along the
  // direction of travel must leave the velocity alone, hence the 1.
  const Case cases[] = {{"reverse against forward travel", 8, 0, 1, 1 - 0.02f * 3},
                        {"throttle against backward travel", -8, 1, 0, 1 - 0.02f * 3},
                        {"throttle along forward travel", 8, 1, 0, 1},
                        {"reverse along backward travel", -8, 0, 1, 1}};
  for (const Case& c : cases) {
    GameplayWorld world;
    world.Load();
    CarController& car = world.Spawn(kInTheAir);
    car.breakForce = 3;
    SetInputs(c.throttle, c.reverse, 0);
    world.Frame();
    // 8 m/s is 28.8 km/h. Even after 18 damped steps about a third is left, some 9.5 km/h, so the
    // speed stays above the 5 km/h at which this braking ends.
    car.rigid->SetVelocity({0, 0, c.travel});
    world.RunSeconds(0.1); // the travel direction is sampled
    auto& steps = Record(world, car).steps;
    world.RunSeconds(0.25);
    ASSERT_GT(steps.size(), 10u);
    for (size_t k = 1; k < steps.size(); ++k) {
      // Required in the undamped cases too: it shows that the velocity is kept because the pedal
      // agrees with the travel, and not because braking was never armed.
      ASSERT_TRUE(steps[k].highSpeeding) << c.what;
      EXPECT_NEAR(steps[k].velocity.z / steps[k - 1].velocity.z, c.factor, 1e-4f) << c.what;
    }
  }
}

TEST(DriveModel, CounterInputBrakingIsArmedAtSpeedAndClearedBelowFiveKmh) {
  GameplayWorld world;
  CarController& car = SpawnSettled(world);
  auto& steps = Record(world, car).steps;
  SetInputs(1, 0, 0);
  world.RunSeconds(3);
  SetInputs(0, 1, 0); // brakes down through 5 km/h, then reverses up through it
  world.RunSeconds(5);
  bool armed = false, cleared = false, rearmed = false;
  for (const StepRecord& step : steps) {
    // Steps before the flag first comes on are skipped; from then on it has to agree with the
    // speed in every single step.
    if (!armed && !step.highSpeeding) continue;
    armed = true;
    EXPECT_EQ(step.highSpeeding, step.speed >= 5) << "at " << step.speed << " km/h";
    cleared = cleared || !step.highSpeeding;
    rearmed = rearmed || (cleared && step.highSpeeding && step.signedSpeed < 0);
  }
  // Without this the loop could pass on a run that never armed, or never slowed below 5 km/h and
  // armed again in reverse.
  EXPECT_TRUE(armed && cleared && rearmed);
}

TEST(DriveModel, DriftTorqueFollowsSteerPedalsAndDirectionAndWeakensWithSpeed) {
  struct Case {
    float steer, throttle, reverse, travel, driftTorque;
  };
  // The travel speeds pick points on the strength curve: 27.8 m/s is about 100 km/h and gives 1.5
  // - 0.5 = 1, while 60 m/s is 216 km/h, where the clamp holds the strength at 0.5. The last case
  // has no pedal and expects no torque.
  const Case cases[] = {{1, 1, 0, 0, 1},
                        {-1, 0.5f, 0, 27.8f, 1},
                        {0.5f, 0, 1, -10, 1},
                        {1, 0.3f, 0, 60, 0.4f},
                        {1, 0, 0, 10, 1}};
  for (const Case& c : cases) {
    GameplayWorld world;
    world.Load();
    CarController& car = world.Spawn(kInTheAir);
    car.driftTorque = c.driftTorque;
    // With drag the yaw rate would also decay between steps, and its change would no longer be the
    // torque's share alone.
    car.rigid->SetAngularDrag(0);
    SetInputs(c.throttle, c.reverse, c.steer);
    world.Frame();
    car.rigid->SetVelocity({0, 0, c.travel});
    car.rigid->SetAngularVelocity({0, 0, 0});
    world.RunSeconds(0.1);
    auto& steps = Record(world, car).steps;
    world.RunSeconds(0.2);
    ASSERT_GT(steps.size(), 5u);
    for (size_t k = 1; k < steps.size(); ++k) {
      // The torque of a step is worked out from the speed and direction left by the step before,
      // so the expectation takes both from the earlier record.
      const StepRecord& s = steps[k - 1];
      const float pedal = Mathf::Clamp01(c.throttle + c.reverse);
      const float strength = 1.5f - Mathf::Clamp01(s.speed / 200);
      // For the second case this gives -1 * 0.5 * 1 * 1 * 1 * 0.02, or about -0.01 rad/s a step.
      const float expected = c.steer * pedal * c.driftTorque * static_cast<float>(s.direction) *
                             strength * 0.02f; // rad/s per step, whatever the mass
      EXPECT_NEAR(steps[k].angularVelocity.y - s.angularVelocity.y, expected, 2e-5f)
          << c.steer << " " << c.throttle << " " << c.reverse << " at " << s.speed << " km/h";
    }
  }
}

// The rpm target counts the powered wheels' rpm through the gearing as far as the clutch slips;
// the raw rpm springs toward it and the smoothed rpm follows the raw one by a clutch-set share.
TEST(DriveModel, WheelRpmFeedsTheEngineRpmThroughTheGearingAndItsSmoothing) {
  GameplayWorld world;
  world.Load();
  CarController& car = world.Spawn();
  // A half-slipping clutch lets both the throttle and the wheels contribute clearly to the target;
  // throttle 0.6 alone asks for Lerp(1000, 7500, 0.3) = 2950 rpm.
  car.clutchInput = 0.5f;
  world.RunSeconds(kSettle);
  auto& steps = Record(world, car).steps;
  SetInputs(0.6f, 0, 0);
  world.RunSeconds(3);
  SetInputs(0, 0, 0);
  world.RunSeconds(1);
  float widest = 0;
  for (size_t k = 1; k < steps.size(); ++k) {
    const StepRecord& was = steps[k - 1];
    const StepRecord& is = steps[k];
    // Wheel rpm comes from the current step but the wheel count from the one before, matching the
    // order in which the model updates them. max keeps a count of 0 from dividing by zero.
    const float fromWheels = (1 - car.clutchInput) * car.maxRatio * car.finalRatio * is.wheelRpm /
                             static_cast<float>(std::max(1, was.poweredWheels));
    widest = std::max(widest, fromWheels);
    const float target = Mathf::Lerp(car.minEngineRPM, car.maxEngineRPM + 500,
                                     Mathf::Clamp01(car.clutchInput * is.throttleInput)) +
                         fromWheels;
    // At clutch 0.5 the inertia is stretched by a tenth, then shortened as the rpm climbs. The
    // clamp raises the clutch to 0.75 there, so at full rpm the time is 1.1 * 0.75 * 0.75, about
    // 0.62 of the inertia.
    const float smoothTime = (car.engineInertia + car.engineInertia * car.clutchInput / 5) *
                             Mathf::Lerp(1, Mathf::Clamp(car.clutchInput, 0.75f, 1.0f),
                                         Mathf::Clamp01(was.engineRPM / car.maxEngineRPM)) *
                             0.75f;
    // Starts at 0 in each step because the model's spring carries no velocity over from one step
    // to the next.
    float rate = 0;
    const float raw =
        Mathf::Clamp(Mathf::SmoothDamp(was.engineRPMRaw, target, rate, smoothTime, INFINITY, 0.02f),
                     0.0f, car.maxEngineRPM + 500);
    ASSERT_NEAR(is.engineRPMRaw, raw, 0.05f) << "step " << k;
    // With this clutch setting the smoothed rpm closes a quarter of the gap: from 1000 toward a
    // raw 2000 it moves to 1250.
    ASSERT_NEAR(is.engineRPM, Mathf::Lerp(was.engineRPM, raw, 0.25f), 0.05f) << "step " << k;
  }
  EXPECT_GT(widest, 250) << "the wheels' share is a real part of the rpm";
}

TEST(DriveModel, TheReverseSoundsPitchAndVolumeAreTheSpeedOverMaxSpeed) {
  GameplayWorld world;
  CarController& car = SpawnSettled(world);
  // A low limit puts the speed in the middle of the range, so a pitch or volume stuck at 0 or 1
  // cannot pass; the next two asserts make sure of it.
  car.maxSpeed = 40;
  SetInputs(0, 1, 0);
  world.RunSeconds(3);
  const float ratio = car.speed / car.maxSpeed;
  ASSERT_GT(ratio, 0.2f);
  ASSERT_LT(ratio, 0.9f);
  EXPECT_TRUE(car.reversingSound->isPlaying());
  EXPECT_FLOAT_EQ(car.reversingSound->pitch, ratio);
  EXPECT_FLOAT_EQ(car.reversingSound->volume, ratio);
  SetInputs(0, 0, 0);
  // Checked two frames after the release rather than after a stop, so it is the pedal that ends
  // the sound.
  world.Frames(2);
  EXPECT_FALSE(car.reversingSound->isPlaying());
  EXPECT_EQ(car.reversingSound->pitch, 0);
  EXPECT_EQ(car.reversingSound->volume, 0);
}

// The reverse pedal decides the direction, and the combined input is capped at 1, so the torques
// neither cancel out nor add up.
TEST(DriveModel, BothPedalsHeldDriveBackwardsWithTheFullTorque) {
  GameplayWorld world;
  CarController& car = SpawnSettled(world);
  Hold({"Throttle", "Reverse"}, 1);
  world.RunSeconds(0.5);
  EXPECT_EQ(car.direction, -1);
  EXPECT_EQ(car.throttleInput, 1);
  for (int rear : {2, 3})
    EXPECT_EQ(Wheel(car, rear).motorTorque, -500) << "the 1000 shared by two, backwards";
}

TEST(DriveModel, TorquesOfOneOrLessAreSentAsNothing) {
  GameplayWorld world;
  CarController& car = SpawnSettled(world);
  ::CarWheels& wheel = *car.CarWheels[2];
  for (float torque : {1.0f, -1.0f, 0.5f, 1.25f, -1.25f, 300.0f}) {
    // The limit is strict: 1 is dropped and 1.25 passes whole, with its sign, for motor and brake
    // alike.
    const float sent = std::abs(torque) > 1 ? torque : 0;
    wheel.ApplyMotorTorque(torque);
    EXPECT_EQ(wheel.wheelCollider->motorTorque, sent) << torque;
    wheel.ApplyBrakeTorque(torque);
    EXPECT_EQ(wheel.wheelCollider->brakeTorque, sent) << torque;
  }
}

} // namespace
