#pragma once
// Validation of the reward pages' designer data: the card flop's pool of amounts and the
// online reward's period.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/LoadError.h"

namespace VantorGame::Rewards {

/// Reports every Flop whose pool holds fewer than three amounts and every GameOnline whose
/// gold per period or period is not positive.
void CheckRewardPages(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors);

}  // namespace VantorGame::Rewards
