#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId++), liveness(std::make_shared<Liveness>()) {}
// A copy is a new object: new id, its own liveness.
Object::Object(const Object&) : Object() {}
Object::~Object() { liveness->alive = false; }

}  // namespace engine
