#include "game/Levels/HomeScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Levels/SavingWrapper.h"

namespace VantorGame::Levels {

void HomeScene::Awake() {
    engine::Engine* eng = gameObject()->GetEngine();
    savingWrapper = Tarnix::Shared::LazyValue<engine::Ref<SavingWrapper>>(
        [eng] { return engine::Ref<SavingWrapper>(eng->FindObjectOfType<SavingWrapper>()); });
}

void HomeScene::Start() {
    gameObject()->GetEngine()->settings.targetFrameRate = 60;
    SavingWrapper* wrapper = savingWrapper.value().Get();
    if (!wrapper) {
        engine::Log::Error("home scene: no SavingWrapper among the persistent objects; nothing to start");
        return;
    }
    if (wrapper->IsFirstPlay()) {
        engine::Log::Info("新游戏");
        wrapper->NewGame();
    } else {
        engine::Log::Info("继续游戏");
        wrapper->ContinueGame();
    }
}

}  // namespace VantorGame::Levels
