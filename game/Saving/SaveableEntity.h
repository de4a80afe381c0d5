#pragma once
// Marks a scene object whose ISaveable components go into the save file, under an
// identifier set when the object is authored.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Saving/SaveValue.h"

namespace VantorGame::Saving {

class SaveableEntity final : public engine::Component {
public:
    /// Unique among entities; set per object by the level designer.
    std::string uniqueIdentifier;
    /// When true the entity is saved once per level: its key carries the level number.
    bool autoGenUID = true;

    /// Identifier -> entity, for the uniqueness check while authoring (not used in play).
    static std::map<std::string, engine::Ref<SaveableEntity>>& globalLookup();

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    bool AutoGenUID() const { return autoGenUID; }
    const std::string& GetUniqueIdentifier() const { return uniqueIdentifier; }

    /// Map: full type name of each ISaveable component on the object (in component order)
    /// -> its state. Two components of one type share a key; the later one wins.
    SaveValue CaptureState();
    /// Hands each ISaveable component its entry; components without one keep their state.
    void RestoreState(const SaveValue& state);

    /// True when no other live entity holds `candidate`; stale entries (a destroyed entity,
    /// or one renamed since) are dropped on the way. Registers this entity under it.
    bool IsUnique(const std::string& candidate);

    /// The key this entity is saved under: the identifier, with "-<level>" for auto-keyed
    /// entities, and "-<last>-<level>" past level 1000.
    static std::string KeyFor(const std::string& id, bool autoGenUID, int32_t currentLevel, int32_t lastLevel);
};

/// Registered dotted name of a component's run-time type ("VantorGame.Pickups.SimpleDropper"),
/// empty when the type is not registered.
std::string FullTypeName(const engine::Component& c);

}  // namespace VantorGame::Saving
