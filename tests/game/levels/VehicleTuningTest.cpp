// The tuning of each vehicle kind, measured on flat ground through the touch pedals as a player
// drives: how fast it gets to 40 km/h, how far it runs on from top speed once the reverse pedal is
// pressed, how tight it turns at walking pace and how much it slides at full steer and throttle.
#include "engine/math/Vec.hpp"
#include "tests/game/levels/GameplayTestScene.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Figures {
  float mass = 0;      // kg
  double zeroTo40 = 0; // s
  float stopping = 0;  // m from top speed on the reverse pedal
  float turning = 0;   // m, diameter of the circle its centre drives at walking pace
  float slide = 0;     // sideways over forward speed, at its worst
};

class TuningRun {
public:
  explicit TuningRun(const std::string& kind) {
    world_.Load({.groundSize = 1600});
    car_ = &world_.Spawn({0, 1.2f, -700}, 0, "Vehicles/" + kind + "/Green");
    world_.Frames(30); // settles on its springs
  }

  float mass() const { return car_->rigid->mass(); }

  // Full throttle from rest: the time to 40 km/h.
  double ZeroTo40() {
    Press(kThrottle);
    int frames = 0;
    for (; frames < 30 * 64 && car_->speed < 40; ++frames)
      world_.Frame();
    return frames * TestWorld::kFrame;
  }

  void ReachTopSpeed() {
    Press(kThrottle);
    for (int i = 0; i < 60 * 64 && car_->speed < 0.97f * car_->maxSpeed; ++i)
      world_.Frame();
  }

  // From top speed, the reverse pedal alone until the vehicle no longer rolls forward.
  float Stopping() {
    ReachTopSpeed();
    Release(kThrottle);
    Press(kReverse);
    const engine::Vector3 from = car_->transform().position();
    for (int i = 0; i < 30 * 64 && car_->localVelocity().z > 0; ++i)
      world_.Frame();
    Release(kReverse);
    return engine::Vec::Distance(from, car_->transform().position());
  }

  // Full steer at about 10 km/h, the throttle pressed only below that: the circle's diameter,
  // from the centre of the points of one full turn.
  float Turning() {
    Press(kRight);
    std::vector<engine::Vector3> path;
    float turned = 0;
    engine::Vector3 heading = car_->transform().forward();
    for (int i = 0; i < 120 * 64 && turned < 450; ++i) {
      if (car_->speed < 10)
        Press(kThrottle);
      else
        Release(kThrottle);
      world_.Frame();
      const engine::Vector3 now = car_->transform().forward();
      turned += std::abs(engine::Vec::SignedAngle(heading, now, {0, 1, 0}));
      heading = now;
      if (turned > 90) path.push_back(car_->transform().position());
    }
    Release(kThrottle);
    Release(kRight);
    engine::Vector3 centre{0, 0, 0};
    for (const auto& p : path)
      centre += p / static_cast<float>(path.size());
    float radius = 0;
    for (const auto& p : path)
      radius += engine::Vec::Distance({p.x, 0, p.z}, {centre.x, 0, centre.z}) /
                static_cast<float>(path.size());
    return 2 * radius;
  }

  // Full right steer and full throttle, from top speed or from rest, for `seconds`: the worst
  // sideways slide of the wheels that do not steer, which hold the line while their tyres grip.
  float Slide(bool fromTopSpeed, double seconds) {
    if (fromTopSpeed) ReachTopSpeed();
    Press(kThrottle);
    Press(kRight);
    float worst = 0;
    for (int i = 0; i < seconds * 64; ++i) {
      world_.Frame();
      for (const auto& wheel : car_->CarWheels) {
        if (wheel->canSteer) continue;
        const engine::Vector3 at = wheel->transform().position();
        const engine::Vector3 v =
            car_->transform().InverseTransformDirection(car_->rigid->GetPointVelocity(at));
        if (v.z > 1) worst = std::max(worst, std::abs(v.x) / v.z);
      }
    }
    Release(kRight);
    Release(kThrottle);
    return worst;
  }

private:
  static constexpr int kThrottle = 1, kReverse = 2, kRight = 3;
  static const char* Control(int finger) {
    return finger == kThrottle ? "Throttle" : finger == kReverse ? "Reverse" : "Right";
  }
  void Press(int finger) {
    if (down_[finger]) return;
    down_[finger] = true;
    GameplayWorld::Script().TouchDown(finger, GameplayWorld::At(Control(finger)));
  }
  void Release(int finger) {
    if (!down_[finger]) return;
    down_[finger] = false;
    GameplayWorld::Script().TouchUp(finger);
  }

  GameplayWorld world_;
  CarController* car_ = nullptr;
  bool down_[4] = {};
};

Figures Measure(const std::string& kind) {
  Figures f;
  {
    TuningRun run(kind);
    f.mass = run.mass();
    f.zeroTo40 = run.ZeroTo40();
    f.stopping = run.Stopping();
    f.turning = run.Turning();
  }
  {
    TuningRun fromRest(kind);
    f.slide = fromRest.Slide(false, 12);
  }
  TuningRun fromTop(kind);
  f.slide = std::max(f.slide, fromTop.Slide(true, 4));
  return f;
}

struct Range {
  double low, high;
  bool Holds(double value) const { return value >= low && value <= high; }
};

// Lightest first. The jeep is quickest off the line, the trucks take 6-10 s to 40 km/h and the
// tank longest; each heavier kind runs on further on the reverse pedal; none slides sideways at
// more than a quarter of its forward speed.
struct Case {
  const char* kind;
  Range zeroTo40, stopping, turning;
};
const Case kCases[] = {
    {"Jeep", {3.0, 4.0}, {14, 20}, {10, 14}},
    {"VIP_Jeep", {3.4, 4.4}, {15, 21}, {12, 16}},
    {"Ambulance", {4.3, 5.5}, {16, 22}, {13.5, 17.5}},
    {"PrisonerTruck", {6, 8}, {18, 25}, {17, 22}},
    {"MissileTruck", {6, 8.5}, {20, 27}, {22, 29}},
    {"TrailerTruck", {6, 8.5}, {20, 27}, {25, 33}},
    {"CargoPlane", {7, 10}, {22, 29}, {40, 50}},
    {"Tank", {10, 13}, {23, 30}, {20, 26}},
};

TEST(VehicleTuning, EachKindDrivesLikeItsMassAndPower) {
  Figures lighter{};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    const Figures f = Measure(c.kind);
    ASSERT_GT(f.mass, lighter.mass) << "the table goes from the lightest kind to the heaviest";
    RecordProperty(c.kind,
                   fmt::format("0-40 {:.2f} s, stop {:.1f} m, circle {:.1f} m, slide {:.0f} %",
                               f.zeroTo40, f.stopping, f.turning, f.slide * 100));
    EXPECT_TRUE(c.zeroTo40.Holds(f.zeroTo40)) << f.zeroTo40 << " s to 40 km/h";
    EXPECT_TRUE(c.stopping.Holds(f.stopping)) << f.stopping << " m from top speed";
    EXPECT_TRUE(c.turning.Holds(f.turning)) << f.turning << " m turning circle";
    EXPECT_LE(f.slide, 0.25f) << "slides sideways at " << f.slide * 100 << " % of its speed";
    EXPECT_GT(f.zeroTo40, lighter.zeroTo40) << "gathers speed no slower than a lighter kind";
    EXPECT_GT(f.stopping, lighter.stopping) << "stops no later than a lighter kind";
    lighter = f;
  }
}

} // namespace
