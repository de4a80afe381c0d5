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
        // A lost or refused preference (a broken preferences file) with a save still in the
        // data folder is not a first play: starting over would leave that progress behind.
        const std::string found = wrapper->SlotOnDisk();
        if (!found.empty()) {
            (void)wrapper->GetCurrentSave();  // says why the preference was not used, if refused
            engine::Log::Warning(std::string("preference ") + SavingWrapper::currentSaveKey +
                                 " names no usable slot, but the save " + found +
                                 ".sav is in the data folder: continuing from it");
            wrapper->SetCurrentSave(found);
            engine::Log::Info("继续游戏");
            wrapper->ContinueGame();
            return;
        }
        engine::Log::Info("新游戏");
        wrapper->NewGame();
    } else {
        engine::Log::Info("继续游戏");
        wrapper->ContinueGame();
    }
}

}  // namespace VantorGame::Levels
