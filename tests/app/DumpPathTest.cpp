/*
 * Parses paths such as board[1].socket and resolves them against one fixed dump, to settle which
 * paths reach a value and which come out empty.
 */
#include <gtest/gtest.h>

#include "app/DumpPath.h"

namespace rg {
namespace {

using json = nlohmann::ordered_json;

const json kDump = json::parse(R"({
    "gold": 12.5,
    "board": [{"socket": "S1", "level": 2}, {"socket": "S4", "level": 1}],
    "buttons": {"SpawnShape": {"shown": true, "interactable": false, "text": "$10"}},
    "store": {"_tutorial": 3, "1_income": "x", "a.b": 1, "length": 7},
    "panels": [],
    "texts": {"Gold Label": "$5"}
})");

// A path that does not parse fails the test here, so an empty result from a passing call means a
// well-formed path with no value behind it.
std::optional<json> At(const std::string& text) {
    std::string error;
    auto path = DumpPath::Parse(text, error);
    EXPECT_TRUE(path) << text << ": " << error;
    return path ? path->Resolve(kDump) : std::nullopt;
}

TEST(DumpPath, ResolvesNamesIndicesAndLengths) {
    EXPECT_EQ(At("gold"), json(12.5));
    EXPECT_EQ(At("board[1].socket"), json("S4"));
    EXPECT_EQ(At("board[0]"), kDump["board"][0]);
    EXPECT_EQ(At("board.length"), json(2));
    EXPECT_EQ(At("panels.length"), json(0));
    EXPECT_EQ(At("buttons.SpawnShape.interactable"), json(false));
    EXPECT_EQ(At("buttons.SpawnShape.text.length"), json(3));
    EXPECT_EQ(At("store._tutorial"), json(3));
    EXPECT_EQ(At("store.1_income"), json("x"));
    // The quotes keep the dot inside the key; elsewhere a dot separates two steps.
    EXPECT_EQ(At("store[\"a.b\"]"), json(1));
    EXPECT_EQ(At("store.length"), json(7));  // a real key wins over the size
    EXPECT_EQ(At("texts.Gold Label"), json("$5"));
    EXPECT_EQ(At("texts[\"Gold Label\"]"), json("$5"));
}

TEST(DumpPath, MissingValuesResolveToNothing) {
    // Index 2 is one past the end of a board of two, and numbers and booleans have no length.
    for (const char* text : {"silver", "board[2]", "board[0].colour", "gold.length", "gold[0]", "board.socket",
                             "store[\"_tutorial\"].x", "buttons.SpawnShape.shown.length"})
        EXPECT_FALSE(At(text)) << text;
}

}  // namespace
}  // namespace rg
