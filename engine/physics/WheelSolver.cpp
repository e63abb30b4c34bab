#include "engine/physics/WheelSolver.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "engine/physics/BulletMath.hpp"
#include "engine/physics/WheelCollider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Share of the load that resists rolling, as a torque on the wheel: a car left alone comes to
// rest instead of coasting for ever.
constexpr float kRollingResistance = 0.015f;
// Slip is measured against at least this ground speed (m/s), so a car at walking pace does not
// read a slide from a tiny sideways drift.
constexpr float kSlipSpeedFloor = 1;
// Rounds of tyre impulses per step: enough for four wheels to agree on the body's motion.
constexpr int kGripIterations = 4;
// Share of a bottomed-out wheel's overlap with the ground that the stop removes per step.
constexpr float kBumpStopBias = 0.2f;
constexpr float kMinRadius = 1e-3f;

// Room left around the wheels' rays when the broadphase is asked once for all of them: far more
// than the rounding of its ray tests.
constexpr float kGroundMargin = 0.1f;

float Radius(const WheelCollider& wheel) { return std::max(kMinRadius, wheel.radius); }

float Travel(const WheelCollider& wheel) { return std::max(0.0f, wheel.suspensionDistance); }

float SpinInertia(const WheelCollider& wheel) {
  float radius = Radius(wheel);
  return std::max(1e-3f, 0.5f * wheel.mass * radius * radius);
}

// The grip a tyre may use, as a share of its load: the curve's peak while it held last step
// (slip up to the extremum), the curve's value at its slip once it slides.
float Grip(const WheelFrictionCurve& curve, float lastSlip) {
  bool sliding = std::abs(lastSlip) > curve.extremumSlip;
  return std::max(0.0f,
                  curve.stiffness * (sliding ? curve.Evaluate(lastSlip) : curve.extremumValue));
}

} // namespace

WheelSolver::WheelSolver(PhysicsScene& scene, BodyRecord& body, float dt, const Vector3& gravity)
    : scene_(scene), body_(body), rigid_(*body.rigid), dt_(dt), gravity_(gravity) {
  inverseMass_ = rigid_.getInvMass();
  inverseInertia_ = rigid_.getInvInertiaTensorWorld();
  btVector3 linear =
      rigid_.getLinearVelocity() +
      (rigid_.getTotalForce() * inverseMass_ + rigid_.getGravity()) * dt * rigid_.getLinearFactor();
  btVector3 angular = rigid_.getAngularVelocity() +
                      inverseInertia_ * rigid_.getTotalTorque() * dt * rigid_.getAngularFactor();
  velocity_ = FromBt(linear);
  angularVelocity_ = FromBt(angular);
  centre_ = FromBt(rigid_.getWorldTransform().getOrigin());
}

Vector3 WheelSolver::PointVelocity(const Vector3& arm) const {
  return velocity_ + glm::cross(angularVelocity_, arm);
}

void WheelSolver::ApplyImpulse(const Vector3& impulse, const Vector3& arm) {
  velocity_ += impulse * inverseMass_ * FromBt(rigid_.getLinearFactor());
  btVector3 turn = inverseInertia_ * ToBt(glm::cross(arm, impulse));
  angularVelocity_ += FromBt(turn * rigid_.getAngularFactor());
}

float WheelSolver::InverseMass(const Vector3& direction, const Vector3& arm) const {
  btVector3 lever = ToBt(glm::cross(arm, direction));
  return inverseMass_ + lever.dot(inverseInertia_ * lever);
}

void WheelSolver::Rest(WheelCollider& wheel) {
  wheel.angularVelocity_ = 0;
  wheel.rpm_ = 0;
  wheel.grounded_ = false;
  wheel.slip_ = Vector2(0);
  wheel.hit_ = {};
}

void WheelSolver::Run() {
  // Every step of every body needs these lists: they keep their room from step to step.
  static thread_local std::vector<Vector3> mounts;
  static thread_local std::vector<const btDbvtNode*> near;
  static thread_local std::vector<Contact> probes, grounded;
  ShareWeight(mounts);
  FindGround(mounts, near);
  probes.clear();
  grounded.clear();
  // Every spring pushes before any tyre is measured, so each tyre sees the whole body's motion.
  for (size_t i = 0; i < body_.wheels.size(); ++i) {
    Contact contact{body_.wheels[i], {}, {}, {}};
    contact.grounded = Probe(*contact.wheel, mounts[i], near, contact);
    probes.push_back(contact);
  }
  for (auto& contact : probes) {
    WheelCollider& wheel = *contact.wheel;
    SpinFreely(wheel, contact);
    if (!contact.grounded) {
      contact.spin = Turn(contact, 0).spin;
      wheel.slip_ = Vector2(0);
      Finish(wheel, contact.spin);
      continue;
    }
    PrepareGrip(wheel, contact);
    grounded.push_back(contact);
  }
  for (int round = 0; round < kGripIterations; ++round)
    for (auto& contact : grounded)
      SolveGrip(contact);
  for (auto& c : grounded) {
    Vector3 force = (c.forward * c.forwardImpulse + c.side * c.sideImpulse) / dt_;
    rigid_.applyForce(ToBt(force), ToBt(c.arm));
    MeasureSlip(*c.wheel, c);
    Finish(*c.wheel, c.spin);
  }
}

// Each wheel's share of the body's mass: equal shares, corrected as little as possible so that
// the shares balance about the centre of mass, fore and aft and side to side. Leaves each wheel's
// mount in world space in `mounts`: nothing moves the wheels before they cast.
void WheelSolver::ShareWeight(std::vector<Vector3>& mounts) {
  auto& wheels = body_.wheels;
  double count = static_cast<double>(wheels.size());
  double mass = inverseMass_ > 0 ? 1.0 / inverseMass_ : 0;
  Quaternion inverse = Quat::Inverse(FromBt(rigid_.getWorldTransform().getRotation()));
  static thread_local std::vector<glm::dvec2> at;
  static thread_local std::vector<double> shares;
  at.clear();
  shares.clear();
  mounts.clear();
  glm::dmat3 normal(0);
  glm::dvec3 sums(0);
  for (WheelCollider* wheel : wheels) {
    const Vector3& mount = mounts.emplace_back(wheel->transform().TransformPoint(wheel->center));
    Vector3 local = Quat::Rotate(inverse, mount - centre_);
    glm::dvec3 row(1, local.x, local.z);
    normal += glm::outerProduct(row, row);
    sums += row;
    at.emplace_back(local.x, local.z);
  }
  glm::dvec3 lambda(0);
  glm::dvec3 wanted = -mass / count * glm::dvec3(0, sums.y, sums.z);
  if (std::abs(glm::determinant(normal)) > 1e-9) lambda = glm::inverse(normal) * wanted;
  double total = 0;
  for (auto& p : at) {
    shares.push_back(std::max(0.0, mass / count + lambda.x + lambda.y * p.x + lambda.z * p.y));
    total += shares.back();
  }
  for (size_t i = 0; i < wheels.size(); ++i)
    wheels[i]->sprungMass_ =
        static_cast<float>(total > 0 ? shares[i] * mass / total : mass / count);
}

// What the wheels' rays could meet, from one walk of the broadphase for them all: each ray lies
// within its length of its mount.
void WheelSolver::FindGround(const std::vector<Vector3>& mounts,
                             std::vector<const btDbvtNode*>& near) const {
  Vector3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
  for (size_t i = 0; i < mounts.size(); ++i) {
    const WheelCollider& wheel = *body_.wheels[i];
    Vector3 reach(Travel(wheel) + Radius(wheel) + kGroundMargin);
    min = glm::min(min, mounts[i] - reach);
    max = glm::max(max, mounts[i] + reach);
  }
  scene_.LeavesNear(min, max, near);
}

bool WheelSolver::Probe(WheelCollider& wheel, const Vector3& mount,
                        const std::vector<const btDbvtNode*>& near, Contact& contact) {
  // The wheel's axes from one walk up the hierarchy.
  Quaternion rotation = wheel.transform().rotation();
  Vector3 up = Quat::Rotate(rotation, Vec::Up);
  float travel = Travel(wheel);
  float radius = Radius(wheel);
  PhysicsWorld::RayQuery query{mount, -up, travel + radius, Physics::AllLayers, false, body_.body};
  PhysicsScene::RayResult hit;
  if (!scene_.CastRay(query, hit, &near)) {
    wheel.grounded_ = false;
    wheel.extension_ = travel;
    wheel.hit_ = {};
    return false;
  }
  float extension = hit.distance - radius; // below 0 when bottomed out
  float rest = travel * Mathf::Clamp01(wheel.suspensionSpring.targetPosition);
  Vector3 applyAt = mount - up * (rest + radius - wheel.forceAppPointDistance);
  contact.arm = applyAt - centre_;
  wheel.grounded_ = true;
  wheel.extension_ = std::clamp(extension, 0.0f, travel);
  Suspend(wheel, contact, {up, mount - centre_, rest}, extension);

  Vector3 n = hit.normal;
  Vector3 heading =
      Quat::Rotate(Quat::AngleAxis(wheel.steerAngle, up), Quat::Rotate(rotation, Vec::Forward));
  Vector3 forward = heading - n * glm::dot(heading, n);
  if (glm::length(forward) < 1e-4f) forward = glm::cross(Quat::Rotate(rotation, Vec::Right), n);
  contact.forward = glm::normalize(forward);
  contact.side = glm::cross(n, contact.forward);
  WheelHit& h = wheel.hit_;
  // Mostly the ground of the last step: its handle stays instead of being taken anew.
  if (h.collider.Get() != hit.record->collider) h.collider = Ref<Collider>(hit.record->collider);
  h.point = hit.point;
  h.normal = n;
  h.forwardDir = contact.forward;
  h.sidewaysDir = contact.side;
  h.force = contact.load;
  h.forwardSlip = 0;
  h.sidewaysSlip = 0;
  return true;
}

void WheelSolver::Suspend(WheelCollider& wheel, Contact& contact, const Mount& mount,
                          float extension) {
  const JointSpring& spring = wheel.suspensionSpring;
  const Vector3& up = mount.up;
  const Vector3& mountArm = mount.arm;
  // The damper reads the motion at the start of the step: this step's gravity is not yet motion.
  Vector3 moving = FromBt(rigid_.getLinearVelocity()) +
                   glm::cross(FromBt(rigid_.getAngularVelocity()), mountArm);
  float rate = glm::dot(moving, up); // the travel grows as the mount rises
  float weight = wheel.sprungMass_ * std::max(0.0f, glm::dot(-gravity_, up));
  float force = weight + spring.spring * (mount.rest - wheel.extension_) - spring.damper * rate;
  force = std::max(0.0f, force);
  ApplyImpulse(up * force * dt_, contact.arm);
  rigid_.applyForce(ToBt(up * force), ToBt(contact.arm));
  if (extension < 0) {
    // Bottomed out: stop the closing speed and lift the wheel back out of the ground.
    float wanted = -glm::dot(PointVelocity(mountArm), up) + kBumpStopBias * -extension / dt_;
    if (wanted > 0) {
      float impulse = wanted / InverseMass(up, mountArm);
      ApplyImpulse(up * impulse, mountArm);
      rigid_.applyForce(ToBt(up * (impulse / dt_)), ToBt(mountArm));
      force += impulse / dt_;
    }
  }
  contact.load = force;
}

void WheelSolver::SpinFreely(WheelCollider& wheel, Contact& c) const {
  float radius = Radius(wheel);
  c.radius = radius;
  c.spinInertia = SpinInertia(wheel);
  c.freeSpin = wheel.angularVelocity_ + dt_ * wheel.motorTorque / c.spinInertia;
  c.freeSpin /= 1 + dt_ * std::max(0.0f, wheel.wheelDampingRate) / c.spinInertia;
  c.spin = c.freeSpin;
  float resistance = std::abs(wheel.brakeTorque) + kRollingResistance * c.load * radius;
  c.brakeLimit = dt_ * resistance;
}

WheelSolver::Turning WheelSolver::Turn(const Contact& c, float tyre) {
  // The brake (with the rolling resistance) is a clutch between wheel and body: it stops the
  // spin with at most its torque over the step.
  float brake =
      std::clamp(tyre * c.radius - c.spinInertia * c.freeSpin, -c.brakeLimit, c.brakeLimit);
  return {brake, c.freeSpin + (brake - tyre * c.radius) / c.spinInertia};
}

// One wheel's tyre impulse along the ground, solved with its brake and spin as one: `ground` is
// the contact's speed along the tyre without this tyre's push.
float WheelSolver::PullAlong(const Contact& c, float ground) {
  float limit = c.forwardLimit;
  // The brake holds the wheel still and the tyre pulls the body towards rest.
  float held = std::clamp(-ground * c.forwardMass, -limit, limit);
  if (std::abs(held * c.radius - c.spinInertia * c.freeSpin) <= c.brakeLimit) return held;
  // The wheel turns, its brake slipping: the tyre rolls it at the ground's speed if it can.
  float lever = c.radius / c.spinInertia;
  float rollMass = 1 / (1 / c.forwardMass + c.radius * lever);
  for (float turning : {1.0f, -1.0f}) {
    float brake = -turning * c.brakeLimit;
    float tyre = std::clamp((c.radius * (c.freeSpin + brake / c.spinInertia) - ground) * rollMass,
                            -limit, limit);
    if (Turn(c, tyre).spin * turning >= 0) return tyre;
  }
  return held;
}

void WheelSolver::PrepareGrip(WheelCollider& wheel, Contact& c) {
  c.forwardMass = 1 / InverseMass(c.forward, c.arm);
  c.sideMass = 1 / InverseMass(c.side, c.arm);
  c.forwardLimit = dt_ * Grip(wheel.forwardFriction, wheel.slip_.x) * c.load;
  c.sideLimit = dt_ * Grip(wheel.sidewaysFriction, wheel.slip_.y) * c.load;
}

void WheelSolver::SolveGrip(Contact& c) {
  Vector3 v = PointVelocity(c.arm);
  float f = PullAlong(c, glm::dot(v, c.forward) - c.forwardImpulse / c.forwardMass);
  float s = std::clamp(-(glm::dot(v, c.side) - c.sideImpulse / c.sideMass) * c.sideMass,
                       -c.sideLimit, c.sideLimit);
  // Grip along and across the tyre share one limit: braking hard leaves less for turning.
  float used = (c.forwardLimit > 0 ? f * f / (c.forwardLimit * c.forwardLimit) : 0) +
               (c.sideLimit > 0 ? s * s / (c.sideLimit * c.sideLimit) : 0);
  if (used > 1) {
    float scale = 1 / std::sqrt(used);
    f *= scale;
    s *= scale;
  }
  ApplyImpulse(c.forward * (f - c.forwardImpulse) + c.side * (s - c.sideImpulse), c.arm);
  c.forwardImpulse = f;
  c.sideImpulse = s;
  c.spin = Turn(c, f).spin;
}

// The slip that remains once the tyre has pulled: zero while it holds.
void WheelSolver::MeasureSlip(WheelCollider& wheel, const Contact& c) const {
  Vector3 v = PointVelocity(c.arm);
  float along = glm::dot(v, c.forward);
  float reference = std::max(std::abs(along), kSlipSpeedFloor);
  wheel.slip_ = {(along - c.spin * c.radius) / reference,
                 std::atan2(glm::dot(v, c.side), reference)};
  wheel.hit_.forwardSlip = wheel.slip_.x;
  wheel.hit_.sidewaysSlip = wheel.slip_.y;
}

void WheelSolver::Finish(WheelCollider& wheel, float spin) {
  wheel.angularVelocity_ = spin;
  wheel.rpm_ = spin * 60 / (2 * std::numbers::pi_v<float>);
  wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + spin * dt_ * Mathf::Rad2Deg, 360.0f);
}

} // namespace engine
