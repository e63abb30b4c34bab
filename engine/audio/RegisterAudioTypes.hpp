#pragma once

namespace engine {

// Registers the audio components under the names scene data uses. Safe to call more than once.
void RegisterAudioTypes();

} // namespace engine
