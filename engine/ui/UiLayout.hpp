#pragma once
#include "engine/core/Ref.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RectTransform.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Button;
class Canvas;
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
// and drawing. Each use first replays what the last build read (the screen size, the root
// canvases, and per object its activation, components, canvas switch, rectangle, scale, group
// alpha, graphics switched on and children) against the live objects, and builds anew only when
// something differs. A replay costs a comparison per input; a build also finds components and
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
  // An object the last build visited, in visiting order; inactive ones have no parts.
  struct Node {
    GameObject* object;
    const Parts* parts;
    bool isRoot;
  };

  bool Replays();
  void Build();
  void Walk(const Transform& transform, const RectTransform::Space& parent, float alpha,
            bool isRoot);
  const Parts& PartsOf(GameObject& object);
  void PruneParts();
  // The inputs of the root canvases and of one node, in a fixed order; while replaying, false
  // at the first that differs. A node's components are matched before its parts are read.
  bool SignRoots();
  bool Sign(const Node& node);
  bool SignRect(const RectTransform& rect);
  template <class T> bool Put(T value);
  bool Word(uint32_t word);

  std::vector<Canvas*> roots_;
  std::vector<Node> nodes_;
  std::vector<UiElement> elements_;
  std::vector<Source> sources_;
  std::unordered_map<const GameObject*, Parts> parts_;
  std::vector<uint32_t> tape_; // the inputs the last build read
  size_t replayed_ = 0;        // words of the tape matched so far while replaying
  bool replaying_ = false;
  size_t builds_ = 0;
};

} // namespace engine
