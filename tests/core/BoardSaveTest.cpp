/*
 * Saves boards through GameManager::SaveList, reopens the level and compares what was restored. A
 * level's count is stored under its own number and its entries under the next one, so level 1 uses
 * "1_listCount" but "2_objectLevel0" and "2_parent0". The tests share the fixture's memory store,
 * which outlives the level scenes, so Open and Boot see what an earlier manager wrote. Later tests
 * cover neighbouring levels, shrunk boards, unusable entries and destroyed shapes.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneQuery.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

class BoardSaveTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must follow the base SetUp, which clears the store. Without this key SaveList writes no
        // board entries.
        PlayerPrefs::SetInt("_tutorial", 1);
    }

    struct Entry {
        int level;
        std::string socket;
        bool operator==(const Entry&) const = default;
    };
    // Reads the live board in list order, which is also the order of the saved indices, so a
    // comparison checks order as well as content. The socket name comes from the shape's parent
    // object.
    static std::vector<Entry> Board() {
        std::vector<Entry> out;
        for (const Ref<GameObject>& o : gm()->objects) {
            EXPECT_TRUE(o) << "no empty entry";
            // EXPECT_TRUE records a failure but does not leave the function, so an empty entry has
            // to be skipped before it is dereferenced.
            if (!o) continue;
            out.push_back({o->GetComponent<ObjectManager>()->level, o->ParentObject()->name});
        }
        return out;
    }
};

TEST_F(BoardSaveTest, SavesCountOnTheLevelAndEntriesOnTheNextNumber) {
    GameManager* gm = Boot(1);
    Place(2, 0, 0);
    Place(1, 1, 0);
    Place(3, 0, 1);
    gm->SaveList();
    EXPECT_EQ(PlayerPrefs::GetInt("1_listCount"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel0"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent0"), "X:0 Y:0");
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel1"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent1"), "X:1 Y:0");
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel2"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent2"), "X:0 Y:1");

    // Open replaces the scene and its manager, so gm is assigned again; the old pointer must not
    // be used after this.
    gm = Open(1);
    EXPECT_EQ(Board(), (std::vector<Entry>{{2, "X:0 Y:0"}, {1, "X:1 Y:0"}, {3, "X:0 Y:1"}}));
    Transform* first = gm->objects[0]->transform();
    const DragManager* dm = gm->GetComponent<DragManager>();
    EXPECT_EQ(first->localPosition(), dm->GetSnapPos(gm->objects[0]));
    EXPECT_EQ(first->localScale(), dm->GetLocalScale(gm->objects[0]));
    Frames(1);
    EXPECT_EQ(gm->objects[2]->GetComponentInChildren<Text>()->text(), "3") << "the level label";
}

// Level 1's entries and level 2's count both start with "2_". The two stay apart because the rest
// of the key differs.
TEST_F(BoardSaveTest, BoardsOfNeighbouringLevelsKeepApart) {
    GameManager* gm = Boot(1);
    Place(2, 0, 0);
    Place(1, 1, 0);
    Place(3, 0, 1);
    gm->SaveList();
    gm = Open(2);
    EXPECT_TRUE(gm->objects.empty());
    Place(5, 2, 1);
    gm->SaveList();
    EXPECT_EQ(PlayerPrefs::GetInt("2_listCount"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("3_objectLevel0"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("3_parent0"), "X:2 Y:1");
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel0"), 2) << "level 1's entry, though it starts with 2 as well";

    gm = Open(1);
    EXPECT_EQ(Board(), (std::vector<Entry>{{2, "X:0 Y:0"}, {1, "X:1 Y:0"}, {3, "X:0 Y:1"}}));
    gm = Open(2);
    EXPECT_EQ(Board(), (std::vector<Entry>{{5, "X:2 Y:1"}}));
}

// Five shapes are saved, then four. Entries 0 to 3 are rewritten as shapes 1, 3, 4, 5, while entry
// 4 keeps the old 5; the count of 4 is what stops the restore from reading it.
TEST_F(BoardSaveTest, AShrunkBoardLeavesStaleEntriesUnread) {
    GameManager* gm = Boot(1);
    for (int i = 0; i < 5; ++i) Place(i + 1, i % 3, i / 3);
    gm->SaveList();
    // The pointer is taken from the list, so the shape is destroyed before its entry is erased.
    Object::Destroy(gm->objects[1].get());
    gm->objects.erase(gm->objects.begin() + 1);
    gm->SaveList();
    EXPECT_EQ(PlayerPrefs::GetInt("1_listCount"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel4"), 5) << "left in the store";
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel1"), 3);
    gm = Open(1);
    EXPECT_EQ(Board(), (std::vector<Entry>{{1, "X:0 Y:0"}, {3, "X:2 Y:0"}, {4, "X:0 Y:1"}, {5, "X:1 Y:1"}}));
}

TEST_F(BoardSaveTest, NothingIsSavedBeforeTheTutorialEnds) {
    PlayerPrefs::DeleteKey("_tutorial");
    GameManager* gm = Boot(1);
    Place(1, 0, 0);
    gm->SaveList();
    for (const auto& [key, value] : store.Entries())
        EXPECT_TRUE(key.find("_listCount") == std::string::npos && key.find("_objectLevel") == std::string::npos &&
                    key.find("_parent") == std::string::npos)
            << key;
}

// Of seven stored entries, numbers 0, 3 and 6 survive, and the other four cost one log line
// apiece. The next save closes the gaps, so shape 6 moves from entry 6 to entry 2.
TEST_F(BoardSaveTest, EntriesThatCannotBeRestoredAreSkippedWithALine) {
    const Entry stored[] = {
        {1, "X:0 Y:0"}, {2, "X:9 Y:9"}, {0, "X:1 Y:0"}, {4, "X:2 Y:0"}, {kShapeLevels + 1, "X:0 Y:1"},
        {3, ""},        {6, "X:1 Y:1"}};
    PlayerPrefs::SetInt("1_listCount", 7);
    for (int i = 0; i < 7; ++i) {
        PlayerPrefs::SetInt("2_objectLevel" + std::to_string(i), stored[i].level);
        PlayerPrefs::SetString("2_parent" + std::to_string(i), stored[i].socket);
    }
    // Capturing starts before Boot because the board is restored while the level starts.
    Log::Capture log;
    GameManager* gm = Boot(1);
    EXPECT_EQ(Board(), (std::vector<Entry>{{1, "X:0 Y:0"}, {4, "X:2 Y:0"}, {6, "X:1 Y:1"}}));
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.Count("no active socket named \"X:9 Y:9\""), 1);
    EXPECT_EQ(log.Count("shape level 0 is outside 1..6"), 1);
    EXPECT_EQ(log.Count("shape level 7 is outside 1..6"), 1);
    EXPECT_EQ(FindObjectsOfType<ObjectManager>().size(), 3u) << "no stray shape";
    EXPECT_EQ(gm->GetMaxObjectIndex(), 3);
    gm->SaveList();
    EXPECT_EQ(PlayerPrefs::GetInt("1_listCount"), 3) << "the next save drops what could not be restored";
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel2"), 6);
}

// The destroyed shape stays in the list as an empty reference. Saving skips it without leaving a
// hole, so shape 3, third in the list, is stored as entry 1 and the count is 2.
TEST_F(BoardSaveTest, DestroyedShapesStillListedAreNotSaved) {
    GameManager* gm = Boot(1);
    Place(1, 0, 0);
    GameObject* gone = Place(2, 1, 0);
    Place(3, 2, 0);
    Object::DestroyImmediate(gone);
    gm->SaveList();
    EXPECT_EQ(PlayerPrefs::GetInt("1_listCount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("2_objectLevel1"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("2_parent1"), "X:2 Y:0");
}

}  // namespace
}  // namespace rg::test
