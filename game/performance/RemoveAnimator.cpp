/*
 * Looks for an animator on its own object and destroys it immediately.
 */
#include "game/performance/RemoveAnimator.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Objects.hpp"

void RemoveAnimator::Remove() {
  if (auto* animator = GetComponent<engine::Animator>()) engine::DestroyImmediate(*animator);
}
