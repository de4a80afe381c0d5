#pragma once
// Base of everything that lives in a scene and can be referred to weakly.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Shared liveness flag: weak references read it to know whether their target is gone.
struct Liveness {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    /// Unique id of this object within the process run.
    int64_t InstanceId() const { return instanceId; }
    const std::shared_ptr<Liveness>& LivenessFlag() const { return liveness; }
    /// True once Destroy has been requested (the object lives until the frame's sweep).
    bool IsDestroying() const { return destroying; }

protected:
    void MarkDead() { liveness->alive = false; }
    friend class Engine;
    bool destroying = false;

private:
    int64_t instanceId;
    std::shared_ptr<Liveness> liveness;
};

}  // namespace engine
