/*
 * Polls the Android bridge each frame for its latest toast and, when the serial number is new,
 * copies the text and sets the time at which it ends; OnGUI draws that copy until then. One text
 * and one end time are kept, so a newer toast replaces the current one at once.
 */
#include "game/monetization/services/MobileToastView.hpp"

#include "engine/core/Display.hpp"
#include "engine/core/Objects.hpp"
#include "engine/ui/GUI.hpp"
#include "sdk/android/JavaBridge.hpp"

MobileToastView& MobileToastView::Create() {
  engine::GameObject& object = engine::GameObject::Create("Toast");
  engine::DontDestroyOnLoad(object);
  return object.AddComponent<MobileToastView>();
}

bool MobileToastView::IsShowing() const { return engine::Time::UnscaledTime() < until_; }

void MobileToastView::Update() {
  auto toast = sdk::android::Bridge().LastToast();
  // The serial tells toasts apart, not the text, so the same message sent again restarts the time.
  if (!toast || toast->serial == serial_) return;
  serial_ = toast->serial;
  text_ = toast->text;
  until_ = engine::Time::UnscaledTime() + sdk::android::ToastSeconds(toast->length);
}

void MobileToastView::OnGUI() {
  if (!IsShowing()) return;
  const float width = engine::Display::Width() * 0.6f;
  const float height = engine::Display::Height() * 0.08f;
  engine::GUIStyle style;
  style.alignment = engine::TextAnchor::MiddleCenter;
  style.fontSize = static_cast<int>(height * 0.4f);
  engine::GUI::Label(
      {(engine::Display::Width() - width) / 2, engine::Display::Height() * 0.85f, width, height},
      text_, style);
}
