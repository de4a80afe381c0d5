#include "game/Services/ConstApp.h"
#include "game/VantorGame.h"
#include "engine/platform/Settings.h"

namespace VantorGame {

std::vector<engine::LoadError> ValidateGameData(const std::string& assetsRoot) {
    std::vector<engine::LoadError> errors;
    engine::Settings::SetAssetsDir(assetsRoot);
    for (const std::string& problem : Services::ConstApp::Check())
        errors.push_back({"", 0, 0, "", "", problem});
    return errors;
}

}  // namespace VantorGame
