/*
 * Keeps an ordered list of reference strings and converts it to and from saved values. Tasks are
 * appended, found by exact text and removed one at a time, so a reference can be held more than
 * once. RestoreState reads back the shape CaptureState writes, checking each element before it
 * becomes a node.
 */
#include "game/Levels/SimpleQuest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace VantorGame::Levels {

QuestNode::QuestNode(const Saving::SaveValue& saved) {
    if (const Saving::SaveValue* ref = saved.Find("reference"))
        if (const std::string* text = ref->GetString()) reference = *text;
}

Saving::SaveValue QuestNode::CaptureState() const { return Saving::SaveValue::Map({{"reference", reference}}); }

void SimpleQuest::Reflect(engine::Reflector& r) { r.Field("qnodes", qnodes); }

void SimpleQuest::AddQuestNode(QuestNode node) { qnodes.push_back(std::move(node)); }

void SimpleQuest::ClearQuestNodes() { qnodes.clear(); }

QuestNode* SimpleQuest::GetQuestNodeByReference(const std::string& reference) {
    for (QuestNode& node : qnodes)
        if (node.reference == reference) return &node;
    return nullptr;
}

void SimpleQuest::RemoveQuestNode(const QuestNode* node) {
    for (auto it = qnodes.begin(); it != qnodes.end(); ++it)
        if (&*it == node) {
            qnodes.erase(it);
            return;
        }
}

// Takes one node per call: if a reference was added twice, two calls succeed and the third returns
// false.
bool SimpleQuest::TakeQuestNode(const std::string& reference) {
    QuestNode* node = GetQuestNodeByReference(reference);
    if (!node) return false;
    RemoveQuestNode(node);
    return true;
}

Saving::SaveValue SimpleQuest::CaptureState() {
    Saving::SaveValue::Items items;
    items.reserve(qnodes.size());
    for (const QuestNode& node : qnodes) items.push_back(node.CaptureState());
    return Saving::SaveValue::List(std::move(items));
}

void SimpleQuest::RestoreState(const Saving::SaveValue& state) {
    const std::string where = "'" + gameObject()->name + "' VantorGame.Levels.SimpleQuest";
    if (!state.IsSequence()) {
        engine::Log::Error(where + ": saved quests are not a list but " + state.Describe() + "; the " +
                           std::to_string(qnodes.size()) + " current node(s) stay");
        return;
    }
    // Cleared only after the type check, so a wrong value leaves the current nodes in place.
    qnodes.clear();
    size_t index = 0;
    for (const Saving::SaveValue& element : state.Elements()) {
        const Saving::SaveValue* ref = element.Is(Saving::SaveKind::Map) ? element.Find("reference") : nullptr;
        if (!ref || !ref->GetString()) {
            engine::Log::Error(where + ": saved quest " + std::to_string(index) +
                               " has no text \"reference\" (" + element.Describe() + "); skipped");
        } else {
            qnodes.emplace_back(element);
        }
        // Counts skipped elements too, so the logged number is the zero-based position in the
        // saved list.
        ++index;
    }
}

}  // namespace VantorGame::Levels
