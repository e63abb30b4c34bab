#pragma once
#include "game/foundation/AudioManager.hpp"

// The click every front-end button plays first; a scene run without the audio service is silent.
inline void PlayUiClick() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySFXOneShot(ClipType::UIClick);
}
