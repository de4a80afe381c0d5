#pragma once
// The saved list of pending one-shot tasks, each named by a reference string. The daily
// win counter adds tasks ("幸运转盘", "每日签到", "每日分享") and the interface shows the
// matching offer once and removes the task.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Saving/ISaveable.h"

namespace VantorGame::Levels {

/// The quest references the game uses.
struct QuestRefs {
    /// The lucky roulette after the day's first win.
    static constexpr const char* kRoulette = "幸运转盘";
    /// The seven-day sign-in on the next main page after the day's first win.
    static constexpr const char* kSignIn = "每日签到";
    /// The share offer after the day's second win.
    static constexpr const char* kShare = "每日分享";
};

struct QuestNode {
    std::string reference;

    QuestNode() = default;
    explicit QuestNode(std::string ref) : reference(std::move(ref)) {}
    explicit QuestNode(const char* ref) : reference(ref) {}
    /// From a saved dictionary: its "reference" entry (empty when missing or not text).
    explicit QuestNode(const Saving::SaveValue& saved);
    /// {"reference": reference}.
    Saving::SaveValue CaptureState() const;
    void Reflect(engine::Reflector& r) { r.Field("reference", reference); }
};

class SimpleQuest final : public engine::Component, public Saving::ISaveable {
public:
    std::vector<QuestNode> qnodes;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    void AddQuestNode(QuestNode node);
    void ClearQuestNodes();
    /// The first node whose reference equals `reference` exactly, or null. The pointer
    /// stays valid until the list next changes.
    QuestNode* GetQuestNodeByReference(const std::string& reference);
    /// Removes that node (the object itself, not another with the same reference); a
    /// pointer not into the list changes nothing.
    void RemoveQuestNode(const QuestNode* node);
    /// Looks the reference up and removes that node; false when there was none.
    bool TakeQuestNode(const std::string& reference);

    /// A list of {"reference": ...} maps, in list order.
    Saving::SaveValue CaptureState() override;
    /// A list replaces the nodes (an empty list clears them); anything else is logged and
    /// changes nothing. Elements that are not maps with a text "reference" are logged
    /// and skipped.
    void RestoreState(const Saving::SaveValue& state) override;
};

}  // namespace VantorGame::Levels
