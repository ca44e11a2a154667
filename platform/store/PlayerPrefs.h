#pragma once

#include <string>

#include "platform/store/KeyValueStore.h"

namespace rg {

class StoreCommitSystem;

// The game's stored settings: static access to the current key-value store.
//
// The game sets its store once at start-up with SetStore; from then on the engine commits
// the writes at the end of a frame: at once, or within a second for keys committed lazily. Without a store set, an
// internal memory store serves (tests, tools). The caller owns the store; a store that is destroyed while current is
// replaced by the internal one.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static double GetFloat(const std::string& key, double defaultValue = 0) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, double value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Commits and forces the store to disk.
    static bool Save() { return Store().Flush(); }

    // Writes of this key (earnings that change every frame) wait for the engine's regular
    // commit, at most a second; every other write is committed at the end of its frame.
    static void CommitLazily(const std::string& key);

    // Makes the store current (null: back to the internal memory store) and has the engine
    // commit it (see StoreCommitSystem).
    static void SetStore(KeyValueStore* store);
    static KeyValueStore& Store();
    static StoreCommitSystem& CommitSystem();

    // Called by ~KeyValueStore.
    static void OnStoreDestroyed(KeyValueStore* store);
};

}  // namespace rg
