#pragma once
#include "engine/core/Behaviour.hpp"

// Markers the scene editor draws or reads; they do nothing in the game.
class DrawVolumeGizmo : public engine::Behaviour {};
class Optimize_MeshRenderer : public engine::Behaviour {};
