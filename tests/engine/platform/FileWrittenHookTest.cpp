// The hook that hears of every file a write has finished with (the web build copies the
// data folder into the browser's storage from it): it must come after the file is
// complete, once per finished file, and never for a write that failed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Prefs.h"

namespace engine {
namespace {

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each call as (file name, what the file held when the hook ran).
class HeardWrites {
public:
    HeardWrites() {
        SetFileWrittenHook([this](const std::filesystem::path& p) { heard.emplace_back(p.filename(), Read(p)); });
    }
    ~HeardWrites() {
        SetFileWrittenHook({});
        SetAtomicWriteFault({});
    }
    std::vector<std::pair<std::string, std::string>> heard;
};

TEST(FileWrittenHook, HearsEachReplacementAndBackupOnceTheyAreComplete) {
    testing::TempFolder t;
    HeardWrites writes;
    const auto file = t.path / "slot.sav", backup = t.path / "slot.sav.bak";
    ASSERT_TRUE(WriteFileAtomic(file, "first"));
    ASSERT_TRUE(KeepBackup(file, backup));
    ASSERT_TRUE(WriteFileAtomic(file, "second"));
    // Nothing to back up: no file changed, nothing to hear.
    ASSERT_TRUE(KeepBackup(t.path / "none.sav", t.path / "none.sav.bak"));
    using Heard = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(writes.heard, (Heard{{"slot.sav", "first"}, {"slot.sav.bak", "first"}, {"slot.sav", "second"}}));
}

TEST(FileWrittenHook, AFailedWriteIsNeverHeard) {
    for (AtomicWriteStep step :
         {AtomicWriteStep::Open, AtomicWriteStep::Write, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        testing::TempFolder t;
        HeardWrites writes;
        SetAtomicWriteFault([step](AtomicWriteStep s) { return s == step; });
        EXPECT_FALSE(WriteFileAtomic(t.path / "prefs.json", "{}"));
        EXPECT_TRUE(writes.heard.empty()) << int(step);
    }
}

TEST(FileWrittenHook, HearsTheDataFolderHelpersAndPreferences) {
    testing::ScopedDataDir data;
    HeardWrites writes;
    ASSERT_TRUE(DataDir::WriteFile("saves/a.sav", "bytes"));
    ASSERT_TRUE(DataDir::AppendFile("analytics.jsonl", "{}\n"));
    ASSERT_TRUE(DataDir::AppendFile("analytics.jsonl", "{}\n"));
    ASSERT_TRUE(DataDir::DeleteFile("saves/a.sav"));
    EXPECT_FALSE(DataDir::DeleteFile("saves/a.sav"));  // gone already: nothing changed
    Prefs::SetInt("coins", 5);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(writes.heard.size(), 5u);
    EXPECT_EQ(writes.heard[0], std::make_pair(std::string("a.sav"), std::string("bytes")));
    EXPECT_EQ(writes.heard[2], std::make_pair(std::string("analytics.jsonl"), std::string("{}\n{}\n")));
    EXPECT_EQ(writes.heard[3], std::make_pair(std::string("a.sav"), std::string("<missing>")));
    EXPECT_EQ(writes.heard[4].first, "prefs.json");
    EXPECT_NE(writes.heard[4].second.find("\"coins\": 5"), std::string::npos) << writes.heard[4].second;
}

}  // namespace
}  // namespace engine
