#pragma once
// The game's own panels of the debug overlay (game flow flags).
namespace vantor {

class DebugOverlay;

void AddGamePanels(DebugOverlay& overlay);

}  // namespace vantor
