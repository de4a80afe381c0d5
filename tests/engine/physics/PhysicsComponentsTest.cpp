/*
 * Checks the contract that physics and navigation components keep with the registry and the
 * reflector, and that a copied object gets its own place in the physics world. The first test
 * creates components by type name and lists the fields they reflect. The second instantiates a
 * crate and then destroys the original, using counts and rays to show that the copy stands apart
 * from it.
 */
#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/nav/NavComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine::testing {
namespace {

// Lists the designer field names a component declares.
class FieldNames final : public Reflector {
public:
    // Only the name is recorded and the value is left untouched, so reflecting through this class
    // does not alter the component. Names gather in the order the component declares them.
    void Bool(const char* n, bool&) override { names.push_back(n); }
    void Int(const char* n, int32_t&) override { names.push_back(n); }
    void Float(const char* n, float&) override { names.push_back(n); }
    void Vec3(const char* n, Vector3&) override { names.push_back(n); }
    void Layers(const char* n, LayerMask&) override { names.push_back(n); }
    // A list adds its own name once; its elements are not visited.
    void List(const char* n, ListAccess&) override { names.push_back(n); }
    std::vector<std::string> names;
};

TEST(PhysicsComponents, RegisteredUnderPlainNamesWithTheirDesignerFields) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    RegisterNavComponents(registry);
    using Names = std::vector<std::string>;
    struct Case {
        const char* type;
        Names fields;
    } cases[] = {
        {"BoxCollider", {"isTrigger", "center", "queryOnly", "size"}},
        {"SphereCollider", {"isTrigger", "center", "queryOnly", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "queryOnly", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "center", "queryOnly", "vertices", "triangles"}},
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic"}},
        {"NavMeshAgent",
         {"speed", "angularSpeed", "acceleration", "stoppingDistance", "autoBraking", "radius", "height", "baseOffset",
          "updatePosition", "updateRotation"}},
        {"NavMeshSettings",
         {"agentRadius", "agentHeight", "agentMaxClimb", "agentMaxSlope", "cellSize", "cellHeight", "minRegionArea",
          "walkableMask"}},
    };
    // The components come straight from the registry, with no scene or GameObject set up here, so
    // creating and reflecting them must work without either.
    for (const Case& c : cases) {
        auto component = registry.Create(c.type);
        ASSERT_TRUE(component) << c.type;
        EXPECT_EQ(registry.NameOf(*component), c.type);
        FieldNames f;
        component->Reflect(f);
        // Compares whole vectors, so a renamed, added, missing or reordered field fails.
        EXPECT_EQ(f.names, c.fields) << c.type;
    }
}

TEST(PhysicsComponents, CopiesRegisterAsTheirOwnBodies) {
    PhysicsScene s;
    GameObject* crate = s.world.Create("Crate");
    crate->transform()->SetPosition({0, 0, 5});
    auto* box = crate->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(false);
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* copy = s.world->Instantiate(crate, Vector3(6, 0, 5), Quaternion(1, 0, 0, 0));
    // Read before any step: the copy must already be registered when Instantiate returns.
    EXPECT_EQ(s.physics->ColliderCount(), 2u);
    EXPECT_EQ(s.physics->BodyCount(), 2u);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vector3(2, 2, 2));
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic());
    auto hit = Physics::Raycast({6, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, copy);
    s.world->Destroy(crate);
    // The step comes before the count, so the test does not require Destroy to act at once.
    s.world.Step();
    EXPECT_EQ(s.physics->ColliderCount(), 1u);
    // This ray passes where the crate stood; the copy, 2 wide at x = 6, starts at x = 5 and is out
    // of its way.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace engine::testing
