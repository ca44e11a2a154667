#pragma once

#include <string>
#include <vector>

namespace rg::fuzz {

class Mutator;

// One thing the fuzzer feeds inputs to: its seeds, how an input is changed, and the run of
// one input. A run must return for every input; a crash, a sanitizer report, a hang or
// unbounded memory is a fault the driver reports.
class FuzzTarget {
public:
    virtual ~FuzzTarget() = default;

    // The inputs to start from (the shipped files the target reads).
    virtual std::vector<std::string> Seeds() const = 0;
    // A changed copy of an input; by default the byte-wise changes of the mutator.
    virtual std::string Mutate(const std::string& input, Mutator& mutator);
    // Feeds one input to the code under test.
    virtual void Run(const std::string& input) = 0;

protected:
    // The texts of the files of a directory with that extension (".db"), in name order.
    static std::vector<std::string> ReadAll(const std::string& dir, const std::string& extension);
};

}  // namespace rg::fuzz
