/*
 * Tests the SQLite store where the memory store has no counterpart: reopening, locked files, log
 * checkpoints, killed processes and damaged or lost files. Most tests write through one store, let
 * it close or die, and then judge the file through a newly opened store or a raw SQLite
 * connection. Closing a store saves its pending writes, so the tests that need a true crash kill a
 * forked child, whose destructors then never run. Opening a store that holds keys also refreshes
 * its start-up backup, so the number and order of opens decide what a later restore can bring
 * back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <thread>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreTestDir.h"

namespace rg {
namespace {

using test::StoreTestDir;

class SqliteStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(_path); }

    StoreTestDir _dir;
    // Initialised from _dir, which therefore has to be declared before it.
    std::string _path = _dir.File("save.db");
};

// "prefix" followed by the number.
std::string Key(const char* prefix, int i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

// Runs a SQL statement on its own connection to the file (a second process's view).
void RawExec(const std::string& path, const std::string& sql) {
    // The connection is opened and closed within the call, so it holds no lock when a test opens
    // the store afterwards.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, CommittedValuesSurviveAReopen) {
    const std::string big(200000, 'j');  // larger than a page
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    {
        auto s = Open();
        ASSERT_NE(s, nullptr);
        s->SetInt("_curLevel", 7);
        s->SetInt("neg", std::numeric_limits<int>::min());
        s->SetFloat("_gold", 123456789012.25);
        s->SetFloat("whole", 3.0);  // stays a float, not an int
        s->SetString("AchievementSaveData", big);
        s->SetString("nul", withNul);
        s->SetString("utf8", "X:1 Y:0 \xE2\x9C\xA8");
        s->SetString("gone", "x");
        ASSERT_TRUE(s->Commit());
        // The second commit both deletes a key and overwrites one, so the reopened store has to
        // show the later state: level 8, no "gone", and seven of the eight keys written.
        s->DeleteKey("gone");
        s->SetInt("_curLevel", 8);
        ASSERT_TRUE(s->Commit());
    }
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetInt("_curLevel"), 8);
    EXPECT_EQ(s->GetInt("neg"), std::numeric_limits<int>::min());
    EXPECT_EQ(s->GetFloat("_gold"), 123456789012.25);
    EXPECT_EQ(s->GetFloat("whole", -1), 3.0);
    EXPECT_EQ(s->GetInt("whole", -1), -1);
    EXPECT_EQ(s->GetString("AchievementSaveData"), big);
    EXPECT_EQ(s->GetString("nul"), withNul);
    EXPECT_EQ(s->GetString("utf8"), "X:1 Y:0 \xE2\x9C\xA8");
    EXPECT_FALSE(s->HasKey("gone"));
    EXPECT_EQ(s->Entries().size(), 7u);
}

TEST_F(SqliteStoreTest, DeleteAllAndRewritesInOneFrameCommitTogether) {
    {
        auto s = Open();
        for (int i = 0; i < 20; ++i) s->SetInt(Key("k", i), i);
        ASSERT_TRUE(s->Commit());
        // The restart after the last level: erase everything, write a few keys back.
        s->DeleteAll();
        // These writes follow the wipe within the same commit, so the order of operations has to
        // be kept: applying the wipe last would lose them, and skipping it would leave k0 to k19
        // behind.
        s->SetFloat("_gold", 50);
        s->SetInt("_tutorial", 1);
        s->DeleteKey("k3");
        ASSERT_TRUE(s->Commit());
    }
    auto s = Open();
    auto entries = s->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "_gold");
    EXPECT_EQ(entries[1].first, "_tutorial");
}

TEST_F(SqliteStoreTest, ClosingTheStoreSavesPendingWrites) {
    {
        auto s = Open();
        s->SetInt("_curLevel", 2);
        EXPECT_TRUE(s->Flush());
        s->SetInt("_unlockedLevel", 3);  // written in the quitting frame, never committed by a frame
    }
    auto s = Open();
    EXPECT_EQ(s->GetInt("_curLevel"), 2);
    EXPECT_EQ(s->GetInt("_unlockedLevel"), 3);
}

TEST_F(SqliteStoreTest, ABusyFileKeepsTheWritesAndRetriesWithOneLogLine) {
    auto s = Open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so each commit
    // of the store fails until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::Capture log;
    s->SetInt("_gold_level", 4);
    for (int frame = 0; frame < 300; ++frame) ASSERT_FALSE(s->Commit());
    // Reported once, after it has lasted for a while.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count("has been locked"), 1) << log.lines()[0];
    // The getter answers with the pending value although no commit has succeeded yet, so the game
    // does not notice the lock.
    EXPECT_EQ(s->GetInt("_gold_level"), 4);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s->Commit());
    s.reset();
    EXPECT_EQ(Open()->GetInt("_gold_level"), 4);
}

TEST_F(SqliteStoreTest, CheckpointsKeepTheLogSmallUnderContinuousCommits) {
    SqliteStore::Options options;
    options.checkpointPages = 32;
    auto s = SqliteStore::Open(_path, options);
    const std::string value(200, 'v');
    int given = 0;
    // Frames 2 ms apart (a real frame is 16.7 ms): the background checkpointer must get a turn
    // even on a loaded machine, or the test would measure the scheduler, not the store.
    for (int frame = 0; frame < 300; ++frame) {
        // The frame number ends each value, so key99 ending in 299 after the reopen proves that
        // the last frame arrived, even if commits before it were given up.
        for (int i = 0; i < 100; ++i) s->SetString(Key("key", i), value + std::to_string(frame));
        // A commit given up while the log restarts is carried by the next frame.
        if (!s->Commit()) ++given;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    while (!s->Commit()) ++given;
    RecordProperty("commits_given_up", given);
    EXPECT_GT(s->checkpointCount(), 0);
    // Without checkpoints the log would hold every frame: about 20 KB each, 6 MB in all.
    EXPECT_LT(std::filesystem::file_size(_path + "-wal"), 2u * 1024 * 1024);
    // The log size is measured before this point because SQLite normally deletes the -wal file
    // when the last connection closes.
    s.reset();
    EXPECT_EQ(Open()->GetString("key99"), value + "299");
}

// ---- crashes --------------------------------------------------------------------------

// Runs fn in a child process, which then leaves with _exit (no destructors, no test
// framework teardown).
template <typename Fn>
pid_t Child(Fn fn) {
    // The child gets a copy of the parent's memory, so whatever fn changes stays invisible to the
    // test; results have to travel through the file, a pipe or the exit status.
    pid_t pid = fork();
    if (pid == 0) {
        fn();
        _exit(0);
    }
    return pid;
}

bool KilledBySigkill(pid_t pid) {
    // Waits for the child to end and reaps it. A child that returned from fn, or died of another
    // signal, gives false, so a crash test cannot pass without having reached its kill.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(SqliteStoreTest, ACrashLosesOnlyTheUncommittedFrame) {
    pid_t pid = Child([&] {
        // The store is opened inside the child because a SQLite connection must not be carried
        // across a fork.
        auto s = SqliteStore::Open(_path);
        s->SetInt("_curLevel", 1);
        s->SetFloat("_gold", 10);
        s->Commit();
        s->SetInt("_curLevel", 2);
        s->SetString("LAST_LOGIN", "pending");
        // SIGKILL cannot be caught, so the store's destructor does not get to save the second
        // frame. The parent therefore expects level 1 and 10 gold, with no LAST_LOGIN.
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(KilledBySigkill(pid));
    Log::Capture log;
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetInt("_curLevel"), 1);
    EXPECT_EQ(s->GetFloat("_gold"), 10.0);
    EXPECT_FALSE(s->HasKey("LAST_LOGIN"));
    EXPECT_TRUE(log.lines().empty());
}

constexpr int kFrameKeys = 40;

// One frame of the crash test: every value is derived from the frame number.
void WriteFrame(KeyValueStore& s, int frame) {
    // Every 50th frame starts with a wipe, so kills can also fall on commits that erase and
    // rewrite everything. The set of keys left at the end of the frame is the same either way.
    if (frame % 50 == 0) s.DeleteAll();
    s.SetInt("frame", frame);
    // Frame 3 writes 120 to 159 and frame 4 writes 160 to 199. No value is shared between frames,
    // so a file that mixes two frames cannot pass for either of them.
    for (int i = 0; i < kFrameKeys; ++i) s.SetInt(Key("k", i), frame * kFrameKeys + i);
    s.SetFloat("gold", 1e9 + frame * 3.0);
    s.SetString("label", Key("frame ", frame));
    // The key comes and goes with each frame, which makes a lost deletion as visible as a lost
    // write.
    if (frame % 2)
        s.SetInt("odd", frame);
    else
        s.DeleteKey("odd");
}

// Empty when the store holds exactly what WriteFrame(frame) leaves, else the first difference.
std::string DifferenceFromFrame(const KeyValueStore& s, int frame) {
    // The frames checked here are numbered from 1, so the default -1 is never a wanted value and
    // an absent key is reported as a difference.
    auto expectInt = [&](const std::string& key, int want) -> std::string {
        int got = s.GetInt(key, -1);
        return got == want ? "" : key + " = " + std::to_string(got) + ", want " + std::to_string(want);
    };
    for (int i = 0; i < kFrameKeys; ++i)
        if (auto d = expectInt(Key("k", i), frame * kFrameKeys + i); !d.empty()) return d;
    if (s.GetFloat("gold") != 1e9 + frame * 3.0) return "gold = " + std::to_string(s.GetFloat("gold"));
    if (s.GetString("label") != Key("frame ", frame)) return "label = " + s.GetString("label");
    if (frame % 2) {
        if (auto d = expectInt("odd", frame); !d.empty()) return d;
    } else if (s.HasKey("odd")) {
        return "odd is present";
    }
    // The keys are "frame", the 40 numbered ones, "gold" and "label", plus "odd" in odd frames: 44
    // for frame 7 and 43 for frame 8. The count catches leftover keys that the lookups above would
    // not ask for.
    std::size_t keys = 1 + kFrameKeys + 2 + frame % 2;
    if (s.Entries().size() != keys) return std::to_string(s.Entries().size()) + " keys";
    return "";
}

TEST_F(SqliteStoreTest, AKillAtAnyMomentLeavesOneWholeCommittedFrame) {
    std::random_device device;
    const unsigned seed = device();
    // The seed is printed with any failure, so the same sequence of delays can be tried again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 250);
    // Kept across trials because they all use the same file: each child continues at the frame
    // after the one it finds, so the numbers only grow.
    int lastCommitted = 0;
    for (int trial = 0; trial < 30; ++trial) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = Child([&] {
            close(fds[0]);
            // Frequent checkpoints, so that kills land in them too.
            SqliteStore::Options options;
            options.checkpointPages = 8;
            auto s = SqliteStore::Open(_path, options);
            if (!s) _exit(2);
            for (int frame = s->GetInt("frame") + 1;; ++frame) {
                WriteFrame(*s, frame);
                // A commit given up (the checkpointer restarting the log) goes with the next frame.
                if (s->Commit() && write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
            }
        });
        // The parent has to drop its own write end. Otherwise the read loop after the kill would
        // never see the end of the pipe and would block.
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
        // Drains all reports and keeps the last. If the child reported nothing, lastCommitted
        // still holds the frame found in the previous trial, which must not be lost either.
        int reported = 0;
        while (read(fds[0], &reported, sizeof reported) == sizeof reported) lastCommitted = reported;
        close(fds[0]);

        Log::Capture log;
        auto s = Open();
        ASSERT_NE(s, nullptr) << "trial " << trial;
        // The message is only evaluated when the expectation fails, that is when there is a line,
        // so front() is not called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << "trial " << trial << ": " << log.lines().front();
        int frame = s->GetInt("frame");
        // The child reports after its commit returns, so a kill between the two leaves a frame
        // newer than the last report. A newer frame is fine; an older one means that a finished
        // commit was lost.
        ASSERT_GE(frame, lastCommitted) << "trial " << trial << " lost a committed frame";
        if (frame == 0)  // killed before its first commit: frames are numbered from 1
            ASSERT_TRUE(s->Entries().empty()) << "trial " << trial << " left keys without a frame";
        else
            ASSERT_EQ(DifferenceFromFrame(*s, frame), "") << "trial " << trial << ", frame " << frame;
        // Takes the frame found rather than the one reported, since a commit that went unreported
        // is now on disk and the next trial has to preserve it too.
        lastCommitted = frame;
    }
    EXPECT_GT(lastCommitted, 0);
    EXPECT_TRUE(_dir.FilesContaining("corrupt").empty());
}

// ---- damaged files --------------------------------------------------------------------

// Makes a store file with enough keys to span many pages, without a backup.
void MakeStore(const std::string& path, int keys) {
    {
        auto s = SqliteStore::Open(path);
        // No commit is called; leaving the block closes the store, and that saves the keys.
        for (int i = 0; i < keys; ++i) s->SetString(Key("key", i), std::string(100, 'a' + i % 26));
    }
    // With a backup left in place the damaged file would be restored from it, and the cases that
    // expect an empty store would fail.
    std::filesystem::remove(SqliteStore::BackupPath(path));
}

// The damage functions are plain pointers, so the lambdas in the table cannot capture anything and
// work only from the path. They are handed a path in a new directory and create the file
// themselves.
struct DamageCase {
    const char* name;
    void (*damage)(const std::string& path);
};

const DamageCase kDamages[] = {
    {"garbage",
     [](const std::string& path) {
         std::string bytes;
         // Repeats the 12 characters and flips one bit in every second run of 64 bytes: at i = 64
         // the character is 'a' (0x61), which becomes 0x21.
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>("not a store\n"[i % 12] ^ (i & 0x40));
         StoreTestDir::WriteBytes(path, bytes);
     }},
    {"a database of another program",
     [](const std::string& path) { RawExec(path, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"a damaged page",
     [](const std::string& path) {
         MakeStore(path, 2000);
         std::string bytes = StoreTestDir::ReadBytes(path);
         // Overwrites bytes 12296 to 14287, inside the fourth block of 4096. The start of the
         // file, with SQLite's header, stays intact, so the damage does not show from the header.
         // The 2000 values of 100 characters make the file far longer than this range.
         for (std::size_t i = 3 * 4096 + 8; i < 3 * 4096 + 2000; ++i) bytes[i] = static_cast<char>(i * 7);
         StoreTestDir::WriteBytes(path, bytes);
     }},
    {"a truncated file",
     [](const std::string& path) {
         MakeStore(path, 2000);
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
     }},
};

TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.name);
        // A directory for each case, so that exactly one moved file can be expected every time.
        StoreTestDir dir;
        std::string path = dir.File("save.db");
        c.damage(path);
        // Read before the store opens the file, to show below that the damaged file was moved
        // aside byte for byte.
        const std::string damaged = StoreTestDir::ReadBytes(path);

        Log::Capture log;
        auto s = SqliteStore::Open(path);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->Entries().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count("moved it to"), 1) << log.lines()[0];
        EXPECT_EQ(log.Count("empty store"), 1) << log.lines()[0];
        auto moved = dir.FilesContaining("save.db.corrupt-");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(StoreTestDir::ReadBytes(dir.File(moved[0])), damaged);

        // The new store works and keeps what it is given.
        s->SetInt("_curLevel", 1);
        ASSERT_TRUE(s->Commit());
        s.reset();
        EXPECT_EQ(SqliteStore::Open(path)->GetInt("_curLevel"), 1);
    }
}

TEST_F(SqliteStoreTest, ADamagedFileIsRestoredFromTheStartUpBackup) {
    {
        auto s = Open();
        s->SetInt("_curLevel", 5);
        s->SetFloat("_gold", 1234.5);
    }
    {
        auto s = Open();  // takes the backup
        // Written after this session's backup was taken, so the restore cannot know it: the test
        // expects level 5, not 6.
        s->SetInt("_curLevel", 6);
    }
    StoreTestDir::WriteBytes(_path, std::string(3000, 'x'));
    Log::Capture log;
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetInt("_curLevel"), 5);  // as the game last started
    EXPECT_EQ(s->GetFloat("_gold"), 1234.5);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count("restored it from the backup"), 1) << log.lines()[0];
    EXPECT_EQ(_dir.FilesContaining("corrupt").size(), 1u);
}

TEST_F(SqliteStoreTest, ADamagedFileWithADamagedBackupStartsEmpty) {
    StoreTestDir::WriteBytes(_path, std::string(3000, 'x'));
    // With both files unusable nothing is left to restore, and the store still has to open, empty,
    // with one log line that covers both.
    StoreTestDir::WriteBytes(SqliteStore::BackupPath(_path), std::string(3000, 'y'));
    Log::Capture log;
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Entries().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count("backup is unusable"), 1) << log.lines()[0];
}

// A store with progress that has been opened once, so that its backup holds that progress.
void MakeStoreWithBackup(const std::string& path) {
    {
        auto s = SqliteStore::Open(path);
        s->SetInt("_curLevel", 3);
        s->SetFloat("_gold", 5000);
    }
    // The returned store is dropped at once; opening is what takes the backup. It has to come
    // after the block above, whose end saves the two keys.
    SqliteStore::Open(path);
}

// The keys of the backup, read as the next start would.
int BackupKeys(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(SqliteStore::BackupPath(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Stays -1 when the backup cannot be read or has no kv table, which keeps that apart from 0, a
    // readable backup without keys.
    int keys = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        keys = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return keys;
}

TEST_F(SqliteStoreTest, AnEmptyOrMissingStoreIsRestoredFromItsBackupAndNeverEmptiesIt) {
    const struct {
        const char* name;
        const char* logged;
        void (*lose)(const std::string& path);
        // The usual single line; only the case with unreadable rows overrides it, with 3.
        std::size_t lines = 1;
    } cases[] = {
        {"a file of 0 bytes", "empty file",
         [](const std::string& path) {
             for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix);
             StoreTestDir::WriteBytes(path, "");
         }},
        {"a missing file", "is missing",
         [](const std::string& path) {
             for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
         }},
        {"a store without keys", "holds no keys", [](const std::string& path) { RawExec(path, "DELETE FROM kv"); }},
        // One line for each of the two unreadable rows, then the restore.
        {"a store without a readable key", "holds no readable key",
         [](const std::string& path) { RawExec(path, "UPDATE kv SET value = NULL"); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreTestDir dir;
        const std::string path = dir.File("save.db");
        MakeStoreWithBackup(path);
        c.lose(path);
        {
            Log::Capture log;
            auto s = SqliteStore::Open(path);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetInt("_curLevel"), 3);
            EXPECT_EQ(s->GetFloat("_gold"), 5000);
            ASSERT_EQ(log.lines().size(), c.lines);
            EXPECT_EQ(log.Count("restored it from the backup"), 1) << log.lines().back();
            EXPECT_EQ(log.Count(c.logged), 1) << log.lines().back();
        }
        // Still _curLevel and _gold: opening the emptied store must not have replaced the good
        // backup with an empty one.
        EXPECT_EQ(BackupKeys(path), 2);
        // Lost again before any progress: the backup still holds it.
        c.lose(path);
        EXPECT_EQ(SqliteStore::Open(path)->GetFloat("_gold"), 5000);
    }
}

// Unlike the missing file above, there is no backup here to show that a store ever existed, so an
// absent file is normal and nothing is logged. An empty store does not get a backup either.
TEST_F(SqliteStoreTest, AFreshInstallStartsEmptyWithoutAWordOrABackup) {
    Log::Capture log;
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Entries().empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(SqliteStore::BackupPath(_path)));
}

TEST_F(SqliteStoreTest, AnUnreadableRowCostsOnlyItsOwnKey) {
    MakeStoreWithBackup(_path);
    {
        // This key exists only in the store file. Finding it later proves that the bad rows did
        // not cause a restore from the backup, which would have dropped it.
        auto s = Open();
        s->SetInt("_unlockedLevel", 4);  // progress of this session, not yet in the backup
    }
    // What a NaN written by another program, a picture, or a 64-bit counter become.
    RawExec(_path,
            "INSERT INTO kv VALUES('_totalGold', NULL), ('AchievementSaveData', x'00ff10'), "
            "('adsBallCount', 4294967296), ('1_income', -2147483649)");
    Log::Capture log;
    auto s = Open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetInt("_unlockedLevel"), 4);
    EXPECT_EQ(s->GetInt("_curLevel"), 3);
    EXPECT_EQ(s->GetFloat("_gold"), 5000);
    // Neither counter fits a 32-bit int: cut down to 32 bits, 4294967296 would read as 0 and
    // -2147483649 as 2147483647. The keys count as absent instead, so a reader gets its default
    // and not a wrong number.
    for (const char* key : {"_totalGold", "AchievementSaveData", "adsBallCount", "1_income"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(s->HasKey(key));
        EXPECT_EQ(log.Count(std::string("'") + key + "'"), 1);
    }
    EXPECT_EQ(log.lines().size(), 4u);
    // The file as found is kept for recovery; the store itself no longer holds the bad rows.
    auto kept = _dir.FilesContaining("save.db.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    sqlite3* db = nullptr;
    sqlite3_open_v2(_dir.File(kept[0]).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The three readable keys and the four bad rows, so the kept copy was made before the rows
    // were removed.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 7);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    s.reset();
    Log::Capture again;
    // The three readable keys remain, and this start is silent because the cleaned file gives no
    // further reason to log.
    EXPECT_EQ(Open()->Entries().size(), 3u);
    EXPECT_TRUE(again.lines().empty());
}

TEST_F(SqliteStoreTest, APlaceWhereNoStoreCanBeMadeGivesNullAndOneLine) {
    // The first path lies in a directory that does not exist, and the second is itself a
    // directory.
    for (const std::string& path : {_dir.File("missing/dir/save.db"), _dir.path()}) {
        SCOPED_TRACE(path);
        Log::Capture log;
        EXPECT_EQ(SqliteStore::Open(path), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count("cannot open"), 1) << log.lines()[0];
    }
    // Failing to open a path is not treated as damage, so nothing was moved aside.
    EXPECT_TRUE(_dir.FilesContaining("corrupt").empty());
}

}  // namespace
}  // namespace rg
