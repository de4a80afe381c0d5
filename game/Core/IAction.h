#pragma once
// Something a character is busy doing (moving, attacking) that a newer action can
// interrupt.
namespace VantorGame::Core {

class IAction {
public:
    virtual ~IAction() = default;
    /// Stops the action; the character stays where it is.
    virtual void Cancel() = 0;
};

}  // namespace VantorGame::Core
