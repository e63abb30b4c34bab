#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Deeper nesting than any scene, template or record needs; beyond it the text is refused before
// parsing, so hostile text cannot overflow the stack of the code that walks the result.
inline constexpr int kMaxJsonDepth = 256;

// Parses JSON text; on failure returns nothing and says why in `error` ("not valid JSON", or
// the nesting limit).
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text,
                                                std::string* error = nullptr);

} // namespace engine
