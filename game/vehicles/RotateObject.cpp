#include "game/vehicles/RotateObject.hpp"

#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"

void RotateObject::Start() { rb = GetComponent<engine::Rigidbody>(); }

// The step rotation is applied on the right, so it turns about the object's own z axis.
void RotateObject::FixedUpdate() {
  rb->SetRotation(rb->rotation() *
                  engine::Quat::Euler(0, 0, Speed * engine::Time::FixedDeltaTime()));
}
