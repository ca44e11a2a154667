#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rg {

// The game's store, in one SQLite file in write-ahead-log mode.
//
// Every value is held in memory as well: reads never touch the file and a write only marks
// its key. Commit writes the marked keys in one transaction, so a crash at any moment
// leaves the store as it was at one commit, never half of one. A commit reaches the
// operating system (it survives the process being killed); Flush also syncs it to the disk.
// A background thread checkpoints the log; while it restarts the log (about a millisecond,
// every checkpointPages pages) a frame's Commit returns false at once and its changes go
// with the next frame's commit, so no frame waits for a disk sync.
//
// At start-up a file that is not a readable store is moved aside (a ".corrupt-<time>"
// suffix) and the store is restored from its backup, or starts empty. A store that is
// missing, of 0 bytes or without a key while its backup holds keys is restored from the
// backup. A row without a value the game can read (NULL, binary data, an integer beyond 32
// bits) is dropped with one line naming its key, the file as found kept aside first; the
// other keys stay. The backup ("<file>.bak") is then refreshed from the opened store, but
// only when that holds keys.
class SqliteStore : public KeyValueStore {
public:
    struct Options {
        // The background checkpoint runs once the write-ahead log holds this many pages.
        int checkpointPages = 256;
    };

    // Opens the store at path, creating it when absent. Null, with one logged error, when
    // no store can be kept there (a missing directory, no permission, a file that cannot be
    // moved aside): the game then runs on a memory store.
    static std::unique_ptr<SqliteStore> Open(const std::string& path);
    static std::unique_ptr<SqliteStore> Open(const std::string& path, const Options& options);
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Commit() override;
    bool Flush() override;
    std::vector<std::pair<std::string, StoreValue>> Entries() const override;

    const std::string& path() const { return _path; }
    // Background checkpoints run so far.
    int checkpointCount() const;

protected:
    const StoreValue* Find(const std::string& key) const override;
    void Put(const std::string& key, StoreValue value) override;

private:
    struct Checkpointer;
    SqliteStore(std::string path, sqlite3* db, std::unordered_map<std::string, StoreValue> values);
    bool Prepare();
    // yieldToCheckpoint: give the commit up at once while the checkpointer runs (a frame's
    // commit); otherwise wait for it (Flush, the last commit).
    bool CommitChanges(bool yieldToCheckpoint);
    // The result of the last step: SQLITE_DONE when the changes are committed.
    int WriteChanges();
    void ReportFailure(const std::string& what);
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    static int OnBusy(void* self, int attempt);

    std::string _path;
    sqlite3* _db = nullptr;
    std::unordered_map<std::string, StoreValue> _values;
    // Keys written or deleted since the last commit.
    std::unordered_set<std::string> _dirty;
    // DeleteAll since the last commit: the commit empties the table first.
    bool _clearPending = false;
    // A commit has failed and was reported; the next success is reported too.
    bool _failing = false;
    int _busyFrames = 0;
    std::chrono::steady_clock::time_point _busySince;
    std::chrono::steady_clock::duration _busyWait{};
    int _checkpointPages = 256;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _erase = nullptr;
    sqlite3_stmt* _clear = nullptr;
    std::unique_ptr<Checkpointer> _checkpointer;
};

}  // namespace rg
