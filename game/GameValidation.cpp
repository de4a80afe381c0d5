/*
 * Gathers the problems that three checks find in the game's data into one list of load errors: the
 * app settings, the audio clips the code plays and the text keys it shows. One check's findings do
 * not stop the next, and an empty list means none of them reported anything.
 */
#include "game/Audios/ClipNameCheck.h"
#include "game/Localization/TextKeyCheck.h"
#include "game/Services/ConstApp.h"
#include "game/VantorGame.h"
#include "engine/platform/Settings.h"

namespace VantorGame {

std::vector<engine::LoadError> ValidateGameData(const std::string& assetsRoot) {
    std::vector<engine::LoadError> errors;
    // Set before the checks run, and left set when the function returns.
    engine::Settings::SetAssetsDir(assetsRoot);
    const std::string prefix = std::string(engine::Settings::kFileName) + ": ";
    for (const std::string& problem : Services::ConstApp::Check())
        errors.push_back({engine::Settings::kFileName, 0, 0, "", "",
                          problem.starts_with(prefix) ? problem.substr(prefix.size()) : problem});
    for (const std::string& clip : Audios::MissingCodeClips(std::filesystem::path(assetsRoot) / "Resources"))
        errors.push_back({"game/Audios/AudioClips.h", 0, 0, "", "",
                          "the game plays the clip \"" + clip + "\", which has no file Resources/Audios/" + clip +
                              ".ogg (or .wav)"});
    for (const std::string& key : Localization::MissingCodeKeys())
        errors.push_back({"game/Localization/LocalizationManager.h", 0, 0, "", "",
                          "the game shows the text key \"" + key + "\", which has no English text in Resources/LangsData.json"});
    return errors;
}

}  // namespace VantorGame
