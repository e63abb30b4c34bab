#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"

// The free-mode yard's interface: the Drive and Drive-with-advert buttons that the walking
// character shows for the vehicle it touches, and the seven-second loading display before the
// "FreeMode" scene.
class VehicleSelctionsScript : public engine::Behaviour {
public:
  static void Describe(engine::TypeInfo<VehicleSelctionsScript>& t) {
    t.Field("LoadingPercent", &VehicleSelctionsScript::LoadingPercent)
        .Field("LoadingDuration", &VehicleSelctionsScript::LoadingDuration)
        .Field("SceneToLoadIndex", &VehicleSelctionsScript::SceneToLoadIndex)
        .Field("DriveButton", &VehicleSelctionsScript::DriveButton)
        .Field("DriveAdButton", &VehicleSelctionsScript::DriveAdButton)
        .Field("LoadingPanel", &VehicleSelctionsScript::LoadingPanel)
        .Field("chooseVeh", &VehicleSelctionsScript::chooseVeh)
        .Method("DriveVehMethod", &VehicleSelctionsScript::DriveVehMethod)
        .Method("DriveAdMethod", &VehicleSelctionsScript::DriveAdMethod);
  }

  static inline engine::Ref<VehicleSelctionsScript> instance; // the yard's interface

  void DriveVehMethod();
  // Needs a picked vehicle; without one nothing happens.
  void DriveAdMethod();

  engine::Ref<engine::GameObject> DriveButton;   // authored hidden
  engine::Ref<engine::GameObject> DriveAdButton; // authored hidden
  engine::Ref<engine::GameObject> LoadingPanel;

protected:
  void Start() override;

private:
  // Shows the display and loads "FreeMode" at its end; once only.
  void StartLoading();
  engine::Routine LoadNextLevel_();
  bool LoadRunning() const;

  engine::Ref<engine::Text> LoadingPercent;
  float LoadingDuration = 7;
  int SceneToLoadIndex = 0;
  engine::Ref<engine::GameObject> chooseVeh;
  bool loading_ = false;
};
