// The save file with every level's entries (15 levels of pickups, the spy's inventory,
// equipment and packs, app flags, quests, the shop's counters): encoding it (saving, sync
// excluded), decoding it (loading), and the durable write with its backup (the sync),
// each against a plain copy of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/RatioReporter.h"
#include "engine/platform/AtomicFile.h"
#include "game/Saving/SaveCodec.h"

using namespace VantorGame::Saving;

namespace {

// Builds one fixed save tree in memory and times three jobs on it: encoding it, decoding its bytes
// and writing those bytes to disk. FullSave assembles the tree from constants, Save keeps it and
// Bytes keeps its encoded form, so the benchmarks share one input and none of them changes it.
// main asks for the size before it runs anything, which builds both statics ahead of the first
// timed loop. Copying the same bytes gives the floor that encoding and decoding are compared with.
SaveValue DropRecord(int i) {
    // The index only moves the drop: x cycles through five values and z grows by 3.5, so i = 6
    // lands at (-1.5, 0, 21).
    return SaveValue::Record("VantorGame.Inventories.DropRecord",
                             {{"itemID", SaveValue("0d89f357-dcff-50e3-bd83-b9d818970e6a")},
                              {"position", SerializableVector3(engine::Vector3(float(i % 5) - 2.5f, 0, float(i) * 3.5f))
                                               .ToSaveValue()},
                              {"number", SaveValue(int32_t(5))}});
}

SaveValue FullSave() {
    SaveValue root = SaveValue::Map();
    root.Set("lastLevelIndex", SaveValue(int32_t(15)));
    for (int level = 1; level <= 15; ++level) {
        SaveValue::Items drops;
        // Seven drops for each of 15 levels make 105 records. The list is declared inside the
        // loop, so each level starts with an empty one after the last was moved away.
        for (int i = 0; i < 7; ++i) drops.push_back(DropRecord(i));
        root.Set("level" + std::to_string(level) + "-pickups-" + std::to_string(level),
                 SaveValue::Map({{"VantorGame.Pickups.PresetDropper", SaveValue::Array(std::move(drops))}}));
    }
    SaveValue::Items slots;
    // Slots 0 to 5 hold an item with number 1, the other ten an empty value with number 0, so
    // unfilled slots are encoded too.
    for (int i = 0; i < 16; ++i)
        slots.push_back(SaveValue::Record(
            "VantorGame.Inventories.InventorySlotRecord",
            {{"itemID", i < 6 ? SaveValue("0b7a0178-0c99-5f01-8bc4-8c116570872e") : SaveValue()},
             {"number", SaveValue(int32_t(i < 6 ? 1 : 0))}}));
    root.Set("player", SaveValue::Map({
                           {"VantorGame.Inventories.Inventory", SaveValue::Array(std::move(slots))},
                           {"VantorGame.Inventories.Equipment",
                            SaveValue::EnumMap("VantorGame.Inventories.EquipLocation",
                                               {{0, SaveValue("0b7a0178-0c99-5f01-8bc4-8c116570872e")},
                                                {1, SaveValue("5c1f3a8e-2b7d-4e0f-9a61-3d2c8b7e4f10")}})},
                           {"VantorGame.Inventories.Purse", SaveValue(1234.5f)},
                           {"VantorGame.Inventories.KeyPack", SaveValue(3.0f)},
                       }));
    SaveValue flags = SaveValue::Map();
    for (const char* k : {"hasShowSignIn", "hasShowLottery", "hasFreeBox", "hasFlopBox", "hasOnlineUI"})
        flags.Set(k, SaveValue(true));
    flags.Set("winLevelDay", SaveValue(1.7e9f));
    flags.Set("winLevelDayCount", SaveValue(int32_t(4)));
    root.Set("app", SaveValue::Map({{"VantorGame.AppVars", flags}}));
    SaveValue::Items quests, stock;
    for (const char* q : {"幸运转盘", "每日签到", "每日分享"})
        quests.push_back(SaveValue::Map({{"reference", SaveValue(q)}}));
    // Entries 0 to 4 are unlocked and 5 to 19 locked, while ADCount repeats 0, 1, 2; i = 7 gives
    // 1, false, true.
    for (int i = 0; i < 20; ++i)
        stock.push_back(SaveValue::Map({{"ADCount", SaveValue(int32_t(i % 3))},
                                        {"HasRecommend", SaveValue(i % 2 == 0)},
                                        {"Locked", SaveValue(i > 4)}}));
    root.Set("quests", SaveValue::Map({{"VantorGame.SimpleQuest", SaveValue::List(std::move(quests))}}));
    root.Set("shop", SaveValue::Map({{"VantorGame.UI.SkinPage", SaveValue::List(std::move(stock))}}));
    return root;
}

const SaveValue& Save() {
    static const SaveValue save = FullSave();
    return save;
}
const std::string& Bytes() {
    static const std::string bytes = *EncodeSave(Save());
    return bytes;
}

// Baseline: copying the file's bytes once.
void BM_CopyBytes(benchmark::State& state) {
    for (auto _ : state) {
        // A new string each pass, so its allocation and release are timed with the copy.
        std::string copy = Bytes();
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["file_bytes"] = double(Bytes().size());
}
BENCHMARK(BM_CopyBytes);

void BM_EncodeSave(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = EncodeSave(Save());
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["file_bytes"] = double(Bytes().size());
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
    for (auto _ : state) {
        // The decoded tree dies at the end of the pass, so freeing it counts as part of the
        // decoding time.
        auto r = DecodeSave(Bytes());
        benchmark::DoNotOptimize(r.value.kind());
    }
}
BENCHMARK(BM_DecodeSave);

// The durable part of a save: keep the old file as the backup, write, flush, rename, sync.
void BM_WriteDurably(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vantor-save-bench";
    std::filesystem::create_directories(dir);
    const auto file = dir / "sav_15.sav";
    const auto backup = dir / "sav_15.sav.bak";
    for (auto _ : state) {
        // The backup must come before the write, which puts new contents under the same name.
        engine::KeepBackup(file, backup);
        if (!engine::WriteFileAtomic(file, Bytes())) state.SkipWithError("write failed");
    }
    // Runs after the timed loop, so the cleanup costs nothing in the figures and the next run
    // starts without a save.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteDurably)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::printf("save file with 15 levels' entries: %zu bytes\n", Bytes().size());
    // The write is set against encoding, not copying, to show what the disk step costs beside
    // producing the bytes. A pair left out by a command line filter has no time and prints no
    // ratio.
    return vantor::bench::RunWithRatios(argc, argv,
                                        {{"BM_EncodeSave", "BM_CopyBytes"},
                                         {"BM_DecodeSave", "BM_CopyBytes"},
                                         {"BM_WriteDurably", "BM_EncodeSave"}});
}
