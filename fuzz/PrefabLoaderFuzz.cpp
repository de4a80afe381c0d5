// Prefab files: any bytes read as prefabs/Fuzz.json in a scratch assets folder are
// either refused with errors or give a template that checks and instantiates.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/Prefab.h"
#include "fuzz/FuzzWorld.h"

namespace fs = std::filesystem;

namespace {

// One scratch folder per process, so parallel fuzzing jobs do not share it.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vantor-fuzz-prefab-" + std::to_string(::getpid()));
        fs::create_directories(d / "prefabs");
        std::ofstream(d / "build.json") << "{\"scenes\": []}";
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(Scratch() / "prefabs" / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    vantor::fuzz::FuzzWorld world(Scratch().string());
    std::vector<engine::LoadError> errors;
    auto prefab = world.Assets().LoadPrefab("prefabs/Fuzz", &errors);
    if (!prefab) return 0;
    if (!prefab->Check(world.Engine()).empty()) return 0;
    if (prefab->Instantiate(world.Engine())) world.Frames(3);
    return 0;
}
