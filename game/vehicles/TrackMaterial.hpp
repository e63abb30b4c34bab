#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"

#include <memory>

// The track material of a scroller: slot `index` of the renderer's shared materials. Scene data
// without a renderer, or with a slot the renderer lacks or leaves empty, is logged as an error
// naming the scroller and gives none: the scroller then stands still instead of failing in every
// frame. Scrollers ask once, when they start.
std::shared_ptr<engine::Material> TrackMaterial(const engine::Ref<engine::MeshRenderer>& renderer,
                                                int index, const engine::Component& owner);
