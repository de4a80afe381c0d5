#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/SystemLanguage.h"

namespace vantor {
namespace {

// Every option that checks its value goes through these helpers, so a refusal always reads
// as the option's name and a reason in words, on one line, and the run exits non-zero.
// A new option: pick the helper that fits (whole number, choice, or text with a check).

/// Ends the parse with "<option> <why>", e.g. Refuse("--level", "must be 1 or more").
[[noreturn]] void Refuse(const std::string& option, const std::string& why) {
    throw CLI::ValidationError(option + " " + why);
}

/// A whole-number option in [min, max]. Text that is not plainly digits (with a leading '-'
/// only where negatives are allowed) is refused rather than read in part.
template <class Int>
CLI::Option* AddWholeNumber(CLI::App& cli, const std::string& name, Int& target, const std::string& help, Int min,
                            Int max = std::numeric_limits<Int>::max()) {
    auto range = [min, max]() {
        if (max == std::numeric_limits<Int>::max()) return "must be " + std::to_string(min) + " or more";
        return "must be between " + std::to_string(min) + " and " + std::to_string(max);
    };
    auto read = [&target, name, min, max, range](const std::string& text) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        if (first != last && *first == '+') ++first;
        Int value{};
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc::result_out_of_range) Refuse(name, range());
        // from_chars reads no '-' into an unsigned type: a negative seed is out of range, not text.
        if (ec != std::errc() && first != last && *first == '-') {
            bool digits = last - first > 1 && std::string(first + 1, last).find_first_not_of("0123456789") ==
                                                    std::string::npos;
            if (digits) Refuse(name, range());
        }
        if (ec != std::errc() || ptr != last || first == last)
            Refuse(name, "must be a whole number, not \"" + text + "\"");
        if (value < min || value > max) Refuse(name, range());
        target = value;
    };
    return cli.add_option_function<std::string>(name, read, help)->type_name("N");
}

/// A text option whose value must be one of `choices`.
CLI::Option* AddChoice(CLI::App& cli, const std::string& name, std::string& target, const std::string& help,
                       std::vector<std::string> choices) {
    auto read = [&target, name, choices](const std::string& text) {
        for (auto& c : choices)
            if (c == text) {
                target = text;
                return;
            }
        std::string list;
        for (auto& c : choices) list += (list.empty() ? "" : ", ") + c;
        Refuse(name, "must be one of " + list + ", not \"" + text + "\"");
    };
    return cli.add_option_function<std::string>(name, read, help)->type_name("WORD");
}

/// A text option checked by `why`, which returns "" for a good value or the reason it is not
/// ("is not a known language").
CLI::Option* AddCheckedText(CLI::App& cli, const std::string& name, std::string& target, const std::string& help,
                            std::function<std::string(const std::string&)> why) {
    auto read = [&target, name, why](const std::string& text) {
        std::string reason = why(text);
        if (!reason.empty()) Refuse(name, reason);
        target = text;
    };
    return cli.add_option_function<std::string>(name, read, help)->type_name("TEXT");
}

// The game clock goes through calendar dates and 32-bit day stamps: keep it to the years
// 1970 to 9999.
constexpr double kLatestInstant = 253402300799.0;  // 9999-12-31T23:59:59Z

std::string WhyNotAnInstant(const std::string& text) {
    std::string error;
    auto at = engine::Clock::Parse(text, &error);
    if (!at) {
        // The clock says 'bad time "<text>": <why>'; the option's message names the text itself.
        size_t why = error.rfind("\": ");
        std::string detail = why == std::string::npos ? error : error.substr(why + 3);
        return "must be Unix seconds or an ISO 8601 date and time, not \"" + text + "\" (" + detail + ")";
    }
    if (!(*at >= 0.0 && *at <= kLatestInstant)) return "must lie between 1970 and the end of 9999";
    return "";
}

std::string WhyNotALanguage(const std::string& text) {
    if (engine::ParseSystemLanguage(text) != engine::SystemLanguage::Unknown) return "";
    return "does not name a language: \"" + text + "\" (try zh_CN, zh_TW, en, ja, ko, fr, de, es, pt, ru, it)";
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& o, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{"Vantor - a stealth-action game"};
    cli.failure_message([](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + "\n"; });
    cli.add_flag("--headless", o.headless, "Run without a window");
    AddWholeNumber(cli, "--frames", o.frames, "Run this many frames, then exit", 1);
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the autopilot play from level to level, answering every page; with --frames, exit 0 "
                 "when every level played was won and 2 otherwise");
    AddWholeNumber(cli, "--autoplay-levels", o.autoplayLevels,
                   "With --autoplay: stop once this many levels were played and the next one has loaded", 1)
        ->needs("--autoplay");
    cli.add_flag("--level-report", o.levelReport,
                 "Play every base level headless with the autopilot and with a walker that never lets go of the "
                 "pad, print a table of the levels and the results, exit 0 when the autopilot won them all "
                 "(--frames: the frame budget of each play)");
    AddWholeNumber(cli, "--report-levels", o.reportLevels, "With --level-report: only levels 1 to N", 1)
        ->needs("--level-report");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and preferences");
    AddWholeNumber<uint64_t>(cli, "--seed", o.seed, "Seed of the random source", 0);
    cli.add_option("--log-file", o.logFile,
                   "Also write every log line to this file, appending to what it holds (the console shows only "
                   "warnings, errors and the run's own lines unless --verbose)");
    cli.add_flag("--verbose", o.verbose, "Show the game's information lines on the console too");
    cli.add_flag("--validate", o.validate, "Check every scene, prefab and asset, print each error, then exit");
    cli.add_option("--assets", o.assetsDir, "Assets folder (default: $VANTOR_ASSETS, else the built-in one)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file and exit");
    cli.add_option("--scene", o.scene, "Start in this scene of the build list (Demo: the rendering showcase)");
    AddWholeNumber(cli, "--level", o.level, "Start at this level number", 1);
    AddCheckedText(cli, "--now", o.now, "Start the game clock at this instant (Unix seconds or ISO 8601)",
                   WhyNotAnInstant);
    AddCheckedText(cli, "--lang", o.lang, "Language of the texts (zh_CN, en, ...)", WhyNotALanguage);
    AddChoice(cli, "--ads", o.ads,
              "How rewarded videos and interstitials end: watch (to the end), close (at once), none (no ad "
              "available); default: the window waits for the player, headless runs watch",
              {"watch", "close", "none"});
    AddCheckedText(cli, "--dump-save", o.dumpSave,
                   "Print a save file as JSON (every value with its type) and exit; 2 when it does not decode",
                   [](const std::string& text) { return text.empty() ? std::string("needs a file name") : std::string(); });
    cli.add_flag("--save-every-frame", o.saveEveryFrame, "Save the game after every frame (durability checks)");
    auto needsFile = [](const std::string& text) { return text.empty() ? std::string("needs a file name") : std::string(); };
    auto* record = AddCheckedText(cli, "--record", o.record,
                                  "Keep this run in a replay file (seed, clock, options, input and a checksum per frame)",
                                  needsFile);
    AddCheckedText(cli, "--replay", o.replay,
                   "Play a replay file back, headless or in the window (P pauses, N steps); stops with exit code 3 "
                   "at the first frame that plays differently",
                   needsFile)
        ->excludes(record);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e, out, err);
    }
    return std::nullopt;
}

}  // namespace vantor
