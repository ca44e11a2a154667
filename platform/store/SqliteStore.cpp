#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace rg {

namespace fs = std::filesystem;

namespace {

// "RGKV" in the file header marks a store of this game.
constexpr int kApplicationId = 0x52474B56;
constexpr int kFormatVersion = 1;
// Start-up may wait for a lock (another process finishing with the file); a frame's commit
// waits no longer than this.
constexpr int kOpenBusyMs = 2000;
constexpr auto kCommitBusyWait = std::chrono::microseconds(200);
// Save() and the last commit at quit may wait for the checkpointer.
constexpr auto kFlushBusyWait = std::chrono::milliseconds(500);
// A file locked by another program this many frames in a row is reported.
constexpr int kBusyFramesReported = 120;

// Why a file could not be opened as a store.
enum class Fault { None, Corrupt, Unavailable };

Fault FaultOf(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ? Fault::Corrupt
                                                                                             : Fault::Unavailable;
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// A store file opened and read, or why it could not be.
struct Loaded {
    Fault fault = Fault::None;
    std::string why;
    DbPtr db;
    std::unordered_map<std::string, StoreValue> values;
    // Rows that hold no value the game can read: "'key' holds ...", skipped.
    std::vector<std::string> badRows;
};

Loaded Failed(Fault fault, std::string why) {
    Loaded l;
    l.fault = fault;
    l.why = std::move(why);
    return l;
}

Loaded FailedOn(sqlite3* db, int rc) {
    return Failed(FaultOf(rc), sqlite3_errmsg(db));
}

int Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Runs a query and gives the first column of its first row as text ("" when no row).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    out.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(raw, 0);
        if (t) out.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(raw, 0));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Opens a store file, checks it and reads every value. Checks come before anything is
// written, so a damaged file is left exactly as it was found.
Loaded OpenAndLoad(const std::string& path, bool readOnly) {
    sqlite3* raw = nullptr;
    // Each connection is used by one thread only: no per-call locking.
    int flags = SQLITE_OPEN_NOMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) return Failed(FaultOf(rc), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kOpenBusyMs);

    std::string text;
    if ((rc = QueryText(raw, "PRAGMA quick_check", text)) != SQLITE_OK) return FailedOn(raw, rc);
    if (text != "ok") return Failed(Fault::Corrupt, "integrity check: " + text);
    std::string appId, version, tables;
    if ((rc = QueryText(raw, "PRAGMA application_id", appId)) != SQLITE_OK ||
        (rc = QueryText(raw, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryText(raw, "SELECT count(*) FROM sqlite_schema", tables)) != SQLITE_OK)
        return FailedOn(raw, rc);
    bool empty = tables == "0" && appId == "0" && version == "0";
    if (!empty) {
        if (appId != std::to_string(kApplicationId)) return Failed(Fault::Corrupt, "not a store of this game");
        if (version != std::to_string(kFormatVersion))
            return Failed(Fault::Corrupt, "unknown store format version " + version);
    }
    if (empty && readOnly) return Failed(Fault::Corrupt, "empty file");

    if (!readOnly) {
        if ((rc = QueryText(raw, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) return FailedOn(raw, rc);
        if (text != "wal") return Failed(Fault::Unavailable, "cannot switch to write-ahead logging (read-only?)");
        // A commit reaches the log with one write and no sync: it survives the process being
        // killed, and the log's checksums drop a torn tail after a power loss.
        Exec(raw, "PRAGMA synchronous=NORMAL");
        if (empty) {
            std::string init =
                "BEGIN IMMEDIATE;"
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                "PRAGMA application_id=" +
                std::to_string(kApplicationId) + ";PRAGMA user_version=" + std::to_string(kFormatVersion) + ";COMMIT;";
            if ((rc = Exec(raw, init)) != SQLITE_OK) {
                Loaded l = FailedOn(raw, rc);
                Exec(raw, "ROLLBACK");
                return l;
            }
        }
    }

    Loaded out;
    sqlite3_stmt* rows = nullptr;
    if ((rc = sqlite3_prepare_v2(raw, "SELECT key, value FROM kv", -1, &rows, nullptr)) != SQLITE_OK)
        return Failed(Fault::Corrupt, std::string("no key table: ") + sqlite3_errmsg(raw));
    StmtPtr select(rows);
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(rows, 0);
        std::string key = k ? std::string(reinterpret_cast<const char*>(k), sqlite3_column_bytes(rows, 0)) : "";
        // One unreadable row costs its own key only: the rest of the store is kept.
        switch (sqlite3_column_type(rows, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 i = sqlite3_column_int64(rows, 1);
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                    out.badRows.push_back("'" + key + "' holds the integer " + std::to_string(i) + ", beyond 32 bits");
                else
                    out.values.emplace(std::move(key), StoreValue(static_cast<int>(i)));
                break;
            }
            case SQLITE_FLOAT:
                out.values.emplace(std::move(key), StoreValue(sqlite3_column_double(rows, 1)));
                break;
            case SQLITE_TEXT: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                out.values.emplace(std::move(key), StoreValue(std::string(t, sqlite3_column_bytes(rows, 1))));
                break;
            }
            case SQLITE_NULL:
                out.badRows.push_back("'" + key + "' holds no value (NULL)");
                break;
            default:
                out.badRows.push_back("'" + key + "' holds binary data");
                break;
        }
    }
    if (rc != SQLITE_DONE) return FailedOn(raw, rc);
    select.reset();
    out.db = std::move(db);
    return out;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Copies a database into a fresh standalone file (rollback journal, no log beside it) with
// the backup API: a consistent snapshot even while the source is in use.
bool CopyDatabase(sqlite3* source, const std::string& dest, std::string& why) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) RemoveFile(dest + suffix);
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(dest.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, "main");
    if (!backup) {
        why = sqlite3_errmsg(raw);
        return false;
    }
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    std::string mode;
    if (rc == SQLITE_DONE) rc = QueryText(raw, "PRAGMA journal_mode=DELETE", mode);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        why = sqlite3_errstr(rc);
        return false;
    }
    db.reset();
    return true;
}

// Copies a database file through a temporary file and renames it into place, so that a
// crash on the way leaves the destination as it was.
bool CopyFileDatabase(sqlite3* source, const std::string& dest, std::string& why) {
    std::string tmp = dest + ".tmp";
    if (!CopyDatabase(source, tmp, why)) {
        RemoveFile(tmp);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, dest, ec);
    if (ec) {
        why = ec.message();
        RemoveFile(tmp);
        return false;
    }
    return true;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &local);
    return buf;
}

// "<path>.corrupt-<time>", with a number added when that name is taken.
std::string AsideName(const std::string& path) {
    std::string base = path + ".corrupt-" + TimeStamp();
    std::string name = base;
    for (int n = 2; Exists(name) || Exists(name + "-wal"); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Renames a damaged store, with its log, to AsideName. Never replaces a file.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& why) {
    movedTo = AsideName(path);
    std::error_code ec;
    fs::rename(path, movedTo, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A log left beside the new file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, movedTo + suffix, ec);
        if (ec) {
            why = "cannot move " + path + suffix + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Replaces the store's files with a copy of the opened backup and opens the copy.
Loaded RestoreBackup(const std::string& path, Loaded& backup) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) RemoveFile(path + suffix);
    std::string why;
    if (!CopyFileDatabase(backup.db.get(), path, why)) return Failed(Fault::Unavailable, why);
    backup = Loaded{};
    return OpenAndLoad(path, false);
}

// A backup that opens with at least one value, or why there is none.
Loaded UsableBackup(const std::string& path) {
    if (!Exists(path)) return Failed(Fault::Unavailable, "there is none");
    Loaded backup = OpenAndLoad(path, true);
    if (backup.fault == Fault::None && backup.values.empty()) return Failed(Fault::Corrupt, "it is empty");
    return backup;
}

// Keeps a copy of a store whose unreadable rows are about to be dropped, and drops them from
// the file, so that each is reported once. A row that cannot be dropped is skipped again at
// the next start.
void DropBadRows(const std::string& path, Loaded& loaded) {
    std::string keptAt = AsideName(path), why;
    std::string kept = CopyFileDatabase(loaded.db.get(), keptAt, why) ? "the file as found is kept at '" + keptAt + "'"
                                                                      : "could not keep a copy (" + why + ")";
    for (const std::string& row : loaded.badRows)
        Log::Error("store: key " + row + " in '" + path + "'; skipped it and kept the other keys (" + kept + ")");
    Exec(loaded.db.get(),
         "DELETE FROM kv WHERE typeof(value) NOT IN ('integer', 'real', 'text') OR "
         "(typeof(value) = 'integer' AND value NOT BETWEEN -2147483648 AND 2147483647)");
}

}  // namespace

// Keeps the log short from a thread of its own, with its own connection, so that a frame's
// commit is only ever an append to the log: it never copies pages into the database and
// never waits for a sync.
//
// The game connection does not checkpoint (auto-checkpoint is off). Once the log holds
// checkpointPages pages, the commit wakes this thread, which copies the log into the
// database (a passive checkpoint, with its syncs) and then starts the log over with a write
// of its own: whoever writes first into a fully copied log restarts it and syncs its new
// header, and that sync must not fall to a frame. While it runs (a few syncs, about a
// millisecond) the game's commits are given up at once: the frame's changes stay pending
// and go with the next frame's commit. So no frame waits for a checkpoint, the log never
// outgrows the threshold by more than the frames of one pass, and the store on disk is
// always one whole commit.
struct SqliteStore::Checkpointer {
    std::string path;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    bool requested = false;
    bool stop = false;
    // Commits are given up while this is set.
    std::atomic<bool> running{false};
    std::atomic<int> done{0};

    explicit Checkpointer(std::string p) : path(std::move(p)) {
        thread = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
    }

    void Request() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (requested) return;
            requested = true;
        }
        wake.notify_one();
    }

    void Run() {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        DbPtr db(raw);
        if (raw) {
            Exec(raw, "PRAGMA synchronous=NORMAL");
            // The restart write waits for a commit that was already under way.
            sqlite3_busy_timeout(raw, 100);
        }
        const std::string restart = "PRAGMA user_version=" + std::to_string(kFormatVersion);
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return requested || stop; });
            if (stop) return;
            requested = false;
            lock.unlock();
            running.store(true);
            int logPages = 0, copiedPages = 0;
            // A failure here only means: try again at the next request.
            if (raw &&
                sqlite3_wal_checkpoint_v2(raw, "main", SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages) ==
                    SQLITE_OK &&
                logPages == copiedPages)
                Exec(raw, restart);  // rewrites the same value: one page, at the start of the log
            running.store(false);
            done.fetch_add(1, std::memory_order_relaxed);
            lock.lock();
        }
    }
};

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
    return Open(path, Options{});
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, const Options& options) {
    const std::string backup = BackupPath(path);
    std::error_code ec;
    const bool missing = !Exists(path);
    const bool zeroBytes = !missing && fs::file_size(path, ec) == 0 && !ec;
    Loaded loaded = OpenAndLoad(path, false);
    if (loaded.fault == Fault::Corrupt) {
        std::string movedTo, why;
        std::string problem = "store: '" + path + "' is not a readable store (" + loaded.why + ")";
        loaded = Loaded{};
        if (!MoveAside(path, movedTo, why)) {
            Log::Error(problem + " and could not be moved aside (" + why + "); progress will not be saved");
            return nullptr;
        }
        std::string outcome = "started with an empty store";
        if (Exists(backup)) {
            Loaded old = OpenAndLoad(backup, true);
            if (old.fault == Fault::None) loaded = RestoreBackup(path, old);
            if (loaded.fault == Fault::None && loaded.db)
                outcome = "restored it from the backup '" + backup + "'";
            else
                outcome += " (the backup is unusable too: " + (old.fault != Fault::None ? old.why : loaded.why) + ")";
        }
        if (!loaded.db) {
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) RemoveFile(path + suffix);
            loaded = OpenAndLoad(path, false);
        }
        if (loaded.fault == Fault::None) {
            Log::Error(problem + "; moved it to '" + movedTo + "' and " + outcome);
        } else {
            Log::Error(problem + "; moved it to '" + movedTo + "' but cannot start a new one (" + loaded.why +
                       "); progress will not be saved");
            return nullptr;
        }
    } else if (loaded.fault == Fault::Unavailable) {
        Log::Error("store: cannot open '" + path + "' (" + loaded.why + "); progress will not be saved");
        return nullptr;
    }
    const bool hadBadRows = !loaded.badRows.empty();
    if (hadBadRows) DropBadRows(path, loaded);
    if (loaded.values.empty()) {
        // A store that lost its file (or every row of it) while the backup of the last start
        // holds progress: that progress comes back. A fresh install has no backup.
        Loaded old = UsableBackup(backup);
        if (old.fault == Fault::None) {
            const std::size_t keys = old.values.size();
            loaded = Loaded{};
            loaded = RestoreBackup(path, old);
            if (loaded.fault != Fault::None) {
                Log::Error("store: '" + path + "' is empty and its backup '" + backup + "' cannot be restored (" +
                           loaded.why + "); progress will not be saved");
                return nullptr;
            }
            const char* what = missing      ? "is missing"
                               : zeroBytes  ? "is an empty file"
                               : hadBadRows ? "holds no readable key"
                                            : "holds no keys";
            Log::Error("store: '" + path + "' " + what + "; restored it from the backup '" + backup + "' (" +
                       std::to_string(keys) + " keys)");
            if (!loaded.badRows.empty()) DropBadRows(path, loaded);
        }
    }

    // The backup is taken only from a store that opened with data, so an empty store never
    // replaces the progress the backup keeps.
    if (!loaded.values.empty()) {
        std::string why;
        if (!CopyFileDatabase(loaded.db.get(), backup, why))
            Log::Warning("store: cannot refresh the backup '" + backup + "' (" + why + ")");
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore(path, loaded.db.release(), std::move(loaded.values)));
    store->_checkpointPages = std::max(1, options.checkpointPages);
    if (!store->Prepare()) {
        Log::Error("store: cannot use '" + path + "' (" + sqlite3_errmsg(store->_db) + "); progress will not be saved");
        return nullptr;
    }
    return store;
}

SqliteStore::SqliteStore(std::string path, sqlite3* db, std::unordered_map<std::string, StoreValue> values)
    : _path(std::move(path)), _db(db), _values(std::move(values)) {}

bool SqliteStore::Prepare() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&_begin, "BEGIN IMMEDIATE"},
        {&_commit, "COMMIT"},
        {&_rollback, "ROLLBACK"},
        {&_upsert, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&_erase, "DELETE FROM kv WHERE key = ?1"},
        {&_clear, "DELETE FROM kv"},
    };
    for (auto& s : statements)
        if (sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK) return false;
    // Creates or continues the log now, so that the first frame's commit does not have to
    // write and sync a new log header.
    Exec(_db, "PRAGMA user_version=" + std::to_string(kFormatVersion));
    sqlite3_busy_handler(_db, &SqliteStore::OnBusy, this);
#ifdef __EMSCRIPTEN__
    // The browser has one thread: SQLite copies the log into the database itself, in the
    // commit that fills it.
    sqlite3_wal_autocheckpoint(_db, _checkpointPages);
#else
    sqlite3_wal_autocheckpoint(_db, 0);
    sqlite3_wal_hook(_db, &SqliteStore::OnWalCommit, this);
    _checkpointer = std::make_unique<Checkpointer>(_path);
#endif
    return true;
}

SqliteStore::~SqliteStore() {
    if (_begin) CommitChanges(false);
    _checkpointer.reset();
    for (sqlite3_stmt* s : {_begin, _commit, _rollback, _upsert, _erase, _clear}) sqlite3_finalize(s);
    // The last connection to close checkpoints the log into the database and removes it.
    if (_db) sqlite3_close_v2(_db);
}

int SqliteStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    if (pages >= store->_checkpointPages && store->_checkpointer) store->_checkpointer->Request();
    return SQLITE_OK;
}

int SqliteStore::OnBusy(void* self, int attempt) {
    // The checkpointer holds a lock a commit needs for microseconds, except when it restarts
    // the log: a frame's commit waits out the first and gives up in the second (it is tried
    // again at the next frame).
    auto* store = static_cast<SqliteStore*>(self);
    auto now = std::chrono::steady_clock::now();
    if (attempt == 0) store->_busySince = now;
    auto waited = now - store->_busySince;
    if (waited > store->_busyWait) return 0;
    if (waited > kCommitBusyWait)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    else
        std::this_thread::yield();
    return 1;
}

int SqliteStore::checkpointCount() const {
    return _checkpointer ? _checkpointer->done.load() : 0;
}

const StoreValue* SqliteStore::Find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void SqliteStore::Put(const std::string& key, StoreValue value) {
    _values.insert_or_assign(key, std::move(value));
    _dirty.insert(key);
}

void SqliteStore::DeleteKey(const std::string& key) {
    // An absent key is already absent from the file, or its deletion is pending.
    if (_values.erase(key)) _dirty.insert(key);
}

void SqliteStore::DeleteAll() {
    _values.clear();
    _dirty.clear();
    _clearPending = true;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::Entries() const {
    std::vector<std::pair<std::string, StoreValue>> out(_values.begin(), _values.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

namespace {

int StepReset(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

}  // namespace

int SqliteStore::WriteChanges() {
    int rc = StepReset(_begin);
    if (rc != SQLITE_DONE) return rc;
    if (_clearPending && (rc = StepReset(_clear)) != SQLITE_DONE) return rc;
    for (const std::string& key : _dirty) {
        auto it = _values.find(key);
        sqlite3_stmt* s = it == _values.end() ? _erase : _upsert;
        // The texts are bound without a copy: they stay put until the statement is reset.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it != _values.end()) {
            const StoreValue& v = it->second;
            if (const int* i = std::get_if<int>(&v))
                sqlite3_bind_int(s, 2, *i);
            else if (const double* d = std::get_if<double>(&v))
                sqlite3_bind_double(s, 2, *d);
            else {
                const std::string& text = std::get<std::string>(v);
                sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        rc = StepReset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) return rc;
    }
    return StepReset(_commit);
}

bool SqliteStore::Commit() {
    return CommitChanges(true);
}

bool SqliteStore::CommitChanges(bool yieldToCheckpoint) {
    if (_dirty.empty() && !_clearPending) return true;
    if (yieldToCheckpoint && _checkpointer && _checkpointer->running.load()) return false;
    _busyWait = yieldToCheckpoint ? kCommitBusyWait : kFlushBusyWait;
    int rc = WriteChanges();
    if (rc != SQLITE_DONE) {
        int primary = rc & 0xff;
        // A lock held by someone else is expected now and then (see OnBusy): only one that
        // lasts is worth a line.
        if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
            ReportFailure("cannot be saved");
        else if (++_busyFrames == kBusyFramesReported)
            ReportFailure("has been locked for " + std::to_string(_busyFrames) + " frames, cannot save");
        if (!sqlite3_get_autocommit(_db)) StepReset(_rollback);
        return false;
    }
    _dirty.clear();
    _clearPending = false;
    _busyFrames = 0;
    if (_failing) {
        _failing = false;
        Log::Info("store: '" + _path + "' saves again");
    }
    return true;
}

bool SqliteStore::Flush() {
    if (!CommitChanges(false)) return false;
    // Every commit is in the log (or already checkpointed, and a checkpoint syncs the
    // database before the log is started over): syncing the log makes them all durable.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(_db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return true;
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
        ReportFailure("cannot be synced to disk");
        return false;
    }
    return true;
}

void SqliteStore::ReportFailure(const std::string& what) {
    // Once per run of failures: a full disk must not print a line every frame.
    if (_failing) return;
    _failing = true;
    Log::Error("store: '" + _path + "' " + what + " (" + sqlite3_errmsg(_db) +
               "); changes are kept in memory and retried every frame");
}

}  // namespace rg
