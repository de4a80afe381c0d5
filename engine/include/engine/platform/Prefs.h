#pragma once
// Persistent key-value preferences (int, float, string) in one file, prefs.json, in
// the data folder. Loaded on first use; Save writes the whole file atomically.
// A key holds one type: reading it as another type gives the default.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Engine;

class Prefs {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    /// True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes the preferences if they changed since the last save; false (logged) on failure,
    /// in which case the file on disk keeps its previous contents.
    static bool Save();
    /// Forgets the in-memory preferences without saving; the next call loads again from
    /// the data folder in use then (tests switch folders this way).
    static void Unload();
    /// Saves on the engine's application pause and quit notifications.
    static void SaveOnPauseAndQuit(Engine& engine);

    /// Path of the preferences file in the current data folder.
    static std::filesystem::path FilePath();
    static constexpr const char* kFileName = "prefs.json";
};

}  // namespace engine
