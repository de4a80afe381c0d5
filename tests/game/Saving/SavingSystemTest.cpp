// The save system over a real data folder: what a save holds, the entity key rule, the
// atomic write with its backup, and recovery from files that do not decode.
#include "SaveKit.h"

#include "engine/platform/AtomicFile.h"
#include "game/Inventories/KeyPack.h"
#include "game/Inventories/Purse.h"

using namespace VantorGame::Saving;
using VantorGame::Inventories::KeyPack;
using VantorGame::Inventories::Purse;

namespace {

// Each test gets a new SaveWorld, so no slot, backup or purse carries over from one test to the
// next.
class SavingSystemTest : public ::testing::Test {
protected:
    savetest::SaveWorld s;
    // UpdateCount adds to the purse instead of setting it. On a purse just added, count is
    // therefore the total, while a later UpdateCount(10) on a purse of 10 gives 20.
    Purse* PurseOn(engine::GameObject* go, float count) {
        auto* p = go->AddComponent<Purse>();
        p->UpdateCount(count);
        return p;
    }
};

TEST_F(SavingSystemTest, SavingIntoAMissingSlotWritesTheLevelAndEveryActiveEntity) {
    s.levels->currentLevelIndex = 3;
    PurseOn(s.Entity("Player", "player", false), 40);
    PurseOn(s.Entity("Dropper", "drops"), 1);
    auto* hidden = s.Entity("Hidden", "hidden");
    PurseOn(hidden, 9);
    // The hidden object has a purse and an identifier like the others, so being inactive is the
    // one reason for its entry to be left out.
    hidden->SetActive(false);

    ASSERT_TRUE(s.system->Save("sav_3"));
    SaveValue file = s.Read("sav_3");
    std::set<std::string> keys;
    for (auto& [k, v] : file.MapEntries()) keys.insert(k);
    // At level 3 the generated id "drops" becomes "drops-3", while "player" was made with autoGen
    // false and stays as it is. The level index is stored beside the entities in the same map.
    EXPECT_EQ(keys, (std::set<std::string>{"lastLevelIndex", "player", "drops-3"}));
    EXPECT_EQ(*file.Find("lastLevelIndex"), SaveValue(int32_t(3)));
    // An entity's entry is itself a map, from component type name to that component's state.
    EXPECT_EQ(*file.Find("player")->Find("VantorGame.Inventories.Purse"), SaveValue(40.0f));
}

// The level is part of a generated key, so one object saved at levels 4 and 5 leaves two entries.
// The second save has to merge with what the file already holds, or "d-4" would be lost.
TEST_F(SavingSystemTest, SavingFromTwoLevelsIntoOneSlotKeepsBothLevelsEntries) {
    auto* purse = PurseOn(s.Entity("Dropper", "d"), 4);
    s.levels->currentLevelIndex = 4;
    ASSERT_TRUE(s.system->Save("slot"));
    // Adds 1 to the 4 already there, so "d-5" must hold 5 while "d-4" still holds 4.
    purse->UpdateCount(1);
    s.levels->currentLevelIndex = 5;
    ASSERT_TRUE(s.system->Save("slot"));
    SaveValue file = s.Read("slot");
    EXPECT_EQ(*file.Find("d-4")->Find("VantorGame.Inventories.Purse"), SaveValue(4.0f));
    EXPECT_EQ(*file.Find("d-5")->Find("VantorGame.Inventories.Purse"), SaveValue(5.0f));
    EXPECT_EQ(*file.Find("lastLevelIndex"), SaveValue(int32_t(5)));
}

// The identifiers in use are kept for the process; a run after another one in the same
// process must find the first run's identifiers free again, not taken.
TEST(SaveableEntityIdentifiers, ARunAfterAnotherFindsItsIdentifiersFree) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Declared inside the loop, so the first run's world is destroyed before the second one
        // claims the same identifier.
        savetest::SaveWorld s;
        auto* first = s.Entity("Player", "player", false)->GetComponent<SaveableEntity>();
        auto* second = s.Entity("Copy", "player", false)->GetComponent<SaveableEntity>();
        EXPECT_TRUE(first->IsUnique("player"));
        EXPECT_FALSE(second->IsUnique("player")) << "taken within the run";
    }
}

// Up to and including level 1000 a generated key is id-current, and from 1001 on it is
// id-last-current. So "x" at level 1001 after level 1000 gives "x-1000-1001". Without autoGen the
// id is returned unchanged at any level.
TEST(SaveableEntityKey, FollowsTheLevelRule) {
    struct Case {
        const char* id;
        bool autoGen;
        int32_t cur, last;
        const char* key;
    };
    for (const Case& c : std::vector<Case>{{"a1b2", true, 7, 1, "a1b2-7"},
                                           {"a1b2", true, 1000, 4, "a1b2-1000"},
                                           {"a1b2", true, 1001, 1, "a1b2-1-1001"},
                                           {"x", true, 1001, 1000, "x-1000-1001"},
                                           {"player", false, 1001, 3, "player"},
                                           {"player", false, 2, 1, "player"}})
        EXPECT_EQ(SaveableEntity::KeyFor(c.id, c.autoGen, c.cur, c.last), c.key) << c.id << " " << c.cur;
}

TEST_F(SavingSystemTest, PastLevelThousandTheKeyCarriesTheFilesLastLevel) {
    // The planted file supplies the last level. Save must use this 1000 for the keys before it
    // replaces the entry with 1001.
    s.WriteSlot("slot", SaveValue::Map({{"lastLevelIndex", SaveValue(int32_t(1000))}}));
    PurseOn(s.Entity("E", "x"), 2);
    s.levels->currentLevelIndex = 1001;
    ASSERT_TRUE(s.system->Save("slot"));
    SaveValue file = s.Read("slot");
    EXPECT_NE(file.Find("x-1000-1001"), nullptr) << file.Describe();
    EXPECT_EQ(*file.Find("lastLevelIndex"), SaveValue(int32_t(1001)));
    // Restoring reads the same key back.
    auto* fresh = s.Entity("E2", "x")->AddComponent<Purse>();
    // The state is rebuilt with last level 1000 because the saved file now says 1001, and
    // restoring from that would look for "x-1001-1001" instead.
    s.system->RestoreState(SaveValue::Map({{"lastLevelIndex", SaveValue(int32_t(1000))}, {"x-1000-1001", *file.Find("x-1000-1001")}}));
    EXPECT_EQ(fresh->GetCount(), 2.0f);
}

TEST_F(SavingSystemTest, AComponentWithoutAnEntryKeepsItsFreshState) {
    auto* go = s.Entity("Player", "player", false);
    auto* purse = go->AddComponent<Purse>();
    auto* keys = go->AddComponent<KeyPack>();
    // The saved state below has an entry for the purse but none for the keys, so the pack must
    // still report its starting count of 3.
    keys->startCount = 3;
    s.levels->currentLevelIndex = 2;
    s.system->RestoreState(SaveValue::Map(
        {{"player", SaveValue::Map({{"VantorGame.Inventories.Purse", SaveValue(250.0f)}})}}));
    EXPECT_EQ(purse->GetCount(), 250.0f);
    EXPECT_EQ(keys->GetCount(), 3.0f);
}

TEST_F(SavingSystemTest, ListSavesYieldsOnlyDotSavNames) {
    // Only the first two names qualify. The others have ".sav" in the middle, in upper case or not
    // at all, and the listed names come back without the extension.
    for (const char* name : {"sav_1.sav", "sav_2.sav", "notes.txt", "sav_2.sav.bak", "sav_3.sav.corrupt", "x.SAV"})
        s.WriteBytes(name, "x");
    auto names = s.system->ListSaves();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"sav_1", "sav_2"}));
}

TEST_F(SavingSystemTest, TheReplacedFileIsKeptAsTheBackup) {
    auto* purse = PurseOn(s.Entity("Player", "player", false), 10);
    s.levels->currentLevelIndex = 1;
    ASSERT_TRUE(s.system->Save("sav_1"));
    // The first save had no file to replace, so there is no backup yet.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_1.sav"}));
    purse->UpdateCount(10);
    ASSERT_TRUE(s.system->Save("sav_1"));
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_1.sav", "sav_1.sav.bak"}));
    EXPECT_EQ(*s.Read("sav_1").Find("player")->Find("VantorGame.Inventories.Purse"), SaveValue(20.0f));
    // Read appends ".sav" to the slot name, so the backup is renamed to a slot of its own to be
    // decoded. It must hold the 10 of the first save, while the slot holds 20.
    std::filesystem::rename(s.File("sav_1.sav.bak"), s.File("old.sav"));
    EXPECT_EQ(*s.Read("old").Find("player")->Find("VantorGame.Inventories.Purse"), SaveValue(10.0f));
}

TEST_F(SavingSystemTest, AFailedWriteLeavesTheOldFileWhole) {
    PurseOn(s.Entity("Player", "player", false), 10);
    s.levels->currentLevelIndex = 1;
    ASSERT_TRUE(s.system->Save("sav_1"));
    // Fails the write at each step in turn. Whichever step breaks, Save must report false and the
    // slot must still decode to the first save's 10.
    for (auto step : {engine::AtomicWriteStep::Open, engine::AtomicWriteStep::Write, engine::AtomicWriteStep::Sync,
                      engine::AtomicWriteStep::Rename}) {
        // The step is captured by value because the hook is stored and called later, from inside
        // Save.
        engine::SetAtomicWriteFault([step](engine::AtomicWriteStep at) { return at == step; });
        EXPECT_FALSE(s.system->Save("sav_1"));
        // The hook is set through a free function and does not belong to this world, so it is
        // removed in each pass. The check above is an EXPECT so that a failure cannot skip this
        // line.
        engine::SetAtomicWriteFault({});
        EXPECT_EQ(*s.Read("sav_1").Find("player")->Find("VantorGame.Inventories.Purse"), SaveValue(10.0f));
    }
    EXPECT_TRUE(s.gw.log().Contains("Failed to save"));
}

TEST_F(SavingSystemTest, ABadFileFallsBackToItsBackupAndGoesAside) {
    auto* purse = PurseOn(s.Entity("Player", "player", false), 10);
    s.levels->currentLevelIndex = 1;
    ASSERT_TRUE(s.system->Save("sav_1"));
    purse->UpdateCount(5);
    ASSERT_TRUE(s.system->Save("sav_1"));  // backup: 10, file: 15
    s.WriteBytes("sav_1.sav", "VSAV garbage");

    // The purse now holds 115, so a count of 10 after loading can only have come from the backup.
    purse->UpdateCount(100);
    ASSERT_TRUE(s.system->Load("sav_1"));
    EXPECT_EQ(purse->GetCount(), 10.0f);
    EXPECT_TRUE(s.gw.log().Contains("Failed to deserialize. Reason: "));
    // The unreadable slot file was renamed to ".corrupt" and the backup stayed under its own name.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_1.sav.bak", "sav_1.sav.corrupt"}));
    // The next save writes the slot beside the good backup, not over it.
    ASSERT_TRUE(s.system->Save("sav_1"));
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_1.sav", "sav_1.sav.bak", "sav_1.sav.corrupt"}));
}

TEST_F(SavingSystemTest, WhenFileAndBackupAreBadNothingIsRestoredAndBothGoAside) {
    auto* purse = PurseOn(s.Entity("Player", "player", false), 7);
    // An empty file and a very short one. Neither decodes, so Load has nothing to fall back on and
    // must leave the purse at 7.
    s.WriteBytes("sav_2.sav", "");
    s.WriteBytes("sav_2.sav.bak", "VSAV\x05");
    EXPECT_FALSE(s.system->Load("sav_2"));
    EXPECT_EQ(purse->GetCount(), 7.0f);
    // ".corrupt" is appended to the full name, so the slot and its backup go aside without
    // colliding.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_2.sav.corrupt", "sav_2.sav.bak.corrupt"}));
    // A root that is not a map is refused the same way.
    s.WriteSlot("sav_3", SaveValue::List({SaveValue(int32_t(1))}));
    // LoadFile is called instead of Load because its result carries the error text, which shows
    // that the root was the reason for the refusal.
    SaveLoad r = s.system->LoadFile("sav_3");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("the root is a"), std::string::npos) << r.error;
}

TEST_F(SavingSystemTest, AMissingFileReadsAsAnEmptyMap) {
    // A slot that was never written is not an error, unlike one that fails to decode: the result
    // is ok and the state is an empty map.
    SaveLoad r = s.system->LoadFile("nothing");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.state, SaveValue::Map());
    EXPECT_TRUE(s.gw.log().Contains("Loading to "));
    s.system->Delete("nothing");  // not an error
}

}  // namespace

namespace {

TEST_F(SavingSystemTest, AFileOverTheSizeLimitIsRefusedUnread) {
    std::filesystem::create_directories(s.gw.DataFolder());
    // The comma expression first creates the empty file and then yields its path, so that
    // resize_file has something to grow. 100u << 20 is 104857600 bytes, or 100 MiB, well over the
    // limit of 16 MiB.
    std::filesystem::resize_file((std::ofstream(s.File("sav_9.sav")), s.File("sav_9.sav")), 100u << 20);
    SaveLoad r = s.system->LoadFile("sav_9");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("over the 16 MiB limit"), std::string::npos) << r.error;
}

}  // namespace
