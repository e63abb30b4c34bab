#pragma once
#include "engine/ui/Overlay.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/window/GlAssets.hpp"
#include "engine/window/GlShaders.hpp"

#include <vector>

namespace engine {

// Draws the canvases' graphics and the overlay pass over the scene, in display pixels.
class UiPainter {
public:
  UiPainter(GlAssets& assets, const GlProgram& program);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Canvases bottom first, then the overlay; `height` is the display's, to turn the overlay's
  // top-down rectangles the right way up.
  void Paint(const std::vector<UiDraw>& canvas, const std::vector<OverlayDraw>& overlay,
             float height);

  // Text laid out in a screen rectangle (origin bottom-left): one quad per visible glyph.
  struct TextBlock {
    std::vector<TextRun> runs;
    std::string font;
    float size = 14; // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
  };
  void PaintText(const Rect& rect, const TextBlock& text);

private:
  void PaintImage(const UiDraw& draw);
  void PaintFilled(const UiDraw& draw, const Rect& uv);
  // `border`: on screen; `texels`: the same border in the sprite's texture.
  void PaintSliced(const UiDraw& draw, const Rect& uv, const Vector4& border, const Vector4& texels,
                   Vector2 textureSize);
  void PaintOverlay(const OverlayDraw& draw, float height);
  void Box(const Rect& rect, const Rect& uv, const Color& color);
  // Gathers for this texture and mode (1 images, 2 text), with the sampler the mode reads by.
  void Begin(GLuint texture, int mode);

  GlAssets& assets_;
  FlatBatch batch_;
  // Interface images stop at their edges, where scene textures repeat (scrolling tracks).
  // Sprites read their mipmaps, so that a texture with more pixels than the screen gives them
  // (sharp corners on large screens) stays smooth on small ones; the font atlas has none.
  GLuint clampSampler_ = 0, spriteSampler_ = 0;
  int mode_ = 0;
};

} // namespace engine
