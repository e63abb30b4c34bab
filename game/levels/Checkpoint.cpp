/*
 * Lets only vehicle-tagged colliders trigger the sound, then deactivates the whole object, which
 * also ends its own triggering.
 */
#include "game/levels/Checkpoint.hpp"

#include "engine/core/GameObject.hpp"
#include "game/foundation/AudioManager.hpp"
#include "game/foundation/GameConstants.hpp"

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(GameConstants::Tag_Vehicle)) return;
  AudioManager::Instance->PlaySFXOneShot(ClipType::CheckPoint);
  gameObject().SetActive(false);
}
