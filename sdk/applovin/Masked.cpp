#include "sdk/applovin/Masked.hpp"

#include <cstdint>
#include <fmt/format.h>

namespace sdk::applovin {
namespace {

// FNV-1a: stable across runs and platforms, unlike std::hash.
std::uint32_t Fnv1a(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

} // namespace

std::string Masked(std::string_view secret) {
  if (secret.empty()) return "<empty>";
  return fmt::format("<{} chars #{:08x}>", secret.size(), Fnv1a(secret));
}

} // namespace sdk::applovin
