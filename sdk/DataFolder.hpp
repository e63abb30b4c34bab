#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The folder where the simulated SDKs keep their files in the running game (log, analytics,
// remote values). Empty, the default, keeps everything in memory. Thread-safe.
void SetDataFolder(std::filesystem::path folder);
std::filesystem::path DataFolder();

// Appends `line` and a line break to `fileName` in the data folder; nothing without a folder.
void AppendToDataFile(const std::string& fileName, std::string_view line);
// Replaces `fileName` in the data folder with `text`, through a file beside it renamed over it, so
// a crash leaves the old text or the new one; nothing without a folder.
void WriteDataFile(const std::string& fileName, std::string_view text);
// The whole text of `fileName` in the data folder; none without a folder or file.
std::optional<std::string> ReadDataFile(const std::string& fileName);

} // namespace sdk
