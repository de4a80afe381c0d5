/*
 * Two independent checks walk loaded objects and append a LoadError for each mismatch, changing
 * nothing on the objects. CheckCameraShakeRig looks at all the roots of a scene together, while
 * CheckNamedLookups examines a single root and what lies below it. Both compare against the
 * constants and tables the game itself uses, so a changed name there changes the check as well.
 */
#include "game/Control/NamedLookupsCheck.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ImpulseListener.h"
#include "engine/anim/ImpulseSource.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "game/Control/PlayerController.h"
#include "game/Core/AnimatorParameters.h"
#include "game/Core/Const.h"

namespace VantorGame::Control {
namespace {

const char* TypeName(engine::AnimatorControllerParameterType type) {
    switch (type) {
        case engine::AnimatorControllerParameterType::Float: return "Float";
        case engine::AnimatorControllerParameterType::Int: return "Int";
        case engine::AnimatorControllerParameterType::Bool: return "Bool";
        case engine::AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    // Reached only by a value outside the four cases, so the message can still be built.
    return "?";
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// Takes every root because the listener and the shake object may sit in different trees. The names
// are therefore collected in full before anything is judged.
void CheckCameraShakeRig(const std::vector<engine::GameObject*>& roots, const std::string& file,
                         std::vector<engine::LoadError>& errors) {
    engine::ImpulseListener* listener = nullptr;
    std::vector<engine::GameObject*> named;
    for (engine::GameObject* root : roots) {
        if (!listener)
            if (auto found = root->GetComponentsInChildren<engine::ImpulseListener>(true); !found.empty())
                listener = found.front();
        for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name == Core::Const::CameraShakeObject) named.push_back(t->gameObject());
    }
    // With no listener nothing feels a shake, so a missing shake object is not an error.
    if (!listener) return;
    if (named.empty()) {
        errors.push_back({file, 0, 0, "", "",
                          "the camera on '" + engine::ObjectPath(*listener->gameObject()) +
                              "' feels shakes, but no object is named " + Quoted(Core::Const::CameraShakeObject) +
                              ": the spy's hits would shake nothing or borrow a blast's source"});
        // Leaving here keeps front() below from being called on an empty vector.
        return;
    }
    // The run takes the first object of that name.
    engine::GameObject* rig = named.front();
    // Only that first object counts: a source on a second object of the same name does not satisfy
    // the check.
    if (!rig->GetComponent<engine::ImpulseSource>())
        errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*rig) + "'", "",
                          "the camera rig's shake object has no ImpulseSource"});
}

void CheckNamedLookups(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    for (auto* spy : root.GetComponentsInChildren<PlayerController>(true))
        if (!spy->gameObject()->CompareTag(Core::Const::PlayerTag))
            errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*spy->gameObject()) + "'", "tag",
                              "the spy must be tagged " + Quoted(Core::Const::PlayerTag) + ", not " +
                                  Quoted(spy->gameObject()->tag) + ": soldiers, pickups and the finish find him by it"});
    for (auto* animator : root.GetComponentsInChildren<engine::Animator>(true)) {
        const auto& controller = animator->runtimeAnimatorController();
        const engine::AnimatorController* graph = controller ? controller->Graph() : nullptr;
        // An animator without a controller or a loaded graph has no parameters to compare and is
        // passed over.
        if (!graph) continue;
        for (const Core::NamedParameter& wanted : Core::kCharacterParameters) {
            const engine::AnimatorControllerParameter* found = nullptr;
            // The loop does not stop at a match, so when a name occurs twice the last entry is the
            // one tested.
            for (const auto& p : graph->parameters)
                if (p.name == wanted.name) found = &p;
            // Name and type must both match. A Bool where a Float is wanted gives "is a Bool, not
            // a Float"; an absent name gives "no Float parameter".
            if (found && found->type == wanted.type) continue;
            // Reported on the controller's own file: that is where it is fixed, and the
            // run reports the same line once however many characters share it.
            std::string where = "Resources/" + controller->path;
            // The path may come with or without its extension: "A/B" and "A/B.json" both become
            // "Resources/A/B.json".
            if (!where.ends_with(".json")) where += ".json";
            std::string what = found ? "the parameter " + Quoted(wanted.name) + " is a " + TypeName(found->type) +
                                           ", not a " + TypeName(wanted.type)
                                     : "no " + std::string(TypeName(wanted.type)) + " parameter " + Quoted(wanted.name);
            errors.push_back({where, 0, 0, "", "parameters", what + ": the game sets it on every character"});
        }
    }
}

}  // namespace VantorGame::Control
