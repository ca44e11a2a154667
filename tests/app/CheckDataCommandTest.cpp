/*
 * Runs the data check on a data folder and compares its status and both output streams: good data
 * is reported on the first stream, problems on the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/CheckDataCommand.h"
#include "tests/content/DataFolder.h"

namespace rg {
namespace {

TEST(CheckDataCommand, ExitsZeroOnTheShippedData) {
    std::ostringstream out, err;
    EXPECT_EQ(CheckDataCommand::Run("", out, err), 0);
    EXPECT_EQ(out.str(), "rollgold: the data is good\n");
    EXPECT_EQ(err.str(), "");
}

TEST(CheckDataCommand, PrintsEveryProblemAndExitsOne) {
    test::DataFolder data;
    data.Edit("levels/level2.json", [](nlohmann::json& j) { j.erase("nextLevelPrice"); });
    data.Remove("balls.json");
    std::ostringstream out, err;
    EXPECT_EQ(CheckDataCommand::Run(data.path(), out, err), 1);
    EXPECT_EQ(out.str(), "");
    const std::string e = err.str();
    // Two faults give two lines: the check goes on after the first problem, and a fault added
    // above would have to raise this count.
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 2) << e;
    EXPECT_NE(e.find("balls.json: missing"), std::string::npos) << e;
    EXPECT_NE(e.find("levels/level2.json: nextLevelPrice: missing; expected a number"), std::string::npos) << e;
}

}  // namespace
}  // namespace rg
