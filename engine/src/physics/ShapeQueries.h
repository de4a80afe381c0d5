#pragma once
// Exact ray and sphere tests against one collider's shape as last pushed to the
// world. Boxes, spheres and capsules are solved in closed form; meshes go through
// Bullet's triangle tests.
#include "PhysicsWorldImpl.h"

namespace engine::detail {

/// First entry of the ray (unit `dir`) into the shape within `maxT`; rays starting
/// inside a solid primitive never hit it. `normal` faces the ray for meshes.
bool RayShape(const ColliderNative& n, const btCollisionObject& owner, const Vector3& origin, const Vector3& dir,
              float maxT, float& t, Vector3& normal);

/// Whether the sphere touches or overlaps the shape.
bool SphereTouchesShape(btCollisionWorld& world, const ColliderNative& n, btCollisionObject& owner,
                        const Vector3& center, float radius);

}  // namespace engine::detail
