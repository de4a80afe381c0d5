// Scene files: any bytes loaded as a scene over the shipped assets (so prefab instances
// and asset references resolve) either build or fail with errors, and a built scene runs
// a few frames. Neither may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/SceneManager.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vantor::fuzz::FuzzWorld world(vantor::fuzz::ShippedAssets());
    auto* scenes = world.Engine().GetSubsystem<engine::SceneManager>();
    scenes->ReadBuildList();
    if (scenes->LoadSceneFromString(text, "scenes/Fuzz.json")) world.Frames(3);
    return 0;
}
