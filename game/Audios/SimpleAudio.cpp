#include "game/Audios/SimpleAudio.h"

#include "game/Audios/MusicManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace VantorGame::Audios {

void SimpleAudio::Reflect(engine::Reflector& r) {
    r.Method("PlaySound", &SimpleAudio::PlaySound);
    r.Method("Play3dSound", &SimpleAudio::Play3dSound);
}

// The same paths the UI manager's wrappers play, without needing a UI in the scene.
void SimpleAudio::PlaySound(const std::string& sName) {
    if (auto* m = MusicManager::Instance()) m->PlaySound(MusicManager::ClipPath(sName));
}

void SimpleAudio::Play3dSound(const std::string& sName) {
    if (auto* m = MusicManager::Instance()) m->Play3dSound(MusicManager::ClipPath(sName), transform()->position());
}

}  // namespace VantorGame::Audios
