#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Collider.hpp"
#include "game/vehicles/MissingReference.hpp"

// The parking zone of a job: glides the vehicle onto its spot on first contact, then fills its
// bar while a vehicle stays inside; leaving resets the bar. A full bar ends the job, optionally
// behind the advert popup.
class VehicleParkTrigger : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<VehicleParkTrigger>& t) {
    t.Field("Parent", &VehicleParkTrigger::Parent)
        .Field("showInterstitial", &VehicleParkTrigger::showInterstitial)
        .Field("target", &VehicleParkTrigger::target);
  }

  float parkingTimer = 0; // hold progress, 0 to 1 (and a little over)

protected:
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

private:
  void ParkedSuccessfuly();
  void DelayOnAction();

  engine::Ref<engine::GameObject> Parent; // the zone's visible marker
  bool showInterstitial = false;
  bool isTriggered = false;
  engine::Ref<engine::Transform> target; // the pose the vehicle glides onto, or none
  bool canRun = true;
  MissingReference missingMarker_{"zone marker (Parent)"};
};
