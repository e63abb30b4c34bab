// The Android toast: its length, and silence instead of a failure.
#include "game/monetization/services/MobileToast.hpp"
#include "engine/ui/Overlay.hpp"
#include "game/monetization/services/MobileToastView.hpp"
#include "sdk/android/JavaBridge.hpp"
#include "tests/game/monetization/services/ServicesTestSupport.hpp"

namespace {

using sdk::android::Bridge;

class MobileToastTest : public ServicesTest {};

TEST_F(MobileToastTest, ShowsTheTextLongOrShort) {
  const struct {
    bool isLong;
    int length;
  } cases[] = {{true, sdk::android::ToastLengthLong}, {false, sdk::android::ToastLengthShort}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isLong);
    MobileToast::Show("Sorry, No Internet Connection!", c.isLong);
    const auto toast = Bridge().LastToast();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "Sorry, No Internet Connection!");
    EXPECT_EQ(toast->length, c.length);
  }
}

TEST_F(MobileToastTest, WithoutACurrentActivityShowsNothing) {
  Bridge().SetActivityPresent(false);
  EXPECT_NO_THROW(MobileToast::Show("Logs Enabled", false));
  EXPECT_FALSE(Bridge().LastToast());
  // The count shows that the attempt stops before a toast is built, and not that one was built and
  // then failed.
  EXPECT_EQ(Bridge().Calls().Count("Toast.makeText"), 0u);
}

TEST_F(MobileToastTest, AFailureOnTheWayNeverReachesTheCaller) {
  // These are the bridge calls a short toast depends on. Each fails on its own, and StopThrowing
  // at the end of the round keeps it from hiding the next one.
  for (const char* call :
       {"Player.currentActivity", "Toast.LENGTH_SHORT", "Toast.makeText", "Toast.show"}) {
    SCOPED_TRACE(call);
    Bridge().ThrowOn(call, "bridge down");
    EXPECT_NO_THROW(MobileToast::Show("Logs Enabled", false));
    EXPECT_FALSE(Bridge().LastToast());
    Bridge().StopThrowing(call);
  }
}

} // namespace

namespace {

TEST_F(MobileToastTest, TheViewShowsTheLatestToastForItsLengthEvenWhilePaused) {
  auto& view = MobileToastView::Create();
  // With the time scale at 0 scaled time stands still, so a view that measured the toast's length
  // by it would never take the text down.
  engine::Time::SetTimeScale(0);
  MobileToast::Show("Sorry, No Internet Connection!", false);
  world.Frame();
  EXPECT_TRUE(view.IsShowing());
  EXPECT_NE(engine::Overlay::Current().FindLast("Sorry, No Internet Connection!"), nullptr);
  // Two seconds are enough for a short toast to run out, after which the text must be gone from
  // the overlay too, not just from the view's own state.
  world.RunSeconds(2);
  EXPECT_FALSE(view.IsShowing());
  EXPECT_EQ(engine::Overlay::Current().FindLast("Sorry, No Internet Connection!"), nullptr);
}

} // namespace
