/*
 * Builds a small level map by hand for each level scene, boots the game with chosen stored values,
 * and reads back which buttons are interactable, which focus circles show and which level is
 * selected. Stored keys and the two scene-data vectors must be filled before Boot, because the
 * build hook reads the vectors and the map reads the unlocked level while the scene comes up.
 * Clicks then go through the buttons themselves, so a locked button stops a click before the map
 * sees it. Loads are deferred, so the tests look at the pending load first and run frames before
 * they look at the new scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "screens/LevelMapManager.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

// Every level scene carries a map with one more button than there are levels (the button
// that "_unlockedLevel" reaches after the restart from the last level). Each button has six
// children, the last its focus circle, all hidden; the buttons start not interactable.
class LevelMapTest : public GameTest {
protected:
    static constexpr int kButtons = kLevels + 1;
    // Scene data applied to the next level scene's map.
    std::vector<int> circlesShownAtStart;    // levels whose circle the scene shows
    std::vector<int> buttonsEnabledByScene;  // levels whose button the scene leaves interactable

    // The hook calls BuildMap during a scene build and not here, so a test body can still change
    // the vectors after SetUp and before Boot.
    void SetUp() override {
        GameTest::SetUp();
        onBuildLevel = [this](int) { BuildMap(); };
    }

    void BuildMap() {
        UIManager* ui = UIManager::Instance();
        ui->mapPanel = GameObject::Create("MapPanel");
        ui->gameplayPanel = GameObject::Create("GameplayPanel");
        ui->gameplayPanel->SetActive(false);
        auto* map = ui->mapPanel->AddComponent<LevelMapManager>();
        for (int level = 1; level <= kButtons; ++level) {
            GameObject* b = Child(ui->mapPanel, "Level" + std::to_string(level));
            auto* btn = b->AddComponent<Button>();
            // Only listed levels start interactable, so a level that Interactable() reports beyond
            // that list was opened by the map itself.
            btn->SetInteractable(Contains(buttonsEnabledByScene, level));
            for (int c = 0; c < 6; ++c) {
                GameObject* child = Child(b, c == LevelMapManager::kFocusCircleChild ? "Circle" : "Part");
                child->SetActive(c == LevelMapManager::kFocusCircleChild ? Contains(circlesShownAtStart, level) : true);
            }
            map->levelBtns.emplace_back(btn);
        }
    }

    static bool Contains(const std::vector<int>& v, int x) {
        for (int e : v)
            if (e == x) return true;
        return false;
    }
    // Looked up afresh on every call: a level load builds a new panel, and a pointer kept from
    // before the load would be stale.
    static LevelMapManager* map() { return UIManager::Instance()->mapPanel->GetComponent<LevelMapManager>(); }
    // Levels count from 1 and the list from 0, so level 3 is index 2. The index is not checked;
    // level must lie in 1 .. kButtons.
    static Button* button(int level) { return map()->levelBtns[static_cast<std::size_t>(level - 1)].get(); }
    static bool circleShown(int level) {
        return button(level)->gameObject()->ChildObject(LevelMapManager::kFocusCircleChild)->activeSelf();
    }
    // Collects in rising order, so an expected list must be sorted too. It also covers the extra
    // button past the last level.
    static std::vector<int> Interactable() {
        std::vector<int> out;
        for (int level = 1; level <= kButtons; ++level)
            if (button(level)->interactable()) out.push_back(level);
        return out;
    }
    static std::vector<int> Circles() {
        std::vector<int> out;
        for (int level = 1; level <= kButtons; ++level)
            if (circleShown(level)) out.push_back(level);
        return out;
    }
    // The player opens the map from the board.
    static void OpenMap() {
        UIManager::Instance()->OpenMapPanel();
        Frames(1);
    }
};

struct MapStartCase {
    const char* name;
    // nullopt leaves the key out of the store altogether, which is a different case from a stored
    // number.
    std::optional<int> unlocked;  // stored "_unlockedLevel"
    int curLevel;
    std::vector<int> enabledByScene;
    std::vector<int> interactable;
};

class MapStartTest : public LevelMapTest, public ::testing::WithParamInterface<MapStartCase> {};

TEST_P(MapStartTest, UnlockedLevelsOpenAndTheCurrentOneIsSelected) {
    const MapStartCase& c = GetParam();
    if (c.unlocked) PlayerPrefs::SetInt("_unlockedLevel", *c.unlocked);
    buttonsEnabledByScene = c.enabledByScene;
    Boot(c.curLevel);
    ASSERT_EQ(gm()->curLevel, c.curLevel);
    EXPECT_EQ(Interactable(), c.interactable);
    EXPECT_EQ(Circles(), std::vector<int>{c.curLevel});
    EXPECT_EQ(map()->selectedLevel, c.curLevel);
}

// The stored number opens levels 1 up to itself, cut off at the last level: 3 gives {1, 2, 3},
// while 6 and 1000 both give {1, 2, 3, 4, 5}. The map only adds to what the scene enabled: a
// stored 2 with button 4 enabled by the scene gives {1, 2, 4}.
INSTANTIATE_TEST_SUITE_P(Table, MapStartTest,
                         ::testing::Values(MapStartCase{"NoStoredKeyOpensNothing", std::nullopt, 1, {}, {}},
                                           MapStartCase{"ThreeUnlockedOnLevelTwo", 3, 2, {}, {1, 2, 3}},
                                           MapStartCase{"AllUnlocked", 5, 5, {}, {1, 2, 3, 4, 5}},
                                           // After the restart from the last level the key is one past it.
                                           MapStartCase{
                                               "PastTheLastLevelOffersOnlyRealLevels", 6, 1, {}, {1, 2, 3, 4, 5}},
                                           MapStartCase{"FarPastTheLastLevel", 1000, 3, {}, {1, 2, 3, 4, 5}},
                                           MapStartCase{"SceneStateOfOtherButtonsIsKept", 2, 1, {4}, {1, 2, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMapTest, PlayOnTheCurrentLevelReturnsToTheBoardWithoutLoading) {
    PlayerPrefs::SetInt("_unlockedLevel", 3);
    GameManager* level2 = Boot(2);
    OpenMap();
    ASSERT_TRUE(UIManager::Instance()->mapPanel->activeSelf());
    map()->StartLevel();
    EXPECT_FALSE(UIManager::Instance()->mapPanel->activeSelf());
    EXPECT_TRUE(UIManager::Instance()->gameplayPanel->activeSelf());
    // -1 stands for no load waiting. The two frames after it would let a late load happen, and the
    // unchanged GameManager pointer then shows that the scene was not rebuilt.
    EXPECT_EQ(SceneManager::pendingLoad(), -1);
    Frames(2);
    EXPECT_EQ(gm(), level2);
    EXPECT_EQ(sceneIndex(), 2);
}

TEST_F(LevelMapTest, ChoosingAnotherLevelStoresItAndLoadsIt) {
    PlayerPrefs::SetInt("_unlockedLevel", 3);
    Boot(2);
    OpenMap();
    // Counted after the map is open, so the comparison at the end covers just the choice, the
    // start and the load.
    const int interstitials = ads.stats().interstitialsRequested;
    button(1)->Click();
    EXPECT_EQ(map()->selectedLevel, 1);
    map()->StartLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 1);
    // Checked before any frame runs, while the load is still waiting; afterwards only the scene
    // index can tell.
    EXPECT_EQ(SceneManager::pendingLoad(), 1);
    Frames(2);
    EXPECT_EQ(sceneIndex(), 1);
    EXPECT_EQ(gm()->curLevel, 1);
    EXPECT_EQ(map()->selectedLevel, 1);
    EXPECT_EQ(ads.stats().interstitialsRequested, interstitials);  // the map shows no advertisement
}

TEST_F(LevelMapTest, PressingALevelHidesEveryOtherCircle) {
    PlayerPrefs::SetInt("_unlockedLevel", 5);
    // Level 4's circle is shown by the scene, not by the map. Starting adds the circle of level 2
    // and gives {2, 4}; the first press then has to clear both, not just the one the map showed.
    circlesShownAtStart = {4};
    Boot(2);
    EXPECT_EQ(Circles(), (std::vector<int>{2, 4}));  // the map leaves the scene's other circles alone
    button(3)->Click();
    EXPECT_EQ(Circles(), std::vector<int>{3});
    EXPECT_EQ(map()->selectedLevel, 3);
    button(1)->Click();
    EXPECT_EQ(Circles(), std::vector<int>{1});
    EXPECT_EQ(map()->selectedLevel, 1);
}

TEST_F(LevelMapTest, ALockedButtonCannotBeChosen) {
    PlayerPrefs::SetInt("_unlockedLevel", 2);
    Boot(1);
    // With 2 stored, button 4 stays not interactable, so the click does not reach the selection.
    button(4)->Click();
    EXPECT_EQ(map()->selectedLevel, 1);
    EXPECT_EQ(Circles(), std::vector<int>{1});
}

TEST_F(LevelMapTest, AButtonPastTheLastLevelIsNeverSelectedOrLoaded) {
    PlayerPrefs::SetInt("_unlockedLevel", kLevels + 1);
    buttonsEnabledByScene = {kLevels + 1};  // even when the scene leaves it enabled
    Boot(2);
    // Opened after Boot so that messages from starting the level are not counted with those of the
    // click.
    Log::Capture log;
    button(kLevels + 1)->Click();
    EXPECT_EQ(map()->selectedLevel, 2);
    EXPECT_EQ(Circles(), std::vector<int>{2});
    EXPECT_EQ(log.Count("past the last level"), 1);

    // A selection set past the end by other means plays the last level.
    map()->selectedLevel = kLevels + 3;
    map()->StartLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), kLevels);
    Frames(2);
    EXPECT_EQ(sceneIndex(), kLevels);
    EXPECT_EQ(log.Count("Scene with build index"), 0);
}

TEST_F(LevelMapTest, AfterBuyingThePastTheLastLevelTheMapOffersEveryRealLevel) {
    PlayerPrefs::SetInt("_unlockedLevel", kLevels);
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(kLevels);
    // Cash equal to the price is enough. The purchase on level 5 raises the stored unlock from 5
    // to 6, although only five levels can be offered.
    gm()->baseCash = kNextLevelPrice;
    gm()->NextLevel();  // the game starts over on level 1 with every level bought
    Frames(2);
    ASSERT_EQ(sceneIndex(), 1);
    ASSERT_EQ(PlayerPrefs::GetInt("_unlockedLevel"), kLevels + 1);
    EXPECT_EQ(Interactable(), (std::vector<int>{1, 2, 3, 4, 5}));
    button(kLevels + 1)->Click();  // not interactable: nothing happens
    EXPECT_EQ(map()->selectedLevel, 1);
    button(kLevels)->Click();
    map()->StartLevel();
    Frames(2);
    EXPECT_EQ(sceneIndex(), kLevels);
    EXPECT_EQ(gm()->curLevel, kLevels);
}

TEST_F(LevelMapTest, ACurrentLevelOutsideTheLevelsSelectsTheNearestOne) {
    PlayerPrefs::SetInt("_unlockedLevel", kLevels + 1);
    Boot(3);
    struct Case {
        int curLevel;
        int selected;
    };
    for (const Case c : {Case{kLevels + 1, kLevels}, Case{0, 1}, Case{-4, 1}}) {
        // No level is loaded in these rounds, so BuildMap is called directly and the hook is
        // switched off.
        onBuildLevel = nullptr;
        // The previous round's map is hidden before BuildMap puts a new panel in its place in the
        // UIManager.
        UIManager::Instance()->mapPanel->SetActive(false);
        gm()->curLevel = c.curLevel;
        BuildMap();  // a map that starts while the game manager stands outside the levels
        // A new capture for each round, opened before the frame in which the new map starts, so
        // the expected count is 1 every time: 6 selects 5, while 0 and -4 both select 1.
        Log::Capture log;
        Frames(1);
        EXPECT_EQ(map()->selectedLevel, c.selected) << c.curLevel;
        EXPECT_EQ(Circles(), std::vector<int>{c.selected}) << c.curLevel;
        EXPECT_EQ(log.Count("is outside"), 1) << c.curLevel;
    }
}

TEST_F(LevelMapTest, MissingButtonsAndCirclesAreSkipped) {
    onBuildLevel = [](int) {
        UIManager* ui = UIManager::Instance();
        ui->mapPanel = GameObject::Create("MapPanel");
        auto* map = ui->mapPanel->AddComponent<LevelMapManager>();
        // The first button has no children, so there is no circle to find at kFocusCircleChild;
        // the second entry is empty. Starting and clicking must get past both.
        map->levelBtns.emplace_back(Child(ui->mapPanel, "NoCircle")->AddComponent<Button>());
        map->levelBtns.emplace_back(nullptr);
    };
    PlayerPrefs::SetInt("_unlockedLevel", 5);
    Boot(4);  // beyond the two buttons the scene holds
    // The selection follows the current level even where the list has no button for it.
    EXPECT_EQ(map()->selectedLevel, 4);
    EXPECT_TRUE(map()->levelBtns[0]->interactable());
    map()->levelBtns[0]->Click();
    EXPECT_EQ(map()->selectedLevel, 1);
    Log::Capture log;
    // A null button keeps the selection made by the last click and is logged once.
    map()->ToggleButtons(nullptr);
    EXPECT_EQ(map()->selectedLevel, 1);
    EXPECT_EQ(log.Count("not a level button"), 1);
}

}  // namespace
}  // namespace rg::test
