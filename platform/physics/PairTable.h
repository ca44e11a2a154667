#pragma once

#include <cstdint>
#include <vector>

namespace rg {

// The current pairs of the collision world in one flat table: a dense list that a step walks
// from end to end, and an open-addressed index from a pair of slots to its place there.
class PairTable {
public:
    struct Pair {
        std::uint32_t a;  // the lower slot
        std::uint32_t b;
        std::uint32_t generationA;  // the slots' generations when the pair was met
        std::uint32_t generationB;
        std::uint32_t stamp;  // the last step that saw it
        std::uint8_t kind;    // the world's kind of pair
    };

    PairTable();

    // The pair of slots a < b, or nullptr.
    Pair* Find(std::uint32_t a, std::uint32_t b) {
        std::uint64_t key = Key(a, b);
        for (std::size_t i = BucketOf(key);; i = (i + 1) & _mask) {
            const Bucket& bucket = _buckets[i];
            if (bucket.index == kEmpty) return nullptr;
            if (bucket.key == key) return &_pairs[bucket.index];
        }
    }
    // Adds a pair that is not in the table.
    void Add(const Pair& p);
    // Removes the pair at a place in the list; the last pair takes that place.
    void RemoveAt(std::size_t index);

    std::vector<Pair>& pairs() { return _pairs; }
    std::size_t size() const { return _pairs.size(); }

private:
    struct Bucket {
        std::uint64_t key;
        std::uint32_t index;
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }
    std::size_t BucketOf(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift);
    }
    std::size_t Locate(std::uint64_t key) const;
    void Rehash(std::size_t buckets);

    std::vector<Pair> _pairs;
    std::vector<Bucket> _buckets;
    std::size_t _mask = 0;
    int _shift = 64;
};

}  // namespace rg
