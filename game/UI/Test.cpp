/*
 * Opens reward and sharing pop-ups by name for trying them out. Show finds each pop-up through the
 * PlanManager instance and passes callbacks that write their results to the log, so the gold and
 * item amounts reported here are not credited by these callbacks.
 */
#include "game/UI/Test.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Texture2D.h"
#include "game/Rewards/Day7.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"
#include "game/Rewards/RewardBox.h"
#include "game/Rewards/Roulette.h"
#include "game/UI/CaptureScreens.h"
#include "game/UI/PlanManager.h"
#include "game/UI/UIEnterExtend.h"

namespace VantorGame::UI {

namespace {
void Log(const std::string& line) { engine::Log::Info(line); }
}  // namespace

void Test::Reflect(engine::Reflector& r) { r.Method("Show", &Test::Show); }

// The name is compared as a whole, so a button's argument must match one of these strings exactly.
// Without a PlanManager nothing opens.
void Test::Show(const std::string& _state) {
    PlanManager* plan = PlanManager::Instance();
    if (!plan) return;
    if (_state == "在线") {
        if (auto* online = plan->_GameOnline.Get())
            online->Show([](int32_t gold, engine::Transform*) { Log("获得金币:" + std::to_string(gold)); });
    } else if (_state == "推荐") {
        // The offer is opened with a null texture, so no picture is supplied; the two callbacks
        // log refusing and accepting.
        if (auto* offer = plan->_EnterExtend.Get())
            offer->Show(std::shared_ptr<engine::Texture2D>(), [] { Log("拒绝"); }, [] { Log("获取"); });
    } else if (_state == "签到") {
        if (auto* day7 = plan->_Day7.Get()) {
            // The sign-in status is logged before Show, so the line gives the state from before
            // the page opened.
            Log(day7->isSameDay() ? "今日已领" : "今日未领");
            day7->Show([](int32_t id, int32_t gold, engine::Transform*) {
                Log("领取道具:" + std::to_string(id));
                Log("领取金币:" + std::to_string(gold));
            });
        }
    } else if (_state == "转盘") {
        if (auto* roulette = plan->_Roulette.Get()) {
            // Also read before Show, so a spin made on this page cannot affect the logged line.
            Log(roulette->GetRouleOnce() ? "完成过转盘" : "从未完成过转盘");
            roulette->Show([](int32_t num, engine::Transform*) { Log("转盘奖励：" + std::to_string(num)); }, nullptr);
        }
    } else if (_state == "截屏") {
        // Calls the holder directly instead of fetching a pop-up from it and passing callbacks.
        plan->SetCapture();
    } else if (_state == "分享") {
        if (auto* share = plan->_CaptureScreens.Get()) {
            Log(CaptureScreens::GetCaputreOnce() ? "弹出过分享" : "未弹出过分享");
            share->Show([] { Log("分享奖励"); });
        }
    } else if (_state == "翻牌") {
        if (auto* flop = plan->_Flop.Get())
            flop->Show([] { Log("关闭页面："); },
                       [](int32_t gold, engine::Transform*) { Log("获得金币：" + std::to_string(gold)); });
    } else if (_state == "宝箱") {
        if (auto* box = plan->_RewardBox.Get())
            box->Show([](int32_t gold, engine::Transform*) { Log("获得金币:" + std::to_string(gold)); });
    }
}

}  // namespace VantorGame::UI
