#pragma once
#include "engine/core/Behaviour.hpp"

#include <cstdint>
#include <string>

// Draws the device's latest toast as on-screen text near the bottom of the screen for as long as
// the device would keep it there (2 s short, 3.5 s long), in unscaled time so a paused game still
// shows it. The player keeps one across scene loads.
class MobileToastView : public engine::Behaviour {
public:
  static MobileToastView& Create();
  const std::string& shownText() const { return text_; }
  bool IsShowing() const;

protected:
  void Update() override;
  void OnGUI() override;

private:
  std::uint64_t serial_ = 0;
  std::string text_;
  double until_ = 0;
};
