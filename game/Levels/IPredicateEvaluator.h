#pragma once
// Something that can answer named predicates of equip conditions (the inventory answers
// "HasInventoryItem").
#include <optional>
#include <string>
#include <vector>

namespace VantorGame::Levels {

class IPredicateEvaluator {
public:
    virtual ~IPredicateEvaluator() = default;
    /// True or false, or no value when this evaluator does not know the predicate.
    virtual std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>& parameters) = 0;
};

}  // namespace VantorGame::Levels
