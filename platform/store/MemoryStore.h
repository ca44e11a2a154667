#pragma once

#include <unordered_map>

#include "platform/store/KeyValueStore.h"

namespace rg {

// A store that lives in memory only (tests, and the fallback when no store is set).
class MemoryStore : public KeyValueStore {
public:
    void DeleteKey(const std::string& key) override { _values.erase(key); }
    void DeleteAll() override { _values.clear(); }
    bool Commit() override { return true; }
    bool Flush() override { return Commit(); }
    std::vector<std::pair<std::string, StoreValue>> Entries() const override;

protected:
    const StoreValue* Find(const std::string& key) const override;
    void Put(const std::string& key, StoreValue value) override;

private:
    std::unordered_map<std::string, StoreValue> _values;
};

}  // namespace rg
