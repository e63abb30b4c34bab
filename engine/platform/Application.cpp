/*
 * Answers the game's questions about the running application by forwarding static calls to the
 * ApplicationState of the current engine, or to the engine itself for Quit. Application holds no
 * data of its own, so the answers follow Engine::Current(). Only the manifest comes from disk: the
 * first call to version or identifier parses app.json, and later calls use the kept copy.
 */
#include "engine/platform/Application.hpp"

#include "engine/core/AssetDatabase.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

namespace engine {
namespace {

// A text member of the manifest; anything else is reported and reads as empty.
std::string TextMember(const Json& json, const char* key, const std::filesystem::path& file) {
  auto it = json.find(key);
  // A missing member is no error: it reads as empty without a log entry.
  if (it == json.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  Log::Error(fmt::format("The application manifest {}: \"{}\" must be text, not {}",
                         file.generic_string(), key, it->dump()));
  return "";
}

ApplicationState::Manifest ReadManifest() {
  ApplicationState::Manifest manifest;
  auto file = Engine::Current().assetsDir() / "app.json";
  auto json = AssetDatabase::ReadJsonFile(file);
  // Valid JSON that is not an object, such as a list, is treated like an unreadable file.
  if (!json || !json->is_object()) {
    Log::Error("The application manifest " + file.generic_string() + " cannot be read");
    return manifest;
  }
  manifest.version = TextMember(*json, "version", file);
  manifest.identifier = TextMember(*json, "identifier", file);
  return manifest;
}

} // namespace

const ApplicationState::Manifest& ApplicationState::manifest() {
  // A failed read is kept too, as empty texts, so the error is logged once and the file is not
  // tried again.
  if (!manifest_) manifest_ = ReadManifest();
  return *manifest_;
}

std::string Application::version() { return ApplicationState::Current().manifest().version; }

std::string Application::identifier() { return ApplicationState::Current().manifest().identifier; }

void Application::OpenURL(const std::string& url) {
  ApplicationState::Current().openedURLs.push_back(url);
}

const std::vector<std::string>& Application::openedURLs() {
  return ApplicationState::Current().openedURLs;
}

int Application::targetFrameRate() { return ApplicationState::Current().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
  ApplicationState::Current().targetFrameRate = framesPerSecond;
}

bool Application::isEditor() { return ApplicationState::Current().isEditor; }
void Application::SetIsEditor(bool editor) { ApplicationState::Current().isEditor = editor; }

void Application::Quit() { Engine::Current().RequestQuit(); }

Signal<>& Application::lowMemory() { return ApplicationState::Current().lowMemory; }
void Application::NotifyLowMemory() { ApplicationState::Current().lowMemory.Emit(); }

} // namespace engine
