/*
 * Fills the ConstApp strings from the settings and checks their form, with one table of rules
 * serving both jobs. Load and Check share the loop in Run: Load stores the values and logs the
 * problems, while Check stores nothing and also reports absent settings. A value of the wrong form
 * is replaced by an empty string before storing, so code that reads a field needs to handle only a
 * well-formed value or an empty one.
 */
#include "game/Services/ConstApp.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/OpenURL.h"
#include "engine/platform/Settings.h"

namespace VantorGame::Services {

// These stay empty until Load runs, so it has to come before the first use.
std::string ConstApp::APP_ID;
std::string ConstApp::Td_appId;
std::string ConstApp::Iron_Android_appKey;
std::string ConstApp::Iron_IOS_appKey;
std::string ConstApp::Google_MoreGameUrl;

namespace {

// Case is strict: "1A" with length 2 passes when `upper` is true and fails when it is false. The
// cast is needed because isdigit is undefined for negative char values.
bool HexOf(const std::string& s, size_t length, bool upper) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [upper](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) ||
                      (upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f'));
           });
}

struct FieldRule {
    const char* name;
    std::string* value;
    std::function<bool(const std::string&)> valid;
    const char* form;
};

// Each row points at the static it governs, and Run writes through that pointer. A new field needs
// a row here to be loaded or checked.
std::vector<FieldRule> Rules() {
    return {
        {"APP_ID", &ConstApp::APP_ID,
         [](const std::string& s) { return s.size() == 1 && std::isdigit(static_cast<unsigned char>(s[0])); },
         "one decimal digit"},
        {"Td_appId", &ConstApp::Td_appId, [](const std::string& s) { return HexOf(s, 32, true); },
         "32 upper-case hexadecimal characters"},
        {"Iron_Android_appKey", &ConstApp::Iron_Android_appKey, [](const std::string& s) { return HexOf(s, 9, false); },
         "9 lower-case hexadecimal characters"},
        {"Iron_IOS_appKey", &ConstApp::Iron_IOS_appKey, [](const std::string& s) { return HexOf(s, 9, false); },
         "9 lower-case hexadecimal characters"},
        {"Google_MoreGameUrl", &ConstApp::Google_MoreGameUrl,
         [](const std::string& s) { return s.empty() || engine::IsOpenableURL(s); },
         "empty or an http or https link"},
    };
}

// A build with no identifiers configured runs with them empty (the services just get
// no keys); only --validate insists on them.
std::vector<std::string> Run(bool apply, bool reportMissing) {
    std::vector<std::string> problems;
    for (const FieldRule& rule : Rules()) {
        const std::string key = ConstApp::Key(rule.name);
        if (!engine::Settings::Has(key)) {
            if (reportMissing && std::string(rule.name) != "Google_MoreGameUrl")
                problems.push_back(std::string(engine::Settings::kFileName) + ": " + key + " is not set");
            // Clearing means a repeated Load drops a value whose setting has gone, instead of
            // keeping the old one.
            if (apply) rule.value->clear();
            continue;
        }
        std::string value = engine::Settings::GetString(key);
        bool ok = rule.valid(value);
        if (!ok) {
            // The message quotes the value, so it is built before the clear. An APP_ID of "12" is
            // reported in full and then stored as empty.
            problems.push_back(std::string(engine::Settings::kFileName) + ": " + key + ": \"" + value +
                               "\" is not " + rule.form);
            value.clear();
        }
        if (apply) *rule.value = value;
    }
    return problems;
}

}  // namespace

std::string ConstApp::Key(const char* field) { return std::string("ConstApp.") + field; }

std::vector<std::string> ConstApp::Load() {
    auto problems = Run(true, false);
    for (auto& p : problems) engine::Log::Error(p);
    return problems;
}

std::vector<std::string> ConstApp::Check() { return Run(false, true); }

}  // namespace VantorGame::Services
