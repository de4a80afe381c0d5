#pragma once
// Build and device settings that are not code: service keys, store links. Read from
// settings.json in the assets folder, then settings.json in the data folder, whose keys
// override. Nested objects read as dotted keys ({"ads": {"appKey": ..}} is "ads.appKey").
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    /// Folder whose settings.json ships with the game ("assets" by default).
    static void SetAssetsDir(const std::filesystem::path& dir);

    static bool Has(std::string_view key);
    /// Text of a setting (numbers and booleans as written); `defaultValue` when absent.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static double GetNumber(std::string_view key, double defaultValue = 0);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    /// Sets a value for this run only (tests, command-line overrides).
    static void Set(std::string_view key, std::string_view value);
    /// Drops everything read or set; the files are read again on next use.
    static void Reload();

    static constexpr const char* kFileName = "settings.json";
};

}  // namespace engine
