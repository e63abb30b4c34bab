#pragma once
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/vehicles/CarWheels.hpp"
#include "game/vehicles/DeltaPosition.hpp"
#include "game/vehicles/MissingReference.hpp"
#include "game/vehicles/MobileInputs.hpp"
#include "game/vehicles/VehicleCameraPreset.hpp"

#include <memory>
#include <string>
#include <vector>

// The drive model of a player vehicle: turns the touch controls into wheel torques and steering,
// runs an engine-rpm model that only drives the engine sounds, adds a drift torque about the
// vertical axis and a speed-dependent downforce, and damps the vehicle when the opposite pedal is
// pushed at speed. Speeds are km/h (the body's m/s x 3.6). Freezing the vehicle (its body made
// kinematic) leaves all of this running; only the body stays put.
class CarController : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<CarController>& t) {
    t.Field("CamSettings", &CarController::CamSettings)
        .Field("COM", &CarController::COM)
        .Field("maxSpeed", &CarController::maxSpeed)
        .Field("motorTorque", &CarController::motorTorque)
        .Field("breakTorque", &CarController::breakTorque)
        .Field("motorAcceleration", &CarController::motorAcceleration)
        .Field("breakForce", &CarController::breakForce)
        .Field("downForce", &CarController::downForce)
        .Field("maxSteerAngle", &CarController::maxSteerAngle)
        .Field("driftTorque", &CarController::driftTorque)
        .Field("highSpeeding", &CarController::highSpeeding)
        .Field("WheelModels", &CarController::WheelModels)
        .Field("CarWheels", &CarController::CarWheels)
        .Field("engineStartClip", &CarController::engineStartClip)
        .Field("engineClipHigh", &CarController::engineClipHigh)
        .Field("engineClipIdle", &CarController::engineClipIdle)
        .Field("brakeClip", &CarController::brakeClip)
        .Field("reversingClip", &CarController::reversingClip)
        .Field("minEngineRPM", &CarController::minEngineRPM)
        .Field("maxEngineRPM", &CarController::maxEngineRPM)
        .Field("engineInertia", &CarController::engineInertia)
        .Field("engineRunning", &CarController::engineRunning)
        .Field("minEngineSoundPitch", &CarController::minEngineSoundPitch)
        .Field("maxEngineSoundPitch", &CarController::maxEngineSoundPitch)
        .Field("maxEngineSoundVolume", &CarController::maxEngineSoundVolume)
        .Field("idleEngineSoundVolume", &CarController::idleEngineSoundVolume)
        .Field("maxBrakeSoundVolume", &CarController::maxBrakeSoundVolume)
        .Field("clutchInput", &CarController::clutchInput)
        .Field("maxRatio", &CarController::maxRatio)
        .Field("finalRatio", &CarController::finalRatio);
  }

  // The body's velocity in the vehicle's axes (x right, y up, z forward), m/s.
  engine::Vector3 localVelocity() const;
  // speed / maxSpeed, the reference of the sounds and the camera's view; 0 while maxSpeed is not
  // above 0, since then there is no reference to measure against.
  float SpeedRatio() const { return maxSpeed > 0 ? speed / maxSpeed : 0; }

  // A new audio source on its own object under the owner's "All Audio Sources" child (made when
  // missing), placed at localPosition from the owner. Fully 3D unless both distances are 0.
  // playNow: plays at once and whenever its object becomes active. destroyAfterFinished: its
  // object goes once the clip has played (at once without a clip).
  static engine::AudioSource& NewAudioSource(engine::GameObject& owner,
                                             const engine::Vector3& localPosition,
                                             const std::string& name, float minDistance,
                                             float maxDistance, float volume,
                                             std::shared_ptr<engine::AudioClip> clip, bool loop,
                                             bool playNow, bool destroyAfterFinished);

  engine::Ref<VehicleCameraPreset> CamSettings; // handed to the chase camera at start
  engine::Ref<engine::Transform> COM;           // marks the centre of mass
  float maxSpeed = 25;                          // km/h: no motor torque above it
  float motorTorque = 1000;                     // shared among the powered wheels
  float breakTorque = 3000;                     // per wheel; also the brake sound's reference
  float motorAcceleration = 2;                  // read by nothing
  float breakForce = 2;                         // counter-input braking rate, per second
  float downForce = 25;                         // per m/s of forward speed
  float maxSteerAngle = 30;                     // degrees at full steering
  float driftTorque = 1;                        // strength of the yaw torque
  int direction = 1;                            // -1 while the reverse pedal is down
  float speed = 0;                              // km/h, unsigned
  float signedSpeed = 0;                        // km/h, negative while travelling backwards
  bool highSpeeding = false;                    // counter-input braking armed
  std::vector<engine::Ref<engine::Transform>> WheelModels; // entry i belongs to wheel i
  std::vector<engine::Ref<::CarWheels>> CarWheels;         // at least two
  engine::Ref<engine::Rigidbody> rigid;                    // frozen and released by the levels
  float throttleInput = 0;                                 // both pedals together, 0..1
  float reverseInput = 0;
  float brakeInput = 0; // no control feeds it
  float steerInput = 0;
  int poweredWheels = 0;
  int wheelsCount = 0;
  // The record of the latest GetInputs call of any caller; a zero record until the first frame.
  MobileControls::MobileInputs* inputs = &noInputs_;
  engine::Ref<DeltaPosition> deltaPos;
  engine::Ref<engine::AudioSource> engineStartSound;
  engine::Ref<engine::AudioSource> engineSoundHigh;
  engine::Ref<engine::AudioSource> brakeSound;
  engine::Ref<engine::AudioSource> engineSoundIdle;
  engine::Ref<engine::AudioSource> reversingSound;
  std::shared_ptr<engine::AudioClip> engineStartClip;
  std::shared_ptr<engine::AudioClip> engineClipHigh;
  std::shared_ptr<engine::AudioClip> engineClipIdle;
  std::shared_ptr<engine::AudioClip> brakeClip;
  std::shared_ptr<engine::AudioClip> reversingClip;
  float minEngineRPM = 1000;
  float maxEngineRPM = 7000;
  float engineRPM = 0;    // smoothed; drives the sounds
  float engineRPMRaw = 0; // unsmoothed
  float engineInertia = 0.15f;
  bool engineRunning = false; // nothing starts the engine: false keeps the engine sounds silent
  float minEngineSoundPitch = 0.75f;
  float maxEngineSoundPitch = 1.75f;
  float maxEngineSoundVolume = 0.85f;
  float idleEngineSoundVolume = 0.85f;
  float maxBrakeSoundVolume = 0.85f;
  float clutchInput = 0.85f; // a constant clutch
  float maxRatio = 2.86f;
  float finalRatio = 3.23f;

protected:
  void Awake() override;
  void Start() override;
  void Update() override { GetInput(); }
  void FixedUpdate() override;

private:
  void GetInput();
  void Engine();
  void EngineSounds();
  void BrakeSound();
  void ReverseSound();
  void Wheels();
  void CounterInputBraking();
  void DampVelocity();
  void ApplyCentreOfMass();
  void ApplyDriftTorque();
  void ApplyDownForce();
  void CreateAudios();

  MobileControls::MobileInputs noInputs_;
  MissingReference chaseCamera_{"chase camera (GamePlayHandler.RccCam)"};
  MissingReference centreOfMass_{"centre-of-mass object (COM)"};
  MissingReference wheelModels_{"visual wheel (WheelModels) for each of its wheels"};
};
