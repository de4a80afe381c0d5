/*
 * Evaluates the nested formula from the top down: a Condition needs all its disjunctions, a
 * Disjunction needs one predicate, and each level stops at the first deciding answer.
 */
#include "game/Levels/Condition.h"

namespace VantorGame::Levels {

bool Predicate::Check(const Evaluators& evaluators) const {
    for (IPredicateEvaluator* evaluator : evaluators) {
        if (!evaluator) continue;
        std::optional<bool> answer = evaluator->Evaluate(predicate, parameters);
        // With negate false, an answer of false fails the predicate; with negate true, an answer
        // of true does.
        if (answer && *answer == negate) return false;
    }
    return true;
}

bool Disjunction::Check(const Evaluators& evaluators) const {
    for (const Predicate& p : or_)
        if (p.Check(evaluators)) return true;
    return false;
}

bool Condition::Check(const Evaluators& evaluators) const {
    for (const Disjunction& d : and_)
        if (!d.Check(evaluators)) return false;
    return true;
}

}  // namespace VantorGame::Levels
