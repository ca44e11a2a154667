/*
 * Checks the path from a game event to a saved achievement. The tests raise the static events of
 * shapes, merges, balls, cash and levels, then compare the titles achieved with the records the
 * store flushed. Some go through the GameManager or a claim instead, to cover earnings that are
 * really credited. Since the events are static and outlive a scene, subscriber counts are checked
 * too, so that a listener is neither lost nor registered twice.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/SceneManager.h"
#include "platform/store/StoreCommitSystem.h"
#include "tests/achievements/AchievementsFixture.h"

namespace rg::test {
namespace {

using AchievementListenersTest = AchievementsTest;

// The titles each save newly achieved, in save order: one report per save.
std::vector<std::string> Reports(const std::vector<std::string>& flushed) {
    // Each record holds the full state, so only the difference from the record before it is new.
    // Saves of {A} and then {A, B} give A, B.
    std::vector<std::string> reports, before;
    for (const std::string& record : flushed) {
        std::vector<std::string> now = AchievedIn(record);
        for (const std::string& t : now)
            if (std::find(before.begin(), before.end(), t) == before.end()) reports.push_back(t);
        before = std::move(now);
    }
    return reports;
}

// One row of the table below: an event to raise and the titles it must achieve. An empty list
// means that nothing may be saved at all.
struct EventCase {
    const char* name;
    std::function<void()> raise;
    std::vector<std::string> reported;  // in report order
};
// GoogleTest finds this overload by argument type and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class AchievementListenerEventTest : public AchievementsTest, public ::testing::WithParamInterface<EventCase> {};

// The number of saves and the titles are compared separately: Reports alone would not notice an
// extra save that achieves nothing new.
TEST_P(AchievementListenerEventTest, ReportsTheTitlesOfItsTable) {
    Open();
    GetParam().raise();
    EXPECT_EQ(store.flushedRecords.size(), GetParam().reported.size()) << "one save per report";
    EXPECT_EQ(Reports(store.flushedRecords), GetParam().reported);
}

// The first n money titles, in the table's order. n must not exceed the size of kMoneyTitles, as
// the range is not checked.
std::vector<std::string> MoneyUpTo(std::size_t n) {
    return {kMoneyTitles.begin(), kMoneyTitles.begin() + n};
}

// The rows sit on both sides of each limit: merge levels 14 and 15, balls 1 and 2 as well as 10
// and 11, levels 1 and 2 as well as 5 and 6. Money limits are inclusive, so 99.9 achieves nothing
// and 100 achieves "Earn $100". One earning can pass several limits: 1500 passes $100 and $1K and
// needs two saves. Case names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AchievementListenerEventTest,
    ::testing::Values(
        EventCase{"ShapeBought", [] { ObjectSpawn::OnShapeSpawn.Raise(1); }, {"Discover Shape 1"}},
        EventCase{"MergeToLevel2", [] { DragManager::OnShapeMerge.Raise(2); }, {"Discover Shape 2"}},
        EventCase{"MergeToLevel14", [] { DragManager::OnShapeMerge.Raise(14); }, {"Discover Shape 14"}},
        EventCase{"MergeToLevel15", [] { DragManager::OnShapeMerge.Raise(15); }, {}},
        EventCase{"MergeWithoutLevel", [] { DragManager::OnShapeMerge.Raise(0); }, {}},
        EventCase{"Ball1", [] { AddBall::OnBallSpawn.Raise(1); }, {}},
        EventCase{"Ball2", [] { AddBall::OnBallSpawn.Raise(2); }, {"Discover Ball 2"}},
        EventCase{"Ball10", [] { AddBall::OnBallSpawn.Raise(10); }, {"Discover Ball 10"}},
        EventCase{"Ball11", [] { AddBall::OnBallSpawn.Raise(11); }, {}},
        EventCase{"CashJustBelow100", [] { GameManager::OnCashErned.Raise(99.9); }, {}},
        EventCase{"Cash100", [] { GameManager::OnCashErned.Raise(100); }, {"Earn $100"}},
        EventCase{"Cash1500", [] { GameManager::OnCashErned.Raise(1500); }, MoneyUpTo(2)},
        EventCase{"CashJustBelow2B", [] { GameManager::OnCashErned.Raise(1999999999.5); }, MoneyUpTo(18)},
        EventCase{"Cash2B", [] { GameManager::OnCashErned.Raise(2000000000); }, MoneyUpTo(19)},
        EventCase{"Level1", [] { GameManager::OnLevelComplite.Raise(1); }, {}},
        EventCase{"Level2", [] { GameManager::OnLevelComplite.Raise(2); }, {"Discover Level 2"}},
        EventCase{"Level4", [] { GameManager::OnLevelComplite.Raise(4); }, {"Discover Level 4"}},
        EventCase{"Level5", [] { GameManager::OnLevelComplite.Raise(5); }, {"Discover Level 5", "Discover Last Level"}},
        EventCase{"Level6", [] { GameManager::OnLevelComplite.Raise(6); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The earning of 1500 makes two saves. The 1600 passes the same two limits again and must add
// neither a save nor a count, and 10000 then adds only the third title.
TEST_F(AchievementListenersTest, EveryEarningReportsAgainWhatIsPassedAndSavesOnlyWhatChanged) {
    Open();
    GameManager::OnCashErned.Raise(1500);
    GameManager::OnCashErned.Raise(1600);
    EXPECT_EQ(store.flushedRecords.size(), 2u) << "the second earning achieves nothing new";
    EXPECT_EQ(Achieved(), MoneyUpTo(2));
    EXPECT_EQ(Find("Earn $1K")->CurrentCount(), 1);
    GameManager::OnCashErned.Raise(10000);
    EXPECT_EQ(Reports(store.flushedRecords), MoneyUpTo(3));
}

TEST_F(AchievementListenersTest, ADisabledListenerHearsNothingAndCountsOnceWhenEnabledAgain) {
    Open();
    // Raises each of the five events once, with values that would each achieve something if heard.
    auto raiseAll = [] {
        ObjectSpawn::OnShapeSpawn.Raise(1);
        DragManager::OnShapeMerge.Raise(3);
        AddBall::OnBallSpawn.Raise(4);
        GameManager::OnCashErned.Raise(200);
        GameManager::OnLevelComplite.Raise(2);
    };
    // Switching off the whole object has to silence all five listeners, so neither a title nor a
    // save may appear.
    scene.listeners->SetActive(false);
    raiseAll();
    EXPECT_TRUE(Achieved().empty());
    EXPECT_TRUE(store.flushedRecords.empty());

    scene.listeners->SetActive(true);
    // Only the cash listener stays off. The 200 raised below would otherwise add "Earn $100" to
    // the expected list.
    scene.listeners->GetComponent<AchievementReciverCash>()->SetEnabled(false);
    // Switching off and on twice exposes a subscription that is not removed: the level event would
    // then have three subscribers instead of one.
    for (int i = 0; i < 2; ++i) {
        scene.listeners->GetComponent<AchievementReciverLevel>()->SetEnabled(false);
        scene.listeners->GetComponent<AchievementReciverLevel>()->SetEnabled(true);
    }
    raiseAll();
    EXPECT_EQ(Achieved(), (std::vector<std::string>{"Discover Shape 1", "Discover Shape 3", "Discover Ball 4",
                                                    "Discover Level 2"}));
    // Four of the five events are heard and each achieves one title, hence four saves.
    EXPECT_EQ(store.flushedRecords.size(), 4u) << "each event is heard once";
    EXPECT_EQ(GameManager::OnCashErned.SubscriberCount(), 0u);
    EXPECT_EQ(GameManager::OnLevelComplite.SubscriberCount(), 1u);
}

// Loads two scenes in turn, each with its own listeners on the same static events. One subscriber
// per event afterwards shows that the first scene's listeners have gone and the second's have
// registered.
TEST_F(AchievementListenersTest, TheListenersOfAReplacedSceneNeverRunAgain) {
    std::vector<AchievementManager*> managers;
    auto build = [&] {
        BallsScene::Hub();
        managers.push_back(AchievementScene::Build().manager);
    };
    SceneManager::SetBuildList({{"Level1", build}, {"Level2", build}});
    SceneManager::LoadScene(0);
    Frames(2);
    SceneManager::LoadScene(1);
    Frames(2);
    // An ASSERT, because managers[1] is read below and exists only if both scenes were built.
    ASSERT_EQ(managers.size(), 2u);
    for (std::size_t n : {ObjectSpawn::OnShapeSpawn.SubscriberCount(), DragManager::OnShapeMerge.SubscriberCount(),
                          AddBall::OnBallSpawn.SubscriberCount(), GameManager::OnCashErned.SubscriberCount(),
                          GameManager::OnLevelComplite.SubscriberCount()})
        EXPECT_EQ(n, 1u);

    ObjectSpawn::OnShapeSpawn.Raise(1);
    EXPECT_EQ(store.flushedRecords.size(), 1u);
    EXPECT_EQ(AchievedIn(store.flushedRecords.back()), std::vector<std::string>{"Discover Shape 1"});
    EXPECT_EQ(AchievementManager::Instance(), managers[1]);
    EXPECT_TRUE(AchievementManager::Instance()->allAchievements[0]->IsAchieved());
}

// The money achievements advance only where earnings are counted; under every variant the
// earnings of the frames are committed with the store's regular cadence, once a second, and
// only what a new achievement changes is flushed at once.
TEST_F(AchievementListenersTest, MoneyAdvancesOnlyInTheVariantsThatCountEarningsAndEarningsCommitOnceASecond) {
    for (GameVersion v : {GameVersion::Version1, GameVersion::Version2, GameVersion::Version3}) {
        SCOPED_TRACE(static_cast<int>(v));
        // Each variant needs a fresh start. Titles stored under Version2 would already satisfy
        // what Version3 expects, and its check would prove nothing.
        Engine::Get().Reset();
        ClearChannels();
        PlayerPrefs::DeleteAll();
        store.flushedRecords.clear();
        Open();
        GameManager::gameVersion = v;
        gm->UpdateGold(400);  // 1200 credited
        // The 1200 credited passes $100 and $1K, so two titles are due, except under Version1,
        // where earnings do not advance the achievements.
        const std::vector<std::string> expected =
            v == GameVersion::Version1 ? std::vector<std::string>{} : MoneyUpTo(2);
        EXPECT_EQ(Achieved(), expected);

        Frames(1);
        // Both counters are read after the first earning and one more frame, so its own saves stay
        // out of the comparison.
        const std::size_t flushes = store.flushedRecords.size();
        const std::uint64_t commits = PlayerPrefs::CommitSystem().commits();
        for (int frame = 0; frame < 150; ++frame) {  // three seconds, an earning every frame
            gm->UpdateGold(1);
            Frames(1);
        }
        // The loop credits 150 times 3, which takes the total from 1200 to 1650. No further money
        // limit lies in between, so nothing may be flushed at once.
        EXPECT_EQ(store.flushedRecords.size(), flushes);
        // Three seconds at one commit a second give about three; the fourth allows for where the
        // interval happens to fall.
        EXPECT_LE(PlayerPrefs::CommitSystem().commits() - commits, 4u);
        EXPECT_DOUBLE_EQ(PlayerPrefs::GetFloat("_gold", 0), 1200 + 150 * 3);
    }
}

// The reward is itself an earning, so a claim can achieve another title while it is still running.
// The order of the two saves shows that the gold is paid first and the claim marked afterwards.
TEST_F(AchievementListenersTest, AClaimThatPaysGoldCountsTheEarningBeforeItIsMarkedRewarded) {
    Open();
    GameManager::gameVersion = GameVersion::Version2;
    manager()->IncrementAchievementCount("Discover Shape 3");
    // Drops the save made by achieving "Discover Shape 3", so that index 0 below is the first save
    // of the claim.
    store.flushedRecords.clear();

    manager()->ClaimAchievementReward("Discover Shape 3");  // 900 credited, "Earn $100" reached
    // 900 passes $100 but not $1K, so there is one save for the money title and one for the claim.
    // ASSERT stops the test before a missing record is read.
    ASSERT_EQ(store.flushedRecords.size(), 2u);
    const auto nested = nlohmann::json::parse(store.flushedRecords[0])["entries"];
    // Entries are found by position: 2 is "Discover Shape 3" and 23 is "Earn $100". A change in
    // the order of the achievements has to be followed here.
    EXPECT_TRUE(nested[23]["isAchieved"]) << "Earn $100 is saved inside the claim";
    EXPECT_FALSE(nested[2]["isRewarded"]) << "before the claim marks its own achievement";
    const auto last = nlohmann::json::parse(Stored())["entries"];
    EXPECT_TRUE(last[2]["isRewarded"]);
    EXPECT_TRUE(last[23]["isAchieved"]);
    EXPECT_DOUBLE_EQ(gm->totalCash, 900);
    EXPECT_TRUE(manager()->indicatorRunning()) << "Earn $100 waits";
}

}  // namespace
}  // namespace rg::test
