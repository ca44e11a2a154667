/*
 * Drives a changed save file through the store opener, the stored-state check and a round of reads
 * and writes. Mutate chooses evenly between byte changes, which can damage the file format itself,
 * and MutateRows, which edits rows through SQLite so that odd values arrive in a well-formed file.
 * Both MutateRows and Run work in the same temporary folder, which Run empties before writing its
 * input. The game data is loaded once, in the constructor, and reused by each run.
 */
#include "fuzz/StoreOpenerTarget.h"

#include <sqlite3.h>

#include <filesystem>

#include "content/GameDataLoader.h"
#include "content/StoredStateCheck.h"
#include "fuzz/Mutator.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"

namespace rg::fuzz {

namespace fs = std::filesystem;

namespace {

// Keys the game reads, so that added rows reach its checks.
const char* const kKeys[] = {
    "_curLevel",        "_unlockedLevel", "_gold",      "_totalGold",          "_tutorial",    "1_listCount",
    "2_objectLevel0",   "2_parent0",      "1_addBall",  "1_spawnLevel",        "1_income",     "_inheritIncome",
    "_offlineProgress", "LAST_LOGIN",     "_vibration", "AchievementSaveData", "99_listCount", "6_addBall"};

// SQL values of every kind a damaged or foreign file may hold.
const char* const kValues[] = {"NULL",  "x'00ff10'",  "2147483648", "-2147483649", "9223372036854775807",
                               "9e999", "-9e999",     "1e308",      "-1e308",      "0",
                               "-1",    "2147483647", "-5",         "6",           "99",
                               "'3'",   "'inf'",      "'nan'",      "'lots'",      "''",
                               "2.5",   "'X:1 Y:0'",  "'{}'",       "zeroblob(9)", "-2147483648"};

}  // namespace

StoreOpenerTarget::StoreOpenerTarget(const std::string& seedDir, const std::string& dataDir)
    : _saves(ReadAll(seedDir, ".db")) {
    std::vector<std::string> errors;
    _data = GameDataLoader::Load(dataDir, errors);
}

std::string StoreOpenerTarget::Mutate(const std::string& input, Mutator& mutator) {
    return mutator.Below(2) == 0 ? mutator.Bytes(input) : MutateRows(input, mutator);
}

std::string StoreOpenerTarget::MutateRows(const std::string& input, Mutator& mutator) {
    const std::string path = _dir.File("rows.db");
    // Side files left from an earlier input must go first, because SQLite could otherwise apply an
    // old log or journal to the new database. Removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix);
    test::StoreTestDir::WriteBytes(path, input);
    sqlite3* db = nullptr;
    // SQLite reads the file lazily, so bytes that are no database usually pass this call and fail
    // at the first statement instead.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        for (std::size_t n = 1 + mutator.Below(4); n > 0; --n) {
            const std::string key = kKeys[mutator.Below(std::size(kKeys))];
            const std::string value = kValues[mutator.Below(std::size(kValues))];
            std::string sql;
            switch (mutator.Below(4)) {
                case 0:
                    // Adds the row when the key is absent, whereas the default case below changes
                    // only a key that is already there.
                    sql = "INSERT OR REPLACE INTO kv VALUES('" + key + "', " + value + ")";
                    break;
                case 1:
                    // Picks a row by position, whatever its key. An offset past the last row, such
                    // as 40 in a table of 20, makes the subquery NULL, which equals no key, so
                    // nothing changes.
                    sql = "UPDATE kv SET value = " + value + " WHERE key = (SELECT key FROM kv LIMIT 1 OFFSET " +
                          std::to_string(mutator.Below(64)) + ")";
                    break;
                case 2:
                    sql = "DELETE FROM kv WHERE key = (SELECT key FROM kv LIMIT 1 OFFSET " +
                          std::to_string(mutator.Below(64)) + ")";
                    break;
                default:
                    sql = "UPDATE kv SET value = " + value + " WHERE key = '" + key + "'";
                    break;
            }
            // The result is ignored: on a damaged file or one without a kv table the statement
            // fails, and the loop goes on to the next.
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
    }
    // Also reached after a failed open, since SQLite normally hands back a handle even then;
    // closing a null one does nothing. It must come before the read below, which sees the main
    // file alone.
    sqlite3_close(db);  // checkpoints the log into the file
    return test::StoreTestDir::ReadBytes(path);
}

void StoreOpenerTarget::Run(const std::string& input) {
    std::error_code ec;
    // Clears the whole folder rather than just the save, so that side files from the previous run
    // or from MutateRows cannot affect this input.
    for (const auto& entry : fs::directory_iterator(_dir.path(), ec)) fs::remove_all(entry.path(), ec);
    const std::string path = _dir.File("save.db");
    test::StoreTestDir::WriteBytes(path, input);
    Log::Capture log;  // the opener's lines are expected here; only faults matter
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(path);
    // Refusing a damaged file is an accepted result, not a fault.
    if (!store) return;
    StoredStateCheck::Run(_data, *store);
    // What the game does next: read, write, commit.
    for (const auto& [key, value] : store->Entries()) (void)KeyValueStore::TypeName(value);
    // Writing back what was just read takes a stored value of an unexpected kind through both the
    // typed read and the typed write.
    store->SetInt("_curLevel", store->GetInt("_curLevel", 1));
    store->SetFloat("_gold", store->GetFloat("_gold") + 1);
    store->Commit();
}

}  // namespace rg::fuzz
