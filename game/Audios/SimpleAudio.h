#pragma once
// A sound a level designer puts on a scene object and plays from animation or scene
// events: a clip name below "Audios/", heard everywhere or from where the object is.
#include <string>

#include "engine/core/Component.h"

namespace VantorGame::Audios {

class SimpleAudio : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }

    /// Plays the clip "Audios/" + sName once, as an interface sound.
    void PlaySound(const std::string& sName);
    /// Plays the clip "Audios/" + sName once at this object's position.
    void Play3dSound(const std::string& sName);
};

}  // namespace VantorGame::Audios
