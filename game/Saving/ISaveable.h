#pragma once
// A component whose state goes into the save file.
#include "game/Saving/SaveValue.h"

namespace VantorGame::Saving {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    /// A snapshot of the component's state.
    virtual SaveValue CaptureState() = 0;
    /// Takes back what CaptureState returned (possibly from an earlier run).
    virtual void RestoreState(const SaveValue& state) = 0;
};

}  // namespace VantorGame::Saving
