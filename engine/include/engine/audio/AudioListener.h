#pragma once
// The ears of the scene, usually on the main camera: positioned sounds are attenuated
// by their distance to it and panned by their direction in its frame.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdates() const override { return false; }
};

}  // namespace engine
