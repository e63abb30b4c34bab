#include "engine/physics/WheelCollider.hpp"
#include "PhysicsFixture.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// A 1,500 kg car on four wheels, 2.7 m between the axles: at rest on its springs (half of the
// 0.2 m travel) its origin stands 0.45 m above the ground.
struct Car {
  Rigidbody* body;
  WheelCollider* wheels[4]; // front left, front right, rear left, rear right

  float Speed() const { return glm::length(body->velocity()); }
  float ForwardSpeed() const { return glm::dot(body->velocity(), body->transform().forward()); }
  void Drive(float torque) { wheels[2]->motorTorque = wheels[3]->motorTorque = torque; }
  void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  void Brake(float torque) {
    for (auto* w : wheels)
      w->brakeTorque = torque;
  }
};

constexpr float kRestHeight = 0.45f;
constexpr float kWheelbase = 2.7f;

class WheelTest : public PhysicsTest {
protected:
  Car MakeCar(const Vector3& position = {0, 0.55f, 0}) {
    GameObject& root = world.Create("Car");
    root.transform().SetPosition(position);
    Car car{&root.AddComponent<Rigidbody>(), {}};
    car.body->SetMass(1500);
    car.body->SetCenterOfMass({0, -0.1f, 0});
    auto& box = root.AddComponent<BoxCollider>();
    box.size = {1.8f, 0.6f, 4.2f};
    box.center = {0, 0.2f, 0};
    const Vector3 at[4] = {
        {-0.8f, 0, 1.35f}, {0.8f, 0, 1.35f}, {-0.8f, 0, -1.35f}, {0.8f, 0, -1.35f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& wheel = world.Create("Wheel" + std::to_string(i));
      wheel.transform().SetParent(&root.transform());
      wheel.transform().SetLocalPosition(at[i]);
      car.wheels[i] = &wheel.AddComponent<WheelCollider>();
      car.wheels[i]->radius = 0.35f;
      car.wheels[i]->suspensionDistance = 0.2f;
      car.wheels[i]->mass = 1500 / 15.0f; // as the drive model sets it
    }
    return car;
  }

  // A car that has had a second to settle on its springs.
  Car SettledCar(const Vector3& position = {0, 0.55f, 0}) {
    Car car = MakeCar(position);
    Seconds(1);
    return car;
  }

  // One step of holding the speed with the rear motors.
  void HoldSpeed(Car& car, float speed) {
    car.Drive(std::clamp(2000 * (speed - car.ForwardSpeed()), -1500.0f, 1500.0f));
    Step();
  }

  // Holds the speed while `seconds` pass.
  void Cruise(Car& car, float speed, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i)
      HoldSpeed(car, speed);
  }

  // Radius of the path driven over one second: speed over yaw rate.
  float TurnRadius(Car& car, float speed) {
    float yaw = car.body->transform().eulerAngles().y;
    Cruise(car, speed, 1);
    float turned = std::abs(Mathf::DeltaAngle(yaw, car.body->transform().eulerAngles().y));
    return speed / (turned * Mathf::Deg2Rad);
  }

  void SetUp() override { Ground(); }
};

TEST_F(WheelTest, CarSettlesOnItsSpringsWithoutJitter) {
  Car car = MakeCar();
  Seconds(3);
  float low = INFINITY, high = -INFINITY;
  for (int i = 0; i < 100; ++i) {
    Step();
    low = std::min(low, car.body->position().y);
    high = std::max(high, car.body->position().y);
  }
  EXPECT_NEAR(low, kRestHeight, 0.005f);
  EXPECT_LT(high - low, 1e-4f);
  EXPECT_LT(car.Speed(), 1e-3f);
  float carried = 0;
  for (auto* wheel : car.wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.force, 1500 * 9.81f / 4, 30);
    EXPECT_NEAR(wheel->rpm(), 0, 0.01f);
    carried += wheel->sprungMass();
  }
  EXPECT_NEAR(carried, 1500, 0.5f);
}

TEST_F(WheelTest, MotorTorqueAcceleratesAndWheelsSpinWithSignedRpm) {
  Car car = SettledCar();
  car.Drive(300);
  float last = 0;
  for (int second = 0; second < 3; ++second) {
    Seconds(1);
    EXPECT_GT(car.ForwardSpeed(), last + 0.8f) << "about 1.1 m/s² from 600 N·m on 0.35 m wheels";
    last = car.ForwardSpeed();
  }
  float rolling = last / 0.35f * 60 / (2 * 3.14159265f);
  EXPECT_NEAR(car.wheels[0]->rpm(), rolling, rolling * 0.02f) << "the front wheels roll along";
  EXPECT_NEAR(car.body->position().x, 0, 0.01f) << "straight ahead";

  car.Drive(-600);
  Seconds(6);
  EXPECT_LT(car.ForwardSpeed(), -1);
  EXPECT_LT(car.wheels[0]->rpm(), 0);
}

TEST_F(WheelTest, LeftAloneTheCarRollsToAStopAndBrakesStopItSooner) {
  Car coasting = MakeCar({-5, 0.55f, 0});
  Car braking = MakeCar({5, 0.55f, 0});
  Seconds(1);
  for (Car* car : {&coasting, &braking})
    car->Drive(600);
  Seconds(4);
  ASSERT_GT(braking.ForwardSpeed(), 4);
  for (Car* car : {&coasting, &braking})
    car->Drive(0);
  braking.Brake(800);
  Seconds(2);
  EXPECT_LT(braking.Speed(), 0.01f);
  EXPECT_GT(coasting.ForwardSpeed(), 6);

  Seconds(60);
  EXPECT_LT(coasting.Speed(), 0.01f);
  Vector3 stopped = coasting.body->position();
  coasting.Drive(0);
  Seconds(2);
  EXPECT_LT(glm::length(coasting.body->position() - stopped), 1e-3f) << "no creeping at rest";
}

TEST_F(WheelTest, BrakingHarderThanTheTyresHoldLocksTheWheelsIntoASlide) {
  Car car = SettledCar();
  car.Drive(600);
  Seconds(4);
  car.Drive(0);
  car.Brake(3000);
  Seconds(0.2);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  EXPECT_NEAR(car.wheels[0]->rpm(), 0, 0.01f) << "locked";
  EXPECT_GT(hit.forwardSlip, car.wheels[0]->forwardFriction.extremumSlip);
  EXPECT_GT(car.ForwardSpeed(), 5) << "sliding on the curve's asymptote, about half a g";
  Seconds(2);
  EXPECT_LT(car.Speed(), 0.01f);
}

TEST_F(WheelTest, AHeldBrakeStrongerThanTheMotorKeepsTheCarStill) {
  Car car = MakeCar();
  Seconds(2);
  car.Brake(400);
  car.Drive(300);
  Seconds(2);
  EXPECT_LT(car.Speed(), 1e-3f);
  EXPECT_NEAR(car.wheels[2]->rpm(), 0, 0.01f);
}

TEST_F(WheelTest, TurnRadiusFollowsTheSteerAngle) {
  Car car = SettledCar();
  Cruise(car, 3, 2);
  float previous = INFINITY;
  for (float steer : {10.0f, 20.0f, 30.0f}) {
    car.Steer(steer);
    Cruise(car, 3, 2);
    float radius = TurnRadius(car, 3);
    // The path of the centre, midway between the axles, for wheels that do not slip.
    float rear = kWheelbase / std::tan(steer * Mathf::Deg2Rad);
    float geometric = std::hypot(rear, kWheelbase / 2);
    EXPECT_NEAR(radius, geometric, geometric * 0.2f) << steer;
    EXPECT_LT(radius, previous) << steer;
    previous = radius;
  }
  car.Steer(-20);
  Cruise(car, 3, 2);
  float yaw = car.body->transform().eulerAngles().y;
  Cruise(car, 3, 0.5);
  EXPECT_LT(Mathf::DeltaAngle(yaw, car.body->transform().eulerAngles().y), 0) << "a left turn";
}

TEST_F(WheelTest, PastTheFrictionLimitTheCarSlides) {
  Car car = SettledCar();
  car.body->SetVelocity({0, 0, 20});
  Cruise(car, 20, 1);
  car.Steer(30);
  Cruise(car, 20, 0.5);
  WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  EXPECT_GT(std::abs(hit.sidewaysSlip), car.wheels[0]->sidewaysFriction.extremumSlip);
  float geometric = kWheelbase / std::tan(30 * Mathf::Deg2Rad);
  EXPECT_GT(TurnRadius(car, 20), 3 * geometric) << "about 1 g of grip cannot hold 20 m/s on 4.7 m";
}

TEST_F(WheelTest, OnFlatGroundTheCarNeitherSinksNorJumps) {
  Car car = MakeCar({0, 1.5f, 0}); // dropped from a metre
  auto grounded = [&] {
    return std::all_of(std::begin(car.wheels), std::end(car.wheels),
                       [](auto* wheel) { return wheel->isGrounded(); });
  };
  bool landed = false;
  for (int i = 0; i < 150; ++i) {
    Step();
    ASSERT_TRUE(grounded() || !landed) << "bounced off at step " << i;
    landed = grounded();
    ASSERT_GT(car.body->position().y, 0.3f) << "the body stays clear of the ground";
  }
  car.body->SetVelocity({0, 0, 15});
  for (int i = 0; i < 250; ++i) {
    HoldSpeed(car, 15);
    ASSERT_NEAR(car.body->position().y, kRestHeight, 0.02f) << "step " << i;
    ASSERT_TRUE(grounded()) << "step " << i;
  }
}

TEST_F(WheelTest, OnAKinematicBodyWheelsDoNotSimulate) {
  Car car = SettledCar();
  car.body->SetIsKinematic(true);
  car.Drive(1000);
  Seconds(1);
  EXPECT_EQ(car.wheels[2]->rpm(), 0);
  EXPECT_FALSE(car.wheels[2]->isGrounded());
  EXPECT_NEAR(car.body->position().z, 0, 1e-6f);

  car.Drive(0);
  car.body->SetIsKinematic(false);
  EXPECT_EQ(car.body->velocity(), Vector3(0));
  Seconds(1);
  EXPECT_LT(car.Speed(), 0.01f);
}

TEST_F(WheelTest, WorldPoseCarriesSteerAndSuspensionTravel) {
  Car car = MakeCar();
  Seconds(3);
  car.Steer(20);
  Vector3 position;
  Quaternion rotation;
  car.wheels[0]->GetWorldPose(position, rotation);
  Vector3 mount = car.wheels[0]->transform().position();
  EXPECT_NEAR(mount.y - position.y, 0.1f, 0.005f) << "resting at half of the travel";
  EXPECT_NEAR(position.y, 0.35f, 0.005f) << "on the ground";
  Vector3 axle = Quat::Rotate(rotation, Vec::Right); // the spin turns about it
  EXPECT_NEAR(Vec::SignedAngle(car.body->transform().right(), axle, Vec::Up), 20, 0.5f);
}

// The wheels of a body look for ground together: each must still find what its own ray meets
// first, far down a long travel, on a moving or kinematic body or not at all, and never a
// collider that only lies between the wheels.
TEST_F(WheelTest, EachWheelFindsWhatItsOwnRayMeetsFirst) {
  Car car = MakeCar({0, 4, 0});
  car.body->SetUseGravity(false);
  car.wheels[0]->suspensionDistance = 3;
  Block("Far", {-0.8f, 0.9f, 1.35f}, {0.3f, 0.2f, 0.3f});
  Block("Moving", {0.8f, 3.4f, 1.35f}, {0.3f, 0.2f, 0.3f}, Motion::Dynamic)
      .GetComponent<Rigidbody>()
      ->SetUseGravity(false);
  Block("Kinematic", {-0.8f, 3.6f, -1.35f}, {0.3f, 0.2f, 0.3f}, Motion::Kinematic);
  Block("Between", {0, 3.7f, 0}, {1, 0.2f, 2});
  RaycastHit expected[4];
  bool grounded[4];
  for (int i = 0; i < 4; ++i) {
    WheelCollider& wheel = *car.wheels[i];
    Transform& t = wheel.transform();
    PhysicsWorld::RayQuery query{t.TransformPoint(wheel.center),
                                 -t.up(),
                                 wheel.suspensionDistance + wheel.radius,
                                 Physics::AllLayers,
                                 false,
                                 car.body};
    grounded[i] = PhysicsWorld::Current().Raycast(query, &expected[i]);
  }
  ASSERT_TRUE(grounded[0] && grounded[1] && grounded[2] && !grounded[3]);
  Step();
  const char* names[] = {"Far", "Moving", "Kinematic"};
  for (int i = 0; i < 4; ++i) {
    WheelHit hit;
    ASSERT_EQ(car.wheels[i]->GetGroundHit(hit), grounded[i]) << i;
    if (!grounded[i]) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), names[i]);
    EXPECT_EQ(hit.collider.Get(), expected[i].collider.Get());
    EXPECT_EQ(hit.point, expected[i].point) << i;
    EXPECT_EQ(hit.normal, expected[i].normal) << i;
  }
}

// A car sliding diagonally on locked wheels: each tyre wants its full grip both along and across,
// but the two share one limit, so the car slows at about 1 g (each tyre at its grip limit in the
// direction of the slide) rather than at the square root of 2 g of two separate limits.
TEST_F(WheelTest, GripAlongAndAcrossTheTyreShareOneLimit) {
  Car car = SettledCar();
  car.Brake(1e6f);
  car.body->SetVelocity({6, 0, 6}); // half across, half along
  const Vector3 before = car.body->velocity();
  Step();
  const Vector3 lost = before - car.body->velocity();
  const float deceleration = glm::length(Vector3(lost.x, 0, lost.z)) / static_cast<float>(kStep);
  EXPECT_NEAR(deceleration, 9.81f, 0.8f);
  EXPECT_NEAR(lost.x, lost.z, 0.05f * glm::length(lost)) << "against the slide";
}

// Each wheel carries the share of the weight that balances the body about its centre of mass.
TEST_F(WheelTest, TheWeightIsSharedByTheWheelsAboutTheCentreOfMass) {
  struct Case {
    const char* what;
    Vector3 centreOfMass;
    float shares[4]; // kg: front left, front right, rear left, rear right
  };
  const Case cases[] = {
      {"centred", {0, -0.1f, 0}, {375, 375, 375, 375}},
      {"a quarter wheelbase forward", {0, -0.1f, 0.675f}, {562.5f, 562.5f, 187.5f, 187.5f}},
      {"half the track to the right", {0.4f, -0.1f, 0}, {187.5f, 562.5f, 187.5f, 562.5f}}};
  for (const Case& c : cases) {
    Car car = MakeCar({static_cast<float>(&c - cases) * 10, 0.55f, 0});
    car.body->SetCenterOfMass(c.centreOfMass);
    Seconds(1);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(car.wheels[i]->sprungMass(), c.shares[i], 0.5f) << c.what << " wheel " << i;
    EXPECT_NEAR(Mathf::DeltaAngle(0, car.body->transform().eulerAngles().x), 0, 0.05f)
        << c.what << ": level";
  }
}

// The pose's spin turns about the axle by the wheel's rpm over the step, rolling forward (its top
// moving ahead) while the car drives forward.
TEST_F(WheelTest, TheWorldPoseSpinsWithTheWheelAtItsRpm) {
  Car car = SettledCar();
  Cruise(car, 4, 1);
  // The spin in the wheel's own axes: the pose also carries the body's motion.
  auto spin = [&] {
    Vector3 position;
    Quaternion rotation;
    car.wheels[2]->GetWorldPose(position, rotation);
    return Quat::Inverse(car.wheels[2]->transform().rotation()) * rotation;
  };
  const Quaternion was = spin();
  Step();
  const Quaternion is = spin();
  const float rpm = car.wheels[2]->rpm();
  ASSERT_NEAR(rpm, 4 / (2 * 3.14159f * 0.35f) * 60, 5);
  const float degrees = rpm * 6 * static_cast<float>(kStep);
  EXPECT_LT(Quat::Angle(Quat::Inverse(was) * is, Quat::AngleAxis(degrees, Vec::Right)), 0.01f)
      << "about the axle, by the step's turn";
  const Vector3 top = Quat::Rotate(is, Vec::Up) - Quat::Rotate(was, Vec::Up);
  EXPECT_GT(top.z, 0) << "rolling forward";
}

// Without a spring the suspension only carries the weight (and damps), so a dropped car lands on
// its bump stops: they stop the fall at once and lift the wheels back out of the ground.
TEST_F(WheelTest, BottomedOutWheelsStopTheBodyOnTheirBumpStops) {
  Car car = MakeCar({0, 1.5f, 0});
  for (auto* wheel : car.wheels)
    wheel->suspensionSpring = {.spring = 0, .damper = 4500, .targetPosition = 0.5f};
  float lowest = INFINITY;
  for (int i = 0; i < 100; ++i) {
    Step();
    lowest = std::min(lowest, car.body->position().y);
  }
  EXPECT_GT(lowest, 0.28f) << "the fall is stopped within a step of reaching the stops";
  EXPECT_NEAR(car.body->position().y, 0.35f, 0.005f) << "wheels at the top of their travel";
}

} // namespace
