#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct ObjectHandle;

// Base of everything the engine owns and game code may point at: game objects and components.
class Object {
public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int GetInstanceID() const { return instanceId_; }
  virtual const std::string& name() const = 0;
  virtual void SetName(const std::string& name) = 0;

  // The liveness cell shared by every Ref to this object.
  const std::shared_ptr<ObjectHandle>& HandleCell() const { return handle_; }
  // True once the engine has destroyed the object (its Refs read empty).
  bool IsDead() const;
  // Clears the liveness cell before the object's memory goes, so no Ref sees a half-destroyed
  // object.
  void MarkDead();

private:
  std::shared_ptr<ObjectHandle> handle_;
  int instanceId_;
};

} // namespace engine
