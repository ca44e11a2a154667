/*
 * Runs the content check with an empty first argument and, on failure, prints the collected errors
 * joined one per row.
 */
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/GameDataLoader.h"

namespace rg::test {
namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

TEST(ShippedDataTest, ValidatesCleanly) {
    std::vector<std::string> errors;
    EXPECT_TRUE(GameContent::CheckData("", errors)) << Join(errors);
}

}  // namespace
}  // namespace rg::test
