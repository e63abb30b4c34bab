/*
 * Input is stored once per frame, and each physics step works from the latest stored values. A
 * step first measures speed, because the wheels' torque cut-off, the sounds and the drift torque
 * read it, then drives the wheels and last pushes on the body. Some results cross into the next
 * step: the rpm model divides by the powered-wheel count, and counter-input braking tests the
 * signed speed, both left by the step before. Start must finish before the first step, since the
 * wheels and audio sources are used there without a check.
 */
#include "game/vehicles/CarController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quat.hpp"
#include "engine/math/Vec.hpp"
#include "game/vehicles/CarCamera.hpp"
#include "game/vehicles/GameplayLinks.hpp"
#include "game/vehicles/MobileInputManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

namespace {

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
// Counter-input braking arms and acts above this speed (km/h).
constexpr float kHighSpeed = 5;
// Pedal values under this count as released, so a slight touch neither brakes the wheels nor damps
// the body.
constexpr float kPedalPressed = 0.05f;

// Looks the container up by name first, so the first source of a vehicle creates it and the later
// ones share it.
engine::Transform& AudioContainer(engine::GameObject& owner) {
  if (engine::Transform* found = owner.transform().Find("All Audio Sources")) return *found;
  engine::Transform& container = engine::GameObject::Create("All Audio Sources").transform();
  container.SetParent(&owner.transform(), false);
  container.SetLocalPosition(engine::Vec::Zero);
  container.SetLocalRotation(engine::Quat::Identity());
  return container;
}

} // namespace

engine::Vector3 CarController::localVelocity() const {
  return transform().InverseTransformDirection(rigid->velocity());
}

// The body has to be fetched before Start, where each wheel reads its mass through the controller.
void CarController::Awake() {
  rigid = GetComponent<engine::Rigidbody>();
  deltaPos = GetComponent<DeltaPosition>();
}

void CarController::Start() {
  engine::Ref<CarCamera> camera = GameplayLinks::RccCam();
  if (chaseCamera_.Check(bool(camera), *this)) camera->SetTarget(this, CamSettings);
  // Must be set before the model check below, which uses it as the end of its range. The size
  // comparison there comes first, so with 4 wheels and 3 models the search never runs past the
  // list.
  wheelsCount = static_cast<int>(CarWheels.size());
  // A wheel without its visual wheel still drives; only its model is not laid on it.
  const bool allModels =
      WheelModels.size() >= CarWheels.size() &&
      std::all_of(WheelModels.begin(), WheelModels.begin() + wheelsCount,
                  [](const engine::Ref<engine::Transform>& model) { return bool(model); });
  wheelModels_.Check(allModels, *this);
  // With 4 wheels and 3 models, wheel 3 gets an empty reference, which AlignWheel tolerates.
  for (size_t i = 0; i < CarWheels.size(); ++i)
    CarWheels[i]->Initialize(*this, i < WheelModels.size() ? WheelModels[i]
                                                           : engine::Ref<engine::Transform>());
  CreateAudios();
}

void CarController::GetInput() {
  // The record is kept as well as copied, because counter-input braking needs the forward pedal
  // alone and throttleInput mixes both.
  inputs = &MobileControls::MobileInputManager::GetInputs();
  steerInput = inputs->steerInput;
  reverseInput = inputs->reverseInput;
  // Reversing drives through the same torque path with the sign flipped; reverse wins.
  throttleInput = Clamp01(inputs->throttleInput + inputs->reverseInput);
  // Forward 0.4 with reverse 0.3 gives throttleInput 0.7 and direction -1, so 70% of the torque
  // pushes backwards.
  direction = inputs->reverseInput > 0 ? -1 : 1;
}

void CarController::FixedUpdate() {
  Engine();
  EngineSounds();
  Wheels();
  ApplyCentreOfMass();
  // The sampler supplies only the sign, Engine the size. Set after Wheels, so CounterInputBraking
  // has compared the previous step's value.
  signedSpeed = deltaPos->Direction * speed;
  ApplyDriftTorque();
  ApplyDownForce();
}

// Finds a target rpm from pedal and wheel speed, springs the raw rpm towards it, then smooths that
// once more for the sounds.
void CarController::Engine() {
  speed = engine::Vec::Magnitude(rigid->velocity()) * 3.6f;
  // Divided by the powered-wheel count below, this sum becomes an average. With the default
  // values, full throttle and an average of 300 rpm, the target is 1000 + 6500 x 0.85 = 6525 from
  // the pedal plus 0.15 x 2.86 x 3.23 x 300, about 416, from the wheels.
  float wheelRpm = 0;
  for (auto& wheel : CarWheels)
    if (wheel->canPower) wheelRpm += std::abs(wheel->wheelCollider->rpm());
  // poweredWheels is still the count of the previous step's Wheels.
  const float target =
      Lerp(minEngineRPM, maxEngineRPM + 500, Clamp01(clutchInput * throttleInput)) +
      (1 - clutchInput) * maxRatio * finalRatio * wheelRpm /
          static_cast<float>(std::max(1, poweredWheels));
  // The response quickens as the rpm rises: with the defaults the time falls from about 0.132 s at
  // 0 rpm to about 0.112 s at maxEngineRPM.
  const float smoothTime =
      (engineInertia + engineInertia * clutchInput / 5) *
      Lerp(1, Clamp(clutchInput, 0.75f, 1.0f), Clamp01(engineRPM / maxEngineRPM)) * 0.75f;
  float rate = 0; // the spring starts from rest in every step
  engineRPMRaw = Clamp(engine::Mathf::SmoothDamp(engineRPMRaw, target, rate, smoothTime,
                                                 kNoSpeedLimit, engine::Time::DeltaTime()),
                       0.0f, maxEngineRPM + 500);
  // The default clutch leaves 0.15, raised to 0.25, so a 0.02 s step closes 0.02 x 0.25 x 25 =
  // 0.125 of the gap to the raw rpm.
  engineRPM =
      Lerp(engineRPM, engineRPMRaw,
           Clamp01(engine::Time::FixedDeltaTime() * Clamp(1 - clutchInput, 0.25f, 1.0f) * 25));
}

void CarController::EngineSounds() {
  // The rpm may run up to 500 over maxEngineRPM, hence the clamp.
  const float ratio = Clamp01(engineRPM / maxEngineRPM);
  const float pitch =
      Lerp(minEngineSoundPitch, maxEngineSoundPitch, ratio) * (engineRunning ? 1.0f : 0.0f);
  engineSoundHigh->volume = maxEngineSoundVolume;
  // Scaled by road speed too, so this sound has no pitch at a standstill however high the rpm.
  engineSoundHigh->pitch = pitch * SpeedRatio();
  // Idle fades out as the rpm climbs: at half of maxEngineRPM a running engine gives 0.85 x 0.5 =
  // 0.425 with the default volume.
  engineSoundIdle->volume = (engineRunning ? idleEngineSoundVolume : 0) * (1 - ratio);
  engineSoundIdle->pitch = pitch;
  if (!engineSoundHigh->isPlaying()) engineSoundHigh->Play();
  if (!engineSoundIdle->isPlaying()) engineSoundIdle->Play();

  BrakeSound();
  ReverseSound();
}

// Nothing feeds brakeInput, so the wheels' brake torques and this volume stay 0.
void CarController::BrakeSound() {
  if (direction != 1) {
    brakeSound->volume = 0;
    return;
  }
  // at() throws when there are fewer than two wheels. The first two entries stand for the whole
  // vehicle here.
  const engine::WheelCollider& first = *CarWheels.at(0)->wheelCollider;
  const engine::WheelCollider& second = *CarWheels.at(1)->wheelCollider;
  // Without a full brake torque to measure against, no brake is heard.
  const float braking =
      breakTorque > 0 ? Clamp01((first.brakeTorque + second.brakeTorque) / (2 * breakTorque)) : 0;
  // The rpm factor fades the sound in over the first 50 rpm of the first wheel; a wheel turning
  // backwards clamps to 0.
  brakeSound->volume = maxBrakeSoundVolume * braking * Clamp01(first.rpm() / 50);
}

void CarController::ReverseSound() {
  if (direction == -1) {
    if (!reversingSound->isPlaying()) reversingSound->Play();
    // The ratio can pass 1, because maxSpeed only cuts the motor torque and a slope can still
    // speed the vehicle up.
    reversingSound->volume = Clamp01(SpeedRatio());
    reversingSound->pitch = reversingSound->volume;
    return;
  }
  if (reversingSound->isPlaying()) reversingSound->Stop();
  reversingSound->volume = 0;
  reversingSound->pitch = 0;
}

void CarController::Wheels() {
  poweredWheels = static_cast<int>(std::count_if(CarWheels.begin(), CarWheels.begin() + wheelsCount,
                                                 [](auto& wheel) { return wheel->canPower; }));
  // The total is split, not given to each: 1000 at full throttle over two powered wheels is 500
  // each, or -500 in reverse. The floor of 1 avoids dividing by zero when no wheel is powered.
  const float torquePerWheel = throttleInput * static_cast<float>(direction) * motorTorque /
                               static_cast<float>(std::max(1, poweredWheels));
  for (int i = 0; i < wheelsCount; ++i) {
    ::CarWheels& wheel = *CarWheels[static_cast<size_t>(i)];
    if (wheel.canPower && brakeInput == 0) wheel.ApplyMotorTorque(torquePerWheel);
    if (wheel.canSteer) wheel.ApplySteering(steerInput, maxSteerAngle);
    if (brakeInput < kPedalPressed)
      wheel.ApplyBrakeTorque(0);
    else if (wheel.canBrake)
      wheel.ApplyBrakeTorque(brakeInput * breakTorque);
    // These three lines come last so that a wheel lacking an ability ends the step with 0 for it,
    // even if its flag was cleared during play.
    if (!wheel.canPower) wheel.ApplyMotorTorque(0);
    if (!wheel.canBrake) wheel.ApplyBrakeTorque(0);
    if (!wheel.canSteer) wheel.ApplySteering(0, 0);
  }
  CounterInputBraking();
  for (int i = 0; i < wheelsCount; ++i)
    CarWheels[static_cast<size_t>(i)]->AlignWheel();
}

// Pressing the opposite pedal at speed brakes the vehicle by damping its velocity. The combined
// throttle includes the reverse pedal, so reverse alone above 5 km/h also arms it.
void CarController::CounterInputBraking() {
  if (throttleInput > 0.5f && speed > kHighSpeed && !highSpeeding) highSpeeding = true;
  if (!highSpeeding) return;
  // Disarming does not skip the two tests below, which still run once more in this step.
  if (speed < kHighSpeed) highSpeeding = false;
  if (signedSpeed > kHighSpeed && reverseInput > kPedalPressed) DampVelocity();
  // Reads the forward pedal from the record: the combined throttle is also up while simply
  // reversing, and would make the vehicle brake against its own drive.
  if (signedSpeed < -kHighSpeed && inputs->throttleInput > kPedalPressed) DampVelocity();
}

// Removes a share of the velocity in all directions. With breakForce 2 and a 0.02 s step that is
// 4%, so 10 m/s becomes 9.6. The clamp keeps a large breakForce from turning the velocity round.
void CarController::DampVelocity() {
  rigid->SetVelocity(engine::Vec::Lerp(rigid->velocity(), engine::Vec::Zero,
                                       Clamp01(engine::Time::FixedDeltaTime() * breakForce)));
}

// Set in every step, so a moved marker takes effect at once.
void CarController::ApplyCentreOfMass() {
  // Without a marker the body keeps the centre of mass it has. With one, its world position is
  // converted into the vehicle's own space.
  if (!centreOfMass_.Check(bool(COM), *this)) return;
  rigid->SetCenterOfMass(transform().InverseTransformPoint(COM->position()));
}

// Needs both steering and throttle; either at 0 gives no torque. The direction factor flips the
// turn when reversing.
void CarController::ApplyDriftTorque() {
  const float torque =
      steerInput * std::abs(throttleInput) * driftTorque * static_cast<float>(direction);
  // 1.5 at rest, 1.0 at 100 km/h, 0.5 from 200 km/h.
  const float strength = 1.5f - Clamp01(speed / 200);
  rigid->AddTorque(transform().up() * (torque * strength), engine::ForceMode::Acceleration);
}

// Reversing gives no downforce.
void CarController::ApplyDownForce() {
  // Grows with forward speed in m/s, not km/h: 20 m/s with the default 25 gives 500. Above 300 m/s
  // it stops growing.
  const float force = downForce * Clamp(localVelocity().z, 0.0f, 300.0f);
  const engine::Vector3 at = COM ? COM->position() : rigid->worldCenterOfMass();
  rigid->AddForceAtPosition(-transform().up() * force, at, engine::ForceMode::Force);
}

// The looping sources start at volume 0 and get their levels from EngineSounds in every step. The
// reversing source is not started here, as ReverseSound starts and stops it. The start sound plays
// once and its object is then destroyed, so engineStartSound must not be relied on afterwards.
void CarController::CreateAudios() {
  const engine::Vector3 at{0, 0, 1.5f};
  engine::GameObject& owner = gameObject();
  engineStartSound = NewAudioSource(owner, at, "Engine Start AudioSource", 1, 10, 1,
                                    engineStartClip, false, true, true);
  engineSoundHigh = NewAudioSource(owner, at, "Engine Sound High AudioSource", 5, 50, 0,
                                   engineClipHigh, true, true, false);
  engineSoundIdle = NewAudioSource(owner, at, "Engine Sound Idle AudioSource", 5, 25, 0,
                                   engineClipIdle, true, true, false);
  reversingSound = NewAudioSource(owner, at, "Reverse Sound AudioSource", 10, 50, 0, reversingClip,
                                  true, false, false);
  brakeSound =
      NewAudioSource(owner, at, "Brake Sound AudioSource", 1, 10, 0, brakeClip, true, true, false);
}

engine::AudioSource&
CarController::NewAudioSource(engine::GameObject& owner, const engine::Vector3& localPosition,
                              const std::string& name, float minDistance, float maxDistance,
                              float volume, std::shared_ptr<engine::AudioClip> clip, bool loop,
                              bool playNow, bool destroyAfterFinished) {
  engine::GameObject& object = engine::GameObject::Create(name);
  engine::Transform& transform = object.transform();
  transform.SetParent(&AudioContainer(owner));
  transform.SetPositionAndRotation(owner.transform().position(), owner.transform().rotation());
  // Must follow the world placement above, which would otherwise overwrite the offset.
  transform.SetLocalPosition(localPosition);

  auto& source = object.AddComponent<engine::AudioSource>();
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  source.volume = volume;
  source.SetClip(clip);
  source.loop = loop;
  source.dopplerLevel = 0.5f;
  source.spatialBlend = minDistance == 0 && maxDistance == 0 ? 0.0f : 1.0f;
  source.playOnAwake = playNow;
  if (playNow) source.Play();
  if (destroyAfterFinished) engine::Destroy(object, clip ? clip->length() : 0.0f);
  return source;
}
