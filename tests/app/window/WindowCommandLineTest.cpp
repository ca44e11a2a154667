/*
 * Feeds argument lists to CommandLine::Parse and checks the parsed window options, their defaults,
 * and the message left in the error string when parsing fails.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace rg {
namespace {

std::optional<CommandLine> Parse(std::vector<std::string> args, std::string& error) {
    return CommandLine::Parse(args, error);
}

TEST(WindowCommandLine, TakesTheWindowOptions) {
    std::string error;
    auto cl = Parse({"--window-demo", "--fullscreen", "--window-size", "720x1280", "--screenshot-after", "2.5",
                     "/tmp/a b.png", "--window-bench", "10"},
                    error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->windowDemo);
    EXPECT_TRUE(cl->fullscreen);
    EXPECT_EQ(cl->windowWidth, 720);
    EXPECT_EQ(cl->windowHeight, 1280);
    // The fallback -1 differs from the expected number, so an option that was not set fails here
    // instead of throwing.
    EXPECT_FLOAT_EQ(cl->screenshotAfter.value_or(-1), 2.5f);
    EXPECT_EQ(cl->screenshotPath, "/tmp/a b.png");
    EXPECT_FLOAT_EQ(cl->benchSeconds.value_or(-1), 10);

    auto plain = Parse({}, error);
    ASSERT_TRUE(plain);
    // The optionals are tested for presence, so even a stored 0 seconds would count as set.
    EXPECT_FALSE(plain->windowDemo || plain->fullscreen || plain->screenshotAfter || plain->benchSeconds);
    EXPECT_EQ(plain->windowWidth, 540);
    EXPECT_EQ(plain->windowHeight, 960);
}

TEST(WindowCommandLine, RefusesBadValuesWithAMessage) {
    // Each message is only a fragment to look for, so the rest of the wording may change. The nan
    // case matters because nan < 0 is false: a check for negative numbers alone would let it
    // through.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--window-size", "720"}, "WIDTHxHEIGHT"},
        {{"--window-size", "720x"}, "WIDTHxHEIGHT"},
        {{"--window-size", "10x10"}, "at least 64x64"},
        {{"--window-size", "720x1280px"}, "WIDTHxHEIGHT"},
        {{"--window-size"}, "needs a value"},
        {{"--screenshot-after", "2"}, "SECONDS and a PATH"},
        {{"--screenshot-after", "-1", "x.png"}, "seconds >= 0"},
        {{"--screenshot-after", "soon", "x.png"}, "seconds >= 0"},
        {{"--window-bench", "nan"}, "seconds >= 0"},
        {{"--window-bench", "inf"}, "seconds >= 0"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the search.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rg
