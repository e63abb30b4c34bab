#pragma once
#include "engine/core/Ref.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RectTransform.hpp"

#include <unordered_map>
#include <vector>

namespace engine {

class Button;
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class Text;
class Transform;

// A graphic as laid out: its screen rectangle and the alpha of its canvas groups.
struct UiElement {
  Ref<Graphic> graphic;
  Rect rect;
  float alpha = 1;
  float unit = 1; // screen pixels per layout unit
};

// The layout of the enabled canvases, kept from one use to the next and shared by hit tests
// and drawing. Each use first compares what the last build read (the screen size, the root
// canvases, and per object its activation, components, canvas switch, rectangle, scale, group
// alpha, graphics switched on and children) with the live objects, and builds anew only when
// something differs. The comparison costs a read per input; a build also finds components and
// places every rectangle.
class UiLayout {
public:
  // What drawing needs of an element beyond its graphic, found with it.
  struct Source {
    const Image* image = nullptr;
    const Text* text = nullptr;
    const Button* button = nullptr; // on the graphic's object
  };

  // The layout of these canvases now (dead ones are dropped from the list): their visible
  // graphics, bottom first.
  const std::vector<UiElement>& Update(std::vector<Ref<Canvas>>& canvases);
  // The latest layout, and what drawing needs of each of its elements.
  const std::vector<UiElement>& elements() const { return elements_; }
  const std::vector<Source>& sources() const { return sources_; }
  // Layouts built so far; a use that finds nothing changed builds none.
  size_t builds() const { return builds_; }

private:
  // The UI components of one object, found once: looking them up by type costs more than the
  // rest of a build. Valid while the object has exactly the components it had then.
  struct Parts {
    int objectId = 0;
    std::vector<int> componentIds;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    const Button* button = nullptr;
    struct Drawn {
      Graphic* graphic;
      const Image* image;
      const Text* text;
    };
    std::vector<Drawn> graphics;
    size_t usedBy = 0; // the last build that visited the object
    bool Matches(const GameObject& object) const;
  };
  // What an object's place in the layout depends on, beyond its activation, components and
  // children. The numbers are compared as bits: cheaper than float by float, and a difference
  // `==` would not see (0 against -0) only costs a build that gives the same layout.
  struct Inputs {
    Vector2 anchorMin{0}, anchorMax{0}, pivot{0}, position{0}, size{0}, scale{0};
    float alpha = 1;
    bool shown = true; // not a nested canvas switched off
  };
  // An object the last build visited, in visiting order; inactive ones have no parts.
  struct Node {
    GameObject* object;
    const Parts* parts;
    bool isRoot;
    bool active;
    Inputs inputs;
  };
  // A root canvas as the last build saw it: what its scale factor is made of besides the screen
  // size, which is cheaper to compare than the factor is to compute.
  struct RootSeen {
    int id;
    Vector2 referenceResolution;
    float matchWidthOrHeight;
    ScreenMatchMode screenMatchMode;
    static RootSeen Of(const Canvas* root) {
      return {root->GetInstanceID(), root->referenceResolution, root->matchWidthOrHeight,
              root->screenMatchMode};
    }
    bool operator==(const RootSeen&) const = default;
  };

  bool Replays();
  bool Replays(const Node& node, const int*& mark) const;
  void Build();
  void Walk(const Transform& transform, const RectTransform::Space& parent, float alpha,
            bool isRoot);
  const Parts& PartsOf(GameObject& object);
  void PruneParts();
  static Inputs Read(const Node& node);
  static bool Holds(const Node& node);
  void Mark(const Node& node);

  std::vector<Canvas*> roots_;
  std::vector<RootSeen> rootsSeen_;
  int screenWidth_ = 0, screenHeight_ = 0;
  std::vector<Node> nodes_;
  std::vector<int> marks_;
  std::vector<UiElement> elements_;
  std::vector<Source> sources_;
  std::unordered_map<const GameObject*, Parts> parts_;
  size_t builds_ = 0;
};

} // namespace engine
