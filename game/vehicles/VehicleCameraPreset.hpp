#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/math/Types.hpp"

// A vehicle's framing for the chase camera, kept as a data asset (a template object carrying
// this component) that the vehicle hands over with itself.
class VehicleCameraPreset : public engine::Component {
public:
  static void Describe(engine::TypeInfo<VehicleCameraPreset>& t) {
    t.Field("TPSDistance", &VehicleCameraPreset::TPSDistance)
        .Field("TPSHeight", &VehicleCameraPreset::TPSHeight)
        .Field("TPSPitch", &VehicleCameraPreset::TPSPitch)
        .Field("TPSOffset", &VehicleCameraPreset::TPSOffset)
        .Field("DefaultOrbitY", &VehicleCameraPreset::DefaultOrbitY)
        .Field("MinOrbitY", &VehicleCameraPreset::MinOrbitY)
        .Field("MaxOrbitY", &VehicleCameraPreset::MaxOrbitY);
  }

  float TPSDistance = 9;
  float TPSHeight = 2;
  float TPSPitch = 10; // degrees
  engine::Vector3 TPSOffset{0, 2, 0};
  float DefaultOrbitY = 25; // degrees
  float MinOrbitY = 25;
  float MaxOrbitY = 45;
};
