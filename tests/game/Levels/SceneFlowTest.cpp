// The scene flow with real scene loads: the slot named after the level, saves around
// every change and at pause or quit, the home scene's choice, recovery from an unreadable
// save, and the fader's real-time fades.
#include "../Saving/SaveKit.h"

#include "engine/core/Time.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Inventories/Purse.h"
#include "game/Levels/Fader.h"
#include "game/Levels/HomeScene.h"

using namespace VantorGame::Levels;
using namespace VantorGame::Saving;
using VantorGame::Inventories::Purse;

namespace {

// Shared by all twelve levels. The fixed identifier "player", with automatic ids off, gives the
// player the same key in each level's save, which is how a purse saved in one level is restored
// into the next.
constexpr const char* kPlayerScene = R"({"objects": [{"name": "Player", "tag": "Player", "components": [
    {"type": "VantorGame.Saving.SaveableEntity", "uniqueIdentifier": "player", "autoGenUID": false},
    {"type": "VantorGame.Inventories.Purse"}]}]})";

// Builds a game with a home scene, twelve levels and a fader for each test. A typical test writes
// a slot with SlotWithPurse, starts a change through the wrapper, waits in Settle, then compares
// the live purse from PlayerPurse with the one on disk from SavedPurse.
class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() {
        std::vector<std::string> build = {"Home"};
        // "Home" takes index 0 of the build list, so the n pushed to levelMapping is also the
        // build index of level n: 7 leads to "Vantor-Game-Level 7". Keep "Home" first or these
        // numbers shift.
        for (int n = 1; n <= 12; ++n) {
            s.gw.WriteAsset("scenes/Vantor-Game-Level " + std::to_string(n) + ".json", kPlayerScene);
            build.push_back("Vantor-Game-Level " + std::to_string(n));
            s.levels->levelMapping.push_back(n);
        }
        s.gw.WriteAsset("scenes/Home.json", R"({"objects": [{"name": "Home", "components": [
            {"type": "VantorGame.Levels.HomeScene"}]}]})");
        s.gw.WriteBuildList(build);
        auto* cover = s.gw->CreateGameObject("Fader");
        group = cover->AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        fader = cover->AddComponent<Fader>();
        // The tests keep using the raw group and fader pointers after scene loads, so the object
        // that carries them must outlive the scenes.
        s.gw->MarkPersistent(cover);
    }
    /// Frames until the running scene change and its fade have ended.
    void Settle() {
        // The limit of 300 frames turns a change that never ends into a failed assertion instead
        // of a hang. These assertions leave only Settle, not the test that called it.
        for (int i = 0; i < 300 && (s.wrapper->IsChangingScene() || fader->currentActiveFade); ++i) s.gw.Step();
        ASSERT_FALSE(s.wrapper->IsChangingScene());
        ASSERT_FALSE(fader->currentActiveFade);
    }
    // Looks the player up afresh on each call because a scene load brings a new Player. Don't keep
    // the result across Settle. It is null when there is no tagged player or the player has no
    // Purse.
    Purse* PlayerPurse() {
        engine::GameObject* p = s.gw->FindWithTag("Player");
        return p ? p->GetComponent<Purse>() : nullptr;
    }
    // Writes the slot file and also makes it the current slot in the preferences. After several
    // calls the last slot is the current one, so a test that needs another preference must set it
    // afterwards. The slot's name and the stored level are independent and may disagree.
    void SlotWithPurse(const std::string& slot, int32_t level, float money) {
        s.WriteSlot(slot, SaveValue::Map({{"lastLevelIndex", SaveValue(level)},
                                          {"player", SaveValue::Map({{"VantorGame.Inventories.Purse", SaveValue(money)}})}}));
        engine::Prefs::SetString(SavingWrapper::currentSaveKey, slot);
    }
    // Returns -1 when the player, its purse or a float value is missing, which keeps "nothing
    // saved" apart from a saved purse of 0.
    float SavedPurse(const std::string& slot) {
        SaveValue file = s.Read(slot);
        const SaveValue* p = file.Find("player");
        return p && p->Find("VantorGame.Inventories.Purse") ? p->Find("VantorGame.Inventories.Purse")->GetFloat().value_or(-1)
                                                            : -1;
    }

    savetest::SaveWorld s;
    engine::CanvasGroup* group = nullptr;
    Fader* fader = nullptr;
};

// The purse starts at 40 in slot sav_1, is restored into level 7, and gains 2 there, so quitting
// must store 42 under sav_7.
TEST_F(SceneFlowTest, QuittingDuringLevelSevenLeavesExactlyItsSlot) {
    SlotWithPurse("sav_1", 1, 40);
    s.wrapper->StartLevel(7);
    Settle();
    ASSERT_EQ(s.levels->CurrentLevelIndex(), 7);
    ASSERT_NE(PlayerPurse(), nullptr);
    EXPECT_EQ(PlayerPurse()->GetCount(), 40.0f);
    PlayerPurse()->UpdateCount(2);

    s.gw->SendApplicationQuit();
    // The whole set is compared, so this also proves that sav_1.sav was removed once the save
    // moved to a new slot name.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_7.sav"}));
    EXPECT_EQ(engine::Prefs::GetString(SavingWrapper::currentSaveKey), "sav_7");
    EXPECT_EQ(SavedPurse("sav_7"), 42.0f);
    EXPECT_EQ(*s.Read("sav_7").Find("lastLevelIndex"), SaveValue(int32_t(7)));
}

TEST_F(SceneFlowTest, NextLevelSavesThePlayedLevelThenPausingReplacesItsSlot) {
    SlotWithPurse("sav_3", 3, 10);
    s.wrapper->StartLevel(3);
    Settle();
    PlayerPurse()->UpdateCount(5);
    s.wrapper->NextLevel();
    s.wrapper->NextLevel();  // a second tap while the change runs does nothing
    Settle();
    // It would be 5 if the second tap had counted.
    EXPECT_EQ(s.levels->CurrentLevelIndex(), 4);
    // Leaving level 3 saves into the slot of the level being left, with 10 + 5 = 15 in the purse,
    // and the file that was there becomes the backup. Arriving in level 4 writes nothing yet, so
    // there is no sav_4.sav.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_3.sav", "sav_3.sav.bak"}));
    EXPECT_EQ(*s.Read("sav_3").Find("lastLevelIndex"), SaveValue(int32_t(3)));
    EXPECT_EQ(PlayerPurse()->GetCount(), 15.0f);  // restored into level 4's spy

    s.gw->SendApplicationPause(true);
    s.gw->SendApplicationPause(false);  // resuming does not save
    // The pause is the first save made in level 4. It moves to a new slot name, so the old slot
    // goes together with its backup.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_4.sav"}));
    EXPECT_EQ(SavedPurse("sav_4"), 15.0f);
    EXPECT_EQ(engine::Prefs::GetString(SavingWrapper::currentSaveKey), "sav_4");
}

TEST_F(SceneFlowTest, ReloadKeepsTheSlotAndItsBackup) {
    SlotWithPurse("sav_2", 2, 10);
    s.wrapper->StartLevel(2);
    Settle();
    PlayerPurse()->UpdateCount(1);
    s.wrapper->ReloadLevel();
    Settle();
    EXPECT_EQ(s.levels->CurrentLevelIndex(), 2);
    EXPECT_EQ(PlayerPurse()->GetCount(), 11.0f);
    // Saving again under the same slot name removes nothing: the new file holds 11 and the earlier
    // one stays beside it as the backup.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_2.sav", "sav_2.sav.bak"}));
}

TEST_F(SceneFlowTest, AfterDeleteNeitherPauseNorQuitWrites) {
    SlotWithPurse("sav_5", 5, 10);
    s.wrapper->StartLevel(5);
    Settle();
    // Level 5 is still loaded after the delete, so a pause or quit would have a level to save. The
    // checks below make sure that neither one brings back the files or the preference.
    s.wrapper->Delete();
    EXPECT_TRUE(s.SaveFiles().empty());
    EXPECT_TRUE(s.wrapper->IsFirstPlay());
    s.gw->SendApplicationPause(true);
    s.gw->SendApplicationQuit();
    EXPECT_TRUE(s.SaveFiles().empty());
    EXPECT_FALSE(engine::Prefs::HasKey(SavingWrapper::currentSaveKey));
}

TEST_F(SceneFlowTest, NothingIsSavedBeforeTheFirstLevelOrInTheMiddleOfAChange) {
    SlotWithPurse("sav_6", 6, 10);
    s.gw->SendApplicationPause(true);  // no level loaded yet
    // No backup has appeared either, which shows that the slot was not rewritten with the same
    // content.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_6.sav"}));
    s.wrapper->ContinueGame();
    // Steps by hand instead of calling Settle, to stop in the short span where the level index
    // already reads 6 but the change is still running.
    for (int i = 0; i < 300 && s.levels->CurrentLevelIndex() != 6; ++i) s.gw.Step();
    ASSERT_TRUE(s.wrapper->IsChangingScene());
    s.gw->SendApplicationQuit();  // the new level is not restored yet
    // The purse in the new scene has not received its 10 yet; a save now would overwrite the
    // player's money with the scene's own value. The change then goes on, and the restore must
    // still find 10.
    EXPECT_EQ(SavedPurse("sav_6"), 10.0f);
    EXPECT_TRUE(s.gw.log().Contains("automatic save skipped"));
    Settle();
    EXPECT_EQ(PlayerPurse()->GetCount(), 10.0f);
}

TEST_F(SceneFlowTest, ASlotNameFromDiskThatLeavesTheFolderIsRefused) {
    const std::string outside = (s.gw.DataFolder().parent_path() / "outside").string();
    struct Case {
        std::string name;
        bool accepted;
    };
    // A name of 64 characters is the longest one accepted here. The refused ones cover separators
    // of both kinds, the parent folder, a full path beside the data folder, and a null byte in the
    // middle, whose length is passed explicitly because the string would otherwise end at "sav".
    for (const Case& c : std::vector<Case>{{"sav_3", true},
                                           {std::string(64, 'a'), true},
                                           {std::string(65, 'a'), false},
                                           {"../outside", false},
                                           {"a/b", false},
                                           {"a\\b", false},
                                           {"..", false},
                                           {std::string("sav\0x", 5), false},
                                           {outside, false}}) {
        engine::Prefs::SetString(SavingWrapper::currentSaveKey, c.name);
        EXPECT_EQ(SavingWrapper::IsAcceptableSlotName(c.name), c.accepted) << c.name;
        // No save file exists at this point, so an accepted name in the preferences is enough to
        // make it no first play, while a refused name counts as no slot.
        EXPECT_EQ(s.wrapper->IsFirstPlay(), !c.accepted) << c.name;
        EXPECT_EQ(s.wrapper->GetCurrentSave(), c.accepted ? c.name : "") << c.name;
    }
    // A refused previous slot deletes nothing on the next save.
    std::ofstream(outside + ".sav") << "keep";
    engine::Prefs::SetString(SavingWrapper::currentSaveKey, "../outside");
    // Sets the index directly to save without loading a scene. Save derives the slot name from it,
    // so 2 gives "sav_2".
    s.levels->currentLevelIndex = 2;
    EXPECT_TRUE(s.wrapper->Save());
    EXPECT_TRUE(std::filesystem::exists(outside + ".sav"));
    EXPECT_EQ(engine::Prefs::GetString(SavingWrapper::currentSaveKey), "sav_2");
}

TEST_F(SceneFlowTest, AnUnreadableSaveStartsANewGameBehindTheFader) {
    s.WriteBytes("sav_3.sav", "VSAV\x01\x00\x00\x00 not a save at all");
    engine::Prefs::SetString(SavingWrapper::currentSaveKey, "sav_3");
    s.wrapper->ContinueGame();
    Settle();
    // The stored slot named level 3, but as it can't be read the game starts at level 1 and the
    // current slot becomes sav_1.
    EXPECT_EQ(s.levels->CurrentLevelIndex(), 1);
    EXPECT_EQ(engine::Prefs::GetString(SavingWrapper::currentSaveKey), "sav_1");
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_TRUE(s.gw.log().Contains("Failed to deserialize. Reason: "));
    // The unreadable file is kept under a new name rather than deleted, and sav_1.sav is missing
    // because the new game has not saved yet.
    EXPECT_EQ(s.SaveFiles(), (std::set<std::string>{"sav_3.sav.corrupt"}));
}

TEST_F(SceneFlowTest, TheHomeSceneStartsANewGameOrContinues) {
    s.gw->GetSubsystem<engine::SceneManager>()->LoadScene("Home");
    s.gw.Step();
    // The text means "new game"; the one checked further down means "continue game".
    EXPECT_TRUE(s.gw.log().Contains("新游戏"));
    // The slot is named at once, before any file exists.
    EXPECT_EQ(engine::Prefs::GetString(SavingWrapper::currentSaveKey), "sav_1");
    EXPECT_TRUE(s.SaveFiles().empty());
    Settle();
    EXPECT_EQ(s.levels->CurrentLevelIndex(), 1);

    // This also points the preference at sav_4, so the second visit to the home scene finds a slot
    // and continues.
    SlotWithPurse("sav_4", 4, 77);
    s.gw->GetSubsystem<engine::SceneManager>()->LoadScene("Home");
    s.gw.Step();
    EXPECT_TRUE(s.gw.log().Contains("继续游戏"));
    Settle();
    EXPECT_EQ(s.levels->CurrentLevelIndex(), 4);
    EXPECT_EQ(PlayerPurse()->GetCount(), 77.0f);
}

// The preferences lost (a broken file is dropped) or the slot's name refused, while a save
// is still in the data folder: the start continues from it rather than starting over.
TEST_F(SceneFlowTest, AStartThatLostItsPreferenceContinuesFromTheSaveLeftOnDisk) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int32_t>> slots;  // file, level stored
        const char* preference;                              // nullptr: missing
        int32_t level;                                       // where the start goes
        float money;
    };
    // The highest level must be chosen by number: in text order "sav_12" sorts before "sav_3", so
    // picking the last name would give 3. The names "notes", "sav_x" and "sav_" lack the "sav_"
    // plus number form, so they are ignored although their files store levels 6 to 8. Money is ten
    // times the level, and 0 for a new game.
    const std::vector<Case> cases = {
        {"preference lost", {{"sav_3", 3}}, nullptr, 3, 30},
        {"the highest level of two", {{"sav_3", 3}, {"sav_12", 12}}, nullptr, 12, 120},
        {"preference refused", {{"sav_4", 4}}, "../elsewhere", 4, 40},
        {"no slot of ours", {{"notes", 6}, {"sav_x", 7}, {"sav_", 8}}, nullptr, 1, 0},
        {"nothing saved", {}, nullptr, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call also sets the preference, so the case's own preference must be written or
        // deleted after this loop.
        for (const auto& [file, level] : c.slots) SlotWithPurse(file, level, float(level) * 10);
        if (c.preference)
            engine::Prefs::SetString(SavingWrapper::currentSaveKey, c.preference);
        else
            engine::Prefs::DeleteKey(SavingWrapper::currentSaveKey);
        // Contains searches the whole log, so messages left from the previous case would satisfy
        // or break the checks below.
        s.gw.log().Clear();
        s.gw->GetSubsystem<engine::SceneManager>()->LoadScene("Home");
        s.gw.Step();
        Settle();
        EXPECT_EQ(s.levels->CurrentLevelIndex(), c.level);
        ASSERT_NE(PlayerPurse(), nullptr);
        EXPECT_EQ(PlayerPurse()->GetCount(), c.money);
        // Level 1 serves as the mark of a new game, which works as long as no case continues from
        // a slot of level 1.
        EXPECT_EQ(s.gw.log().Contains("继续游戏"), c.level != 1);
        EXPECT_EQ(s.gw.log().Contains("新游戏"), c.level == 1);
        if (c.level != 1) {
            EXPECT_EQ(engine::Prefs::GetString(SavingWrapper::currentSaveKey), "sav_" + std::to_string(c.level));
            EXPECT_TRUE(s.gw.log().Contains("continuing from it"));
        }
        // Empties the data folder so that the next case sees only the slots it writes itself.
        for (const auto& name : s.SaveFiles()) std::filesystem::remove(s.gw.DataFolder() / name);
    }
}

TEST_F(SceneFlowTest, AFadeTakesItsTimeInRealSecondsInSlowMotion) {
    // If the fade followed scaled time, 0.2 s at a scale of 0.2 would take a full real second. The
    // scale is global, so it is set back to 1 before the checks.
    engine::Time::SetTimeScale(0.2f);
    const float start = engine::Time::unscaledTime();
    auto fade = fader->FadeOut(0.2f);
    int frames = 0;
    while (fader->IsFading(fade) && frames < 100) s.gw.Step(), ++frames;
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(group->alpha, 1.0f);
    // A fade can only end on a frame, so it may miss its time by up to one frame; the extra 1e-4
    // allows for float rounding.
    EXPECT_NEAR(engine::Time::unscaledTime() - start, 0.2f, s.gw.world().dt + 1e-4f);
}

TEST_F(SceneFlowTest, AFadeStartedDuringAnotherGoesOnFromItsOpacity) {
    auto out = fader->FadeOut(1.0f);
    s.gw.Step(10);  // about 0.2 of the way
    const float reached = group->alpha;
    ASSERT_GT(reached, 0.1f);
    ASSERT_LT(reached, 0.4f);
    auto in = fader->FadeIn(1.0f);
    // Starting a fade ends the one that was running, so the old handle no longer counts as fading.
    EXPECT_FALSE(fader->IsFading(out));
    // The new fade takes over where the cover stands, at most a small step below it. A jump to
    // full opacity would fail the first check, a jump to clear the second.
    EXPECT_LE(group->alpha, reached);
    EXPECT_GT(group->alpha, reached - 0.05f);
    int frames = 0;
    while (fader->IsFading(in) && frames < 100) s.gw.Step(), ++frames;
    EXPECT_EQ(group->alpha, 0.0f);
    // With about 0.2 reached and 0.02 per frame the way back takes 10 frames, so up to 12 are
    // allowed; a whole fade would take 50.
    EXPECT_LE(frames, int(reached / 0.02f) + 2);  // only the way back, not a whole fade
    // A fade with nothing to do is over at once.
    EXPECT_FALSE(fader->IsFading(fader->FadeIn(0.2f)));
}

// At 60 frames a second a fade of 0.2 s moves by 1/12 a frame, and twelve such steps in
// float do not land on 0: the cover must still end clear and let touches through.
TEST_F(SceneFlowTest, AFadeInEndsFullyClearAndLetsTouchesThrough) {
    struct Case {
        float dt, time;
    } cases[] = {{1.0f / 60.0f, 0.2f}, {1.0f / 60.0f, 0.3f}, {0.02f, 0.2f}, {1.0f / 30.0f, 0.7f}};
    // The pairs need about 12, 18, 10 and 21 frames, so different step sizes are added up on the
    // way to each end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        s.gw.world().dt = c.dt;
        auto out = fader->FadeOut(c.time);
        for (int i = 0; i < 200 && fader->IsFading(out); ++i) s.gw.Step();
        EXPECT_EQ(group->alpha, 1.0f);
        EXPECT_TRUE(group->blocksRaycasts);
        auto in = fader->FadeIn(c.time);
        for (int i = 0; i < 200 && fader->IsFading(in); ++i) s.gw.Step();
        // The comparison is exact, so even a tiny rest of opacity left by rounding fails.
        EXPECT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->blocksRaycasts) << "a clear cover holds no touch";
    }
}

TEST_F(SceneFlowTest, TheSpawnerCreatesThePersistentObjectsOncePerRun) {
    s.gw.WriteAsset("prefabs/Keep.json", R"({"type": "Prefab", "root": {"name": "Keep"}})");
    s.gw.WriteAsset("scenes/Spawn.json", R"({"objects": [{"name": "Spawner", "components": [
        {"type": "VantorGame.Core.PeristentObjectSpawner", "persistentObjectPrefab": {"prefab": "prefabs/Keep"}}]}]})");
    s.gw.WriteBuildList({"Spawn"});
    auto* scenes = s.gw->GetSubsystem<engine::SceneManager>();
    // Each load of the scene creates a new spawner, so the second one must notice that the objects
    // already exist.
    ASSERT_TRUE(scenes->LoadScene("Spawn"));
    s.gw.Step();
    ASSERT_TRUE(scenes->LoadScene("Spawn"));
    s.gw.Step();
    int copies = 0;
    // Matches by the start of the name, so a copy whose name has something added after "Keep" is
    // counted as well.
    for (auto* go : s.gw->RootObjects())
        if (go->name.rfind("Keep", 0) == 0) ++copies;
    EXPECT_EQ(copies, 1);
}

}  // namespace
