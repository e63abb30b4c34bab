#pragma once
#include "engine/core/Ref.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "game/foundation/SingletonX.hpp"
#include "game/vehicles/CarCamera.hpp"

// The controller of the gameplay scenes, reached through SingletonX. It holds the scene's chase
// camera, to which every vehicle hands itself when it starts.
class GamePlayHandler : public SingletonX<GamePlayHandler> {
public:
  static void Describe(engine::TypeInfo<GamePlayHandler>& t) {
    t.Field("RccCam", &GamePlayHandler::RccCam);
  }

  engine::Ref<CarCamera> RccCam; // scene data; shown and hidden as a whole object
};
