/*
 * Finds clip names without an audio file in two places: the string arguments bound to sound calls
 * in an object tree's events, and the names in Clips::kAll. Both go through
 * MusicManager::ClipPath, as SimpleAudio does when it plays, so check and playback look for the
 * same resource. The tree check passes a visitor to each component's Reflect, so it sees just the
 * events that a component reflects.
 */
#include "game/Audios/ClipNameCheck.h"

#include <set>

#include "game/Audios/AudioClips.h"
#include "game/Audios/MusicManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"

namespace VantorGame::Audios {
namespace {

// Visits every event of a component, lists and records included.
class EventVisitor : public engine::Reflector {
public:
    explicit EventVisitor(std::function<void(const char*, engine::EventBase&)> f) : found(std::move(f)) {}
    void EventField(const char* name, engine::EventBase& e) override { found(name, e); }
    // Elements are handed back to this same visitor, so an event inside a list element reaches
    // EventField as well.
    void List(const char*, engine::ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.Element(*this, i);
    }

private:
    std::function<void(const char*, engine::EventBase&)> found;
};

// Calls are matched by method name alone, whatever object they are bound to. Another bindable
// method that takes a clip name has to be added here, or its clips go unchecked.
const std::set<std::string> kSoundMethods = {"PlaySound", "Play3dSound", "PlayMusic"};

bool HasFile(const std::filesystem::path& resources, const std::string& clipName) {
    return engine::AudioClip::Resolve(resources, MusicManager::ClipPath(clipName)).has_value();
}

}  // namespace

void CheckClipNames(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    const std::filesystem::path resources = std::filesystem::path(engine::AssetDatabase::Current().Root()) / "Resources";
    for (engine::Component* c : root.GetComponentsInChildren<engine::Component>(true)) {
        EventVisitor visitor([&](const char* eventName, engine::EventBase& e) {
            for (const engine::PersistentCall& call : e.persistentCalls) {
                // Null when the bound argument is not a string; such a call names no clip and is
                // passed over.
                const auto* clip = std::get_if<std::string>(&call.argument);
                if (!clip || !kSoundMethods.count(call.method) || HasFile(resources, *clip)) continue;
                errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*c->gameObject()) + "'",
                                  std::string(eventName), call.method + " plays the clip \"" + *clip +
                                                              "\", which has no file Resources/Audios/" + *clip +
                                                              ".ogg (or .wav)"});
            }
        });
        c->Reflect(visitor);
    }
}

std::vector<std::string> MissingCodeClips(const std::filesystem::path& resourcesRoot) {
    std::vector<std::string> missing;
    for (const char* name : Clips::kAll)
        if (!HasFile(resourcesRoot, name)) missing.push_back(name);
    return missing;
}

}  // namespace VantorGame::Audios
