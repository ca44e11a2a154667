/*
 * Keeps values in a hash map, so lookups need no order and only Entries pays for sorting, on a
 * copy.
 */
#include "platform/store/MemoryStore.h"

#include <algorithm>

namespace rg {

std::vector<std::pair<std::string, StoreValue>> MemoryStore::Entries() const {
    std::vector<std::pair<std::string, StoreValue>> out(_values.begin(), _values.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

const StoreValue* MemoryStore::Find(const std::string& key) const {
    auto it = _values.find(key);
    // Points into the map: valid until the key is erased or the map cleared.
    return it == _values.end() ? nullptr : &it->second;
}

void MemoryStore::Put(const std::string& key, StoreValue value) {
    _values.insert_or_assign(key, std::move(value));
}

}  // namespace rg
