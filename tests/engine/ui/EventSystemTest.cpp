/*
 * Plays scripted touches and keys into a small UI and checks which handlers hear what, and in what
 * order. Probe components note each event in a shared trace as object name and event, and taking
 * the trace also empties it, so each expectation covers only what happened since the last one.
 * Scripted input is acted on when a frame runs, so the frames between the script calls decide
 * which events fall together. The tests go from plain taps and drags to presses that outlive their
 * object, canvas or event system, and to changes a handler makes in the middle of a frame.
 */
#include "UiTestSupport.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/KeyPointer.hpp"
#include "engine/ui/UiSystem.hpp"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Pointers : public ::testing::Test {
protected:
  // The trace is not part of the fixture, so whatever an earlier test left in it is thrown away
  // first.
  void SetUp() override { TakeTrace(); }

  // Runs the two frames a tap needs, so that both its press and its release have been handled on
  // return.
  void Tap(Vector2 at) {
    Input::Script().Tap(at);
    world.Frames(2);
  }
  ScriptedInput& script() { return Input::Script(); }

  UiWorld world;
};

TEST_F(Pointers, ATapBubblesToTheFirstHandlerUpTheHierarchy) {
  auto& panel = world.Box("Panel", {100, 100, 400, 300});
  panel.AddComponent<TapProbe>();
  panel.AddComponent<HoverProbe>();
  world.Box("Icon", {10, 10, 50, 50}, &panel);
  // The icon covers 110 to 160 both ways, so it is the icon that is hit. It has no handlers, and
  // the events climb to the panel. The exit comes last because a lifted finger is over nothing any
  // more.
  Tap({120, 120});
  EXPECT_THAT(TakeTrace(),
              ElementsAre("Panel enter", "Panel down", "Panel up", "Panel click", "Panel exit"));
}

TEST_F(Pointers, ReleasingElsewhereIsNoClickButTheUpGoesToThePressedObject) {
  world.Box("A", {0, 0, 100, 100}).AddComponent<TapProbe>();
  world.Box("B", {200, 0, 100, 100}).AddComponent<TapProbe>();
  // Pressed on A and let go over B. A hears the up because it holds the press, but no click, as
  // the finger is no longer over it; B was never pressed and hears nothing.
  script().Drag(Vector2{50, 50}, Vector2{250, 50}, 0);
  world.Frames(3);
  EXPECT_THAT(TakeTrace(), ElementsAre("A down", "A up"));
}

TEST_F(Pointers, TheTopmostRaycastTargetTakesThePointer) {
  world.Box("Back", {0, 0, 200, 200}).AddComponent<TapProbe>();
  auto& front = world.Box("Front", {0, 0, 200, 200});
  front.AddComponent<TapProbe>();
  Tap({50, 50});
  EXPECT_THAT(TakeTrace(), ElementsAre("Front down", "Front up", "Front click"))
      << "a later sibling is drawn over an earlier one";

  front.GetComponent<Image>()->raycastTarget = false;
  Tap({50, 50});
  EXPECT_THAT(TakeTrace(), ElementsAre("Back down", "Back up", "Back click"))
      << "a graphic that is no raycast target lets the pointer through";

  auto& overlay = world.Create("Overlay").AddComponent<Canvas>();
  overlay.sortingOrder = -1;
  world.Box("Under", {0, 0, 200, 200}, &overlay.gameObject()).AddComponent<TapProbe>();
  Tap({50, 50});
  EXPECT_THAT(TakeTrace(), ElementsAre("Back down", "Back up", "Back click"))
      << "a canvas of lower sorting order lies below, though made later";
  // Only the number changes here, and the same tap now lands on the other canvas, so the order is
  // read as it stands and not as it was when the canvas was made.
  overlay.sortingOrder = 1;
  Tap({50, 50});
  EXPECT_THAT(TakeTrace(), ElementsAre("Under down", "Under up", "Under click"));
}

TEST_F(Pointers, AHiddenCanvasIsNeitherHitNorDrawnAndItsComponentsKeepRunning) {
  // Counts its updates, to tell a hidden canvas from a deactivated object, whose components would
  // stop.
  struct Counter : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
  };
  auto& pedal = world.Box("Pedal", {0, 0, 100, 100});
  pedal.AddComponent<TapProbe>();
  auto& counter = pedal.AddComponent<Counter>();
  world.canvas->SetEnabled(false);
  Tap({50, 50});
  EXPECT_THAT(TakeTrace(), IsEmpty());
  EXPECT_THAT(UiSystem::Current().LastFrame(), IsEmpty());
  // One update for each of the two frames of the tap.
  EXPECT_EQ(counter.updates, 2);

  world.canvas->SetEnabled(true);
  world.Frame();
  EXPECT_NE(UiSystem::Current().FindDrawn("Pedal"), nullptr);
}

TEST_F(Pointers, TheReleaseReachesThePressedObjectAfterItsCanvasWasHidden) {
  world.Box("Pedal", {0, 0, 100, 100}).AddComponent<TapProbe>();
  // Press and release are scripted apart, so that the canvas can be hidden while the finger is
  // down. The up then goes to the object that took the press, without asking what lies under the
  // finger, and there is no click because the hidden pedal can't be hit.
  script().TouchDown(0, {50, 50});
  world.Frame();
  world.canvas->SetEnabled(false);
  script().TouchUp(0);
  world.Frame();
  EXPECT_THAT(TakeTrace(), ElementsAre("Pedal down", "Pedal up"));
}

TEST_F(Pointers, TheReleaseGoesNowhereOnceThePressedObjectIsGone) {
  auto& kept = world.Box("Kept", {0, 0, 100, 100});
  kept.AddComponent<TapProbe>();
  auto& gone = world.Box("Gone", {200, 0, 100, 100});
  gone.AddComponent<TapProbe>();
  script().TouchDown(0, {50, 50});
  script().TouchDown(1, {250, 50});
  world.Frame();
  // Both fingers are still down here. One loses its pressed object and the other only the handler
  // on it, and neither release may be heard: the trace ends with the two downs.
  DestroyImmediate(gone);
  kept.GetComponent<TapProbe>()->SetEnabled(false); // a switched-off handler hears nothing
  script().TouchUp(0);
  script().TouchUp(1);
  world.Frames(2);
  EXPECT_THAT(TakeTrace(), ElementsAre("Kept down", "Gone down"));
}

TEST_F(Pointers, EachFingerIsAPointerOfItsOwn) {
  world.Box("Throttle", {0, 0, 100, 100}).AddComponent<TapProbe>();
  world.Box("Brake", {200, 0, 100, 100}).AddComponent<TapProbe>();
  script().TouchDown(0, {50, 50});
  script().TouchDown(1, {250, 50});
  world.Frame();
  script().TouchUp(0);
  world.Frame();
  EXPECT_THAT(TakeTrace(),
              ElementsAre("Throttle down", "Brake down", "Throttle up", "Throttle click"));
  // The finger still down keeps its pointer, with the object and the place it pressed; the pointer
  // of the lifted finger is gone.
  const PointerEventData* brake = world.eventSystem->FindPointer(1);
  ASSERT_NE(brake, nullptr);
  EXPECT_EQ(brake->pointerPress.Get(), GameObject::Find("Brake"));
  EXPECT_EQ(brake->pressPosition, Vector2(250, 50));
  EXPECT_EQ(world.eventSystem->FindPointer(0), nullptr);
}

TEST_F(Pointers, ADragBubblesToTheFirstDragHandlerOnceItPassesTheThreshold) {
  auto& field = world.Box("Field", {0, 0, 800, 400});
  field.AddComponent<DragProbe>();
  // The knob takes taps only and the field drags only, so one finger has its press and its drag on
  // two different objects.
  world.Box("Knob", {0, 0, 100, 100}, &field).AddComponent<TapProbe>();
  script().TouchDown(0, {10, 10});
  world.Frame();
  script().TouchMove(0, {14, 10}); // below the 10 px threshold
  world.Frame();
  EXPECT_THAT(TakeTrace(), ElementsAre("Knob down"));
  // 20 px across from the press at (10, 10), so past the threshold. The drag it reports is the
  // step from the last position, (30, 15) less (14, 10), which is 16,5, not the whole way since
  // the press.
  script().TouchMove(0, {30, 15});
  world.Frame();
  script().TouchMove(0, {30, 25});
  world.Frame();
  // The knob's press ended when the drag began, so lifting the finger gives only the end of the
  // drag.
  script().TouchUp(0);
  world.Frame();
  // The drag belongs to another object, so the press ends, unclicked, when it begins.
  EXPECT_THAT(TakeTrace(), ElementsAre("Field begin-drag", "Knob up", "Field drag 16,5",
                                       "Field drag 0,10", "Field end-drag"));
}

TEST_F(Pointers, ADragOnThePressedObjectStillClicksWhenReleasedOverIt) {
  auto& slider = world.Box("Slider", {0, 0, 800, 100});
  slider.AddComponent<TapProbe>();
  slider.AddComponent<DragProbe>();
  // The slider handles both kinds of event, so the drag does not end its own press: it is released
  // over the same object and clicks, and the drag ends after that.
  script().Drag(Vector2{10, 50}, Vector2{110, 50}, TestWorld::kFrame);
  world.Frames(3);
  EXPECT_THAT(TakeTrace(), ElementsAre("Slider down", "Slider begin-drag", "Slider drag 100,0",
                                       "Slider up", "Slider click", "Slider end-drag"));
}

TEST_F(Pointers, EnterAndExitFollowAFingerButASharedParentStaysEntered) {
  // The bar has no image of its own and is entered only through its children. Moving from one
  // child to the other leaves the bar entered, so it hears a single enter and a single exit, each
  // after the child's.
  auto& bar = world.Box("Bar", {0, 0, 400, 100}, nullptr, false);
  bar.AddComponent<HoverProbe>();
  world.Box("Left", {0, 0, 100, 100}, &bar).AddComponent<HoverProbe>();
  world.Box("Right", {200, 0, 100, 100}, &bar).AddComponent<HoverProbe>();
  script().Drag(Vector2{50, 50}, Vector2{250, 50}, 0);
  world.Frames(3);
  EXPECT_THAT(TakeTrace(), ElementsAre("Left enter", "Bar enter", "Left exit", "Right enter",
                                       "Right exit", "Bar exit"));
}

TEST_F(Pointers, OnlyTheCurrentEventSystemHandlesPointers) {
  world.Box("Button", {0, 0, 100, 100}).AddComponent<TapProbe>();
  auto& second = world.Spawn<EventSystem>("Second");
  EXPECT_EQ(EventSystem::current(), world.eventSystem) << "the earliest enabled one";
  Tap({50, 50});
  EXPECT_THAT(TakeTrace(), ElementsAre("Button down", "Button up", "Button click"));

  world.eventSystem->SetEnabled(false);
  EXPECT_EQ(EventSystem::current(), &second);
  Tap({50, 50});
  // Down, up and click once each: a tap is handled by one system, however many there are.
  EXPECT_EQ(TakeTrace().size(), 3u);

  world.eventSystem->SetEnabled(true);
  EXPECT_EQ(EventSystem::current(), &second) << "enabling again queues it behind";
  EventSystem::SetCurrent(*world.eventSystem);
  EXPECT_EQ(EventSystem::current(), world.eventSystem);

  // Destroy takes effect in the course of the frame, unlike DestroyImmediate, so a frame runs
  // before the check.
  Destroy(world.eventSystem->gameObject());
  Destroy(second.gameObject());
  world.Frame();
  EXPECT_EQ(EventSystem::current(), nullptr);
  Tap({50, 50});
  EXPECT_THAT(TakeTrace(), IsEmpty());
}

TEST_F(Pointers, AButtonClicksOnlyWhileInteractable) {
  auto& button = world.Box("Play", {0, 0, 100, 100}).AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // The listener stays attached throughout; only the flag decides whether a tap reaches it.
  button.interactable = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  button.interactable = true;
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

// A release is owed to whatever took a press: switching the event system off, by its component or
// its object, or making another one current pays it at once (unclicked), so no pedal stays down
// after the finger lifts.
TEST_F(Pointers, SwitchingTheEventSystemOffReleasesWhatItsPointersHold) {
  world.Box("Pedal", {0, 0, 100, 100}).AddComponent<TapProbe>();
  world.Box("Field", {200, 0, 400, 400}).AddComponent<DragProbe>();
  // One way of taking the event system out of use, with false, and of bringing it back, with true,
  // so that the same steps run for each way.
  struct Case {
    const char* what;
    std::function<void(bool)> turn;
  };
  EventSystem* other = nullptr;
  auto makeOtherCurrent = [&](bool on) {
    // Made only when the last case first needs it. A second system standing by earlier would
    // become current as soon as the first was switched off, and the first two cases would no
    // longer test a system going off with none to follow.
    if (!other) other = &world.Spawn<EventSystem>("Other");
    EventSystem::SetCurrent(on ? *world.eventSystem : *other);
  };
  for (auto& c : {Case{"component", [&](bool on) { world.eventSystem->SetEnabled(on); }},
                  Case{"object", [&](bool on) { world.eventSystem->gameObject().SetActive(on); }},
                  Case{"another made current", makeOtherCurrent}}) {
    script().TouchDown(0, {50, 50});
    script().TouchDown(1, {300, 100});
    world.Frame();
    // 30 px takes the second finger past the drag threshold, so at the switch one finger holds a
    // press and the other a drag.
    script().TouchMove(1, {330, 100});
    world.Frame();
    // No frame runs between this and the look at the trace: the up and the end of the drag must
    // come from within the call itself.
    c.turn(false);
    EXPECT_THAT(TakeTrace(), ElementsAre("Pedal down", "Field begin-drag", "Field drag 30,0",
                                         "Pedal up", "Field end-drag"))
        << c.what;
    // The fingers really lift while the system is out of use. Once it is back it must not release
    // them again, nor keep a pointer for them.
    script().TouchUp(0);
    script().TouchUp(1);
    world.Frame();
    c.turn(true);
    world.Frame();
    EXPECT_THAT(TakeTrace(), IsEmpty()) << c.what << ": nothing is released twice";
    EXPECT_EQ(world.eventSystem->FindPointer(0), nullptr) << c.what;
  }
}

TEST_F(Pointers, AHandlerThatDestroysTheEventSystemEndsItsFrameAndItsPressesAreReleased) {
  struct Bomb : ProbeBase, IPointerDownHandler, IPointerUpHandler {
    void OnPointerDown(PointerEventData&) override {
      Note("down");
      // This runs inside the event system's own handling of the frame, so after the handler
      // returns the system must not go on to the second finger, whose press waits in the same
      // frame.
      DestroyImmediate(EventSystem::current()->gameObject());
    }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
  };
  world.Box("Bomb", {0, 0, 100, 100}).AddComponent<Bomb>();
  world.Box("Other", {200, 0, 100, 100}).AddComponent<TapProbe>();
  script().TouchDown(0, {50, 50});
  script().TouchDown(1, {250, 50});
  world.Frame();
  script().TouchUp(0);
  script().TouchUp(1);
  world.Frames(2);
  // The up is the release owed for the press the bomb took before its system went. No system is
  // left to hear the fingers lift, so it comes once.
  EXPECT_THAT(TakeTrace(), ElementsAre("Bomb down", "Bomb up"))
      << "the second finger belongs to a system that is gone";
  EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(Pointers, AFingerPressedInTheFrameAClickHidTheCanvasFindsItHidden) {
  struct Hider : ProbeBase, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override {
      Note("click");
      // Switches the canvas off in the middle of a frame, between the handling of two fingers.
      gameObject().GetComponentInParent<Canvas>()->SetEnabled(false);
    }
  };
  world.Box("Close", {0, 0, 100, 100}).AddComponent<Hider>();
  world.Box("Pedal", {200, 0, 100, 100}).AddComponent<TapProbe>();
  script().TouchDown(0, {50, 50});
  world.Frame();
  // Lift and new press fall into one frame. The click of the first finger is handled first, so the
  // hit test for the second must see the canvas as the click left it, and the pedal hears nothing.
  script().TouchUp(0);
  script().TouchDown(1, {250, 50});
  world.Frame();
  EXPECT_THAT(TakeTrace(), ElementsAre("Close click"));
}

TEST_F(Pointers, AFingerPressedInTheFrameAClickMovedARectHitsItWhereItNowIs) {
  struct Mover : ProbeBase, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override {
      Note("click");
      // Moves the pedal from x 200 to 400 px further on within the frame, before the next fingers
      // are placed.
      GameObject::Find("Pedal")->GetComponent<RectTransform>()->anchoredPosition = {600, 0};
    }
  };
  world.Box("Move", {0, 0, 100, 100}).AddComponent<Mover>();
  world.Box("Pedal", {200, 0, 100, 100}).AddComponent<TapProbe>();
  script().TouchDown(0, {50, 50});
  world.Frame();
  script().TouchUp(0);
  // The pedal now covers 600 to 700, so this finger hits it, while the one at 250, where it used
  // to be, hits nothing. A hit test on the layout from the start of the frame would give the down
  // to the wrong finger, and as the trace holds no position, the single down shows only that the
  // two were not both hits.
  script().TouchDown(1, {650, 50});
  script().TouchDown(2, {250, 50});
  world.Frame();
  EXPECT_THAT(TakeTrace(), ElementsAre("Move click", "Pedal down"));
}

TEST(UiScene, AButtonFromSceneDataIsTappedByName) {
  UiWorld world;
  world.scenes().SetBuildList({"Menu"});
  // The listener names its target by id, and object 4 stands after the button in the text, so
  // references have to be resolved once all objects exist. The click then calls SetActive with
  // false on it.
  world.scenes().AddSceneText("Menu", R"({"objects": [
    {"id": 1, "name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": 3, "name": "Play", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
          "pivot": [1, 0], "anchoredPosition": [-20, 20], "sizeDelta": [200, 80]}},
        {"type": "Image", "fields": {"sprite": "PlayButton"}},
        {"type": "Button", "fields": {"onClick": {"listeners": [
          {"target": {"ref": 4}, "method": "SetActive", "argument": false}]}}}]}]},
    {"id": 4, "name": "Menu"}
  ]})");
  SceneManager::LoadScene("Menu");
  world.Frame();
  Input::Script().Tap("Play");
  world.Frames(2);
  // Find passes over inactive objects, so finding nothing shows that the click reached the
  // listener.
  EXPECT_EQ(GameObject::Find("Menu"), nullptr);
}

// A dialog's control shown over another one with the same key takes that key while it is shown;
// the keys it does not listen to stay with the control below.
TEST_F(Pointers, AKeySharedByTwoShownControlsGoesToTheOneShownLast) {
  // Makes a button that the given keys press as a finger would; the keys go to its KeyPointer.
  auto control = [&](const std::string& name, Rect at, std::vector<KeyCode> keys) -> GameObject& {
    auto& box = world.Box(name, at);
    box.AddComponent<Button>();
    box.AddComponent<KeyPointer>().keys = std::move(keys);
    return box;
  };
  // The two boxes don't overlap, so it is not their place on the screen but the order in which
  // they were shown that settles who gets Escape. Space belongs to this one alone.
  auto& pause = control("Pause", {10, 900, 100, 100}, {KeyCode::Escape, KeyCode::Space});
  auto& resume = control("Resume", {800, 400, 200, 100}, {KeyCode::Escape});
  // Holds the key for two frames, notes which of the two controls is being pressed, then lets go
  // and runs two more, so that the next call starts with nothing held.
  auto pressed = [&](KeyCode key) {
    script().KeyDown(key);
    world.Frames(2);
    std::vector<std::string> out;
    for (GameObject* box : {&pause, &resume})
      if (world.eventSystem->IsPressing(*box)) out.push_back(box->name());
    script().KeyUp(key);
    world.Frames(2);
    return out;
  };
  EXPECT_THAT(pressed(KeyCode::Escape), ElementsAre("Resume"));
  EXPECT_THAT(pressed(KeyCode::Space), ElementsAre("Pause"));
  // With the upper control hidden, the key they share falls back to the one below.
  resume.SetActive(false);
  EXPECT_THAT(pressed(KeyCode::Escape), ElementsAre("Pause"));
  resume.SetActive(true); // shown again: last again
  EXPECT_THAT(pressed(KeyCode::Escape), ElementsAre("Resume"));
}

} // namespace
