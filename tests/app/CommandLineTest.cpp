/*
 * Checks how arguments become options: the values that are accepted, the one-line refusals, the
 * help text and the path check. Parse gives an empty result on failure and leaves the reason in
 * the string passed to it, so the tests look at the result first and use the string to explain it.
 * The last two tests go to the disk: one reads README.md from the source tree, the other locks a
 * temporary directory and must unlock it again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"

namespace rg {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    std::string error;
    // 4294967295 is 2^32 - 1, the highest seed that is accepted; the refusal test below tries the
    // number one above it.
    auto cl = CommandLine::Parse({"--headless", "--script", "a.rgs", "--save", "/tmp/s.db", "--data", "data", "--seed",
                                  "4294967295", "--ads", "declined", "--game-version", "none"},
                                 error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->script, "a.rgs");
    EXPECT_EQ(cl->save, "/tmp/s.db");
    EXPECT_EQ(cl->data, "data");
    EXPECT_EQ(cl->seed, 4294967295u);
    EXPECT_EQ(cl->ads, "declined");
    EXPECT_EQ(cl->gameVersion, GameVersion::None);
    // Each pair is checked in both directions, text to version and version back to text, so a name
    // changed on one side alone fails here.
    for (const auto& [text, version] : {std::pair{"1", GameVersion::Version1}, {"2", GameVersion::Version2},
                                        {"3", GameVersion::Version3}, {"none", GameVersion::None}}) {
        EXPECT_EQ(CommandLine::ParseGameVersion(text), version) << text;
        EXPECT_STREQ(CommandLine::GameVersionValue(version), text);
    }

    // No arguments at all is a valid command line. The seed and the game version then stay unset,
    // which differs from a seed of 0 or a version of none given by the user.
    cl = CommandLine::Parse({}, error);
    ASSERT_TRUE(cl);
    EXPECT_FALSE(cl->headless);
    EXPECT_FALSE(cl->seed);
    EXPECT_EQ(cl->ads, "");
    EXPECT_FALSE(cl->gameVersion);
    // --help wins over a missing script.
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--help"}, error));
}

TEST(CommandLine, RefusesBadOptionsWithOneLine) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"script.rgs"}, "unexpected argument 'script.rgs' (options begin with --)"},
        {{"--script"}, "option --script needs a value"},
        {{"--save", ""}, "option --save needs a value"},
        {{"--seed", "-1"}, "option --seed expects a whole number from 0 to 4294967295, not '-1'"},
        {{"--seed", "4294967296"}, "not '4294967296'"},
        {{"--seed", "12x"}, "not '12x'"},
        {{"--ads", "maybe"}, "option --ads expects shown, skipped or declined, not 'maybe'"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--game-version", "Version2"}, "option --game-version expects 1, 2, 3 or none, not 'Version2'"},
        {{"--game-version", "0"}, "not '0'"},
    };
    // The message is looked for as a part of the error, so a case may give just the telling end,
    // as "not '12x'" does for the seed.
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = CommandLine::Usage();
    for (const char* option :
         {"--help", "--version", "--headless", "--script", "--save", "--data", "--seed", "--ads", "--game-version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLine, TheReadmeShowsTheHelpAsItStands) {
    // Three steps up drop the file name, app and tests, which leaves the root of the source tree
    // the test was built from.
    const auto readme = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "README.md";
    std::ifstream in(readme);
    ASSERT_TRUE(in) << readme;
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::string start = "## Command line\n\n```\n";
    // The search text ends after the newline of the opening fence, so the comparison starts at the
    // first help line and runs up to the closing fence, final newline included.
    const auto at = s.find(start);
    ASSERT_NE(at, std::string::npos);
    const auto end = s.find("```", at + start.size());
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(s.substr(at + start.size(), end - at - start.size()), CommandLine::Usage());
}

TEST(CommandLine, ADataDirectoryThatCannotBeReadIsOneLine) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "rollgold_locked";
    std::filesystem::create_directories(dir / "data");
    // Locking the parent leaves 'data' in place but makes the lookup fail, which is not the same
    // as a missing directory. The rights are given back below because remove_all could not enter a
    // locked directory.
    std::filesystem::permissions(dir, std::filesystem::perms::none);
    CommandLine cl;
    cl.data = (dir / "data").string();
    std::string error;
    EXPECT_FALSE(cl.CheckPaths(error));
    // rfind with position 0 can match at the very start only, so this tests a prefix; the reason
    // after the bracket is left open.
    EXPECT_EQ(error.rfind("--data: '" + cl.data + "' cannot be looked up (", 0), 0u) << error;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rg
