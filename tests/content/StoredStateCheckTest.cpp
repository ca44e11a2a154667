#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>

#include "content/GameContent.h"
#include "content/GameDataLoader.h"
#include "content/StoredStateCheck.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "tests/content/ContentGame.h"
#include "tests/platform/store/StoreTestDir.h"

namespace rg {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

const GameData& Shipped() {
    static const GameData data = [] {
        std::vector<std::string> errors;
        GameData d = GameDataLoader::Load(GameContent::DefaultDataDir(), errors);
        EXPECT_TRUE(errors.empty());
        return d;
    }();
    return data;
}

struct MendCase {
    const char* key;
    StoreValue stored;
    // What the key holds after the check; nothing: the key is gone (its default).
    std::optional<StoreValue> mended;
};

class StoredStateCheckTest : public ::testing::TestWithParam<MendCase> {};

TEST_P(StoredStateCheckTest, MendsTheKeyWithOneLineNamingIt) {
    const MendCase& c = GetParam();
    MemoryStore store;
    store.SetInt("_unlockedLevel", 3);   // where a level beyond the levels goes
    store.SetFloat("_totalGold", 12.5);  // a good key beside it stays as it is
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>)
                store.SetInt(c.key, v);
            else if constexpr (std::is_same_v<T, double>)
                store.SetFloat(c.key, v);
            else
                store.SetString(c.key, v);
        },
        c.stored);
    Log::Capture log;
    StoredStateCheck::Run(Shipped(), store);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count(std::string("'") + c.key + "'"), 1) << log.lines()[0];
    if (c.mended) {
        const auto entries = store.Entries();
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == c.key; });
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(it->second, *c.mended) << log.lines()[0];
    } else {
        EXPECT_FALSE(store.HasKey(c.key)) << log.lines()[0];
    }
    EXPECT_EQ(store.GetFloat("_totalGold"), 12.5);
    if (std::string(c.key) != "_unlockedLevel") {
        EXPECT_EQ(store.GetInt("_unlockedLevel"), 3);
    }
}

int LastStep(const std::vector<double>& table) {
    return static_cast<int>(table.size()) - 1;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, StoredStateCheckTest,
    ::testing::Values(
        // Levels outside the levels go to the highest unlocked one.
        MendCase{"_curLevel", -5, 3}, MendCase{"_curLevel", 6, 3}, MendCase{"_curLevel", 99, 3},
        MendCase{"_curLevel", kIntMax, 3}, MendCase{"_curLevel", kIntMin, 3},
        // Numbers of another kind are read as their value.
        MendCase{"_curLevel", std::string("3"), 3}, MendCase{"_curLevel", 2.0, 2}, MendCase{"_gold", 5000, 5000.0},
        MendCase{"_gold", std::string("250.5"), 250.5}, MendCase{"4_parent0", 7, std::string("7")},
        // What cannot be meant goes back to its default.
        MendCase{"_gold", std::string("lots"), std::nullopt}, MendCase{"_gold", -1e308, std::nullopt},
        MendCase{"_gold", std::string("inf"), std::nullopt}, MendCase{"_gold", std::string("nan"), std::nullopt},
        MendCase{"_curLevel", std::string("three"), std::nullopt}, MendCase{"_curLevel", 2.5, std::nullopt},
        MendCase{"LAST_LOGIN", 3, std::string("3")},
        // Counts and steps are held to what their board and tables can hold.
        MendCase{"1_listCount", -1, 0}, MendCase{"1_listCount", kIntMax, 0},
        MendCase{"1_addBall", kIntMax, (LastStep(Shipped().levels[0].prices.ball))},
        MendCase{"1_spawnLevel", kIntMax, (LastStep(Shipped().levels[0].prices.shape))},
        MendCase{"2_income", kIntMax, (LastStep(Shipped().levels[1].prices.income))},
        MendCase{"_offlineProgress", -3, 0}, MendCase{"_unlockedLevel", 0, 1}, MendCase{"_vibration", 5, 1}));

TEST(StoredStateCheckKeysTest, GoodSavesAndKeysOfNoLevelAreLeftAlone) {
    MemoryStore store;
    store.SetInt("_curLevel", 0);  // stepping back from level 1: the start-up scene reads it as 1
    store.SetInt("_unlockedLevel", Shipped().maxLevel + 1);
    store.SetFloat("_gold", 1e30);
    store.SetInt("1_listCount", 3);  // entry 1 is lost; its line comes when the board is restored
    for (int i : {0, 2}) {
        store.SetInt("2_objectLevel" + std::to_string(i), 4);
        store.SetString("2_parent" + std::to_string(i), "X:" + std::to_string(i) + " Y:0");
    }
    store.SetInt("99_addBall", kIntMax);  // no such level: never read
    store.SetInt("01_income", kIntMax);   // not a key the game composes
    store.SetInt("_tutorial", 1);
    store.SetString("sdk.consent", "yes");
    const auto before = store.Entries();
    Log::Capture log;
    StoredStateCheck::Run(Shipped(), store);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(store.Entries(), before);
}

TEST(StoredStateCheckKeysTest, ABoardCountReachesNoFurtherThanItsStoredEntriesAndSockets) {
    const BoardData& board = Shipped().levels[0].board;
    const int sockets = board.columns * board.rows;
    const struct {
        int entries, count, mended;
    } cases[] = {{2, kIntMax, 2}, {2, 1000000, 2}, {sockets + 8, sockets + 8, sockets}};
    for (const auto& c : cases) {
        MemoryStore store;
        for (int i = 0; i < c.entries; ++i) {
            store.SetInt("2_objectLevel" + std::to_string(i), 1);
            store.SetString("2_parent" + std::to_string(i), "X:0 Y:0");
        }
        store.SetInt("1_listCount", c.count);
        Log::Capture log;
        StoredStateCheck::Run(Shipped(), store);
        EXPECT_EQ(store.GetInt("1_listCount"), c.mended) << c.count;
        EXPECT_EQ(log.lines().size(), 1u) << c.count;
    }
}

TEST(StoredStateCheckKeysTest, ASaveOfAPlayedGameOpensAsItIsAndNeedsNoMending) {
    // A save the bot left after a quarter of an hour: boards of two levels, upgrades, options.
    const std::string save = GameContent::DefaultDataDir() + "/../fuzz/seeds/save.db";
    test::StoreTestDir dir;
    std::filesystem::copy_file(save, dir.File("save.db"));
    Log::Capture log;
    auto store = SqliteStore::Open(dir.File("save.db"));
    ASSERT_NE(store, nullptr);
    const auto before = store->Entries();
    EXPECT_GT(before.size(), 40u);
    EXPECT_EQ(store->GetInt("_curLevel"), 2);
    StoredStateCheck::Run(Shipped(), *store);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(store->Entries(), before);
}

TEST(StoredStateCheckGameTest, ASaveBeyondEveryTableStartsAndPlaysOnAStoredLevel) {
    Log::Capture log;
    test::ContentGame game("", [] {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetInt("_unlockedLevel", 2);
        PlayerPrefs::SetInt("_curLevel", 99);
        PlayerPrefs::SetFloat("_gold", 5000);
        for (const char* key : {"2_addBall", "2_listCount", "2_spawnLevel", "2_income"})
            PlayerPrefs::SetInt(key, kIntMax);
    });
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.WaitForLevel(2));
    game.Run(5);
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 2);
    EXPECT_GE(PlayerPrefs::GetFloat("_gold"), 5000);
    EXPECT_EQ(log.Count("'_curLevel'"), 1);
    for (const char* key : {"2_addBall", "2_listCount", "2_spawnLevel", "2_income"})
        EXPECT_EQ(log.Count(key), 1) << key;
    // One line a key and none for the board's entries that were never stored.
    EXPECT_EQ(log.lines().size(), 5u) << ::testing::PrintToString(log.lines());
}

}  // namespace
}  // namespace rg
