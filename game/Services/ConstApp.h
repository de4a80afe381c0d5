#pragma once
// The game's service identifiers: cross-promotion id, analytics app id, ad app keys and
// the more-games store link. They are build configuration, read from the settings file
// ("ConstApp.<field>" in assets/settings.json), never written in code.
#include <string>
#include <vector>

namespace VantorGame::Services {

class ConstApp {
public:
    /// One decimal digit.
    static std::string APP_ID;
    /// 32 upper-case hexadecimal characters.
    static std::string Td_appId;
    /// 9 lower-case hexadecimal characters; the key in use.
    static std::string Iron_Android_appKey;
    /// 9 lower-case hexadecimal characters; kept for an iOS build.
    static std::string Iron_IOS_appKey;
    /// http or https store link; empty switches the more-games button off.
    static std::string Google_MoreGameUrl;

    /// Reads the values from the settings. A value of the wrong form is left empty and
    /// reported; the returned lines name the setting and what is wrong with it.
    static std::vector<std::string> Load();
    /// The problems of the configuration, a missing identifier included (an absent
    /// more-games link is allowed), without changing the values.
    static std::vector<std::string> Check();

    /// Setting key of a field ("ConstApp.APP_ID").
    static std::string Key(const char* field);
};

}  // namespace VantorGame::Services
