#pragma once
// Sits on the main camera and places it at the live virtual camera each frame (after
// LateUpdate), blending over a set time when the live camera changes. A timeline
// shot overrides the priority choice while it is active.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class CameraBlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };

template <>
struct EnumNames<CameraBlendStyle> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Cut", "EaseInOut", "Linear", "EaseIn", "EaseOut"}, 0};
        return info;
    }
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2;
    void Reflect(Reflector& r);
    /// Blend weight at `t` of 0..1 through the blend.
    float Weight(float t) const;
};

class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend;
    /// Blend in real time, unaffected by the time scale.
    bool ignoreTimeScale = false;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The camera shown: a timeline shot when one overrides, else the live priority camera.
    VirtualCamera* ActiveVirtualCamera() const;
    bool IsBlending() const { return blending; }
    /// The pose written to the camera on the last update.
    const CameraPose& Output() const { return output; }

    /// Shows `from` blended towards `to` by `weight` (0..1) until released; the most
    /// recent override wins. Returns the id to update or release it (pass -1 for a new one).
    int SetCameraOverride(int overrideId, VirtualCamera* from, VirtualCamera* to, float weight);
    void ReleaseCameraOverride(int overrideId);

    /// The live camera by priority among the enabled ones, ignoring overrides.
    VirtualCamera* HighestPriorityCamera() const;
    /// Places the camera; called by the animation system after LateUpdate.
    void UpdateBrain(float scaledDt, float unscaledDt);

private:
    struct Override {
        int id;
        Ref<VirtualCamera> from;
        Ref<VirtualCamera> to;
        float weight;
    };
    void Write(const CameraPose& pose);

    std::vector<Override> overrides;
    int nextOverrideId = 1;
    int64_t shownKey = 0;  // identity of what is shown (camera id, or minus an override id)
    Ref<VirtualCamera> shown;
    bool hasOutput = false;
    bool blending = false;
    float blendElapsed = 0;
    CameraPose blendFrom;
    CameraPose output;
};

/// Pose part-way between two poses.
CameraPose LerpPose(const CameraPose& a, const CameraPose& b, float t);

}  // namespace engine
