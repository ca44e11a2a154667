/*
 * Breaks the game's rules one at a time, reads the sentence that names the fault, then mends the
 * state and checks that the rule is quiet again. A single rule gives an empty result while it
 * holds and a sentence when it does not; Broken gathers such sentences into a list. Three fixtures
 * supply the state: a canvas with two panels, a small level with shapes, and a level with balls
 * and upgrades. Some rules remember earlier calls, such as the gold at the last check or how far a
 * ball has rolled, so an added, dropped or moved check can change later results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>
#include <variant>

#include "app/Invariants.h"
#include "audio/RateUsPopup.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/PanelCloser.h"
#include "balls/AddBall.h"
#include "balls/BallMovement.h"
#include "balls/PipeManager.h"
#include "board/ObjectSpawn.h"
#include "core/StoredKeys.h"
#include "platform/tween/Tweens.h"
#include "tests/balls/BallsFixture.h"
#include "tests/core/GameFixture.h"
#include "upgrades/Income.h"
#include "tests/platform/ui/UiFixture.h"

namespace rg {
namespace {

// A HUD with the rate prompt (a pausing panel with its later button), the map (a panel the
// back key closes) and the back key's list of both.
class InvariantsTest : public testing::UiFixture {
protected:
    MemoryStore store;
    SimulatedAds ads;
    RateUsPopup* rate = nullptr;
    Button* later = nullptr;
    GameObject* map = nullptr;
    Button* mapClose = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        PlayerPrefs::SetStore(&store);
        Ads::Set(&ads);
        GameObject* canvas = MakeCanvas()->gameObject();
        rate = canvas->AddComponent<RateUsPopup>();
        rate->rateUsPanel = MakePanel(canvas, "RatePanel");
        later = MakeButton(rate->rateUsPanel.get(), "Later", {0.5f, 0.5f}, {100, 50});
        rate->rateUsPanel->SetActive(false);
        map = MakePanel(canvas, "MapPanel");
        mapClose = MakeButton(map, "MapClose", {0.5f, 0.5f}, {100, 50});
        map->SetActive(false);
        auto* closer = canvas->AddComponent<PanelCloser>();
        closer->panels.push_back({map, mapClose});
        // The rate panel goes in last because one test takes its entry off the list with pop_back.
        closer->panels.push_back({rate->rateUsPanel.get(), later});
        Frame();
    }
    // The order matters. The engine is reset while the store and the advertisements are still set,
    // so components that use them while being destroyed find them there. Both pointers are then
    // cleared, because they point to members that die with the fixture. The time scale is global
    // and goes back to 1 for the next test.
    void TearDown() override {
        Time::SetTimeScale(1);
        Engine::Get().Reset();
        Ads::Set(nullptr);
        PlayerPrefs::SetStore(nullptr);
        UiFixture::TearDown();
    }
};

TEST_F(InvariantsTest, AStillGameNeedsAPausingPanelOrAnAdvertisementOnScreen) {
    EXPECT_TRUE(Invariants::Broken().empty());

    Time::SetTimeScale(0);
    // Exactly one sentence is expected, so a time scale of 0 must not upset any of the other
    // rules.
    ASSERT_EQ(Invariants::Broken().size(), 1u);
    EXPECT_EQ(Invariants::Broken()[0],
              "paused only by a panel: the time scale is 0 and neither a pausing panel nor an advertisement is shown");

    map->SetActive(true);  // the map covers the board but does not pause: no excuse
    EXPECT_TRUE(Invariants::PausedOnlyByAPanel());
    map->SetActive(false);

    // The time scale is still 0, but the rate panel is a pausing one and accounts for it.
    rate->rateUsPanel->SetActive(true);
    EXPECT_TRUE(Invariants::Broken().empty());
    rate->rateUsPanel->SetActive(false);

    // With instant off the advertisement stays on screen until Close is called, which gives the
    // test time to look. Once it is closed nothing accounts for the scale of 0 and the rule is
    // broken again.
    ads.SetPolicy({.instant = false});
    ads.ShowRewarded([](bool) {});
    ASSERT_TRUE(ads.showing());
    EXPECT_FALSE(Invariants::PausedOnlyByAPanel());
    ads.Close();
    EXPECT_TRUE(Invariants::PausedOnlyByAPanel());
}

TEST_F(InvariantsTest, AShownPanelMustOfferAPressableWayOut) {
    rate->rateUsPanel->SetActive(true);
    Time::SetTimeScale(0);
    EXPECT_FALSE(Invariants::ShownPanelsCanClose());

    // A button can fail in two ways and both count: here it is shown but not interactable, and for
    // the map below it is hidden.
    later->SetInteractable(false);
    EXPECT_EQ(Invariants::ShownPanelsCanClose(),
              "the panel 'RatePanel' is shown and its close button 'Later' cannot be pressed");
    later->SetInteractable(true);
    // The rate panel and the pause are taken away first, so that the map alone is judged. The map
    // does not pause the game, yet it too must offer a way out.
    rate->rateUsPanel->SetActive(false);
    Time::SetTimeScale(1);

    map->SetActive(true);
    mapClose->gameObject()->SetActive(false);
    EXPECT_EQ(Invariants::ShownPanelsCanClose(),
              "the panel 'MapPanel' is shown and its close button 'MapClose' cannot be pressed");
    mapClose->gameObject()->SetActive(true);
    EXPECT_TRUE(Invariants::Broken().empty());
}

TEST_F(InvariantsTest, APausingPanelTheBackKeyDoesNotKnowNeedsAnyButtonOnIt) {
    GameObject* canvas = rate->gameObject();
    // Removes the rate panel's entry, the last one added in SetUp. With no close button on record
    // the rule accepts any pressable button on the panel; Later serves until it is hidden, and the
    // message then has no button to name.
    canvas->GetComponent<PanelCloser>()->panels.pop_back();
    rate->rateUsPanel->SetActive(true);
    Time::SetTimeScale(0);
    EXPECT_FALSE(Invariants::ShownPanelsCanClose());
    later->gameObject()->SetActive(false);
    EXPECT_EQ(Invariants::ShownPanelsCanClose(),
              "the panel 'RatePanel' is shown and has no button that can be pressed");
}

}  // namespace
}  // namespace rg

namespace rg::test {
namespace {

// The gold, store and board rules on a small level built in code.
class InvariantsOnALevel : public GameTest {};

TEST_F(InvariantsOnALevel, GoldStoreAndBoardRulesNameWhatIsWrong) {
    GameManager* manager = Boot();
    // The arguments are the shape's level, its column and its row: a level-2 shape in 'X:0 Y:0'
    // and a level-1 shape in 'X:1 Y:0'. SaveList then stores both, so the test starts with board
    // and store in agreement.
    GameObject* shape = Place(2, 0, 0);
    Place(1, 1, 0);
    manager->SaveList();
    EXPECT_EQ(Invariants::Broken(), std::vector<std::string>{});

    // Each case restores what it broke, since all of them work on the same level. Moving the shape
    // to 'X:1 Y:0' puts it beside the level-1 shape there, which makes the 2 in the message.
    const struct {
        const char* what;
        std::function<void()> breakIt, mend;
        const char* message;
    } cases[] = {
        {"negative gold", [&] { manager->baseCash = -1; }, [&] { manager->baseCash = 5; },
         "gold finite and not negative: the level's gold is -1"},
        {"gold not a number", [&] { manager->baseCash = std::nan(""); }, [&] { manager->baseCash = 5; },
         "gold finite and not negative: the level's gold is nan"},
        {"two shapes in a socket",
         [&] { shape->transform()->SetParent(GameObject::Find(SocketName(1, 0))->transform(), false); },
         [&] { shape->transform()->SetParent(GameObject::Find(SocketName(0, 0))->transform(), false); },
         "board in sockets: the socket 'X:1 Y:0' holds 2 shapes"},
        {"a listed shape out of its socket", [&] { shape->transform()->SetParent(nullptr, false); },
         [&] { shape->transform()->SetParent(GameObject::Find(SocketName(0, 0))->transform(), false); },
         "stands in no socket"},
    };
    for (const auto& c : cases) {
        c.breakIt();
        // One break may upset more than one rule, so the message is looked for as a part of any
        // sentence in the list.
        const std::vector<std::string> broken = Invariants::Broken();
        EXPECT_TRUE(std::any_of(broken.begin(), broken.end(),
                                [&](const std::string& b) { return b.find(c.message) != std::string::npos; }))
            << c.what << ": " << ::testing::PrintToString(broken);
        c.mend();
        Invariants::Broken();  // the books take the mended gold as their own
        EXPECT_EQ(Invariants::Broken(), std::vector<std::string>{}) << c.what;
    }
}

// The books of the gold: an earning off the formula, or gold that moves by neither an
// earning nor a payment.
TEST_F(InvariantsOnALevel, GoldMovesOnlyByEarningsOnTheFormulaAndPayments) {
    GameManager* manager = Boot();
    manager->baseCash = 100;
    EXPECT_FALSE(Invariants::EarningsByTheFormula()) << "the first check opens the books";
    // The books open at 100. The earning adds 45 and the payment takes 30, so 115 is expected, and
    // that is the figure the next message starts from.
    manager->SetIncomePart(GameManager::IncomePart::Level, 50);
    manager->UpdateGold(10);  // 45 credited
    manager->Payment(30);
    Frames(1);
    EXPECT_FALSE(Invariants::EarningsByTheFormula());

    // Changes the gold directly, with no earning or payment to account for it: 116 against 115.
    manager->baseCash += 1;
    EXPECT_EQ(Invariants::EarningsByTheFormula(),
              "the level's gold went from 115 to 116 while its earnings and payments moved it by 0");
    // A difference is reported once. The check that found it takes 116 as the new starting point,
    // so this one is quiet.
    EXPECT_FALSE(Invariants::EarningsByTheFormula());

    // The gold rises by the same 30 that the event reports, so the balance agrees and the formula
    // alone is broken: 30 with the bonus of 50 % would be 45.
    GameManager::OnGoldCredited.Raise(10, 30);  // a credit that forgot the income bonus
    manager->baseCash += 30;
    EXPECT_EQ(Invariants::EarningsByTheFormula(),
              "an earning of 10 at an income bonus of 50 % credited 30, the formula gives 45");
}

// The stored board after a commit: entry by entry the board list, and no shape in a socket
// that the list leaves out.
TEST_F(InvariantsOnALevel, TheStoredBoardIsTheBoardListAfterEveryCommit) {
    // Set before Boot so that it is in place when the level is built. It lists the six sockets row
    // by row, from 'X:0 Y:0' to 'X:2 Y:1'.
    onBuildLevel = [](int) {
        auto* spawn = GameObject::Create("Spawn")->AddComponent<ObjectSpawn>();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) spawn->sockets.emplace_back(GameObject::Find(SocketName(x, y)));
    };
    PlayerPrefs::SetInt("_tutorial", 1);
    GameManager* manager = Boot();
    Place(2, 0, 0);
    GameObject* second = Place(1, 1, 0);
    manager->SaveList();
    Frames(1);
    EXPECT_FALSE(Invariants::BoardMatchesTheStore());

    // Changes the store behind the game's back. The rule stays quiet until a frame has passed and
    // then reports the difference, without another SaveList.
    PlayerPrefs::SetString(StoredKeys::Parent(1, 1), "X:2 Y:1");
    EXPECT_FALSE(Invariants::BoardMatchesTheStore()) << "checked after a commit only";
    Frames(1);
    EXPECT_EQ(Invariants::BoardMatchesTheStore(),
              "board entry 1 is a level-1 shape in 'X:1 Y:0', the store has a level-1 shape in 'X:2 Y:1'");
    // Writes the board list over the altered entry, so store and list agree again.
    manager->SaveList();
    Frames(1);
    EXPECT_FALSE(Invariants::BoardMatchesTheStore());

    // The second shape leaves the list but stays in its socket. The shorter list is then saved, so
    // list and store agree and the fault left is the shape that nobody lists.
    std::erase_if(manager->objects, [&](const Ref<GameObject>& o) { return o.get() == second; });
    manager->SaveList();
    Frames(1);
    EXPECT_EQ(Invariants::BoardMatchesTheStore(), "the shape 'Shape1' in 'X:1 Y:0' is not on the board list");
    // The unlisted shape is still in its socket, yet the count is what gets reported: a wrong
    // count comes before a stray shape.
    PlayerPrefs::SetInt(StoredKeys::ListCount(1), 3);
    Frames(1);
    EXPECT_EQ(Invariants::BoardMatchesTheStore(), "the board lists 1 shapes and the store 3");
}

// A key the game reads by value holds the kind it is read as; keys it does not read by
// value hold anything.
TEST_F(InvariantsOnALevel, StoredKeysHoldTheKindTheGameReadsThemAs) {
    Boot();
    PlayerPrefs::SetString("_tutorial", "done");
    PlayerPrefs::SetString("someone else's key", "x");
    PlayerPrefs::SetInt("9_addBall", 1);  // no level 9: never read
    EXPECT_FALSE(Invariants::StoredKeysHaveTheirKinds());
    // The kind decides, not the number: the int 5 for '_gold' and the float 2.0 for '_curLevel'
    // are both faults, although each value would convert without loss.
    const struct {
        const char* key;
        StoreValue value;
        const char* message;
    } cases[] = {
        {"_gold", StoreValue(5), "the stored key '_gold' holds an int, the game reads a float"},
        {"2_addBall", StoreValue(std::string("3")), "the stored key '2_addBall' holds a string, the game reads an int"},
        {"3_parent0", StoreValue(1.5), "the stored key '3_parent0' holds a float, the game reads a string"},
        {"_curLevel", StoreValue(2.0), "the stored key '_curLevel' holds a float, the game reads an int"},
    };
    for (const auto& c : cases) {
        // Picks the setter by the kind the value holds, so the key is really stored as the wrong
        // kind and not converted on the way.
        std::visit([&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) PlayerPrefs::SetInt(c.key, v);
            else if constexpr (std::is_same_v<V, double>) PlayerPrefs::SetFloat(c.key, v);
            else PlayerPrefs::SetString(c.key, v);
        }, c.value);
        EXPECT_EQ(Invariants::StoredKeysHaveTheirKinds(), c.message);
        // Each case must leave no wrong key behind, or its message could hide the next one. The
        // check after the loop also shows that a missing key is no fault.
        PlayerPrefs::DeleteKey(c.key);
    }
    EXPECT_FALSE(Invariants::StoredKeysHaveTheirKinds());
}

// Balls on a small level: a pipe of four slots, a spawn point above a hole, a board of 3 x 2
// sockets one unit apart, the ball upgrade and the income upgrade.
class InvariantsOnBalls : public BallsTest {
protected:
    PipeManager* pipe = nullptr;
    AddBall* add = nullptr;
    Income* income = nullptr;

    void SetUp() override {
        BallsTest::SetUp();
        PlayerPrefs::SetInt("_tutorial", 1);
        // The objects refer to one another and get fields such as sockets and extragoldValue after
        // they are created, so the whole setup is finished inside one batch.
        Engine::Get().BeginBatch();
        pipe = BallsScene::Pipe(4, Vector3{0, 3, 0}, 0.5f, {});
        BallsScene::Hole(Vector3{-5, 3.5f, 0}, HoleMovementType::Up);
        add = BallsScene::Balls({BallsScene::BallTemplate("A"), BallsScene::BallTemplate("B")},
                                BallsScene::SpawnPoint(Vector3{-5, 5, 0}));
        auto* spawn = GameObject::Create("Spawn")->AddComponent<ObjectSpawn>();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                GameObject* socket = GameObject::Create("X:" + std::to_string(x) + " Y:" + std::to_string(y));
                // Columns stand at x 0 to 2 and rows at y -5 and -6. This spacing of 1 gives the
                // cell size that the longest roll is worked out from.
                socket->transform()->SetPosition(Vector3{static_cast<float>(x), -5.0f - y, 0});
                spawn->sockets.emplace_back(socket);
            }
        income = GameObject::Create("Income")->AddComponent<Income>();
        // One entry per step: step 0 gives no bonus and step 1 gives 10 %, the figure the upgrade
        // test expects.
        income->extragoldValue = {0, 10, 20};
        Engine::Get().EndBatch();
        Frames(1);
    }
    // The list must not be empty. After SetUp it holds one ball, as ball step 0 gives.
    BallMovement* FirstBall() const { return gm->balls[0]->GetComponent<BallMovement>(); }
};

// Every ball has its place: in a slot, rolling, on its way back, falling or waiting; and it
// is listed.
TEST_F(InvariantsOnBalls, EveryBallHasItsPlace) {
    EXPECT_FALSE(Invariants::BallsAccountedFor());
    add->BallSpawnWithoutPay(0);  // falls toward the pipe
    Frames(1);
    EXPECT_FALSE(Invariants::BallsAccountedFor());

    // Takes the ball out of its slot but keeps it where it is. It has no movement under way and is
    // not marked as rolling, so no permitted place fits.
    FirstBall()->transform()->SetParent(nullptr, true);
    EXPECT_EQ(Invariants::BallsAccountedFor(),
              "the ball 'A' is nowhere: not on the board, in a pipe slot, on its way back, falling into the "
              "pipe nor waiting for a slot");
    // The running movement is what makes the ball count as on its way back. It is killed before
    // the rolling flag is tried, so that each excuse is tested alone.
    Tweens::MoveY(FirstBall()->transform(), 3, 1);
    EXPECT_FALSE(Invariants::BallsAccountedFor()) << "on its way back to the pipe";
    Tweens::Kill(FirstBall()->transform());
    FirstBall()->isOutPipe = true;
    EXPECT_FALSE(Invariants::BallsAccountedFor()) << "rolling";

    // A copy made straight from the template is a ball in the scene that never entered gm->balls.
    // The rule looks at the balls that exist and not just at the listed ones.
    GameObject* stray = GameObject::Instantiate(add->_ballTemplates[0].get());
    EXPECT_EQ(Invariants::BallsAccountedFor(), "the ball 'A' is not in the level's list of balls");
    Object::Destroy(stray);
    Frames(1);
    EXPECT_FALSE(Invariants::BallsAccountedFor());
}

// The board is 3 x 2 cells of 1: a route through it is 2 x (3 + 1) + 1 + 3 = 12, the longest
// roll eight routes, 96: a ball of speed 1.2 may roll for 80 s, checked frame after frame.
TEST_F(InvariantsOnBalls, NoBallRollsOnTheBoardForLongerThanItsLongestRoute) {
    BallMovement* ball = FirstBall();
    ball->transform()->SetParent(nullptr, true);
    // Far below the board and heading down, the ball has nothing to hit, so it rolls on while the
    // distance grows.
    ball->transform()->SetPosition(Vector3{-50, -50, 0});
    ball->isOutPipe = true;
    ball->direction = Vector3{0, -1, 0};
    auto rollFor = [&](double seconds) {
        std::optional<std::string> broken;
        // The rule is asked after each frame so that it can follow the roll, and the loop stops at
        // the first fault, which keeps the reported distance close to the limit. The small margin
        // keeps rounding in the summed time from adding a frame.
        for (double t = 0; t < seconds - 1e-6 && !broken; t += kFrame) {
            Frames(1);
            broken = Invariants::BallsAccountedFor();
        }
        return broken;
    };
    // 79.5 s at speed 1.2 is 95.4, just under 96. The next second would reach 96.6, so the limit
    // is crossed within it and the message reads 96.0.
    EXPECT_FALSE(rollFor(79.5));
    const auto broken = rollFor(1);
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->find("has rolled 96.0"), std::string::npos) << *broken;
    EXPECT_NE(broken->find("more than the longest roll of this board (96)"), std::string::npos) << *broken;

    // A ball that comes back and is thrown again starts a new roll.
    ball->isOutPipe = false;
    // The check that follows has to see the ball in its slot for the old roll to end. Another 30 s
    // at 1.2 adds 36, which passes only if counting starts again from zero.
    pipe->PutInSlot(ball->gameObject());
    Frames(1);
    EXPECT_FALSE(Invariants::BallsAccountedFor());
    ball->isOutPipe = true;
    EXPECT_FALSE(rollFor(30));
}

// What is bought is in force: the stored steps, the income bonus they give, one ball more
// than the ball step.
TEST_F(InvariantsOnBalls, EveryUpgradeIsAtItsStoredStepWithItsEffect) {
    EXPECT_FALSE(Invariants::UpgradesInForce());
    // Each case leaves the other parts in agreement. The first raises the step in the game but not
    // in the store. The second raises both, so the steps match, but setting the field directly
    // does not hand out the 10 %. The third adds a ball without moving the ball step.
    const struct {
        const char* what;
        std::function<void()> breakIt, mend;
        const char* message;
    } cases[] = {
        {"a step not stored", [&] { income->level = 1; }, [&] { income->level = 0; },
         "the upgrade '_income' is at step 1, the store has 0"},
        {"a bonus not given", [&] { PlayerPrefs::SetInt("1_income", 1), income->level = 1; },
         [&] { PlayerPrefs::SetInt("1_income", 0), income->level = 0; },
         "the income bonus is 0 %, the income steps give 10 %"},
        {"a ball too many", [&] { add->BallSpawnWithoutPay(0); },
         [&] { Object::Destroy(gm->balls.back().get()), gm->balls.pop_back(); },
         "the level holds 2 balls, its ball step 0 gives 1"},
    };
    for (const auto& c : cases) {
        c.breakIt();
        EXPECT_EQ(Invariants::UpgradesInForce(), c.message) << c.what;
        // The extra ball is the last in the list, so its mend destroys that object and also drops
        // the entry; the frame that follows lets the change settle before the rule is asked again.
        c.mend();
        Frames(1);
        EXPECT_FALSE(Invariants::UpgradesInForce()) << c.what;
    }
}

}  // namespace
}  // namespace rg::test
