#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rg {

// One stored value: an int, a float (kept in double precision) or a string.
using StoreValue = std::variant<int, double, std::string>;

// The persistent key-value store of the game: ints, floats and strings by key.
//
// A key holds one type; a getter of another type sees the default, as if the key were
// absent. Writes take effect in memory at once; Commit makes the writes since the last
// commit durable as one unit (the engine calls it at the end of a frame: StoreCommitSystem)
// and Flush also forces them to disk.
class KeyValueStore {
public:
    virtual ~KeyValueStore();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    double GetFloat(const std::string& key, double defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int value) { Put(key, StoreValue(value)); }
    // A NaN or an infinity is refused with a warning and the key keeps its value.
    void SetFloat(const std::string& key, double value);
    void SetString(const std::string& key, const std::string& value) { Put(key, StoreValue(value)); }

    bool HasKey(const std::string& key) const { return Find(key) != nullptr; }
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every change since the last commit in one transaction. False when the store
    // could not write them (they stay pending and the next commit tries again).
    virtual bool Commit() = 0;
    // Commit, then make every committed change survive a power loss.
    virtual bool Flush() = 0;

    // Every key with its value, sorted by key.
    virtual std::vector<std::pair<std::string, StoreValue>> Entries() const = 0;

    // "int", "float" or "string".
    static const char* TypeName(const StoreValue& value);

protected:
    // The value of a key, or null when it is absent.
    virtual const StoreValue* Find(const std::string& key) const = 0;
    virtual void Put(const std::string& key, StoreValue value) = 0;
};

}  // namespace rg
