/*
 * Loads a scene entry whose "type" key picks a component that also reflects a field called "type".
 * The loader must use the key only to choose the class, so the field keeps its default while
 * "size" is filled from the same entry.
 */
#include "DataTestKit.h"

namespace datatest {
namespace {

// A component with a designer field that shares its name with the entry's "type" key.
class Shape : public Component {
public:
    std::string type = "Simple";
    float size = 0;
    void Reflect(Reflector& r) override {
        r.Field("type", type);
        r.Field("size", size);
    }
    bool WantsUpdates() const override { return false; }
};

TEST(ReservedKeyTest, TheEntrysTypeKeyIsNotReadIntoAFieldOfTheSameName) {
    engine::testing::World w;
    ComponentRegistry components;
    components.Register<Shape>("Shape");
    AssetDatabase db("", &components);
    auto* scenes = w->AddSubsystem<SceneManager>(w.engine(), &db);
    ASSERT_TRUE(scenes->LoadSceneFromString(R"({"objects": [{"name": "A", "components": [{"type": "Shape", "size": 2}]}]})",
                                            "scenes/Shape.json"))
        << (scenes->LastErrors().empty() ? "" : scenes->LastErrors()[0].ToString());
    auto* shape = w->Find("A")->GetComponent<Shape>();
    // This would read "Shape" if the key had reached the field.
    EXPECT_EQ(shape->type, "Simple");
    EXPECT_EQ(shape->size, 2);
}

}  // namespace
}  // namespace datatest
