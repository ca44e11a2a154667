/*
 * Checks which addresses UrlOpener accepts, what it records and logs, and how a plugged-in opener
 * takes over. Open applies the web address check first; an accepted address goes to the plugged
 * opener if there is one and is otherwise added to opened(), while a refused one leaves a log
 * line. The opener and the list are static state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/UrlOpener.h"

namespace rg {
namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override { UrlOpener::Reset(); }
    // An opener set by a test refers to that test's locals, so it must not stay plugged in for the
    // next one.
    void TearDown() override { UrlOpener::Reset(); }
};

TEST_F(UrlOpenerTest, AcceptsOnlyWebAddressesWithAHost) {
    struct Case {
        // A std::string, so that one case can carry a NUL byte. Its explicit length of 24 counts
        // 22 characters up to the slash, the NUL and the x; without it the text would end at the
        // NUL and be accepted.
        std::string url;
        bool accepted;
    };
    // The scheme may be in capitals, but a host must be there: a user name or a port by itself
    // does not count as one. Spaces and control characters are refused wherever they stand.
    const std::vector<Case> cases = {
        {"https://store.example/app?id=rollgold", true},
        {"http://store.example", true},
        {"HTTPS://STORE.EXAMPLE/", true},
        {"https://user@store.example:8443/x#top", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://user@/x", false},
        {"https://:443/", false},
        {"store.example/app", false},
        {"ftp://store.example/app", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=rollgold", false},
        {"https://store.example/a b", false},
        {"https://store.example/\napp", false},
        {" https://store.example", false},
        {std::string("https://store.example/\0x", 24), false},
    };
    for (const Case& c : cases) {
        // Empties opened() for each case, so that the comparison below can demand exactly one
        // address.
        UrlOpener::Reset();
        Log::Capture log;
        EXPECT_EQ(UrlOpener::IsWebAddress(c.url), c.accepted) << c.url;
        EXPECT_EQ(UrlOpener::Open(c.url), c.accepted) << c.url;
        if (c.accepted) {
            EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{c.url});
            EXPECT_EQ(log.Count("open " + c.url), 1);
        } else {
            EXPECT_TRUE(UrlOpener::opened().empty()) << c.url;
            EXPECT_EQ(log.Count("refused"), 1) << c.url;
        }
    }
}

TEST_F(UrlOpenerTest, RefusedLineShowsControlCharactersAndCutsLongAddresses) {
    Log::Capture log;
    UrlOpener::Open("bad\nline");
    UrlOpener::Open("x" + std::string(5000, 'a'));
    ASSERT_EQ(log.lines().size(), 2u);
    // The newline is shown as a question mark, so an address cannot break the log line in two.
    EXPECT_NE(log.lines()[0].find("bad?line"), std::string::npos);
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
    EXPECT_LT(log.lines()[1].size(), 400u);
}

TEST_F(UrlOpenerTest, PluggedOpenerGetsTheAddressAndItsFailureIsLogged) {
    std::vector<std::string> seen;
    bool succeed = true;
    // Open returns what the opener returns. The flag is captured by reference, so changing it
    // below makes the next call fail.
    UrlOpener::SetOpener([&](const std::string& url) {
        seen.push_back(url);
        return succeed;
    });
    Log::Capture log;
    EXPECT_TRUE(UrlOpener::Open("https://store.example/a"));
    succeed = false;
    EXPECT_FALSE(UrlOpener::Open("https://store.example/b"));
    EXPECT_FALSE(UrlOpener::Open("mailto:someone@store.example"));
    // The mail address was refused before it reached the opener.
    EXPECT_EQ(seen, (std::vector<std::string>{"https://store.example/a", "https://store.example/b"}));
    EXPECT_TRUE(UrlOpener::opened().empty());
    EXPECT_EQ(log.Count("could not open"), 1);
    EXPECT_EQ(log.Count("refused"), 1);

    // Taking the opener away brings back the recording in opened().
    UrlOpener::SetOpener(nullptr);
    EXPECT_TRUE(UrlOpener::Open("https://store.example/c"));
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{"https://store.example/c"});
}

}  // namespace
}  // namespace rg
