/*
 * Checks that PlayerPrefs forwards its static calls to the store set with SetStore, or to a
 * built-in memory store when none is set, and that Engine::Step commits the set store once per
 * frame. PlayerPrefs and Engine are shared by the whole process, so the fixture resets the engine
 * before each test and clears the store afterwards. A counting store shows when commits happen; a
 * real SQLite file shows that a frame's writes reach the disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "platform/scene/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreTestDir.h"

namespace rg {
namespace {

// A memory store that counts the engine's commits.
class CountingStore : public MemoryStore {
public:
    bool Commit() override {
        ++commits;
        return true;
    }
    int commits = 0;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override {
        // Unset first, so that DeleteAll empties the built-in memory store, whose keys would
        // otherwise leak into the next test.
        PlayerPrefs::SetStore(nullptr);
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(PlayerPrefsTest, WithoutAStoreAMemoryStoreServes) {
    PlayerPrefs::SetInt("_curLevel", 2);
    PlayerPrefs::SetFloat("_gold", 7.5);
    PlayerPrefs::SetString("LAST_LOGIN", "today");
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), 7.5);
    EXPECT_EQ(PlayerPrefs::GetString("LAST_LOGIN"), "today");
    EXPECT_EQ(PlayerPrefs::GetInt("_unlockedLevel", 1), 1);
    PlayerPrefs::DeleteKey("_gold");
    EXPECT_FALSE(PlayerPrefs::HasKey("_gold"));
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, TheSetStoreGetsEveryCallAndOneCommitPerFrame) {
    CountingStore store;
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("_tutorial", 1);
    EXPECT_EQ(store.GetInt("_tutorial"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("_tutorial"));
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(store.Entries().empty());

    Engine::Get().Step(1.0f / 60);
    // Nothing was written since the last step, yet this frame commits too, giving 2.
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(store.commits, 2);
    // The commit survives the engine's reset between scenes and tests.
    Engine::Get().Reset();
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(store.commits, 3);
    // Save commits at once, without waiting for a frame.
    PlayerPrefs::Save();
    EXPECT_EQ(store.commits, 4);
    PlayerPrefs::SetStore(nullptr);
    // A store that is no longer set gets no more commits, so the count stays at 4.
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(store.commits, 4);
}

TEST_F(PlayerPrefsTest, ADestroyedStoreIsReplacedByTheMemoryStore) {
    {
        CountingStore store;
        // Left set on purpose: the store dies at the end of the block with no call to
        // SetStore(nullptr).
        PlayerPrefs::SetStore(&store);
        PlayerPrefs::SetInt("_curLevel", 3);
    }
    // The value 3 went with the destroyed store; it was not copied to the memory store.
    EXPECT_FALSE(PlayerPrefs::HasKey("_curLevel"));
    Engine::Get().Step(1.0f / 60);  // no commit on the destroyed store
    PlayerPrefs::SetInt("_curLevel", 4);
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 4);
}

TEST_F(PlayerPrefsTest, AFrameWriteIsOnDiskAtTheEndOfTheFrame) {
    test::StoreTestDir dir;
    std::string path = dir.File("save.db");
    // Declared after dir, so the database closes before the directory is removed.
    auto store = SqliteStore::Open(path);
    PlayerPrefs::SetStore(store.get());
    PlayerPrefs::SetFloat("_gold", 1e9 + 3);

    // What another connection (or the next run after a crash) sees.
    auto onDisk = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = '_gold'", -1, &s, nullptr);
        // -1 stands for no such row, which no write in this test produces.
        double v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return v;
    };
    // The write is still pending: only the step below commits it.
    EXPECT_EQ(onDisk(), -1);
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(onDisk(), 1e9 + 3);
}

}  // namespace
}  // namespace rg
