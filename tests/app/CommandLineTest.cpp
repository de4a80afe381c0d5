// The command line: good values land in the options, refused ones end the run with one
// short line naming the option.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace vantor {
namespace {

// Runs argument lists through ParseCommandLine and checks what comes back: an exit code or none,
// the filled options, and the text written to each stream. Every test goes through Parse, which
// gathers all of these into one Parsed. An empty exit means the run may go on, while a set one
// ends it, with zero for help and another value for a refusal.
struct Parsed {
    std::optional<int> exit;
    Options options;
    std::string out, err;
};

// Takes the arguments without a program name and puts one in front, as main would receive them.
// The pointers in argv point into the strings of args, so that insertion has to come first: a
// later change to args could leave them dangling.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "vantor");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    Parsed p;
    std::ostringstream out, err;
    p.exit = ParseCommandLine(int(argv.size()), argv.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// The message is the whole expected error text without its closing newline.
struct Refusal {
    std::vector<std::string> args;
    std::string message;
};

TEST(CommandLineTest, RefusedValuesEndTheRunWithOneLineInWords) {
    // Numbers too large for their type get the range message, not the "whole number" one:
    // 18446744073709551616 is 2^64, one past the largest 64-bit seed. The "0" case for
    // --autoplay-levels also passes --autoplay, so that the range is what gets refused and not the
    // missing option.
    const std::vector<Refusal> cases = {
        {{"--level", "0"}, "--level must be 1 or more"},
        {{"--level", "-3"}, "--level must be 1 or more"},
        {{"--level", "99999999999"}, "--level must be 1 or more"},
        {{"--level", "2.5"}, "--level must be a whole number, not \"2.5\""},
        {{"--level", "abc"}, "--level must be a whole number, not \"abc\""},
        {{"--level", ""}, "--level must be a whole number, not \"\""},
        {{"--frames", "-5"}, "--frames must be 1 or more"},
        {{"--frames", "0"}, "--frames must be 1 or more"},
        {{"--frames", "10x"}, "--frames must be a whole number, not \"10x\""},
        {{"--seed", "-1"}, "--seed must be 0 or more"},
        {{"--seed", "18446744073709551616"}, "--seed must be 0 or more"},
        {{"--seed", "1e5"}, "--seed must be a whole number, not \"1e5\""},
        {{"--now", "1e999"}, "--now must be Unix seconds or an ISO 8601 date and time, not \"1e999\" (expected YYYY-MM-DD)"},
        {{"--now", "-100"}, "--now must lie between 1970 and the end of 9999"},
        {{"--now", "99999999999999999999"}, "--now must lie between 1970 and the end of 9999"},
        {{"--lang", "xx"},
         "--lang does not name a language: \"xx\" (try zh_CN, zh_TW, en, ja, ko, fr, de, es, pt, ru, it)"},
        {{"--ads", "skip"}, "--ads must be one of watch, close, none, not \"skip\""},
        {{"--autoplay", "--autoplay-levels", "0"}, "--autoplay-levels must be 1 or more"},
        {{"--autoplay-levels", "3"}, "--autoplay-levels requires --autoplay"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--replay", "a.vrp", "--record", "b.vrp"}, "--record excludes --replay"},
    };
    for (auto& c : cases) {
        Parsed p = Parse(c.args);
        // Reads two arguments, so each case needs at least two.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        ASSERT_TRUE(p.exit.has_value());
        EXPECT_NE(*p.exit, 0);
        // Comparing the whole stream also rules out a second line.
        EXPECT_EQ(p.err, c.message + "\n");
        EXPECT_EQ(p.out, "");
    }
}

TEST(CommandLineTest, GoodValuesLandInTheOptions) {
    // Covers the edges of what is accepted: a leading plus sign, and 2^64 - 1 as the seed.
    Parsed p = Parse({"--level", "16", "--frames", "+30", "--seed", "18446744073709551615", "--now",
                      "2024-05-01T10:00:00Z", "--lang", "en", "--headless", "--autoplay", "--ads", "close",
                      "--autoplay-levels", "3"});
    ASSERT_FALSE(p.exit.has_value()) << p.err;
    EXPECT_EQ(p.options.level, 16);
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.now, "2024-05-01T10:00:00Z");
    EXPECT_EQ(p.options.lang, "en");
    EXPECT_EQ(p.options.ads, "close");
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_EQ(p.options.autoplayLevels, 3);

    Parsed defaults = Parse({});
    ASSERT_FALSE(defaults.exit.has_value());
    // These defaults lie outside the range the options accept (1 or more), so an option left out
    // can be told from one given.
    EXPECT_EQ(defaults.options.level, 0);
    EXPECT_EQ(defaults.options.frames, -1);
    EXPECT_EQ(defaults.options.autoplayLevels, 0);
}

TEST(CommandLineTest, UnknownOptionIsOneLineAndHelpExitsZero) {
    Parsed unknown = Parse({"--levle", "3"});
    ASSERT_TRUE(unknown.exit.has_value());
    EXPECT_NE(*unknown.exit, 0);
    // Counts newlines only, which leaves the wording free to change.
    EXPECT_EQ(std::count(unknown.err.begin(), unknown.err.end(), '\n'), 1) << unknown.err;

    Parsed help = Parse({"--help"});
    ASSERT_TRUE(help.exit.has_value());
    EXPECT_EQ(*help.exit, 0);
    EXPECT_NE(help.out.find("--level"), std::string::npos);
}

}  // namespace
}  // namespace vantor
