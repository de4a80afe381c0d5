#pragma once
// The clip names the game's code plays, each below "Audios/" in the resources. Declared
// once here; `vantor --validate` checks that each has a file, as it does for the names
// scene data passes to SimpleAudio and the UI's sound methods.
#include <array>

namespace VantorGame::Audios::Clips {

inline constexpr const char* kButton = "按钮音效";
inline constexpr const char* kMoney = "获得钞票";
inline constexpr const char* kLevelWin = "关卡胜利";
inline constexpr const char* kKey = "获得钥匙";
inline constexpr const char* kCaught = "任务失败-被捕";
inline constexpr const char* kDead = "任务失败-死亡";
inline constexpr const char* kRevive = "卡通治疗声音效";
inline constexpr const char* kLevelMusic = "游戏背景音效";
inline constexpr const char* kBossMusic = "游戏BOOS音效";
inline constexpr const char* kNewSkinMusic = "新角色";
inline constexpr const char* kShot = "枪声";
inline constexpr const char* kExplosion = "爆炸";

inline constexpr std::array kAll = {kButton, kMoney,      kLevelWin,  kKey,          kCaught, kDead,
                                    kRevive, kLevelMusic, kBossMusic, kNewSkinMusic, kShot,   kExplosion};

}  // namespace VantorGame::Audios::Clips
