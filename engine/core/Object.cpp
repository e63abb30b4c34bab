/*
 * Gives each object a process-wide number and a shared liveness cell, which can outlive the object
 * so that remaining handles read empty.
 */
#include "engine/core/Object.hpp"

#include "engine/core/Ref.hpp"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object()
    : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})), instanceId_(nextInstanceId++) {}

Object::~Object() { MarkDead(); }

bool Object::IsDead() const { return handle_->object == nullptr; }

void Object::MarkDead() { handle_->object = nullptr; }

} // namespace engine
