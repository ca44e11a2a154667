#pragma once

#include <string>

#include "platform/store/KeyValueStore.h"

namespace rg {

// The game's stored settings: static access to the current key-value store.
//
// The game sets its store once at start-up with SetStore; from then on the engine commits
// the frame's writes at the end of every frame. Without a store set, an internal memory
// store serves (tests, tools). The caller owns the store; a store that is destroyed while
// current is replaced by the internal one.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static double GetFloat(const std::string& key, double defaultValue = 0) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, double value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // Commits and forces the store to disk.
    static bool Save() { return Store().Flush(); }

    // Makes the store current (null: back to the internal memory store) and has the engine
    // commit it at the end of every frame.
    static void SetStore(KeyValueStore* store);
    static KeyValueStore& Store();

    // Called by ~KeyValueStore.
    static void OnStoreDestroyed(KeyValueStore* store);
};

}  // namespace rg
