#pragma once
// A boolean formula in conjunctive normal form over named predicates, authored as data
// ({"and": [{"or": [{"predicate": "HasInventoryItem", "parameters": ["..."], "negate": false}]}]})
// and answered by any number of evaluators.
#include <string>
#include <vector>

#include "game/Levels/IPredicateEvaluator.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Levels {

using Evaluators = std::vector<IPredicateEvaluator*>;

struct Predicate {
    std::string predicate;
    std::vector<std::string> parameters;
    bool negate = false;

    /// False as soon as an evaluator answers `negate`; true when none does (also when none answers).
    bool Check(const Evaluators& evaluators) const;
    void Reflect(engine::Reflector& r) {
        r.Field("predicate", predicate);
        r.Field("parameters", parameters);
        r.Field("negate", negate);
    }
};

struct Disjunction {
    std::vector<Predicate> or_;

    /// True at the first true predicate; an empty list is false.
    bool Check(const Evaluators& evaluators) const;
    void Reflect(engine::Reflector& r) { r.Field("or", or_); }
};

struct Condition {
    // Absent and empty read the same: no clauses to fail.
    std::vector<Disjunction> and_;

    /// False at the first false disjunction; no disjunctions is true.
    bool Check(const Evaluators& evaluators) const;
    void Reflect(engine::Reflector& r) { r.Field("and", and_); }
};

}  // namespace VantorGame::Levels
