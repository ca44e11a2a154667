#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace rg::fuzz {

// Seeded changes of an input: bit flips, bytes set to edge values, chunks inserted, removed,
// copied or spliced from another input, and numbers in a text replaced by edge numbers (the
// largest int, 1e999, -1, NaN, ...). The same seed gives the same changes.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : _random(seed) {}

    // One to four byte-wise changes; `others` are inputs to splice from.
    std::string Bytes(const std::string& input, const std::vector<std::string>& others = {});

    // A number in [0, n) (0 when n is 0).
    std::size_t Below(std::size_t n);
    // One of the edge values a stored or written number may take, as text.
    std::string EdgeNumber();

private:
    void ChangeOnce(std::string& s, const std::vector<std::string>& others);

    std::mt19937_64 _random;
};

}  // namespace rg::fuzz
