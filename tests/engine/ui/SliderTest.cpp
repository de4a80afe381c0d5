/*
 * Drives a Slider by its setters and by queued pointer events, and checks its value, the changes
 * it raises and the width of its fill. SetUp builds a new canvas, bar and fill before each test. A
 * listener appends each raised value to one vector, so a test that expects silence must clear it
 * first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

namespace engine::testing {
namespace {

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas();
        GameObject* bar = MakeWidget(canvas, "Bar", {800, 40});
        // Fill Area and Fill both stretch over their parent and add no size, so a normalized value
        // of 0.3 gives a fill 240 wide on the 800 bar.
        GameObject* area = MakeWidget(bar, "Fill Area", {0, 0}, {0, 0}, {0, 0}, {1, 1});
        GameObject* fill = MakeWidget(area, "Fill", {0, 0}, {0, 0}, {0, 0}, {1, 1});
        slider = bar->AddComponent<Slider>();
        slider->fillRect.Reset(fill->GetComponent<RectTransform>());
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
        fillRect = fill->GetComponent<RectTransform>();
    }
    Slider* slider = nullptr;
    RectTransform* fillRect = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, ValueClampsRoundsAndMovesTheFill) {
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 2, 1, 1},
        {0, 1, false, -1, 0, 0},
        {0, 10, true, 3.4f, 3, 0.3f},
        {10, 20, false, 15, 15, 0.5f},
    };
    // The rows share one slider. The last row leaves it at 15 in the range 10 to 20, which the
    // checks after the loop rely on.
    for (auto& c : cases) {
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(fillRect->anchorMax().x, c.normalized);
        EXPECT_NEAR(fillRect->canvasRect().width, 800 * c.normalized, 1e-2f);
    }
    // A value that does not change raises nothing; the silent setter raises nothing.
    values.clear();
    slider->SetValue(15);
    slider->SetValueWithoutNotify(12);
    EXPECT_TRUE(values.empty());
    EXPECT_FLOAT_EQ(slider->value(), 12);
}

TEST_F(SliderTest, PressAndDragSetTheValueWhileInteractable) {
    // The bar spans x 140..940 on screen.
    events->QueuePointer(0, {340, 960}, PointerAction::Down);
    // x 340 gives (340 - 140) / 800 = 0.25 and 740 gives 0.75. 2000 lies past the end and clamps
    // to 1, and the release there adds no fourth value.
    events->QueuePointer(0, {740, 960}, PointerAction::Move);
    events->QueuePointer(0, {2000, 960}, PointerAction::Move);
    events->QueuePointer(0, {2000, 960}, PointerAction::Up);
    world.Step();
    EXPECT_EQ(values, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    // The tap below would set 0.25 if the slider still took input.
    slider->SetInteractable(false);
    Tap({340, 960});
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

}  // namespace
}  // namespace engine::testing
