// What the renderer's shortcuts must never show: a solid seen from outside shows its faces
// turned to the camera, a camera inside a solid still sees its walls, and a mesh that reaches
// into the view from far outside it is drawn.
#include "tests/engine/window/DesktopSupport.hpp"

#include <fmt/format.h>

namespace {

// A box of scene-data triangles (as the content generator writes them) of a colour.
std::string Box(const char* name, engine::Vector3 centre, engine::Vector3 size,
                const char* colour) {
  std::string vertices;
  for (int i = 0; i < 8; ++i)
    vertices += fmt::format("{}[{}, {}, {}]", i ? ", " : "", (i & 4 ? 0.5f : -0.5f) * size.x,
                            (i & 2 ? 0.5f : -0.5f) * size.y, (i & 1 ? 0.5f : -0.5f) * size.z);
  return fmt::format(R"({{"name": "{}", "position": [{}, {}, {}], "components": [
      {{"type": "MeshFilter", "fields": {{"color": {}, "vertices": [{}], "triangles": [
        0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3]}}}},
      {{"type": "MeshRenderer"}}]}})",
                     name, centre.x, centre.y, centre.z, colour, vertices);
}

TEST_F(DesktopTest, SolidsShowTheFacesTheCameraSeesAndNothingInViewIsLeftOut) {
  // The camera at the origin looks along +z; the light shines the same way, so faces turned to
  // the camera are lit fully and faces turned away show only the ambient grey.
  const std::string camera = R"({"name": "Camera", "components": [{"type": "Camera",
      "fields": {"clearFlags": 2, "backgroundColor": [0, 0, 0, 1]}}]},
    {"name": "Sun", "components": [{"type": "Light", "fields": {"type": 1, "intensity": 1}}]})";
  const std::string cube = R"({"name": "Cube", "position": [0, 0, 5], "components": [
      {"type": "MeshFilter", "fields": {"mesh": "Cube", "color": [1, 1, 1, 1]}},
      {"type": "MeshRenderer"}]})";
  struct Case {
    const char* name;
    std::string objects;
    float x, y; // where to look, as fractions from the top-left
    bool (*expect)(const Pixel&);
  };
  auto lit = [](const Pixel& p) { return p.r > 0.9f && p.g > 0.9f && p.b > 0.9f; };
  auto green = [](const Pixel& p) { return p.g > 0.5f && p.r < 0.3f; };
  auto red = [](const Pixel& p) { return p.r > 0.3f && p.g < 0.1f && p.b < 0.1f; };
  const Case cases[] = {
      {"a cube primitive, its near face", cube, 0.5f, 0.5f, lit},
      {"a box of scene data, its near face", Box("Box", {0, 0, 5}, {1, 1, 1}, "[1, 1, 1, 1]"), 0.5f,
       0.5f, lit},
      {"a box around the camera, its far wall from inside",
       Box("Room", {0, 0, 0}, {10, 10, 10}, "[1, 0, 0, 1]"), 0.5f, 0.5f, red},
      {"a long bar whose middle lies far outside the view",
       Box("Bar", {40, 0, 10}, {78, 1, 1}, "[0, 1, 0, 1]"), 0.74f, 0.5f, green},
  };
  world->scenes().SetBuildList({"Solids"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->scenes().AddSceneText("Solids",
                                 fmt::format(R"({{"objects": [{}, {}]}})", camera, c.objects));
    Load("Solids");
    auto frame = Shot();
    Pixel p = At(frame, c.x, c.y);
    EXPECT_TRUE(c.expect(p)) << p.r << " " << p.g << " " << p.b;
  }
}

} // namespace
