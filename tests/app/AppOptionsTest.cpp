// The command line: empty folder names and numbers that do not fit an int are errors, never defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {
// Puts a program name in front, as a real command line has one. The argv pointers refer into the
// by-value args, which is not changed after they are taken and outlives the parse call.
AppOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return AppOptions::parse(static_cast<int>(argv.size()), argv.data());
}
}  // namespace

// Runs the table of bad command lines first, then checks the chosen mode and whether a stage count
// was given.
TEST(AppOptions, BadValuesAreErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // part of the error, "" for none
    };
    // The first row holds the largest 32-bit int, 2147483647, and must pass; one more must fail.
    // 4294967297 is 2^32 + 1, which would become a plausible 1 if cut to 32 bits, and the
    // twenty-digit number does not fit 64 bits either.
    const Case cases[] = {
        {{"--data-dir", "/tmp/d", "--content-dir", "/tmp/c", "--frames", "2147483647", "--stages", "5"}, ""},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--content-dir", ""}, "--content-dir needs a folder"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--frames", "2147483648"}, "--frames takes"},
        {{"--frames", "99999999999999999999"}, "--frames takes"},
        {{"--stages", "4294967297"}, "--stages takes"},
        {{"--stages", "0"}, "--stages takes"},
        {{"--seed", "12x"}, "--seed takes"},
        {{"--mode", "bonuses"}, "--mode takes normal, challenge, arena, bonus or all"},
        {{"--mode"}, "--mode needs a value"},
        // Neither is silently ignored.
        {{"--bonus-stage", "2", "--mode", "arena"},
         "--bonus-stage plays its own stage and cannot be given with --mode"},
        {{"--mode", "normal", "--bonus-stage", "1"}, "cannot be given with --mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        AppOptions o = parse(c.args);
        // The expected values belong to the one row without an error; another good row would need
        // its own.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(o.error, "");
            EXPECT_EQ(o.frames, 2147483647);
            EXPECT_EQ(o.autoplayStages, 5);
            EXPECT_EQ(o.dataDir, "/tmp/d");
            continue;
        }
        // Looks for a part of the message, so rows need not repeat its full wording.
        EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    }
    EXPECT_EQ(parse({"--autoplay"}).mode, "normal");
    EXPECT_EQ(parse({"--autoplay", "--mode", "challenge"}).mode, "challenge");
    EXPECT_EQ(parse({"--autoplay", "--mode", "arena"}).mode, "arena");
    EXPECT_EQ(parse({"--autoplay", "--mode", "bonus"}).mode, "bonus");
    EXPECT_EQ(parse({"--autoplay", "--mode", "all"}).mode, "all");
    // stagesSet tells a count given by the user from one left at its default.
    EXPECT_FALSE(parse({"--autoplay", "--mode", "all"}).stagesSet);
    EXPECT_TRUE(parse({"--mode", "all", "--stages", "1"}).stagesSet);
}
