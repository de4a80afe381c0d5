#pragma once
// Validation of what the game finds by name at run time: the camera rig's shake source,
// the spy's tag and the animator parameters characters are driven by. A renamed object
// or parameter would otherwise only show as a shake, a chase or a fall that never happens.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/LoadError.h"

namespace VantorGame::Control {

/// A scene whose camera feels shakes (an ImpulseListener) must name the rig's source
/// object "Camera Shake", and that object must carry an ImpulseSource.
void CheckCameraShakeRig(const std::vector<engine::GameObject*>& roots, const std::string& file,
                         std::vector<engine::LoadError>& errors);

/// The spy's object carries the "Player" tag, and every animator controller carries each
/// character parameter with the type the code sets it as.
void CheckNamedLookups(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors);

}  // namespace VantorGame::Control
