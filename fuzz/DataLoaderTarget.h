#pragma once

#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "tests/platform/store/StoreTestDir.h"

namespace rg::fuzz {

// The data loader with one file of a copy of the data folder changed. An input is the index
// of the file (its first byte, taken modulo the number of files) followed by the file's new
// text; the seeds are the shipped files as they stand.
class DataLoaderTarget : public FuzzTarget {
public:
    explicit DataLoaderTarget(const std::string& dataDir);

    std::vector<std::string> Seeds() const override;
    std::string Mutate(const std::string& input, Mutator& mutator) override;
    void Run(const std::string& input) override;

private:
    test::StoreTestDir _copy;
    std::vector<std::string> _files;    // relative to the data folder
    std::vector<std::string> _shipped;  // their texts
};

}  // namespace rg::fuzz
