// The frame fence waits for the frame before the last one: never for the frame it has just
// marked (the game and the driver would stop overlapping) and never not at all (frames
// pile up inside a driver whose swap does not block).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameFence.h"

namespace vantor {
namespace {

// What the fence asked of the driver, fences named by the order they were made.
struct DriverLog {
    static inline std::vector<std::string> calls;
    static inline int made = 0;
    static inline int timeOutOn = 0;  // the fence whose wait runs out, 0 for none

    static std::string Name(void* fence) { return std::to_string(reinterpret_cast<std::intptr_t>(fence)); }
    static FrameSyncCalls Fake() {
        calls.clear();
        made = 0;
        timeOutOn = 0;
        return {
            []() -> void* {
                calls.push_back("mark " + std::to_string(++made));
                return reinterpret_cast<void*>(std::intptr_t(made));
            },
            [](void* f) {
                calls.push_back("wait " + Name(f));
                return reinterpret_cast<std::intptr_t>(f) != timeOutOn;
            },
            [](void* f) { calls.push_back("forget " + Name(f)); },
            [] { calls.push_back("flush"); },
        };
    }
};

TEST(FrameFence, EachFrameWaitsForTheOneBeforeAndEveryFenceIsDeleted) {
    {
        FrameFence fence(DriverLog::Fake());
        fence.FrameSubmitted();
        fence.FrameSubmitted();
        fence.FrameSubmitted();
        EXPECT_EQ(fence.timeouts(), 0);
    }
    const std::vector<std::string> expected{
        "mark 1", "flush",                                // the first frame has nothing to wait for
        "wait 1", "forget 1", "mark 2", "flush",          // the second waits for the first
        "wait 2", "forget 2", "mark 3", "flush",          // and so on
        "forget 3",                                       // the last one goes with the fence
    };
    EXPECT_EQ(DriverLog::calls, expected);
}

TEST(FrameFence, AWaitThatRunsOutIsCountedAndTheFramesGoOn) {
    FrameFence fence(DriverLog::Fake());
    DriverLog::timeOutOn = 2;
    for (int frame = 0; frame < 4; ++frame) fence.FrameSubmitted();
    EXPECT_EQ(fence.timeouts(), 1);
    EXPECT_EQ(DriverLog::made, 4);
    EXPECT_EQ(DriverLog::calls[DriverLog::calls.size() - 4], "wait 3") << "the frames after a slow one are still paced";
}

}  // namespace
}  // namespace vantor
