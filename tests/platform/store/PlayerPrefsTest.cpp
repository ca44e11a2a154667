#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreCommitSystem.h"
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

TEST_F(PlayerPrefsTest, TheSetStoreGetsEveryCall) {
    CountingStore store;
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("_tutorial", 1);
    EXPECT_EQ(store.GetInt("_tutorial"), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("_tutorial"));
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    PlayerPrefs::Save();
    EXPECT_EQ(store.commits, 1);
}

// Earnings written every frame are committed once a second; any other write, a deletion and
// a wipe are committed at the end of their own frame.
TEST_F(PlayerPrefsTest, AccruingKeysCommitOnceASecondEveryOtherWriteInItsFrame) {
    CountingStore store;
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::CommitLazily("_gold");
    constexpr float kFrame = 1.0f / 60;
    for (int frame = 0; frame < 180; ++frame) {
        PlayerPrefs::SetFloat("_gold", frame);
        Engine::Get().Step(kFrame);
    }
    EXPECT_EQ(store.commits, 3) << "three seconds of earnings";

    struct Case {
        const char* name;
        void (*write)();
    };
    const Case urgent[] = {
        {"an int", [] { PlayerPrefs::SetInt("1_addBall", 2); }},
        {"a float", [] { PlayerPrefs::SetFloat("1_income", 0.5); }},
        {"a string", [] { PlayerPrefs::SetString("2_parent0", "X:0 Y:0"); }},
        {"a deletion", [] { PlayerPrefs::DeleteKey("2_parent0"); }},
        {"a wipe", [] { PlayerPrefs::DeleteAll(); }},
    };
    for (const Case& c : urgent) {
        SCOPED_TRACE(c.name);
        Engine::Get().Step(kFrame);  // a commit due by time, if any
        const int before = store.commits;
        PlayerPrefs::SetFloat("_gold", 1);
        c.write();
        Engine::Get().Step(kFrame);
        EXPECT_EQ(store.commits, before + 1);
        Engine::Get().Step(kFrame);
        EXPECT_EQ(store.commits, before + 1) << "nothing more until a second has passed";
    }

    // The cadence survives the engine's reset between scenes and tests; without a store
    // nothing is committed.
    Engine::Get().Reset();
    const int before = store.commits;
    PlayerPrefs::SetInt("_curLevel", 2);
    Engine::Get().Step(kFrame);
    EXPECT_EQ(store.commits, before + 1);
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetInt("_curLevel", 3);
    Engine::Get().Step(kFrame);
    EXPECT_EQ(store.commits, before + 1);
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
    auto store = SqliteStore::Open(path);
    PlayerPrefs::SetStore(store.get());
    PlayerPrefs::SetFloat("1_nextLevelPrice", 1e9 + 3);

    // What another connection (or the next run after a crash) sees.
    auto onDisk = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = '1_nextLevelPrice'", -1, &s, nullptr);
        double v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_double(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return v;
    };
    EXPECT_EQ(onDisk(), -1);
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(onDisk(), 1e9 + 3);
}

// The kill test's game: it earns 3 a frame and every 37th frame buys something for 10.
constexpr int kPurchaseEvery = 37;
int PurchasesAt(int frame) {
    return frame / kPurchaseEvery;
}
double GoldAt(int frame) {
    return 3.0 * frame - 10.0 * PurchasesAt(frame);
}

// What one frame of the child reported: its number and whether the store committed in it.
struct FrameReport {
    int frame = 0;
    int committed = 0;
};

// A game that earns every frame and buys now and then, killed at a random moment. The
// reopened store holds one whole committed frame, no older than the last commit the game saw,
// at most a second of frames (60) before the frame that was running, and every purchase but
// one made in that running frame.
TEST_F(PlayerPrefsTest, AKillLosesAtMostASecondOfEarningsAndNoPurchase) {
    test::StoreTestDir dir;
    const std::string path = dir.File("save.db");
    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(5, 150);
    for (int trial = 0; trial < 12; ++trial) {
        for (const char* suffix : {"", "-wal", "-shm", ".bak"}) std::filesystem::remove(path + suffix);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // No checkpoint gives a commit up here: the cadence alone decides what is lost.
            SqliteStore::Options options;
            options.checkpointPages = 1 << 30;
            auto store = SqliteStore::Open(path, options);
            if (!store) _exit(2);
            PlayerPrefs::SetStore(store.get());
            PlayerPrefs::CommitLazily("_gold");
            for (int frame = 1;; ++frame) {
                PlayerPrefs::SetFloat("_gold", GoldAt(frame));
                if (frame % kPurchaseEvery == 0) PlayerPrefs::SetInt("purchases", PurchasesAt(frame));
                const auto before = PlayerPrefs::CommitSystem().commits();
                Engine::Get().Step(1.0f / 60);
                const FrameReport r{frame, PlayerPrefs::CommitSystem().commits() != before};
                if (write(fds[1], &r, sizeof r) != sizeof r) _exit(3);
            }
        }
        close(fds[1]);
        std::vector<FrameReport> reports;
        std::thread reader([&] {
            FrameReport r;
            while (read(fds[0], &r, sizeof r) == sizeof r) reports.push_back(r);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        reader.join();
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself with status " << WEXITSTATUS(status);

        int lastRan = 0, lastCommitted = 0;
        for (const FrameReport& r : reports) {
            lastRan = r.frame;
            if (r.committed) lastCommitted = r.frame;
            if (r.frame % kPurchaseEvery == 0) {
                ASSERT_TRUE(r.committed) << "purchase frame " << r.frame;
            }
        }
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        if (!store->HasKey("_gold")) {
            ASSERT_EQ(lastCommitted, 0) << "trial " << trial << " lost every commit";
            continue;
        }
        // Gold and purchases name one frame, which must be a whole one.
        const int purchases = store->GetInt("purchases");
        const int frame = static_cast<int>((store->GetFloat("_gold") + 10.0 * purchases) / 3);
        ASSERT_EQ(GoldAt(frame), store->GetFloat("_gold")) << "trial " << trial;
        ASSERT_EQ(PurchasesAt(frame), purchases) << "trial " << trial << ", frame " << frame;
        EXPECT_GE(frame, lastCommitted) << "trial " << trial << " lost a commit";
        EXPECT_GE(frame, lastRan + 1 - 60) << "trial " << trial << " lost more than a second";
        EXPECT_GE(purchases, PurchasesAt(lastRan)) << "trial " << trial << " lost a purchase";
    }
}

}  // namespace
}  // namespace rg
