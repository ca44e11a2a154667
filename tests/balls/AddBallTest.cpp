#include <string>
#include <vector>

#include "balls/SpawnedBallAnim.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "tests/balls/BallsFixture.h"

namespace rg::test {
namespace {

// A level with a pipe of eight slots, a spawn point above a hole beside it, plenty of gold
// and the tutorial done. Template i has the speed 1 + i, which tells the balls apart.
class AddBallTest : public BallsTest {
protected:
    void SetUp() override {
        BallsTest::SetUp();
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetFloat("_gold", 1e6);
        pipe = BallsScene::Pipe(8, Vector3{0, 3, 0}, 0.5f, {});
        BallsScene::Hole(Vector3{-5, 3.5f, 0}, HoleMovementType::Up);
        spawn = BallsScene::SpawnPoint(Vector3{-5, 5, 0});
        AddBall::OnBallSpawn.Subscribe([this](int ballLevel) { events.push_back(ballLevel); });
    }

    // The ball upgrade with n templates at a stored level, started.
    AddBall* Make(int n, int storedLevel) {
        if (storedLevel > 0) PlayerPrefs::SetInt("1_addBall", storedLevel);
        std::vector<GameObject*> templates;
        for (int i = 0; i < n; ++i)
            templates.push_back(BallsScene::BallTemplate(std::string{'T', char('0' + i)}, 1.0f + i));
        AddBall* add = BallsScene::Balls(templates, spawn);
        add->adsBallCountText = GameObject::Create("Free balls")->AddComponent<Text>();
        Frames(1);
        return add;
    }
    // The template index of every listed ball, told by its speed.
    std::vector<int> Templates(std::size_t from = 0) const {
        std::vector<int> out;
        for (std::size_t i = from; i < gm->balls.size(); ++i) {
            auto* m = gm->balls[i]->GetComponent<BallMovement>();
            EXPECT_EQ(m->ballIndex, static_cast<int>(m->ballSpeed - 1));
            out.push_back(m->ballIndex);
        }
        return out;
    }

    PipeManager* pipe = nullptr;
    GameObject* spawn = nullptr;
    std::vector<int> events;
};

struct CycleCase {
    const char* name;
    int templates;
    int storedLevel;
    std::string script;  // B: bought for gold, F: free for an advertisement
    std::vector<int> startUp;
    std::vector<int> spawned;
    std::vector<int> events;
};

class TemplateCycleTest : public AddBallTest, public ::testing::WithParamInterface<CycleCase> {};

// Start-up and bought balls cycle through templates 0 to n - 2; only a free ball reaches
// the last one. Only bought balls raise OnBallSpawn, with the ball level.
TEST_P(TemplateCycleTest, CyclesTemplatesAndRaisesForBoughtBalls) {
    const CycleCase c = GetParam();
    AddBall* add = Make(c.templates, c.storedLevel);
    ASSERT_EQ(Templates(), c.startUp);
    for (std::size_t k = 0; k < c.startUp.size(); ++k) {
        GameObject* ball = gm->balls[k].get();
        EXPECT_EQ(ball->ParentObject(), pipe->ballSlots[k].get());
        EXPECT_EQ(ball->transform()->localPosition(), Vector3::zero());
        EXPECT_EQ(ball->GetComponent<SpawnedBallAnim>(), nullptr);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(add->adsBallCountText->text(), "0/1");

    for (char step : c.script) {
        if (step == 'B') add->BallSpawn();
        if (step == 'F') add->ADSUpgrade();
        GameObject* made = gm->balls.back().get();
        ExpectNear(made->transform()->position(), spawn->transform()->position());
        EXPECT_NE(made->GetComponent<SpawnedBallAnim>(), nullptr);
    }
    EXPECT_EQ(Templates(c.startUp.size()), c.spawned);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(add->level, c.storedLevel + static_cast<int>(c.script.size()));
    EXPECT_EQ(PlayerPrefs::GetInt("1_addBall", 0), add->level);
    EXPECT_EQ(add->adsBallCountText->text(), "0/1");

    // The new balls fall into the pipe and wait behind the others.
    Run(1);
    std::vector<GameObject*> seats;
    for (const auto& ball : gm->balls) seats.push_back(ball->ParentObject());
    for (std::size_t k = 0; k < seats.size(); ++k) EXPECT_EQ(seats[k] ? 1 : 0, 1) << "ball " << k << " has no slot";
    for (std::size_t k = 0; k < pipe->ballSlots.size(); ++k)
        EXPECT_EQ(pipe->ballSlots[k]->ChildCount(), k < seats.size() ? 1 : 0) << "slot " << k;
}

INSTANTIATE_TEST_SUITE_P(Cycle, TemplateCycleTest,
                         ::testing::Values(CycleCase{"FourFresh", 4, 0, "BBFB", {0}, {1, 2, 3, 1}, {2, 3, 2}},
                                           CycleCase{"FourStored3", 4, 3, "BB", {0, 1, 2, 0}, {1, 2}, {2, 3}},
                                           CycleCase{"TwoFresh", 2, 0, "BFB", {0}, {0, 1, 0}, {1, 1}},
                                           CycleCase{"TwoStored3", 2, 3, "F", {0, 0, 0, 0}, {1}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bought balls pay the price of the level they buy; gold and the stored level follow.
TEST_F(AddBallTest, BuyingPaysTheLevelsPrice) {
    AddBall* add = Make(3, 0);
    add->BallSpawn();
    add->BallSpawn();
    EXPECT_DOUBLE_EQ(gm->baseCash, 1e6 - 10 - 20);
    EXPECT_DOUBLE_EQ(PlayerPrefs::GetFloat("_gold", 0), gm->baseCash);
    add->ADSUpgrade();  // free
    EXPECT_DOUBLE_EQ(gm->baseCash, 1e6 - 30);
    EXPECT_EQ(add->level, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("adsBallCount", -1), 0);
}

// At the last price or before the tutorial has ended, buying does nothing at all.
TEST_F(AddBallTest, RefusedPurchasesChangeNothing) {
    SimulatedAds ads;
    Ads::Set(&ads);
    PlayerPrefs::SetInt("1_addBall", 5);  // six prices: level 5 is the maximum
    AddBall* add = Make(3, 0);
    const std::size_t balls = gm->balls.size();
    add->BallSpawn();
    EXPECT_EQ(gm->balls.size(), balls);
    EXPECT_EQ(ads.stats().interstitialsRequested, 0);
    EXPECT_TRUE(events.empty());

    add->level = 1;
    PlayerPrefs::DeleteKey("_tutorial");
    add->BallSpawn();
    EXPECT_EQ(gm->balls.size(), balls);
    EXPECT_EQ(ads.stats().interstitialsRequested, 0);
}

struct RefusedCase {
    const char* name;
    int storedLevel;  // six prices: level 5 is the last step
    bool free;
    bool pointerHeld;
    double gold;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}
class RefusedStepTest : public AddBallTest, public ::testing::WithParamInterface<RefusedCase> {};

// A ball comes only with its step, whichever way the step is refused: the level holds
// level + 1 balls, as its next start makes them, and never more than its price table sells.
TEST_P(RefusedStepTest, MakesNoBall) {
    const RefusedCase c = GetParam();
    SimulatedAds ads;
    Ads::Set(&ads);
    AddBall* add = Make(3, c.storedLevel);
    gm->baseCash = c.gold;
    if (c.pointerHeld) {
        Input::FeedMouseButton(0, true, Vector2(5, 5));
        Frames(1);
    }
    c.free ? add->ADSUpgrade() : add->BallSpawn();
    EXPECT_EQ(gm->balls.size(), static_cast<std::size_t>(c.storedLevel + 1));
    EXPECT_EQ(add->level, c.storedLevel);
    EXPECT_TRUE(events.empty());
    EXPECT_DOUBLE_EQ(gm->baseCash, c.gold);
    if (c.storedLevel == 5) {
        EXPECT_EQ(ads.stats().rewardedRequested, 0) << "nothing is offered at the last step";
    }
    if (c.free && c.pointerHeld) {
        // The free step is kept: the next purchase takes it without pay, with its ball.
        Input::FeedMouseButton(0, false, Vector2(5, 5));
        Frames(1);
        add->BallSpawn();
        EXPECT_EQ(add->level, 1);
        EXPECT_EQ(gm->balls.size(), 2u);
        EXPECT_DOUBLE_EQ(gm->baseCash, c.gold);
    }
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedStepTest,
                         ::testing::Values(RefusedCase{"BoughtWithTooLittleGold", 0, false, false, 5},
                                           RefusedCase{"BoughtWithAFingerDown", 0, false, true, 1e6},
                                           RefusedCase{"FreeWithAFingerDown", 0, true, true, 1e6},
                                           RefusedCase{"FreeAtTheLastStep", 5, true, false, 1e6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rewarded advertisement without reward changes nothing.
TEST_F(AddBallTest, UnearnedRewardGrantsNothing) {
    SimulatedAds::Policy policy;
    policy.rewardsEarned = false;
    SimulatedAds ads(policy);
    Ads::Set(&ads);
    AddBall* add = Make(3, 0);
    add->ADSUpgrade();
    EXPECT_EQ(ads.stats().rewardedRequested, 1);
    EXPECT_EQ(gm->balls.size(), 1u);
    EXPECT_EQ(add->level, 0);
    EXPECT_EQ(add->ballCount, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("adsBallCount"));
    EXPECT_EQ(add->adsBallCountText->text(), "0/1");
}

// A replacement is made from the given template at the spawn point, silently.
TEST_F(AddBallTest, ReplacementKeepsTheTemplate) {
    AddBall* add = Make(4, 0);
    add->BallSpawnWithoutPay(2);
    EXPECT_EQ(Templates(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(add->level, 0);
    EXPECT_EQ(add->ballCount, 0);
    ExpectNear(gm->balls.back()->transform()->position(), spawn->transform()->position());
}

// More balls than slots: the extra ones wait for a slot instead of reaching past the row.
TEST_F(AddBallTest, TooFewSlotsQueueTheRest) {
    while (pipe->ballSlots.size() > 2) pipe->ballSlots.pop_back();
    AddBall* add = Make(3, 3);
    EXPECT_EQ(gm->balls.size(), 4u);
    EXPECT_EQ(pipe->waitingCount(), 2);
    EXPECT_EQ(add->level, 3);
}

// Fewer than two templates is reported once; bad template indexes make no ball.
TEST_F(AddBallTest, MissingTemplatesAreReported) {
    Log::Capture log;
    AddBall* add = Make(0, 0);
    EXPECT_EQ(log.Count("needs at least two ball templates"), 1);
    EXPECT_TRUE(gm->balls.empty());
    add->BallSpawnWithoutPay(7);
    EXPECT_TRUE(gm->balls.empty());
    EXPECT_GE(log.Count("has no ball template"), 1);
}

}  // namespace
}  // namespace rg::test
