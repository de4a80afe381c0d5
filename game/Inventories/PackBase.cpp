/*
 * Keeps a float count that is filled lazily from its initial value, changed by amounts and saved
 * as a bare float. Updates and restores set the value before they raise OnChange.
 */
#include "game/Inventories/PackBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Inventories {

// The lambda delays the virtual call: made during construction it would miss a subclass's override
// and see startCount still at 0.
PackBase::PackBase() : numPoints([this] { return GetInitialNumPoints(); }) {}

void PackBase::Reflect(engine::Reflector& r) {
    r.Field("startCount", startCount);
    r.Field("OnChange", OnChange);
    r.Method("UpdateCount", &PackBase::UpdateCount);
}

void PackBase::Start() { numPoints.ForceInit(); }

float PackBase::GetCount() { return numPoints.value(); }

void PackBase::UpdateCount(float amount) {
    // Reading through GetCount lets an early update build on startCount: 100 plus 25 gives 125.
    numPoints.SetValue(GetCount() + amount);
    OnChange.Invoke();
}

Saving::SaveValue PackBase::CaptureState() { return Saving::SaveValue(GetCount()); }

void PackBase::RestoreState(const Saving::SaveValue& state) {
    auto count = state.GetFloat();
    if (!count) {
        engine::Log::Error("'" + name() + "' " + TypeName() + ": saved count is not a float but " + state.Describe() +
                           "; the count stays " + std::to_string(GetCount()));
        return;
    }
    numPoints.SetValue(*count);
    OnChange.Invoke();
}

}  // namespace VantorGame::Inventories
