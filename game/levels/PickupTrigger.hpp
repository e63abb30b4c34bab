#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Collider.hpp"
#include "game/vehicles/MissingReference.hpp"

#include <functional>

// What the ambulance and prisoner pickups share: behind a two-second fade (and optionally the
// advert popup) the waiting people are taken aboard, the vehicle is turned about, the drop-off
// zone appears and the guide line leads there.
class PickupTrigger : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<PickupTrigger>& t) {
    t.Field("showInterstitial", &PickupTrigger::showInterstitial)
        .Field("Indication1", &PickupTrigger::Indication1)
        .Field("Indication2", &PickupTrigger::Indication2)
        .Field("Pickables1", &PickupTrigger::Pickables1)
        .Field("Pickables2", &PickupTrigger::Pickables2)
        .Field("ParkingSpot", &PickupTrigger::ParkingSpot);
  }

  engine::Ref<engine::GameObject> Indication1; // marker before the pickup
  engine::Ref<engine::GameObject> Indication2; // marker after it
  engine::Ref<engine::GameObject> Pickables1;  // the people waiting at the spot
  engine::Ref<engine::GameObject> Pickables2;  // the people seen after the pickup
  engine::Ref<engine::GameObject> ParkingSpot; // the drop-off zone

  // The scene's fade in its fixed form: the screen covers in 1 s of unscaled time, `step` runs,
  // and it clears in the next second. Without a fade overlay the step runs at once.
  static void FadeThrough(std::function<void()> step);

protected:
  // Marks the pickup started and fades through to the pickup step.
  void StartPickup(engine::Collider& other);
  // What the pickup does to the vehicle, once the fade (and the popup) are through.
  virtual void DelayOnAction() = 0;
  // The parts of DelayOnAction both pickups share, in their order.
  void HideCommonObjects();
  void TurnAbout();
  void SwapMarkers();
  void ReleaseToParkingSpot();

  bool isTriggered = false;
  bool showInterstitial = false;
  engine::Ref<engine::Collider> otherCollider; // the collider that made the pickup

private:
  void PickupStep(engine::Ref<engine::Collider> collider);

  MissingReference missingCommon_{"level's CommonObjects"};
};

// The ambulance's pickup of patients; the vehicle can still be driven during the fade.
class AmbulanceTrigger : public PickupTrigger {
public:
  static void Describe(engine::TypeInfo<AmbulanceTrigger>& t) { t.Base<PickupTrigger>(); }

protected:
  void OnTriggerStay(engine::Collider& other) override;
  void DelayOnAction() override;
};

// The prisoner truck's pickup: the truck first glides onto its spot with the controls hidden,
// and is released with the prisoners aboard.
class PrisonerTrigger : public PickupTrigger {
public:
  static void Describe(engine::TypeInfo<PrisonerTrigger>& t) {
    t.Base<PickupTrigger>().Field("target", &PrisonerTrigger::target);
  }

protected:
  void OnTriggerStay(engine::Collider& other) override;
  void DelayOnAction() override;

private:
  engine::Ref<engine::Transform> target; // the pose the truck glides onto, or none
  bool canRun = true;
  MissingReference missingPrisoners_{"prisoners aboard (VehicleRefers.Prisoners)"};
};
