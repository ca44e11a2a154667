/*
 * Checks how the path of the save file is derived from two environment values and how the
 * directories above it are made. Both functions report failure through an error string, of which
 * the tests match a part.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SavePath.h"

namespace rg {
namespace {

TEST(SavePath, FollowsTheXdgRules) {
    std::string error;
    EXPECT_EQ(SavePath::FromEnvironment("/x/data", "/home/p", error), "/x/data/rollgold/save.db");
    EXPECT_EQ(SavePath::FromEnvironment("", "/home/p", error), "/home/p/.local/share/rollgold/save.db");
    // A relative XDG_DATA_HOME is ignored.
    EXPECT_EQ(SavePath::FromEnvironment("rel/data", "/home/p", error), "/home/p/.local/share/rollgold/save.db");
    // With both values empty there is no base directory to build on, so the result is empty and
    // the error points to the option instead.
    EXPECT_FALSE(SavePath::FromEnvironment("", "", error));
    EXPECT_NE(error.find("use --save PATH"), std::string::npos);
}

TEST(SavePath, MakesTheMissingDirectoriesOfTheFile) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "rollgold_savepath";
    // Clears what an aborted run may have left, so that the first call really has to create both
    // levels.
    fs::remove_all(root);
    std::string error;
    const std::string file = (root / "a" / "b" / "save.db").string();
    ASSERT_TRUE(SavePath::EnsureParentDirectory(file, error)) << error;
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_TRUE(SavePath::EnsureParentDirectory(file, error));  // already there

    // A file where a directory should be.
    const std::string blocked = (root / "a" / "b" / "save.db" / "x.db").string();
    {
        // The regular file has to exist first, because it is the path component that makes the
        // next call fail.
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    EXPECT_FALSE(SavePath::EnsureParentDirectory(blocked, error));
    EXPECT_NE(error.find("cannot make the directory"), std::string::npos) << error;
    fs::remove_all(root);
}

}  // namespace
}  // namespace rg
