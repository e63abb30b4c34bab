/*
 * Registers the source and listener components by name with the type registry.
 */
#include "engine/audio/RegisterAudioTypes.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"

namespace engine {

void RegisterAudioTypes() {
  RegisterType<AudioSource>("AudioSource");
  RegisterType<AudioListener>("AudioListener");
}

} // namespace engine
