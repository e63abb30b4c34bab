#pragma once
#include <functional>
#include <optional>
#include <utility>

// The mode of the loaded gameplay scene, as its controller declares it. The progress record needs
// it to decide whether a completed level unlocks the next one, but the controller belongs to a
// later subsystem, so the controller installs the query and the record only asks it.
class SceneModeQuery {
public:
  // The controller's scene-mode values.
  static constexpr int CareerMode = 0;
  static constexpr int SnowMode = 1;
  static constexpr int FreeMode = 2;

  // Gives the mode of the loaded scene, or none when the scene has no controller.
  using Query = std::function<std::optional<int>()>;

  // An empty query removes the installed one.
  static void Install(Query query) { query_ = std::move(query); }
  // None without an installed query or when the loaded scene has no controller.
  static std::optional<int> Current() { return query_ ? query_() : std::nullopt; }

private:
  static inline Query query_;
};
