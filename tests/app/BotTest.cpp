#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "app/BotGreedy.h"
#include "app/Simulator.h"
#include "audio/RateUsPopup.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/SimulatorScene.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;

// The greedy bot on the small game of SimulatorScene, through the headless runner and a
// save file of its own; what it did is read from its acts, the summary and the save it left.
class BotTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string save;
    std::ostringstream err;
    std::unique_ptr<Simulator> sim;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("rollgold_bot_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = (dir / "save.db").string();
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::SetQuiet(false);
    }

    int Play(SimulatorScene& game, double seconds) {
        Simulator::Options o;
        o.seconds = seconds;
        sim = std::make_unique<Simulator>(Bot::Create("greedy"), o, err);
        CommandLine cl;
        cl.save = save;
        return HeadlessRunner(game.BuildList()).Run(cl, *sim, err);
    }
    std::vector<BotMove> Acts() const {
        std::vector<BotMove> moves;
        for (const auto& a : sim->acts()) moves.push_back(a.move);
        return moves;
    }
    const nlohmann::ordered_json& Summary() const { return sim->summary(); }
    // The stored board of level 1: socket name -> shape level.
    std::map<std::string, int> SavedBoard() const {
        auto keys = SimulatorScene::ReadSave(save);
        std::map<std::string, int> board;
        const int count = std::get<int>(keys[StoredKeys::ListCount(1)]);
        for (int i = 0; i < count; ++i)
            board[std::get<std::string>(keys[StoredKeys::Parent(1, i)])] =
                std::get<int>(keys[StoredKeys::ObjectLevel(1, i)]);
        return board;
    }
};

// A game that pays nothing, so that only the gold of the save can be spent.
SimulatorScene::Options Unpaid() {
    SimulatorScene::Options o;
    o.flapValue = 0;
    return o;
}

TEST_F(BotTest, FollowsTheTutorialByClicksAndDragsUntilItEnds) {
    SimulatorScene game;
    ASSERT_EQ(Play(game, 30), 0) << err.str();
    ASSERT_TRUE(Summary()["tutorialDone"]) << Summary().dump();
    // Buy, drag to socket 33, buy, drag to socket 41, buy, drag onto the shape there: one
    // gesture a step, nothing wasted, and after the last one the tutorial is over.
    const std::vector<BotMove> acts = Acts();
    ASSERT_GE(acts.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(acts[i], BotMove::Tutorial) << "act " << i;
    for (std::size_t i = 6; i < acts.size(); ++i) EXPECT_NE(acts[i], BotMove::Tutorial) << "act " << i;
    const double lastStep = sim->acts()[5].time;
    EXPECT_GT(Summary()["tutorialSeconds"].get<double>(), lastStep);
    EXPECT_LT(Summary()["tutorialSeconds"].get<double>(), lastStep + 1);
    // The three tutorial shapes were not charged.
    EXPECT_EQ(Summary()["purchases"]["shapes"], std::count(acts.begin(), acts.end(), BotMove::BuyShape));
}

TEST_F(BotTest, MergesEqualShapesLowestFirstByDraggingOneOntoTheOther) {
    SimulatorScene game(Unpaid());
    // Three of level 1, two of level 2, two of the top merge level (4 of 5: they would merge
    // into level 4 again, so they stay). Nothing is affordable.
    auto keys = SimulatorScene::Board({1, 1, 1, 2, 2, 4, 4}, 0);
    keys[StoredKeys::PerLevel(1, "_spawnLevel")] = 1;
    SimulatorScene::WriteSave(save, keys);
    ASSERT_EQ(Play(game, 15), 0) << err.str();

    EXPECT_EQ(Acts(), std::vector<BotMove>(2, BotMove::Merge));
    EXPECT_EQ(Summary()["merges"], 2);
    EXPECT_EQ(Summary()["drags"], 2);
    // 1+1 -> 2 in socket 0; then 2+2 -> 3 there; the third 1 and the third 2 are left.
    const std::map<std::string, int> expected{{SimulatorScene::SocketName(0), 3},
                                              {SimulatorScene::SocketName(2), 1},
                                              {SimulatorScene::SocketName(4), 2},
                                              {SimulatorScene::SocketName(5), 4},
                                              {SimulatorScene::SocketName(6), 4}};
    EXPECT_EQ(SavedBoard(), expected);
}

TEST_F(BotTest, BuysTheNextLevelAsSoonAsItIsAffordable) {
    SimulatorScene game(Unpaid());
    // 1000 gold: level 2 costs 300, level 3 (the last, which starts everything over) 600.
    SimulatorScene::WriteSave(save, SimulatorScene::Board({}, 1000));
    ASSERT_EQ(Play(game, 12), 0) << err.str();

    const std::vector<BotMove> acts = Acts();
    ASSERT_GE(acts.size(), 2u);
    // A free shape was on offer too; the level comes first.
    EXPECT_EQ(acts[0], BotMove::BuyLevel);
    EXPECT_EQ(acts[1], BotMove::BuyLevel);
    const auto& times = Summary()["levelTimes"];
    ASSERT_EQ(times.size(), 2u) << Summary().dump();
    EXPECT_EQ(times[0]["level"], 2);
    EXPECT_EQ(times[1]["level"], 3);
    // The first tick of level 1 comes half a second after the start-up scene's 3 s.
    EXPECT_LT(times[0]["seconds"].get<double>(), 4);
    EXPECT_LT(times[1]["seconds"].get<double>(), times[0]["seconds"].get<double>() + 1.5);
    EXPECT_EQ(Summary()["unlockedLevel"], 3);
    EXPECT_EQ(Summary()["curLevel"], 1);
    EXPECT_EQ(Summary()["purchases"]["levels"], 2);
}

TEST_F(BotTest, BuysTheCheapestAffordablePurchaseThenWaits) {
    SimulatorScene::Options o = Unpaid();
    o.shapePrices = {25, 50};
    o.ballPrices = {10, 40};
    o.incomePrices = {15, 60};
    o.nextLevelPrice = 1000;
    SimulatorScene game(o);
    SimulatorScene::WriteSave(save, SimulatorScene::Board({}, 30));
    ASSERT_EQ(Play(game, 10), 0) << err.str();

    // 30: the ball (10), then income (15); 5 is left and buys nothing.
    EXPECT_EQ(Acts(), (std::vector<BotMove>{BotMove::BuyBall, BotMove::BuyIncome}));
    EXPECT_EQ(Summary()["gold"], 5);
    EXPECT_EQ(Summary()["purchases"]["balls"], 1);
    EXPECT_EQ(Summary()["purchases"]["income"], 1);
    EXPECT_EQ(Summary()["purchases"]["shapes"], 0);
    EXPECT_EQ(Summary()["balls"], 2);
    EXPECT_EQ(Summary()["clicks"], 2);
    EXPECT_GT(Summary()["longestIdleSeconds"].get<double>(), 5);
}

// A panel over the whole screen, on top of the HUD; with a close button when named.
void CoverTheScreen(const std::string& closeButton) {
    GameObject* cover = GameObject::Create("Cover");
    cover->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* panel = GameObject::Create("OfferPanel");
    panel->transform()->SetParent(cover->transform(), false);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>();
    // A button of the panel that does not close it comes first.
    for (const std::string& name : {std::string("WatchAdButton"), closeButton}) {
        if (name.empty()) continue;
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(panel->transform(), false);
        auto* rect = g->AddComponent<RectTransform>();
        const float x = name == closeButton ? 0.8f : 0.3f;
        rect->SetAnchors({x, 0.7f}, {x, 0.7f});
        rect->SetSizeDelta({150, 150});
        g->AddComponent<Image>();
        Ref<GameObject> shown = panel;
        auto* button = g->AddComponent<Button>();
        if (name == closeButton)
            button->onClick.AddListener([shown] {
                if (shown) shown->SetActive(false);
            });
    }
}

TEST(BotGreedy, KnowsTheNamesOfButtonsThatClose) {
    for (const char* name : {"CloseButton", "close", "Btn_Close", "CollectButton", "Claim", "ContinueButton",
                             "SkipButton", "LaterButton", "No Thanks", "ExitButton", "OK", "OkButton"})
        EXPECT_TRUE(BotGreedy::CloseLike(name)) << name;
    for (const char* name : {"SpawnShape", "BookButton", "WatchAdButton", "NextLevel", "Income", ""})
        EXPECT_FALSE(BotGreedy::CloseLike(name)) << name;
}

TEST_F(BotTest, ClosesAPanelThatCoversTheButtonItWants) {
    SimulatorScene::Options o = Unpaid();
    o.extend = [](int level) {
        if (level == 1) CoverTheScreen("CloseButton");
    };
    SimulatorScene game(o);
    SimulatorScene::WriteSave(save, SimulatorScene::Board({}, 1000));
    ASSERT_EQ(Play(game, 8), 0) << err.str();
    const std::vector<BotMove> acts = Acts();
    ASSERT_GE(acts.size(), 2u);
    EXPECT_EQ(acts[0], BotMove::ClosePanel);
    EXPECT_EQ(acts[1], BotMove::BuyLevel);
    EXPECT_EQ(Summary()["levelTimes"].size(), 2u);
}

TEST_F(BotTest, AnswersThePromptThatPausesTheGame) {
    SimulatorScene::Options o = Unpaid();
    // The rating prompt, 5 s into the level: it stops the clock until it is answered.
    o.extend = [](int) {
        GameObject* canvas = GameObject::Create("Prompt");
        canvas->AddComponent<Canvas>()->sortingOrder = 5;
        GameObject* panel = GameObject::Create("RatePanel");
        panel->transform()->SetParent(canvas->transform(), false);
        auto* rect = panel->AddComponent<RectTransform>();
        rect->SetSizeDelta({600, 400});
        panel->AddComponent<Image>();
        auto* rate = canvas->AddComponent<RateUsPopup>();
        rate->cooldownTime = 5;
        rate->rateUsPanel = panel;
        for (const char* name : {"Rate", "Later"}) {
            GameObject* g = GameObject::Create(name);
            g->transform()->SetParent(panel->transform(), false);
            auto* r = g->AddComponent<RectTransform>();
            r->SetAnchors({name[0] == 'R' ? 0.25f : 0.75f, 0.3f}, {name[0] == 'R' ? 0.25f : 0.75f, 0.3f});
            r->SetSizeDelta({200, 100});
            g->AddComponent<Image>();
            Ref<RateUsPopup> popup = rate;
            g->AddComponent<Button>()->onClick.AddListener([popup, name] {
                if (popup && name[0] == 'L') popup->Later();
            });
        }
        panel->SetActive(false);
    };
    SimulatorScene game(o);
    SimulatorScene::WriteSave(save, SimulatorScene::Board({}, 0));
    ASSERT_EQ(Play(game, 20), 0) << err.str();
    EXPECT_NEAR(Summary()["gameSeconds"].get<double>(), 20, 0.05);
    const std::vector<BotMove> acts = Acts();
    ASSERT_EQ(std::count(acts.begin(), acts.end(), BotMove::ClosePanel), 1) << "the prompt comes once a scene";
    // Opened 5 s into the level (8 s of game time); answered at the next tick.
    const auto close = std::find_if(sim->acts().begin(), sim->acts().end(),
                                    [](const Simulator::Act& a) { return a.move == BotMove::ClosePanel; });
    EXPECT_NEAR(close->time, 8, 0.1);
    // The paused frames come on top of the 1200 of 20 game seconds: half a second at most.
    EXPECT_GT(Summary()["frames"].get<int>(), 1200);
    EXPECT_LE(Summary()["frames"].get<int>(), 1231);
}

TEST_F(BotTest, ClicksGoThroughTheEventSystemSoACoveredButtonIsNotPressed) {
    SimulatorScene::Options o = Unpaid();
    o.extend = [](int) { CoverTheScreen(""); };
    SimulatorScene game(o);
    SimulatorScene::WriteSave(save, SimulatorScene::Board({}, 1000));
    ASSERT_EQ(Play(game, 6), 0) << err.str();

    const std::vector<BotMove> acts = Acts();
    ASSERT_FALSE(acts.empty());
    for (BotMove m : acts) EXPECT_EQ(m, BotMove::Blocked);
    EXPECT_EQ(Summary()["clicks"], 0);
    EXPECT_EQ(Summary()["levelTimes"].size(), 0u);
    EXPECT_EQ(Summary()["gold"], 1000);
}

}  // namespace
}  // namespace rg::test
