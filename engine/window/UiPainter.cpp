/*
 * Turns canvas graphics, overlay items and text into textured triangles in y-up screen pixels,
 * gathered in one FlatBatch. Paint runs the pass: canvas images become a plain, filled or sliced
 * shape, text becomes one quad per glyph, and the overlay follows so that it lies on top. Begin
 * comes before the geometry it applies to and keeps the batch's texture and mode in step with the
 * sampler on unit 0. The GL context has to be current and the batch's program in use while
 * painting.
 */
#include "engine/window/UiPainter.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/TextLines.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;
constexpr float kOverlayFontSize = 16;

FlatVertex V(float x, float y, float u, float v, const Color& color) {
  return {{x, y, 0}, {u, v}, color};
}

// Where a radial fill turns around and from which angle it starts (degrees, counter-clockwise
// from +x, in the rectangle's unit square), and how far it sweeps when full.
struct Radial {
  Vector2 centre;
  float start;
  float sweep;
};

// The full range runs from start - sweep up to start: origin 0 of Radial90 turns around the lower
// left corner and covers 0 to 90 degrees. The origin indexes the tables, hence the clamp.
Radial RadialOf(FillMethod method, int origin) {
  origin = std::clamp(origin, 0, 3);
  switch (method) {
  case FillMethod::Radial90: {
    constexpr Radial corners[] = {
        {{0, 0}, 90, 90}, {{0, 1}, 0, 90}, {{1, 1}, -90, 90}, {{1, 0}, 180, 90}};
    return corners[origin];
  }
  case FillMethod::Radial180: {
    constexpr Radial edges[] = {
        {{0.5f, 0}, 180, 180}, {{0, 0.5f}, 90, 180}, {{0.5f, 1}, 0, 180}, {{1, 0.5f}, -90, 180}};
    return edges[origin];
  }
  default: {
    constexpr float starts[] = {-90, 0, 90, 180};
    return {{0.5f, 0.5f}, starts[origin], 360};
  }
  }
}

// Where a ray from `c` at `degrees` leaves the unit square.
Vector2 Exit(Vector2 c, float degrees) {
  Vector2 d{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)};
  float t = 1e9f;
  // The nearest side the ray meets wins. Components close to zero are skipped: at 90 degrees the
  // cosine rounds to about -4e-8, and from a point on the left edge the division would give t = 0,
  // collapsing the ray onto its start.
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] > 1e-6f) t = std::min(t, (1 - c[axis]) / d[axis]);
    if (d[axis] < -1e-6f) t = std::min(t, -c[axis] / d[axis]);
  }
  return c + d * t;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

UiPainter::UiPainter(GlAssets& assets, const GlProgram& program)
    : assets_(assets), batch_(program) {
  // A bound sampler overrides the wrapping and filtering stored in the texture, so the texture's
  // own settings stay untouched.
  glGenSamplers(1, &clampSampler_);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A texture without mipmaps is incomplete under this minifying filter, so the font atlas must
  // not be read through it.
  glGenSamplers(1, &spriteSampler_);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(spriteSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

UiPainter::~UiPainter() {
  glDeleteSamplers(1, &clampSampler_);
  glDeleteSamplers(1, &spriteSampler_);
}

void UiPainter::Begin(GLuint texture, int mode) {
  if (mode != mode_) {
    batch_.Flush(); // what was gathered draws with the sampler it was gathered for
    glBindSampler(0, mode == 2 ? clampSampler_ : spriteSampler_);
    mode_ = mode;
  }
  batch_.Begin(texture, mode);
}

void UiPainter::Paint(const std::vector<UiDraw>& canvas, const std::vector<OverlayDraw>& overlay,
                      float height) {
  // The previous Paint left no sampler bound. Resetting to 0, which is neither images nor text,
  // makes the first Begin bind one even if the mode is the same as last time.
  mode_ = 0;
  for (const auto& draw : canvas) {
    if (draw.kind == UiDraw::Kind::Image) {
      PaintImage(draw);
      continue;
    }
    PaintText(draw.rect, {draw.runs, draw.font, static_cast<float>(draw.fontSize) * draw.unit,
                          draw.alignment, draw.wrap});
  }
  for (const auto& draw : overlay)
    PaintOverlay(draw, height);
  // The last batch has to draw before its sampler goes. A sampler left bound would also clamp the
  // scene's repeating textures.
  batch_.Flush();
  glBindSampler(0, 0);
}

void UiPainter::Box(const Rect& r, const Rect& uv, const Color& color) {
  batch_.Quad(V(r.x, r.y, uv.x, uv.y, color), V(r.x + r.width, r.y, uv.x + uv.width, uv.y, color),
              V(r.x + r.width, r.y + r.height, uv.x + uv.width, uv.y + uv.height, color),
              V(r.x, r.y + r.height, uv.x, uv.y + uv.height, color));
}

void UiPainter::PaintImage(const UiDraw& draw) {
  Rect uv{0, 0, 1, 1};
  // White times the draw's colour gives a plain coloured box, used when there is no sprite or its
  // texture has no GL name.
  GLuint texture = assets_.White();
  std::shared_ptr<Sprite> sprite = draw.sprite.empty() ? nullptr : Sprite::Load(draw.sprite);
  Vector4 border{0, 0, 0, 0}, texels{0, 0, 0, 0};
  Vector2 textureSize{1, 1};
  if (sprite && sprite->texture()) {
    if (GLuint t = assets_.Texture(sprite->texture()->name())) texture = t;
    textureSize = {std::max(sprite->texture()->width(), 1),
                   std::max(sprite->texture()->height(), 1)};
    const auto& r = sprite->rect();
    uv = {r.x / textureSize.x, r.y / textureSize.y, r.width / textureSize.x,
          r.height / textureSize.y};
    // Borders are sprite pixels; on screen they are layout units at the sprite's pixels per
    // unit (100 pixels a unit of 1), and scale with the canvas like everything else. A sprite
    // with more pixels a unit keeps its corners sharp on larger screens.
    texels = sprite->border;
    border = texels * draw.unit * (100 / std::max(sprite->pixelsPerUnit, 1.0f));
  }
  Begin(texture, 1);
  auto type = static_cast<ImageType>(draw.imageType);
  if (type == ImageType::Filled) return PaintFilled(draw, uv);
  // Without a border only the middle box would have any size, so the image takes the plain path,
  // like the types not handled here: the sprite stretched over the whole rectangle.
  if (type == ImageType::Sliced && border != Vector4{0, 0, 0, 0})
    return PaintSliced(draw, uv, border, texels, textureSize);
  Box(draw.rect, uv, draw.color);
}

void UiPainter::PaintFilled(const UiDraw& draw, const Rect& uv) {
  const Rect& r = draw.rect;
  float amount = draw.fillAmount;
  if (amount <= 0) return;
  auto method = static_cast<FillMethod>(draw.fillMethod);
  if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
    // Cut the rectangle (and its texture area) to the fill, from the origin's edge.
    bool horizontal = method == FillMethod::Horizontal;
    bool fromFar = draw.fillOrigin == 1;
    // Origin 1 with amount 0.25 gives lo 0.75 and hi 1: a rectangle 100 wide at x 0 keeps x 75 to
    // 100. The texture area is cut by the same shares, so the picture is cropped, not squeezed.
    float lo = fromFar ? 1 - amount : 0, hi = fromFar ? 1 : amount;
    Rect cut = r, cutUv = uv;
    if (horizontal) {
      cut = {Lerp(r.x, r.x + r.width, lo), r.y, r.width * (hi - lo), r.height};
      cutUv = {Lerp(uv.x, uv.x + uv.width, lo), uv.y, uv.width * (hi - lo), uv.height};
    } else {
      cut = {r.x, Lerp(r.y, r.y + r.height, lo), r.width, r.height * (hi - lo)};
      cutUv = {uv.x, Lerp(uv.y, uv.y + uv.height, lo), uv.width, uv.height * (hi - lo)};
    }
    return Box(cut, cutUv, draw.color);
  }
  // A fan from the turning point through the square's corners that lie inside the swept angle:
  // between those the edge is straight, so the fan is exact.
  Radial radial = RadialOf(method, draw.fillOrigin);
  float swept = radial.sweep * amount;
  // A clockwise fill grows downwards from start, the other way upwards from start - sweep; both
  // reach the same range when full.
  float from = draw.fillClockwise ? radial.start - swept : radial.start - radial.sweep;
  float to = draw.fillClockwise ? radial.start : from + swept;
  std::vector<float> angles{from, to};
  for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    if (corner == radial.centre) continue;
    float a = std::atan2(corner.y - radial.centre.y, corner.x - radial.centre.x) / kDegrees;
    // atan2 answers within -180..180, while a full circle starting at -90 reaches down to -450, so
    // each corner is tried at several turns. The strict comparisons leave out corners equal to
    // either end.
    for (float turn : {-720.0f, -360.0f, 0.0f, 360.0f})
      if (a + turn > from && a + turn < to) angles.push_back(a + turn);
  }
  std::ranges::sort(angles);
  auto at = [&](Vector2 p) {
    return V(r.x + p.x * r.width, r.y + p.y * r.height, uv.x + p.x * uv.width,
             uv.y + p.y * uv.height, draw.color);
  };
  // Radial90 from origin 0, clockwise at 0.75, sweeps 22.5 to 90 degrees. The corner (1, 1) at 45
  // joins in, giving two triangles through (1, 0.41), (1, 1) and (0, 1).
  for (size_t i = 0; i + 1 < angles.size(); ++i)
    batch_.Triangle(at(radial.centre), at(Exit(radial.centre, angles[i])),
                    at(Exit(radial.centre, angles[i + 1])));
}

// Nine boxes: the corners keep their size, the edges stretch one way, the middle both.
void UiPainter::PaintSliced(const UiDraw& draw, const Rect& uv, const Vector4& border,
                            const Vector4& texels, Vector2 textureSize) {
  const Rect& r = draw.rect;
  // Borders shrink together when the rectangle is smaller than they are.
  float fit = std::min({1.0f, r.width / std::max(border.x + border.z, 1e-3f),
                        r.height / std::max(border.y + border.w, 1e-3f)});
  // Border components are left, bottom, right, top. With 20 on both sides of a width of 30, fit is
  // 0.75: each side takes 15 and the middle column has no width.
  float xs[] = {r.x, r.x + border.x * fit, r.x + r.width - border.z * fit, r.x + r.width};
  float ys[] = {r.y, r.y + border.y * fit, r.y + r.height - border.w * fit, r.y + r.height};
  // The texture cuts ignore fit, so shrunken corners still show their whole border area, only
  // smaller.
  float us[] = {uv.x, uv.x + texels.x / textureSize.x, uv.x + uv.width - texels.z / textureSize.x,
                uv.x + uv.width};
  float vs[] = {uv.y, uv.y + texels.y / textureSize.y, uv.y + uv.height - texels.w / textureSize.y,
                uv.y + uv.height};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      Box({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
          {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, draw.color);
}

void UiPainter::PaintOverlay(const OverlayDraw& draw, float height) {
  // At a display height of 600, a rectangle at y 10 and 20 high gets its lower edge at 570.
  Rect r{draw.rect.x, height - draw.rect.y - draw.rect.height, draw.rect.width, draw.rect.height};
  TextBlock text{{{draw.text, draw.style.normal.textColor * draw.color}},
                 "",
                 draw.style.fontSize > 0 ? static_cast<float>(draw.style.fontSize)
                                         : kOverlayFontSize,
                 draw.style.alignment,
                 true};
  // The background is gathered before the label so that the label lies over it.
  if (draw.kind == OverlayDraw::Kind::Button) {
    Begin(assets_.White(), 1);
    Box(r, {0, 0, 1, 1}, Color{0.22f, 0.22f, 0.24f, 0.85f} * draw.color);
    text.alignment = TextAnchor::MiddleCenter;
  }
  PaintText(r, text);
}

void UiPainter::PaintText(const Rect& rect, const TextBlock& text) {
  const FontAtlas* font = assets_.Font(text.font);
  if (!font || text.size <= 0) return;
  float scale = text.size / FontAtlas::kBakedSize;
  std::vector<ShownChar> shown;
  // Runs are flattened into single characters that carry their colour, so a line can break inside
  // a run or span several.
  for (const auto& run : text.runs)
    for (char32_t c : DecodeUtf8(run.text))
      shown.push_back({c, run.color});
  // Widths are measured exactly as the glyphs advance below, so the breaks agree with what is
  // drawn.
  const auto lines = BreakLines(shown, rect.width, text.wrap,
                                [&](char32_t c) { return font->Find(c).advance * scale; });

  int anchor = static_cast<int>(text.alignment);
  int column = anchor % 3, row = anchor / 3; // 0 left/upper, 1 centre/middle, 2 right/lower
  float lineHeight = font->LineHeight(text.size);
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  // For a rectangle at y 0, 100 high, and a block of 40, the top is at 100, 70 or 40 for rows 0, 1
  // and 2. A taller block overflows downwards, both ways or upwards.
  float top = rect.y + rect.height - (rect.height - blockHeight) * 0.5f * static_cast<float>(row);
  Begin(font->texture(), 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    float lineWidth = 0;
    for (const auto& ch : lines[i])
      lineWidth += font->Find(ch.code).advance * scale;
    float x = rect.x + (rect.width - lineWidth) * 0.5f * static_cast<float>(column);
    // Subtracting the ascent puts the line's upper edge, not its baseline, at the block's top.
    float baseline = top - static_cast<float>(i) * lineHeight - font->Ascent(text.size);
    for (const auto& ch : lines[i]) {
      const auto& g = font->Find(ch.code);
      // Glyph boxes are y-down from the baseline; the screen here is y-up.
      float x0 = x + g.min.x * scale, x1 = x + g.max.x * scale;
      // The flip makes max.y the lower edge, which is why y0 is paired with uvMax.y in the quad.
      float y0 = baseline - g.max.y * scale, y1 = baseline - g.min.y * scale;
      batch_.Quad(
          V(x0, y0, g.uvMin.x, g.uvMax.y, ch.color), V(x1, y0, g.uvMax.x, g.uvMax.y, ch.color),
          V(x1, y1, g.uvMax.x, g.uvMin.y, ch.color), V(x0, y1, g.uvMin.x, g.uvMin.y, ch.color));
      x += g.advance * scale;
    }
  }
}

} // namespace engine
