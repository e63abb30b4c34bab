// The hidden log switch: five presses on the invisible bottom-right area within ten seconds.
#include "game/monetization/services/MonetizationDebugger.hpp"
#include "engine/core/Display.hpp"
#include "engine/ui/Overlay.hpp"
#include "game/monetization/services/AdConstants.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

namespace {

using sdk::android::Bridge;

class MonetizationDebuggerTest : public ServicesTest {
protected:
  // The display size is set before the component is spawned, and the engine log, which the base
  // fixture turns on, is turned off so that a test can see it being switched on.
  MonetizationDebuggerTest() {
    engine::Display::SetSize(1000, 800);
    engine::Log::SetEnabled(false);
    world.Spawn<MonetizationDebugger>("MonetizationDebugger");
  }
  // ResetProcessState does not touch the display size, so later tests would otherwise inherit 1000
  // by 800.
  ~MonetizationDebuggerTest() override { engine::Display::SetSize(1920, 1080); }

  void PressAt(engine::Vector2 point) {
    engine::Overlay::Current().PressAt(point);
    world.Frame();
  }
  void Press(int times) {
    for (int i = 0; i < times; ++i)
      PressAt({999, 799});
  }
};

TEST_F(MonetizationDebuggerTest, AnInvisibleButtonCoversTheBottomRightFifthByQuarter) {
  world.Frame();
  const auto* button = engine::Overlay::Current().FindLast("Use Logs");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->kind, engine::OverlayDraw::Kind::Button);
  // A fifth of the width is 1000 / 5 = 200 and a quarter of the height is 800 / 4 = 200, which
  // puts the corner at 1000 - 200 = 800 and 800 - 200 = 600.
  EXPECT_EQ(button->rect, (engine::Rect{800, 600, 200, 200}));
  EXPECT_EQ(button->color, (engine::Color{1, 1, 1, 0}));
}

TEST_F(MonetizationDebuggerTest, TheFifthPressSwitchesTheLogsOnAndLaterPressesDoNothingMore) {
  // If these five counted, the logs would already be on before the four presses inside the area.
  for (int i = 0; i < 5; ++i)
    PressAt({500, 400}); // outside the area
  Press(4);
  EXPECT_FALSE(Bridge().LastToast());
  EXPECT_FALSE(AdConstants::UseLogs());
  EXPECT_FALSE(engine::Log::IsEnabled());

  Press(1);
  const auto toast = Bridge().LastToast();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text, "Logs Enabled");
  EXPECT_TRUE(AdConstants::UseLogs());
  EXPECT_TRUE(engine::Log::IsEnabled());

  // The log is turned off by hand so that a sixth press that switched it on again would show. A
  // repeated toast would carry the same text, so the serial is compared.
  engine::Log::SetEnabled(false);
  Press(1);
  EXPECT_EQ(Bridge().LastToast()->serial, toast->serial);
  EXPECT_FALSE(engine::Log::IsEnabled());
}

TEST_F(MonetizationDebuggerTest, TheAreaIsGoneTenSecondsAfterItStarted) {
  // The two runs end at 9.9 and 10.1 seconds, one on each side of the limit.
  world.RunSeconds(9.9);
  EXPECT_NE(engine::GameObject::Find("MonetizationDebugger"), nullptr);
  world.RunSeconds(0.2);
  EXPECT_EQ(engine::GameObject::Find("MonetizationDebugger"), nullptr);
  Press(5);
  EXPECT_FALSE(AdConstants::UseLogs());
}

} // namespace
