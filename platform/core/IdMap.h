#pragma once

#include <cstdint>
#include <vector>

namespace rg {

// A map from 64-bit ids to small indices, in one flat array: the tween engine adds and removes
// an entry for nearly every tween it starts, so a node per entry costs too much.
// Open addressing with linear probing; removal shifts the run back, so no tombstones pile up.
class IdMap {
public:
    // The value of `key`, or nullptr.
    std::uint32_t* Find(std::uint64_t key) {
        if (_count == 0) return nullptr;
        for (std::size_t k = Home(key);; k = (k + 1) & _mask) {
            if (_keys[k] == key) return &_values[k];
            if (_keys[k] == kEmpty) return nullptr;
        }
    }

    const std::uint32_t* Find(std::uint64_t key) const { return const_cast<IdMap*>(this)->Find(key); }

    // The value of `key`, made with `value` when absent; added says which.
    std::uint32_t& Emplace(std::uint64_t key, std::uint32_t value, bool& added) {
        if ((_count + 1) * 2 > _keys.size()) Rehash(_keys.empty() ? 64 : _keys.size() * 2);
        std::size_t k = Home(key);
        for (; _keys[k] != kEmpty; k = (k + 1) & _mask)
            if (_keys[k] == key) {
                added = false;
                return _values[k];
            }
        _keys[k] = key;
        _values[k] = value;
        ++_count;
        added = true;
        return _values[k];
    }

    void Erase(std::uint64_t key) {
        if (_count == 0) return;
        std::size_t hole = Home(key);
        for (; _keys[hole] != key; hole = (hole + 1) & _mask)
            if (_keys[hole] == kEmpty) return;
        --_count;
        // Pull back every entry of the run that would no longer be found past the hole.
        for (std::size_t k = (hole + 1) & _mask; _keys[k] != kEmpty; k = (k + 1) & _mask) {
            std::size_t home = Home(_keys[k]);
            if (((k - home) & _mask) >= ((k - hole) & _mask)) {
                _keys[hole] = _keys[k];
                _values[hole] = _values[k];
                hole = k;
            }
        }
        _keys[hole] = kEmpty;
    }

    std::size_t size() const { return _count; }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);  // no object or pair has this id

    std::size_t Home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & _mask;
    }

    void Rehash(std::size_t capacity) {
        std::vector<std::uint64_t> keys(capacity, kEmpty);
        std::vector<std::uint32_t> values(capacity);
        keys.swap(_keys);
        values.swap(_values);
        _mask = capacity - 1;
        _count = 0;
        bool added;
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (keys[k] != kEmpty) Emplace(keys[k], values[k], added);
    }

    std::vector<std::uint64_t> _keys;
    std::vector<std::uint32_t> _values;
    std::size_t _mask = 0;
    std::size_t _count = 0;
};

}  // namespace rg
