/*
 * Checks how level conditions are decided from the answers of a list of evaluators. A condition
 * requires all its disjunctions, a disjunction needs one predicate that passes, and a predicate
 * puts its question to the evaluators. The table evaluator answers from a fixed map and can write
 * down each question, so the tests see both the result and where the checking stopped.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/Levels/Condition.h"

using namespace VantorGame::Levels;

namespace {

/// Answers from a table; records every question so short-circuiting shows.
struct TableEvaluator : IPredicateEvaluator {
    std::map<std::string, bool> answers;
    std::vector<std::string>* asked = nullptr;
    explicit TableEvaluator(std::map<std::string, bool> a, std::vector<std::string>* log = nullptr)
        : answers(std::move(a)), asked(log) {}
    std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>&) override {
        // Recorded before the lookup, so a question nobody can answer still shows in the list.
        if (asked) asked->push_back(predicate);
        auto it = answers.find(predicate);
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
};

Predicate P(const std::string& name, bool negate = false) { return Predicate{name, {}, negate}; }

// A predicate without an answer passes, negated or not. Negation applies to each answer before
// they are combined: with true and false, the negated form sees false and true and fails, whereas
// negating the combined false would have passed.
TEST(Condition, PredicateTruthTable) {
    TableEvaluator yes({{"p", true}}), no({{"p", false}}), silent({});
    struct Case {
        const char* what;
        Evaluators evaluators;
        bool plain, negated;
    } cases[] = {
        {"nobody asked", {}, true, true},
        {"nobody knows it", {&silent}, true, true},
        {"true", {&yes}, true, false},
        {"false", {&no}, false, true},
        {"true and false", {&yes, &no}, false, false},
        {"silent then true", {&silent, &yes}, true, false},
        {"a null evaluator is skipped", {nullptr, &yes}, true, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(P("p").Check(c.evaluators), c.plain) << c.what;
        EXPECT_EQ(P("p", true).Check(c.evaluators), c.negated) << c.what << " (negated)";
    }
}

// No disjunctions means nothing can fail, so the result is true; an empty disjunction has nothing
// that can pass, so it is false. Asking "t" twice in one case shows that answers are not
// remembered between predicates.
TEST(Condition, ConjunctionsOfDisjunctionsShortCircuit) {
    std::vector<std::string> asked;
    TableEvaluator eval({{"t", true}, {"f", false}}, &asked);
    Evaluators evaluators{&eval};
    struct Case {
        const char* what;
        Condition condition;
        bool result;
        std::vector<std::string> asked;
    } cases[] = {
        {"no disjunctions", Condition{}, true, {}},
        {"one empty disjunction", Condition{{Disjunction{}}}, false, {}},
        {"f or t", Condition{{{{P("f"), P("t")}}}}, true, {"f", "t"}},
        {"t or f stops at t", Condition{{{{P("t"), P("f")}}}}, true, {"t"}},
        {"(f) and (t) stops at the first false", Condition{{{{P("f")}}, {{P("t")}}}}, false, {"f"}},
        {"(t) and (not t)", Condition{{{{P("t")}}, {{P("t", true)}}}}, false, {"t", "t"}},
        {"(not f) and (unknown)", Condition{{{{P("f", true)}}, {{P("u")}}}}, true, {"f", "u"}},
    };
    for (auto& c : cases) {
        asked.clear();
        EXPECT_EQ(c.condition.Check(evaluators), c.result) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

}  // namespace
