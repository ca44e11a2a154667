#pragma once

#include <cstdint>

namespace rg::bench {

// Counts the heap allocations made through operator new in the benchmark binary (every
// container, string, std::function and object of the game goes through it).
class AllocationCounter {
public:
    static std::uint64_t count();
};

}  // namespace rg::bench
