#pragma once
#include "engine/core/Component.hpp"
#include "engine/math/Types.hpp"

#include <vector>

namespace engine {

// Position, rotation and scale relative to the parent, and the hierarchy of objects. Every game
// object has exactly one, created with it.
class Transform : public Component {
public:
  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of its scene). With worldPositionStays the
  // world pose is kept and the local pose recomputed; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path "a/b/c" of names below this transform.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  enum class Space { Self, World };
  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));

  // Raised by every pose change of this transform or an ancestor; physics uses it to notice
  // teleports. Consumers clear it.
  bool hasChanged = false;

  // Told each time hasChanged goes up, so a module (physics) can keep a list of what moved
  // instead of looking at every transform.
  struct Listener {
    virtual void TransformChanged(Transform& transform) = 0;

  protected:
    ~Listener() = default;
  };
  Listener* listener = nullptr;

private:
  friend class GameObject;
  friend class Engine;
  void MarkChanged();
  void DetachFromParentList();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
};

} // namespace engine
