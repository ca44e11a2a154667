/*
 * Supplies the default byte-wise mutation and a reader that loads seed files from a single folder.
 */
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <filesystem>

#include "fuzz/Mutator.h"
#include "tests/platform/store/StoreTestDir.h"

namespace rg::fuzz {

std::string FuzzTarget::Mutate(const std::string& input, Mutator& mutator) {
    return mutator.Bytes(input);
}

std::vector<std::string> FuzzTarget::ReadAll(const std::string& dir, const std::string& extension) {
    namespace fs = std::filesystem;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == extension) paths.push_back(entry.path());
    // Directory order is unspecified, and seeds are picked by position, so a repeated run needs a
    // fixed order.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const fs::path& p : paths) texts.push_back(test::StoreTestDir::ReadBytes(p.string()));
    return texts;
}

}  // namespace rg::fuzz
