// The backup kept beside a file that is about to be replaced, and the clean-up of the
// temporaries a killed write leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "TempFolder.h"
#include "engine/platform/AtomicFile.h"

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns a set because directory iteration has no fixed order.
std::set<std::string> Names(const std::filesystem::path& dir) {
    std::set<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

TEST(KeepBackup, TheBackupKeepsTheReplacedBytesWhileTheFileMovesOn) {
    engine::testing::TempFolder t;
    const auto file = t.path / "slot.sav", backup = t.path / "slot.sav.bak";
    EXPECT_TRUE(engine::KeepBackup(file, backup));  // nothing to keep yet
    EXPECT_FALSE(std::filesystem::exists(backup));
    ASSERT_TRUE(engine::WriteFileAtomic(file, "first"));
    ASSERT_TRUE(engine::KeepBackup(file, backup));
    ASSERT_TRUE(engine::WriteFileAtomic(file, "second"));
    EXPECT_EQ(Read(file), "second");
    EXPECT_EQ(Read(backup), "first");
    // A backup already exists this time, and it must be replaced by "second" rather than kept or
    // refused.
    ASSERT_TRUE(engine::KeepBackup(file, backup));
    ASSERT_TRUE(engine::WriteFileAtomic(file, "third"));
    EXPECT_EQ(Read(backup), "second");
    // Neither the writes nor the backups may leave a temporary behind.
    EXPECT_EQ(Names(t.path), (std::set<std::string>{"slot.sav", "slot.sav.bak"}));
}

TEST(RemoveStaleTemporaries, RemovesOnlyTheWritersOwnLeftovers) {
    engine::testing::TempFolder t;
    // The first three must go: a leading dot, a name, then ".tmp-" with six characters or "link".
    // The rest each miss something, such as the dot, the name before ".tmp-" or the right length
    // after it.
    for (const char* name : {".sav_2.sav.tmp-a1B2c3", ".prefs.json.tmp-XyZ123", ".sav_2.sav.bak.tmp-link",
                             "sav_2.sav", ".hidden", "notes.tmp-abcdef", ".x.tmp-toolongname", ".tmp-abcdef"})
        std::ofstream(t.path / name) << "x";
    EXPECT_EQ(engine::RemoveStaleTemporaries(t.path), 3);
    EXPECT_EQ(Names(t.path), (std::set<std::string>{"sav_2.sav", ".hidden", "notes.tmp-abcdef", ".x.tmp-toolongname",
                                                    ".tmp-abcdef"}));
}

}  // namespace
