/*
 * Collects the state of a game object's ISaveable components into one map keyed by registered type
 * name, and on restore hands each component the entry under that same name. A static table from
 * identifier to entity backs the uniqueness check, and a separate helper builds keys from an
 * identifier and level numbers.
 */
#include "game/Saving/SaveableEntity.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/AssetDatabase.h"
#include "game/Saving/ISaveable.h"

namespace VantorGame::Saving {

std::map<std::string, engine::Ref<SaveableEntity>>& SaveableEntity::globalLookup() {
    static std::map<std::string, engine::Ref<SaveableEntity>> lookup;
    return lookup;
}

void SaveableEntity::Reflect(engine::Reflector& r) {
    r.Field("uniqueIdentifier", uniqueIdentifier);
    r.Field("autoGenUID", autoGenUID);
}

std::string FullTypeName(const engine::Component& c) {
    return engine::AssetDatabase::Current().Components().NameOf(c);
}

SaveValue SaveableEntity::CaptureState() {
    SaveValue state = SaveValue::Map();
    for (auto& c : gameObject()->Components()) {
        auto* saveable = dynamic_cast<ISaveable*>(c.get());
        if (!saveable) continue;
        std::string type = FullTypeName(*c);
        // The name is the only link back to the component on restore, so a nameless one is logged
        // and skipped while the rest are still saved.
        if (type.empty()) {
            engine::Log::Error("save: a component on " + gameObject()->name + " has no registered type name; not saved");
            continue;
        }
        state.Set(type, saveable->CaptureState());
    }
    return state;
}

void SaveableEntity::RestoreState(const SaveValue& state) {
    if (!state.Is(SaveKind::Map)) {
        engine::Log::Error("save: the entry of " + uniqueIdentifier + " is a " + KindName(state.kind()) +
                           ", not a map; " + gameObject()->name + " keeps its state");
        return;
    }
    for (auto& c : gameObject()->Components()) {
        auto* saveable = dynamic_cast<ISaveable*>(c.get());
        if (!saveable) continue;
        // A component with no entry keeps its current state, and entries that match no component
        // are ignored.
        if (const SaveValue* entry = state.Find(FullTypeName(*c))) saveable->RestoreState(*entry);
    }
}

// Also claims the identifier: whenever it returns true, the table maps the candidate to this
// entity.
bool SaveableEntity::IsUnique(const std::string& candidate) {
    auto& lookup = globalLookup();
    auto it = lookup.find(candidate);
    if (it == lookup.end() || it->second.Get() == this) {
        lookup[candidate] = engine::Ref<SaveableEntity>(this);
        return true;
    }
    SaveableEntity* other = it->second.Get();
    // A claim is stale when its holder is gone or now carries another identifier, so it is taken
    // over instead of blocking the candidate.
    if (!other || other->uniqueIdentifier != candidate) {
        lookup[candidate] = engine::Ref<SaveableEntity>(this);
        return true;
    }
    return false;
}

// With autoGen, id "door" at level 3 gives "door-3". Level 1000 still uses that short form; level
// 1001 reached from level 3 gives "door-3-1001".
std::string SaveableEntity::KeyFor(const std::string& id, bool autoGen, int32_t currentLevel, int32_t lastLevel) {
    if (!autoGen) return id;
    if (currentLevel <= 1000) return id + "-" + std::to_string(currentLevel);
    return id + "-" + std::to_string(lastLevel) + "-" + std::to_string(currentLevel);
}

}  // namespace VantorGame::Saving
