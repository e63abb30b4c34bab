#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The content of a file in one read, up to `limit` bytes from its start; nothing when it cannot be
// opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         size_t limit = SIZE_MAX);

} // namespace engine
