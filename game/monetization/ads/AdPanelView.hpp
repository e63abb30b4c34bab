#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Rect.hpp"

#include <string>

// The full-screen advert as the running game shows it: a panel naming the advert's format, and a
// close button; a mediation rewarded advert counts down before its button appears. It draws what
// either advert service has on screen and pauses nothing. The player keeps one across scene loads.
class AdPanelView : public engine::Behaviour {
public:
  static AdPanelView& Create();

protected:
  void OnGUI() override;

private:
  void OnGUISecondNetwork();
  static void Title(const std::string& format);
  static engine::Rect CornerRect();
  // Draws the title and the close button; true when the button was pressed.
  static bool TitleAndClose(const std::string& format);
};
