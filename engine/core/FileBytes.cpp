#include "engine/core/FileBytes.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, size_t limit) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) return std::nullopt;
  // Sized by the file's length, then read to its end, so a file that changes length while it is
  // read still gives what was there.
  std::string bytes;
  std::error_code ignored;
  const auto size = std::filesystem::file_size(file, ignored);
  bytes.resize(std::min(ignored ? 0 : static_cast<size_t>(size), limit));
  size_t have = std::fread(bytes.data(), 1, bytes.size(), in.get());
  bytes.resize(have);
  char chunk[4096];
  while (bytes.size() < limit) {
    size_t more = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), in.get());
    if (more == 0) break;
    bytes.append(chunk, more);
  }
  if (std::ferror(in.get())) return std::nullopt;
  return bytes;
}

} // namespace engine
