#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/physics/Collider.hpp"

// A parking zone, as the levels' drop-offs work: a vehicle that stays inside for holdSeconds of
// game time parks, and leaving empties the bar; half a second after parking the marker hides.
class ParkZone : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<ParkZone>& t) {
    t.Field("marker", &ParkZone::marker).Field("holdSeconds", &ParkZone::holdSeconds);
  }

  float progress = 0; // 0 to 1, what a bar on screen shows
  bool parked = false;

protected:
  // Trigger reports come in the fixed step, where DeltaTime() is the fixed step's length.
  void OnTriggerStay(engine::Collider& other) override {
    if (parked || !other.gameObject().CompareTag("Vehicle")) return;
    progress += engine::Time::DeltaTime() / holdSeconds;
    if (progress >= 1) StartRoutine(Park());
  }
  void OnTriggerExit(engine::Collider&) override {
    if (!parked) progress = 0;
  }

private:
  engine::Routine Park() {
    parked = true;
    co_await engine::Seconds(0.5); // game time: a paused game keeps the marker up
    if (marker) marker->SetActive(false);
  }

  engine::Ref<engine::GameObject> marker; // scene data: {"ref": <id>}; empty if it is gone
  float holdSeconds = 4;                  // scene data
};
