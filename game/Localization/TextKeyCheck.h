#pragma once
// Data checks for the language data: every key the pages and the code use needs an
// English text, and every Chinese text on a page needs something that translates it.
#include <string>
#include <vector>

#include "engine/data/LoadError.h"

namespace engine {
class GameObject;
}

namespace VantorGame::Localization {

/// Keys on a built tree's LocalizationText components that have no English text, and
/// Chinese texts that nothing on their object translates.
void CheckTextKeys(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors);
/// The code's keys (Keys::kAll) that have no English text.
std::vector<std::string> MissingCodeKeys();

}  // namespace VantorGame::Localization
