/*
 * Checks the grid of sockets that CreateGrid builds from the generator's sizes, spacing, scale and
 * template. The fixture gives each test a freshly reset engine, a tagged template and one
 * generator. A test changes the public fields, calls CreateGrid, then reads the result from
 * grid->tiles and often from the children of the generator's transform as well. After a rebuild
 * both views have to agree, with no entry or child left from the grid before.
 */
#include <gtest/gtest.h>

#include "board/GridGenerator.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace rg::test {
namespace {

class GridGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        socket = GameObject::CreateTemplate("socket");
        socket->tag = "Socket";
        grid = GameObject::Create("grid")->AddComponent<GridGenerator>();
        grid->socketTemplate = socket;
    }
    void TearDown() override { Engine::Get().Reset(); }

    GameObject* socket = nullptr;
    GridGenerator* grid = nullptr;
};

TEST_F(GridGeneratorTest, LaysOutColumnsThenRowsWithScaledSpacing) {
    grid->xTiles = 2;
    grid->yTiles = 3;
    grid->tileScale = {2, 2, 2};
    grid->xSpace = 1.5f;
    grid->ySpace = 0.5f;
    grid->CreateGrid();

    struct Expected {
        Vector3 position;
        const char* name;
    };
    // A position is index * scale * spacing: column 1 gives 1 * 2 * 1.5 = 3 and row 2 gives 2 * 2
    // * 0.5 = 2. Rows run fastest, so tile (x, y) sits at x * yTiles + y.
    const Expected expected[] = {
        {{0, 0, 0}, "X:0 Y:0"}, {{0, 1, 0}, "X:0 Y:1"}, {{0, 2, 0}, "X:0 Y:2"},
        {{3, 0, 0}, "X:1 Y:0"}, {{3, 1, 0}, "X:1 Y:1"}, {{3, 2, 0}, "X:1 Y:2"},
    };
    ASSERT_EQ(grid->tiles.size(), std::size(expected));
    ASSERT_EQ(grid->transform()->childCount(), 6);
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        GameObject* tile = grid->tiles[k].get();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->name, expected[k].name) << k;
        EXPECT_EQ(tile->transform()->localPosition(), expected[k].position) << k;
        EXPECT_EQ(tile->transform()->localScale(), Vector3(2, 2, 2)) << k;
        EXPECT_EQ(tile->transform()->parent(), grid->transform());
        EXPECT_EQ(tile->tag, "Socket");
    }
}

TEST_F(GridGeneratorTest, DefaultsMakeAHundredSocketsOneUnitApart) {
    grid->CreateGrid();
    ASSERT_EQ(grid->tiles.size(), 100u);
    EXPECT_EQ(grid->tiles.front()->name, "X:0 Y:0");
    EXPECT_EQ(grid->tiles[3 * 10 + 7]->name, "X:3 Y:7");
    EXPECT_EQ(grid->tiles[3 * 10 + 7]->transform()->localPosition(), Vector3(3, 7, 0));
    EXPECT_EQ(grid->tiles.back()->name, "X:9 Y:9");
}

TEST_F(GridGeneratorTest, RunningTwiceLeavesOneGridAndDestroysAtOnce) {
    grid->xTiles = 3;
    grid->yTiles = 2;
    grid->CreateGrid();
    // No frame runs between the two calls, so a destruction put off to the frame's end would leave
    // this reference alive and 12 children instead of 6.
    Ref<GameObject> old = grid->tiles[0];
    grid->CreateGrid();
    EXPECT_FALSE(old) << "the old sockets are gone before the frame ends";
    EXPECT_EQ(grid->tiles.size(), 6u);
    EXPECT_EQ(grid->transform()->childCount(), 6);
    EXPECT_EQ(GameObject::Find("X:0 Y:0"), grid->tiles[0].get());
}

TEST_F(GridGeneratorTest, EmptyOrNegativeSizesOnlyClearTheOldGrid) {
    // {-2, -2} has a positive product of 4, so a check on the product alone would let it through.
    const std::pair<int, int> sizes[] = {{0, 5}, {5, 0}, {-1, 4}, {4, -3}, {-2, -2}};
    for (auto [x, y] : sizes) {
        // Each round builds a 2 x 2 grid first, so that there is something to clear.
        grid->xTiles = 2;
        grid->yTiles = 2;
        grid->CreateGrid();
        ASSERT_EQ(grid->transform()->childCount(), 4);
        grid->xTiles = x;
        grid->yTiles = y;
        grid->CreateGrid();
        EXPECT_TRUE(grid->tiles.empty()) << x << " x " << y;
        EXPECT_EQ(grid->transform()->childCount(), 0) << x << " x " << y;
    }
}

TEST_F(GridGeneratorTest, MissingTemplateIsReportedNotFollowed) {
    grid->socketTemplate = nullptr;
    Log::Capture log;
    grid->CreateGrid();
    EXPECT_TRUE(grid->tiles.empty());
    EXPECT_EQ(log.Count("no socket template"), 1);
}

}  // namespace
}  // namespace rg::test
