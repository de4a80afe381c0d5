/*
 * Plays the object's PlayableDirector once, on the first entry by a component whose object carries
 * the player tag.
 */
#include "game/Levels/CinematicTrigger.h"
#include "game/Core/Const.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Levels {

void CinematicTrigger::Reflect(engine::Reflector& r) { r.Field("alreadyTriggered", alreadyTriggered); }

void CinematicTrigger::OnTriggerEnter(engine::Component* other) {
    if (alreadyTriggered || !other || !other->gameObject()->CompareTag(Core::Const::PlayerTag)) return;
    // Set before the director is looked up, so an object without one logs its error once and later
    // entries do nothing.
    alreadyTriggered = true;
    if (auto* director = GetComponent<engine::PlayableDirector>()) {
        director->Play();
    } else {
        engine::Log::Error("CinematicTrigger on '" + name() + "': no PlayableDirector on the object");
    }
}

}  // namespace VantorGame::Levels
