/*
 * Plays the gold and level rules through real scene loads on the small game of the fixture. A test
 * first seeds PlayerPrefs, then boots to a level, acts on its manager and compares the balance in
 * memory, the stored values and the active scene. Seeds go in before Boot() because the manager
 * takes up its stored state while its scene starts. Each level scene builds a manager of its own,
 * so after a level change the tests ask for the instance again instead of using the old pointer.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/SoundManager.h"
#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneQuery.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

using GameManagerTest = GameTest;

// Collects the names without their values; the set makes the comparison independent of the order
// in which the store lists its entries.
std::set<std::string> StoredKeys(const KeyValueStore& s) {
    std::set<std::string> keys;
    for (const auto& [k, v] : s.Entries()) keys.insert(k);
    return keys;
}

TEST_F(GameManagerTest, FirstManagerSetsUpTheProcessAndHandsOverToTheStoredLevel) {
    PlayerPrefs::SetInt("3_listCount", 2);  // a board the hand-over manager must not touch
    // The count is stored under the level's own number but the shapes under the number one higher,
    // so the board of level 3 reads 3_listCount together with 4_objectLevel0 and 4_parent0.
    PlayerPrefs::SetInt("4_objectLevel0", 1);
    PlayerPrefs::SetString("4_parent0", SocketName(0, 0));
    PlayerPrefs::SetInt("4_objectLevel1", 2);
    PlayerPrefs::SetString("4_parent1", SocketName(1, 0));
    // This version and the cooldown below are deliberately stale values: the boot has to overwrite
    // both, so the checks cannot pass on state that was merely left alone.
    GameManager::gameVersion = GameVersion::Version3;
    SoundManager::soundTimerDictionary[SoundManager::Sound::timedSound] = 99;
    Log::Capture log;
    // Two managers come to life here: the one of scene 1, which hands over, and then the one of
    // level 3. If both restored the board, four shapes would be found instead of two.
    GameManager* gm = Boot(3);
    EXPECT_EQ(SoundManager::soundTimerDictionary[SoundManager::Sound::timedSound], 0) << "the sound cooldowns restart";
    EXPECT_EQ(sceneIndex(), 3);
    EXPECT_EQ(ads.interstitialInterval(), 65);
    EXPECT_EQ(GameManager::gameVersion, GameVersion::Version1);
    EXPECT_EQ(gm->curLevel, 3);
    ASSERT_EQ(gm->objects.size(), 2u);
    EXPECT_EQ(FindObjectsOfType<ObjectManager>().size(), 2u) << "only the level's own manager restores the board";
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// One earning and what it must credit: the bonus is a percentage added first, then the sum is
// tripled. With extraGold 25, an earning of 10 becomes 12.5 and credits 37.5.
struct EarningCase {
    GameVersion version;
    double extraGold;
    double earned;
    double credited;
};

class EarningTest : public GameTest, public ::testing::WithParamInterface<EarningCase> {};

TEST_P(EarningTest, CreditsThreeTimesTheBonusedAmount) {
    const EarningCase& c = GetParam();
    GameManager* gm = Boot();
    // Set after Boot(), since the first manager of a process puts the version back to Version1.
    GameManager::gameVersion = c.version;
    gm->extraGold = c.extraGold;
    std::vector<double> raised;
    // The handler refers to a local of this test; TearDown clears the event, so it is not called
    // in a later test.
    GameManager::OnCashErned.Subscribe([&](double total) { raised.push_back(total); });
    EXPECT_DOUBLE_EQ(gm->CreditedGold(c.earned), c.credited) << "what a text shows for the earning";
    // Earning twice tells a running total from a single amount: the event must carry 30 and then
    // 60 for a credit of 30.
    gm->UpdateGold(c.earned);
    gm->UpdateGold(c.earned);
    EXPECT_DOUBLE_EQ(gm->baseCash, 2 * c.credited);
    EXPECT_DOUBLE_EQ(PlayerPrefs::GetFloat("_gold"), 2 * c.credited);
    EXPECT_EQ(haptics.lightImpacts(), 2);
    EXPECT_EQ(hud().gold->text(), GameCurrencyFormatter::GetBaseCash(2 * c.credited));
    // Version1 keeps no total at all: the field stays 0, the key is not written and the event is
    // not raised. The other versions do all three.
    if (c.version == GameVersion::Version1) {
        EXPECT_EQ(gm->totalCash, 0);
        EXPECT_FALSE(PlayerPrefs::HasKey("_totalGold"));
        EXPECT_TRUE(raised.empty());
    } else {
        EXPECT_DOUBLE_EQ(gm->totalCash, 2 * c.credited);
        EXPECT_DOUBLE_EQ(PlayerPrefs::GetFloat("_totalGold"), 2 * c.credited);
        EXPECT_EQ(raised, (std::vector<double>{c.credited, 2 * c.credited}));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EarningTest,
                         ::testing::Values(EarningCase{GameVersion::Version1, 0, 10, 30},
                                           EarningCase{GameVersion::Version1, 50, 10, 45},
                                           EarningCase{GameVersion::Version1, 25, 10, 37.5},
                                           EarningCase{GameVersion::Version2, 0, 10, 30},
                                           EarningCase{GameVersion::Version3, 50, 10, 45}));

TEST_F(GameManagerTest, SmallEarningsCountOnALargeBalanceAcrossARestart) {
    // Near 1e9 neighbouring float values are 64 apart, so a credit of 3 would vanish if the
    // balance passed through a float anywhere. The exact 1000000003 shows that it stays a double
    // in memory and in the store.
    PlayerPrefs::SetFloat("_gold", 1e9);
    GameManager* gm = Boot();
    EXPECT_EQ(gm->baseCash, 1e9);
    gm->UpdateGold(1);
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), 1000000003.0);
    // Reopening the same level builds a new manager, which can know the balance only from the
    // store.
    gm = Open(1);
    EXPECT_EQ(gm->baseCash, 1000000003.0);
}

TEST_F(GameManagerTest, VibrationPauseSilencesEarningsAndPayments) {
    GameManager* gm = Boot();
    // Without the pause each of the two calls below would give one light impact.
    gm->vibrationPause = true;
    gm->UpdateGold(1);
    gm->Payment(1);
    EXPECT_EQ(haptics.lightImpacts(), 0);
}

TEST_F(GameManagerTest, PaymentDebitsWithoutRefusing) {
    GameManager* gm = Boot();
    // The 10 earned is credited as 30, so the payments leave 30 - 20 = 10 and then 10 - 25 = -15.
    gm->UpdateGold(10);
    gm->Payment(20);
    EXPECT_EQ(gm->baseCash, 10);
    gm->Payment(25);
    EXPECT_EQ(gm->baseCash, -15) << "callers check the balance";
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), -15);
    EXPECT_EQ(hud().gold->text(), "$-15.0");
    EXPECT_EQ(haptics.lightImpacts(), 3);
}

// A start state and what NextLevel() must make of it. When cur is below unlocked the next level is
// already owned and is entered for free; when they are equal it has to be bought at the fixture's
// price of 400.
struct NextLevelCase {
    const char* name;
    int cur, unlocked;
    double gold;
    bool moves;
    double goldAfter;
    int unlockedAfter;
    int raised;  // OnLevelComplite value, 0 for none
};

class NextLevelTest : public GameTest, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelTest, BuysOrReplaysTheNextLevel) {
    const NextLevelCase& c = GetParam();
    PlayerPrefs::SetInt("_unlockedLevel", c.unlocked);
    PlayerPrefs::SetFloat("_gold", c.gold);
    GameManager* gm = Boot(c.cur);
    std::vector<int> raised;
    GameManager::OnLevelComplite.Subscribe([&](int level) { raised.push_back(level); });
    // This tween is a probe: the test does not stop it, so the active count after the call tells
    // whether the level change did.
    GameObject* spinner = GameObject::Create("Spinner");
    Tweens::Scale(spinner->transform(), 2, 10);
    // Taken after the boot, so requests made while starting up are not charged to NextLevel().
    const int adsBefore = ads.stats().interstitialsRequested;

    gm->NextLevel();
    // The tweens, the advertisement request and the debit are checked as soon as the call returns.
    // The scene is looked at after two frames, which let the new level load and start.
    EXPECT_EQ(Tweens::activeCount(), c.moves ? 0 : 1) << "the level change kills every tween";
    EXPECT_EQ(ads.stats().interstitialsRequested - adsBefore, c.moves ? 1 : 0);
    EXPECT_EQ(gm->baseCash, c.goldAfter);
    Frames(2);
    EXPECT_EQ(sceneIndex(), c.moves ? c.cur + 1 : c.cur);
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), c.moves ? c.cur + 1 : c.cur);
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), c.goldAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("_unlockedLevel"), c.unlockedAfter);
    // The balance of the manager now in charge, which after a move is not the one gm points to.
    EXPECT_EQ(GameManager::Instance()->baseCash, c.goldAfter);
    EXPECT_EQ(raised, c.raised ? std::vector<int>{c.raised} : std::vector<int>{});
}

// The price itself is enough: 400 - 400 leaves 0 and moves on, while 399.5 stays put. A purchase
// raises the event with the newly unlocked level, 3 here; a replay raises nothing, however much
// gold there is.
INSTANTIATE_TEST_SUITE_P(Table, NextLevelTest,
                         ::testing::Values(NextLevelCase{"GoldBelowPrice", 2, 2, 399.5, false, 399.5, 2, 0},
                                           NextLevelCase{"GoldEqualToPrice", 2, 2, 400, true, 0, 3, 3},
                                           NextLevelCase{"GoldAbovePrice", 2, 2, 1000, true, 600, 3, 3},
                                           NextLevelCase{"ReplayTakesNothing", 2, 4, 0, true, 0, 4, 0},
                                           NextLevelCase{"ReplayWithGoldTakesNothing", 1, 3, 1000, true, 1000, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, BuyingTheLastLevelRestartsWithTheGoldKept) {
    PlayerPrefs::SetInt("_unlockedLevel", 5);
    PlayerPrefs::SetFloat("_gold", 1000);
    PlayerPrefs::SetInt("_tutorial", 1);
    // This key and the three below it, like the board saved further down, are progress or settings
    // that the restart must wipe.
    PlayerPrefs::SetInt("3_income", 2);
    PlayerPrefs::SetInt("_inheritIncome", 4);
    PlayerPrefs::SetInt("_soundVolume", 0);
    PlayerPrefs::SetString("AchievementSaveData", "{}");
    GameManager* gm = Boot(5);
    // Gives the store a saved board, so that the wipe has board keys to remove.
    Place(2, 0, 0);
    gm->SaveList();
    std::vector<int> raised;
    GameManager::OnLevelComplite.Subscribe([&](int level) { raised.push_back(level); });

    gm->NextLevel();
    // Read before a frame runs, so the set shows what the restart itself leaves and not what the
    // next scene may write. The total is among the kept keys even in Version1, with the value 0.
    EXPECT_EQ(StoredKeys(store),
              (std::set<std::string>{"_curLevel", "_gold", "_totalGold", "_tutorial", "_unlockedLevel"}));
    // The last purchase is paid like the others, 1000 - 400 = 600, and it still raises the
    // unlocked level, to 6, although there is no scene 6. That value marks all five levels as
    // bought.
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), 600);
    EXPECT_EQ(PlayerPrefs::GetFloat("_totalGold"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("_tutorial"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_unlockedLevel"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 1);
    EXPECT_EQ(raised, std::vector<int>{6});
    Frames(2);
    EXPECT_EQ(sceneIndex(), 1);
    EXPECT_TRUE(GameManager::Instance()->objects.empty()) << "level 1 opens on an empty board";
    EXPECT_EQ(GameManager::Instance()->unlockedLevel, 6);
}

TEST_F(GameManagerTest, RestartKeepsTheTotalOutsideVersion1) {
    PlayerPrefs::SetInt("_unlockedLevel", 5);
    PlayerPrefs::SetFloat("_gold", 500);
    GameManager* gm = Boot(5);
    GameManager::gameVersion = GameVersion::Version2;
    gm->UpdateGold(100);  // total 300, gold 800
    // The price comes off the gold, 800 - 400 = 400, and leaves the total of 300 as it was.
    gm->NextLevel();
    EXPECT_EQ(PlayerPrefs::GetFloat("_totalGold"), 300);
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), 400);
}

TEST_F(GameManagerTest, AfterTheRestartTheLastLevelLeadsBackToLevelOne) {
    // One above the last level makes each step a replay, level 5 included. No gold is seeded, so a
    // step that tried to buy would stay where it is and break the list of visited scenes.
    PlayerPrefs::SetInt("_unlockedLevel", kLevels + 1);
    Log::Capture log;
    GameManager* gm = Boot(1);
    std::vector<int> visited;
    for (int step = 0; step < kLevels; ++step) {
        gm->NextLevel();
        Frames(2);
        // The step has replaced the scene and with it the manager, so the next round must not call
        // the old one.
        gm = GameManager::Instance();
        visited.push_back(sceneIndex());
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 4, 5, 1}));
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_unlockedLevel"), kLevels + 1) << "no purchase on the way";
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(GameManagerTest, LoadLevelRefusesLevelsWithoutAScene) {
    GameManager* gm = Boot(2);
    // The accepted range includes 0, the start-up scene; -1 and 6 lie just outside its two ends.
    // The capture is made anew for each level, so the single line belongs to that call.
    for (int level : {-1, kLevels + 1, 99}) {
        Log::Capture log;
        gm->LoadLevel(level);
        Frames(1);
        EXPECT_EQ(log.lines().size(), 1u) << level;
        EXPECT_EQ(log.Count("outside 0..5"), 1) << level;
        EXPECT_EQ(sceneIndex(), 2);
    }
}

TEST_F(GameManagerTest, AManagerLeftWithoutItsLevelNeverWritesTheGold) {
    PlayerPrefs::SetFloat("_gold", 5000);
    {
        Log::Capture log;  // the hand-over to level 99 is refused with a line
        GameManager* gm = Boot(99);
        ASSERT_EQ(sceneIndex(), 1);
        // The two amounts do not cancel out, with 9 credited and 1 paid, so a write by either call
        // would show in the stored 5000.
        gm->UpdateGold(3);
        gm->Payment(1);
    }
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), 5000);
}

TEST_F(GameManagerTest, PreviousLevelFromLevelOneGoesThroughTheStartUpScene) {
    GameManager* gm = Boot(1);
    gm->PreviousLevel();
    // The 0 is stored at once, before the scene changes; a game closed at this point would find it
    // at its next start.
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 0);
    Frames(2);
    EXPECT_EQ(sceneIndex(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("_curLevel"), 1) << "the start-up scene repairs the stored 0";
    // At 0.25 s a frame this is 3.25 s, on top of the two frames already run in the start-up
    // scene.
    Frames(13);  // past the 3 s wait
    EXPECT_EQ(sceneIndex(), 1);
    EXPECT_EQ(GameManager::Instance()->curLevel, 1);
}

TEST_F(GameManagerTest, PreviousLevelStepsBackWithoutTouchingGold) {
    PlayerPrefs::SetInt("_unlockedLevel", 3);
    PlayerPrefs::SetFloat("_gold", 50);
    GameManager* gm = Boot(3);
    gm->PreviousLevel();
    Frames(2);
    EXPECT_EQ(sceneIndex(), 2);
    EXPECT_EQ(GameManager::Instance()->baseCash, 50);
    // The unlocked level does not step back with the player, so going forward again from 2 to 3 is
    // a free replay.
    EXPECT_EQ(GameManager::Instance()->unlockedLevel, 3);
}

TEST_F(GameManagerTest, MaxObjectIndexFollowsTheBestShape) {
    GameManager* gm = Boot();
    EXPECT_EQ(gm->GetMaxObjectIndex(), 0) << "empty board";
    // The index is the best shape level less 3, but not below 0: level 3 gives 0, level 4 gives 1
    // and level 6 gives 3. The shapes stay on the board and their levels rise, so each new one is
    // the best.
    const std::pair<int, int> table[] = {{1, 0}, {3, 0}, {4, 1}, {6, 3}};
    int x = 0;
    for (auto [shapeLevel, expected] : table) {
        Place(shapeLevel, x % 3, x / 3);
        ++x;
        EXPECT_EQ(gm->GetMaxObjectIndex(), expected) << shapeLevel;
    }
}

}  // namespace
}  // namespace rg::test
