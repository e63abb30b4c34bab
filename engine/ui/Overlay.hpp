#pragma once
#include "engine/core/Engine.hpp"
#include "engine/ui/GUI.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// One call of the overlay pass, as drawn.
struct OverlayDraw {
  enum class Kind { Label, Button };
  Kind kind = Kind::Label;
  Rect rect;
  std::string text;
  GUIStyle style;
  Color color{1, 1, 1, 1}; // GUI::color() at the time of the call
};

// The engine module behind GUI: collects the current pass's draw calls, keeps the last finished
// pass for inspection, and answers buttons from presses: those queued before the pass and the
// touches (or mouse clicks) that went down in this frame.
class Overlay : public EngineSystem {
public:
  static Overlay& Current() { return Engine::Current().Module<Overlay>(); }

  // The draws of the last finished overlay pass.
  const std::vector<OverlayDraw>& LastFrame() const { return last_; }
  // The first draw of the last pass whose text equals `text`, if any.
  const OverlayDraw* FindLast(const std::string& text) const;

  // The next pass's first button labelled `text` (or containing `point`) reports a press.
  // A press nobody claims in that pass is dropped.
  void PressButton(const std::string& text);
  void PressAt(Vector2 point);

  // Used by GUI during the pass.
  void Record(OverlayDraw draw);
  bool ClaimPress(const Rect& rect, const std::string& text);
  Color color();
  void SetColor(const Color& color);

  void BeforeGUI() override;
  void AfterGUI() override;

private:
  // A module first used inside a pass missed its start; the pass starts on first use instead.
  void EnsurePass();
  void TakePointerPresses();

  struct Press {
    std::optional<std::string> text;
    Vector2 point{0, 0};
    bool claimed = false;
  };
  std::vector<OverlayDraw> current_;
  std::vector<OverlayDraw> last_;
  std::vector<Press> queued_; // for the next pass
  std::vector<Press> active_; // for the running pass
  Color color_{1, 1, 1, 1};
  int passFrame_ = -1; // the frame whose pass has started
};

} // namespace engine
