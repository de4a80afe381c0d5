#include <gtest/gtest.h>

#include "World.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflect.h"
#include "engine/data/DataFiles.h"
#include "game/VantorGame.h"

namespace {

// Moves every plain designer field away from its default, so a field the copy forgets
// shows as a difference. References and events are left alone (Instantiate's own tests
// cover their remapping); lists get one element, itself moved away from its default.
class Nudger final : public engine::Reflector {
public:
    void Bool(const char*, bool& v) override { v = !v; }
    void Int(const char*, int32_t& v) override { v += 3; }
    void Int64(const char*, int64_t& v) override { v += 5; }
    void Float(const char*, float& v) override { v += 1.25f; }
    void Double(const char*, double& v) override { v += 2.5; }
    void String(const char*, std::string& v) override { v += "·copy"; }
    void Vec2(const char*, engine::Vector2& v) override { v += engine::Vector2(1, 2); }
    void Vec3(const char*, engine::Vector3& v) override { v += engine::Vector3(1, 2, 3); }
    void Vec4(const char*, engine::Vector4& v) override { v += engine::Vector4(1, 2, 3, 4); }
    void Quat(const char*, engine::Quaternion& v) override {
        v = glm::angleAxis(0.5f, engine::Vector3(0, 1, 0)) * v;
    }
    void Colour(const char*, engine::Color& v) override { v = engine::Color(0.1f, 0.2f, 0.3f, 0.4f); }
    void Layers(const char*, engine::LayerMask& v) override { v = engine::LayerMask(v.value ^ 0b1010); }
    void Enum(const char*, int32_t& v, const engine::EnumInfo& info) override {
        if (info.names.size() < 2) return;
        const int32_t last = info.first + int32_t(info.names.size()) - 1;
        v = v == last ? info.first : last;
    }
    void List(const char*, engine::ListAccess& access) override {
        access.Resize(1);
        access.Element(*this, 0);
    }
};

// Every registered component type: a field set on the template survives Instantiate.
// A new component passes by listing its designer fields in Reflect; its copy is made
// from them.
TEST(RegisteredTypes, EveryDesignerFieldSurvivesInstantiate) {
    engine::ComponentRegistry components;
    engine::AssetRegistry assets;
    VantorGame::RegisterAll(components, assets);
    engine::testing::World w;
    int checked = 0;
    for (const std::string& name : components.Names()) {
        if (name == "Transform" || name == "RectTransform") continue;  // the pose has its own copy
        SCOPED_TRACE(name);
        // Inactive, so neither the template nor its copy wakes with the nudged values.
        engine::GameObject* tmpl = w.Create("Template");
        tmpl->SetActive(false);
        engine::Component* original = tmpl->AddComponent(components.Create(name));
        ASSERT_NE(original, nullptr);
        const std::string defaults = engine::FieldsToJson(*original);
        Nudger nudge;
        original->Reflect(nudge);
        const std::string nudged = engine::FieldsToJson(*original);

        engine::GameObject* copy = w->Instantiate(tmpl);
        ASSERT_NE(copy, nullptr);
        engine::Component* cloned = nullptr;
        for (engine::Component* c : copy->GetComponents<engine::Component>())
            if (c->TypeName() == name) cloned = c;
        ASSERT_NE(cloned, nullptr) << "the copy lacks the component";
        EXPECT_EQ(engine::FieldsToJson(*cloned), nudged);
        if (nudged != defaults) ++checked;
        w->Destroy(tmpl);
        w->Destroy(copy);
        w.Step();
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
