/*
 * Keeps a set of flags and a count of the day's wins on one object that outlives scene changes.
 * CheckOrSetWinLevelDay handles a win: it zeroes the count if the stored day is not today, adds
 * one, and queues quest nodes after the first and second wins. RestoreState applies the same day
 * test, so a saved count from another day is dropped.
 */
#include "game/Levels/AppVars.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/Levels/SimpleQuest.h"
#include "game/Shared/SingleInstance.h"
#include "game/Utils/TarnixUtils.h"

namespace VantorGame::Levels {
namespace {
using Instances = Tarnix::Shared::SingleInstance<AppVars>;
constexpr const char* kType = "VantorGame.Levels.AppVars";
}  // namespace

AppVars::~AppVars() = default;

AppVars* AppVars::Instance() { return Instances::Get(); }

void AppVars::Reflect(engine::Reflector& r) {
    r.Field("hasShowSignIn", hasShowSignIn);
    r.Field("hasShowLottery", hasShowLottery);
    r.Field("hasFreeBox", hasFreeBox);
    r.Field("hasFlopBox", hasFlopBox);
    r.Field("hasOnlineUI", hasOnlineUI);
    r.Field("winLevelDay", winLevelDay);
    r.Field("winLevelDayCount", winLevelDayCount);
}

void AppVars::Awake() {
    // A second instance destroys its whole game object and returns before it can be made
    // persistent.
    if (!Instances::Claim(this)) {
        gameObject()->GetEngine()->Destroy(gameObject());
        return;
    }
    // Detached first, so that the object does not go down with a parent that belongs to the scene.
    gameObject()->transform()->SetParent(nullptr, true);
    gameObject()->GetEngine()->MarkPersistent(gameObject());
}

bool AppVars::IsWinLevelDayToday() {
    // -1 means no day has been stored. The query then stamps the current day itself, so a new
    // object answers true and its count is left as it is.
    if (winLevelDay == -1) UpdateWinLevelDate();
    return Utils::DayStamp::IsToday(winLevelDay);
}

void AppVars::UpdateWinLevelDate() { winLevelDay = Utils::DayStamp::Now(); }

engine::LocalDateTime AppVars::ConvertLongToDateTime(int64_t timeStamp) {
    return Tarnix::Shared::TarnixUtils::ConvertLongToDateTime(timeStamp);
}

void AppVars::CheckOrSetWinLevelDay() {
    if (!IsWinLevelDayToday()) {
        // The counted day is over (or lies ahead, the clock having gone back): this win is
        // the first of a new day.
        engine::Log::Info("新的一天，胜利重新计数");
        winLevelDayCount = 0;
    }
    // Looked up at each win because this object outlives scenes, and a kept pointer could refer to
    // a quest object of an earlier one.
    auto* quest = engine::Engine::Current()->FindObjectOfType<SimpleQuest>();
    engine::Log::Info("当天胜利！");
    // The count before this win picks the branch. With 3 wins stored for yesterday, the reset
    // gives 0, old is 0 and the count becomes 1, so this is a first win.
    const int32_t old = winLevelDayCount;
    ++winLevelDayCount;
    if (old == 0) {
        if (quest) {
            quest->ClearQuestNodes();
            quest->AddQuestNode(QuestNode(QuestRefs::kRoulette));
            quest->AddQuestNode(QuestNode(QuestRefs::kSignIn));
        } else {
            engine::Log::Warning("AppVars: no SimpleQuest in the scene; the day's roulette and sign-in are not queued");
        }
        // Runs with or without a quest object. If the old stamp stayed, the next win would reset
        // the count again and be taken for another first win.
        UpdateWinLevelDate();
        return;
    }
    // Tested for equality, so the third and later wins of a day queue nothing.
    if (winLevelDayCount == 2) {
        engine::Log::Info("激活每日分享任务！");
        if (quest) quest->AddQuestNode(QuestNode(QuestRefs::kShare));
        else engine::Log::Warning("AppVars: no SimpleQuest in the scene; the day's share is not queued");
    }
}

Saving::SaveValue AppVars::CaptureState() {
    return Saving::SaveValue::Map({
        {"hasShowSignIn", hasShowSignIn},
        {"hasShowLottery", hasShowLottery},
        {"hasFreeBox", hasFreeBox},
        {"hasFlopBox", hasFlopBox},
        {"hasOnlineUI", hasOnlineUI},
        {"winLevelDay", winLevelDay},
        {"winLevelDayCount", winLevelDayCount},
    });
}

void AppVars::RestoreState(const Saving::SaveValue& state) {
    const std::string where = "'" + gameObject()->name + "' " + kType;
    if (!state.Is(Saving::SaveKind::Map)) {
        engine::Log::Error(where + ": saved flags are not a map but " + state.Describe() + "; nothing restored");
        return;
    }
    // Each key is judged by itself: a missing or mistyped one is logged and keeps its current
    // value while the others are still restored.
    auto complain = [&](const char* key, const char* want, const Saving::SaveValue* got) {
        engine::Log::Error(where + ": saved \"" + key + "\" is " + (got ? got->Describe() : std::string("missing")) +
                           ", not a " + want + "; the current value stays");
    };
    auto readBool = [&](const char* key, bool& field) {
        const Saving::SaveValue* v = state.Find(key);
        if (auto b = v ? v->GetBool() : std::nullopt) field = *b;
        else complain(key, "bool", v);
    };
    readBool("hasShowSignIn", hasShowSignIn);
    readBool("hasShowLottery", hasShowLottery);
    readBool("hasFreeBox", hasFreeBox);
    readBool("hasFlopBox", hasFlopBox);
    readBool("hasOnlineUI", hasOnlineUI);
    if (const Saving::SaveValue* v = state.Find("winLevelDay"); v && v->GetFloat()) winLevelDay = *v->GetFloat();
    else complain("winLevelDay", "float", v);
    if (const Saving::SaveValue* v = state.Find("winLevelDayCount"); v && v->GetInt()) winLevelDayCount = *v->GetInt();
    else complain("winLevelDayCount", "32-bit int", v);
    // Has to follow both reads, since it judges the restored day: a count of 4 saved yesterday
    // becomes 0, while one saved earlier today stays 4.
    if (!IsWinLevelDayToday()) winLevelDayCount = 0;
}

}  // namespace VantorGame::Levels
