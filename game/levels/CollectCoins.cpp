/*
 * Pays out a coin pack once, adding its coins to the level's running total on the screens object.
 * Missing parts are reported and skipped without costing the player the coins.
 */
#include "game/levels/CollectCoins.hpp"

#include "game/foundation/AudioManager.hpp"
#include "game/foundation/GameConstants.hpp"
#include "game/levels/LevelScene.hpp"
#include "game/levels/LevelServices.hpp"

// The effect follows the device profile; the coins count either way.
void CollectCoins::OnTriggerEnter(engine::Collider& other) {
  if (!canRun || !other.gameObject().CompareTag(GameConstants::Tag_Vehicle)) return;
  // Cleared before anything else, so a vehicle's second collider cannot collect again.
  canRun = false;
  missingParts_.Check(capsuleCollider && toActivate && toDeactivate, *this);
  AudioManager::Instance->PlaySFXOneShot(ClipType::CoinPick);
  if (capsuleCollider) capsuleCollider->SetEnabled(false);
  if (toActivate && LevelServices::SpawnParticles()) toActivate->SetActive(true);
  if (toDeactivate) toDeactivate->SetActive(false);
  Screens()->CollectedCoins += kCoins;
}
