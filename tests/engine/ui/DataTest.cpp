/*
 * Checks the UI widgets from the side of authored data: which field names they declare, whether
 * method names bound in data are called, and whether a raw value from data is read back in range.
 * Small Reflector subclasses play the loader's part: a component's Reflect hands them each field
 * by name and reference, and they note the name or write the value. The binding tests build
 * widgets on a canvas, queue pointer events and step the world to deliver them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiRegistration.h"

namespace engine::testing {
namespace {

// Collects the field names a type declares, as the data loader sees them.
class FieldNames : public Reflector {
public:
    std::set<std::string> names;
    void Bool(const char* n, bool&) override { names.insert(n); }
    void Int(const char* n, int32_t&) override { names.insert(n); }
    void Float(const char* n, float&) override { names.insert(n); }
    void String(const char* n, std::string&) override { names.insert(n); }
    void Vec2(const char* n, Vector2&) override { names.insert(n); }
    void Vec4(const char* n, Vector4&) override { names.insert(n); }
    void Colour(const char* n, Color&) override { names.insert(n); }
    void Enum(const char* n, int32_t&, const EnumInfo&) override { names.insert(n); }
    // Notes the record's own name; the function that would visit its inner fields is not called,
    // so nested names are not collected.
    void Record(const char* n, const std::function<void(Reflector&)>&) override { names.insert(n); }
    void Reference(const char* n, RefAccess&) override { names.insert(n); }
    void AssetRef(const char* n, AssetAccess&) override { names.insert(n); }
    void EventField(const char* n, EventBase&) override { names.insert(n); }
};

// Sets float fields by name, the way a loader writes data into a component.
class FloatSetter : public Reflector {
public:
    std::string name;
    float value = 0;
    // The value goes straight through the reference that Reflect hands over, so no setter of the
    // component gets to see it. Floats with another name are left as they are.
    void Float(const char* n, float& v) override {
        if (name == n) v = value;
    }
};

// Guards the names that saved pages rely on: renaming a type or field listed here would break
// their data. The lists are a minimum, so a widget may declare further fields without failing.
TEST(UiDataTest, EveryWidgetIsRegisteredWithTheFieldsPagesAreAuthoredWith) {
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    } cases[] = {
        {"Canvas", {"renderMode", "sortingLayer", "sortingOrder", "referenceResolution", "matchWidthOrHeight"}},
        {"RectTransform", {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"Image", {"color", "raycastTarget", "sprite", "imageType", "fillMethod", "fillOrigin", "fillAmount",
                   "fillClockwise", "preserveAspect"}},
        {"RawImage", {"color", "texture", "renderTexture", "uvRect"}},
        {"Text", {"text", "fontSize", "color", "alignment", "horizontalOverflow", "verticalOverflow",
                  "resizeTextForBestFit"}},
        {"Button", {"interactable", "transition", "colors", "targetGraphic", "onClick"}},
        {"Toggle", {"interactable", "isOn", "graphic", "group", "onValueChanged"}},
        {"ToggleGroup", {"allowSwitchOff"}},
        {"Slider", {"value", "minValue", "maxValue", "wholeNumbers", "fillRect", "handleRect", "direction",
                    "onValueChanged"}},
        {"EventTrigger", {"onPointerDown", "onPointerUp", "onPointerClick"}},
    };
    for (auto& c : cases) {
        auto comp = registry.Create(c.type);
        // Stops the test on an unknown type, since Reflect below needs an object.
        ASSERT_TRUE(comp) << c.type;
        FieldNames names;
        comp->Reflect(names);
        for (auto& f : c.fields) EXPECT_TRUE(names.names.count(f)) << c.type << "." << f;
    }
}

// The pad's press and release bound in data call methods by name, in order.
class PadHandler : public Component {
public:
    std::vector<std::string> calls;
    void Down() { calls.push_back("down"); }
    void Up() { calls.push_back("up"); }
    // The names used in data are set here and differ from the C++ names: "OnPointerDown" calls
    // Down. Data binds to the string, so the method itself can be renamed freely.
    void Reflect(Reflector& r) override {
        r.Method("OnPointerDown", &PadHandler::Down);
        r.Method("OnPointerUp", &PadHandler::Up);
    }
};

using UiDataBindingTest = UiTest;

// The trigger sits on the pad and the handler on another object, so the call has to go by the
// target and method name stored in the entry. Down and up are stepped apart to show that each
// calls its own method and no other.
TEST_F(UiDataBindingTest, PointerTriggersCallMethodsBoundInData) {
    GameObject* canvas = MakeCanvas();
    GameObject* pad = MakeWidget(canvas, "Pad", {400, 400});
    GameObject* player = world.Create("Player");
    auto* handler = player->AddComponent<PadHandler>();
    auto* trigger = pad->AddComponent<EventTrigger>();
    trigger->onPointerDown.persistentCalls.push_back({Ref<GameObject>(player), "", "OnPointerDown", {}});
    trigger->onPointerUp.persistentCalls.push_back({Ref<GameObject>(player), "", "OnPointerUp", {}});
    // This point is the middle of the canvas, where the pad is centred.
    events->QueuePointer(0, {540, 960}, PointerAction::Down);
    world.Step();
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"down"}));
    events->QueuePointer(0, {540, 960}, PointerAction::Up);
    world.Step();
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(world.log().Errors().empty());
}

// 1.7 is written past any setter, and the getter must still answer 1.
TEST_F(UiDataBindingTest, FillAmountFromDataStillReadsClamped) {
    auto* img = MakeWidget(MakeCanvas(), "Ring", {10, 10})->GetComponent<Image>();
    FloatSetter set;
    set.name = "fillAmount";
    set.value = 1.7f;
    img->Reflect(set);
    EXPECT_EQ(img->fillAmount(), 1);
}

}  // namespace
}  // namespace engine::testing
