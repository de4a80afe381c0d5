/*
 * Collects problems in the designer data found under one root object. Each component found is
 * judged by its own class's check, which returns a message, and a non-empty message becomes an
 * error that names the object's path and the field.
 */
#include "game/Rewards/RewardChecks.h"

#include "engine/data/DataFiles.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"

namespace VantorGame::Rewards {

void CheckRewardPages(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    auto place = [&](engine::Component& c, const std::string& field, std::string message) {
        // Appends only, so errors already in the caller's list stay.
        errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*c.gameObject()) + "'", field, std::move(message)});
    };
    for (Flop* flop : root.GetComponentsInChildren<Flop>(true))
        if (std::string problem = Flop::CheckPool(flop->GoldArr); !problem.empty())
            place(*flop, "VantorGame.Rewards.Flop.GoldArr", problem);
    for (GameOnline* online : root.GetComponentsInChildren<GameOnline>(true))
        if (std::string problem = online->CheckSettings(); !problem.empty())
            place(*online, "VantorGame.Rewards.GameOnline", problem);
}

}  // namespace VantorGame::Rewards
