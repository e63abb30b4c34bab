#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole content of a file in one read; nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

} // namespace engine
