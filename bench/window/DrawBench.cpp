// Drawing under Mesa's software GL at 1280x720, off screen on a private X display: the real
// driving frame of the "GamePlay" scene (level, vehicle, chase camera, minimap, guide line,
// touch controls), and beside it the physical limit: one full-screen quad of the same mesh
// shader, every pixel shaded once. Mesa shares the rasterizing out among threads, whose times
// swing with the machine's load; LP_NUM_THREADS=0 keeps it on the calling thread, and the CPU
// time then counts all of the frame's work.
#include "engine/render/RegisterRenderTypes.hpp"
#include "engine/window/GlAssets.hpp"
#include "engine/window/GlRenderer.hpp"
#include "engine/window/GlShaders.hpp"
#include "engine/window/Window.hpp"
#include "game/vehicles/CarController.hpp"
#include "tests/engine/window/XDisplay.hpp"
#include "tests/game/levels/GamePlaySceneWorld.hpp"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A hidden 1280x720 window with its GL context, or the reason there is none.
std::unique_ptr<engine::Window> OpenWindow(benchmark::State& state) {
  if (std::string why = EnsureXDisplay(); !why.empty()) {
    state.SkipWithError(("no X display: " + why).c_str());
    return nullptr;
  }
  std::string error;
  auto window = engine::Window::Open({.width = kWidth, .height = kHeight, .hidden = true}, error);
  if (!window) state.SkipWithError(("no GL window: " + error).c_str());
  return window;
}

// Career level 1 after three seconds of driving in a circle on open ground, as LevelFrame in
// bench/levels plays it; each round draws that frame again and waits for GL to finish it.
void DrivingFrame(benchmark::State& state) {
  GamePlaySceneWorld world;
  auto window = OpenWindow(state);
  if (!window) return;
  world.Play(GameModes::Career, 1);
  world.Script().Tap("ObjectiveStart");
  world.Frames(4);
  GamePlaySceneWorld::MoveTo({0, 1, -90});
  GamePlaySceneWorld::Script().Hold("Throttle", 1e9);
  GamePlaySceneWorld::Script().Hold("Right", 1e9);
  world.RunSeconds(3);
  engine::GlRenderer renderer;
  renderer.SetSurfaceSize(kWidth, kHeight);
  for (auto _ : state) {
    renderer.Draw();
    glFinish();
  }
}
BENCHMARK(DrivingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: a lit, fogged quad over the whole surface with the renderer's mesh shader and the
// ground's texture, after one clear.
void FullScreenQuad(benchmark::State& state) {
  TestWorld world;
  auto window = OpenWindow(state);
  if (!window) return;
  engine::GlProgram program(engine::kMeshVertexShader, engine::kMeshFragmentShader);
  struct Vertex {
    float position[3], normal[3], uv[2];
  };
  const Vertex quad[6] = {
      {{-1, -1, 0.5f}, {0, 0, -1}, {0, 0}}, {{1, -1, 0.5f}, {0, 0, -1}, {1, 0}},
      {{1, 1, 0.5f}, {0, 0, -1}, {1, 1}},   {{-1, -1, 0.5f}, {0, 0, -1}, {0, 0}},
      {{1, 1, 0.5f}, {0, 0, -1}, {1, 1}},   {{-1, 1, 0.5f}, {0, 0, -1}, {0, 1}}};
  GLuint vao = 0, vbo = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, i == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(i * 3 * sizeof(float)));
  }
  // The summer ground's texture, as the renderer loads it for the level's ground.
  engine::GlAssets assets;
  glBindTexture(GL_TEXTURE_2D, assets.Texture("Ground_Summer"));
  program.Use();
  program.Set("uViewProjection", engine::Matrix4x4(1));
  program.Set("uModel", engine::Matrix4x4(1));
  program.Set("uNormalMatrix", glm::mat3(1));
  program.Set("uLightDirection", engine::Vector3{0, 0, 1});
  program.Set("uLightColor", engine::Vector3{1, 1, 1});
  program.Set("uAmbient", engine::Vector3{0.45f, 0.45f, 0.5f});
  program.Set("uCameraPosition", engine::Vector3{0, 0, -10});
  program.Set("uFogColor", engine::Color{0.19f, 0.30f, 0.47f, 1});
  program.Set("uFogRange", engine::Vector2{350, 1000});
  program.Set("uTexture", 0);
  program.Set("uColor", engine::Color{1, 1, 1, 1});
  program.Set("uLit", 1);
  program.Set("uTextured", 1);
  program.Set("uUvOffset", engine::Vector2{0, 0});
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glFinish();
  }
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
}
BENCHMARK(FullScreenQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
