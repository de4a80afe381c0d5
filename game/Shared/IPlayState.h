#pragma once
// What the rest of the game reads of the current level's play, and the few commands it
// sends back. The level's game flow implements it; components outside the managers reach
// it through IPlayState::Instance() and never include the game flow itself.
#include <cstdint>

namespace VantorGame::Shared {

/// Values of IsGameOver(), kept as the 32-bit number data and the debug overlay show.
struct GameOver {
    static constexpr int32_t Running = 0;  ///< running, or not started yet
    static constexpr int32_t Won = 1;
    static constexpr int32_t Failed = 2;
};

class IPlayState {
public:
    virtual ~IPlayState() = default;

    /// The current level's game flow, or null outside a level.
    static IPlayState* Instance();

    virtual bool IsGameStart() const = 0;
    /// GameOver::Running, Won or Failed.
    virtual int32_t IsGameOver() const = 0;
    virtual bool IsGamePause() const = 0;

    /// The player's first press: the level starts.
    virtual void StartGame() = 0;
    /// A finish condition was met: the level is won, unless it is already over.
    virtual void OnGameWinHandler() = 0;
    /// The level is lost, unless it is already over.
    virtual void OnGameFailHandler() = 0;
    /// Pauses are counted: play resumes when every pause has been resumed.
    virtual void GamePause() = 0;
    virtual void GameResume() = 0;

    /// Started, neither over nor paused.
    bool CanPlay() const { return IsGameStart() && IsGameOver() == GameOver::Running && !IsGamePause(); }
};

/// The one "may the level be played now" check that the spy, the soldiers and the robots
/// poll every frame: false outside a level.
inline bool LevelPlayable() {
    const IPlayState* state = IPlayState::Instance();
    return state && state->CanPlay();
}

}  // namespace VantorGame::Shared
