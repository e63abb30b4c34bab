/*
 * Keeps the local pose of each object and derives world values by walking the parent links on
 * every call, with no cache. World setters convert into the parent's space and end in the local
 * setters, which call MarkChanged so that this transform and everything below it are flagged.
 * Links between parent and child are changed through the engine's Reparent, with
 * DetachFromParentList for the unlinking side. The parent chain must stay free of cycles, because
 * nearly every method here recurses or loops along it.
 */
#include "engine/core/Transform.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/math/Quat.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
// Scale division that leaves a zero scale at zero instead of producing infinities.
Vector3 DivideScale(const Vector3& a, const Vector3& b) {
  Vector3 out;
  // A scale under 1e-12 in size counts as zero, so 6 / 2 gives 3 but 6 / 0 gives 0.
  for (int i = 0; i < 3; ++i)
    out[i] = std::abs(b[i]) < 1e-12f ? 0.0f : a[i] / b[i];
  return out;
}
} // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("SetParent would make '" + name() + "' its own ancestor; ignored", this);
    return;
  }
  // The world pose has to be read before Reparent, because these getters go through the parent
  // link that is about to change.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Engine::Current().Reparent(gameObject(), parent ? &parent->gameObject() : nullptr);
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    // parent_ is the new parent by now. A world scale of 2 under a parent scaled 4 becomes a local
    // scale of 0.5. The field is written directly, and the MarkChanged below covers it.
    localScale_ = parent_ ? DivideScale(worldScale, parent_->lossyScale()) : worldScale;
  }
  MarkChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child index out of bounds", this);
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Takes one name per round: "a/b" first finds child "a", then looks for "b" among its children.
// The first child with a matching name is the only one followed, so a later sibling also called
// "a" is not tried when the first has no "b". A name that is not found ends the loop with nullptr.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (auto* child : current->children_)
      if (child->name() == part) {
        next = child;
        break;
      }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // The clamp comes after the removal, so the index refers to the list without this transform.
  // With three siblings and index 9, two remain, the index becomes 2 and this one ends up last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// Clears both sides of the link but neither flags a change nor adjusts the local pose; that is
// left to the caller.
void Transform::DetachFromParentList() {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
}

// The listener hears only of the flag going from down to up, so it gets no further call until a
// consumer clears hasChanged. Children are visited even when the flag was already up here, since
// theirs may have been cleared separately.
void Transform::MarkChanged() {
  if (!hasChanged && listener) listener->TransformChanged(*this);
  hasChanged = true;
  for (auto* child : children_)
    child->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalizing keeps rounding errors from building up when rotations are multiplied onto each
  // other many times.
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkChanged();
}
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  SetLocalRotation(Quat::Euler(degrees));
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  return glm::normalize(parent_->rotation() * localRotation_);
}

// Multiplies scales axis by axis and ignores rotations, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left to recover the
  // local part.
  SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const { return Quat::Rotate(rotation(), Vector3(0, 0, 1)); }
Vector3 Transform::right() const { return Quat::Rotate(rotation(), Vector3(1, 0, 0)); }
Vector3 Transform::up() const { return Quat::Rotate(rotation(), Vector3(0, 1, 0)); }

Matrix4x4 Transform::localToWorldMatrix() const {
  // Applied right to left: scale, then rotation, then translation, the same order as in
  // TransformPoint.
  Matrix4x4 local = glm::translate(Matrix4x4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4x4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  // With local position (1,0,0), no rotation and scale 2, the point (1,0,0) becomes (3,0,0) in the
  // parent's space.
  Vector3 local = localPosition_ + Quat::Rotate(localRotation_, localScale_ * p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse order, beginning with the outermost ancestor. An axis with zero
// scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 unrotated = Quat::Rotate(Quat::Inverse(localRotation_), inParent - localPosition_);
  return DivideScale(unrotated, localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
  return Quat::Rotate(rotation(), d);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quat::Rotate(Quat::Inverse(rotation()), d);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
  // Subtracting the transformed origin cancels the translation and leaves rotation and scale,
  // whereas TransformDirection only rotates.
  return TransformPoint(v) - TransformPoint(Vector3(0));
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return InverseTransformPoint(v) - InverseTransformPoint(Vector3(0));
}

void Transform::Translate(const Vector3& delta, Space space) {
  // A Self delta is turned by the world rotation but not scaled, so its length is in world units.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion q = Quat::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  // Swings the offset from the point: position (3,0,0) turned 180 degrees about the y axis through
  // (1,0,0) lands on (-1,0,0). The object's own rotation then turns by the same amount.
  SetPosition(point + Quat::Rotate(q, position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

} // namespace engine
