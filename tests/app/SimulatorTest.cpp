#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/BotChaos.h"
#include "app/GameScenes.h"
#include "app/HeadlessRunner.h"
#include "app/Simulator.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "tests/app/SimulatorScene.h"
#include "tests/support/BallsScene.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Stops the clock when its level starts.
class ClockStopper : public Component {
    RG_COMPONENT(ClockStopper)

public:
    void Start() override { Time::SetTimeScale(0); }
};

// Pays one gold (three, after the game's multiplier) every frame, so that every purchase
// falls in a frame with an earning. Only outside Version1: the scene that hands over to the
// stored level runs under Version1, where the game keeps no total to compare with.
class SteadyEarner : public Component {
    RG_COMPONENT(SteadyEarner)

public:
    void Update() override {
        if (GameManager::gameVersion == GameVersion::Version1) return;
        if (GameManager* gm = FindObjectOfType<GameManager>(); gm && gm->started()) gm->UpdateGold(1);
    }
};

// The --simulate command on the small game of SimulatorScene.
class SimulatorTest : public ::testing::Test {
protected:
    fs::path dir;
    std::ostringstream out, err;

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("rollgold_sim_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::SetQuiet(false);
        Time::SetTimeScale(1);
    }

    int Simulate(SimulatorScene& game, double seconds, CommandLine cl = {}) {
        cl.simulate = seconds;
        out.str("");
        err.str("");
        return Simulator::Run(cl, game.BuildList(), out, err, false);
    }
    // The last line of standard output.
    json Summary() const {
        const std::string text = out.str();
        const auto end = text.find_last_not_of('\n');
        if (end == std::string::npos) return nullptr;
        const auto start = text.rfind('\n', end);
        return json::parse(text.substr(start == std::string::npos ? 0 : start + 1, end + 1));
    }
};

TEST_F(SimulatorTest, TenMinutesFromAFreshInstallSumUpInOneJsonLine) {
    SimulatorScene game;
    ASSERT_EQ(Simulate(game, 600), 0) << err.str();
    EXPECT_EQ(err.str(), "") << "a short run that is not on a terminal writes no progress";
    const json s = Summary();

    for (const char* field : {"gameSeconds", "gold", "totalEarned", "curLevel", "unlockedLevel", "levelTimes", "shapes",
                              "maxShapeLevel", "balls", "purchases", "merges", "ads", "tutorialDone"})
        EXPECT_TRUE(s.contains(field)) << field;
    EXPECT_NEAR(s["gameSeconds"].get<double>(), 600, 0.05);
    EXPECT_EQ(s["frames"], 36000);
    EXPECT_EQ(s["bot"], "greedy");
    EXPECT_TRUE(s["tutorialDone"]);
    EXPECT_LT(s["tutorialSeconds"].get<double>(), 10);

    // The game was played: shapes, balls and income bought, shapes merged, level 2 bought.
    for (const char* kind : {"shapes", "balls", "income"}) EXPECT_GT(s["purchases"][kind], 0) << kind;
    EXPECT_GT(s["merges"], 0);
    ASSERT_GE(s["levelTimes"].size(), 1u);
    EXPECT_EQ(s["levelTimes"][0]["level"], 2);
    double previous = 0;
    for (const auto& t : s["levelTimes"]) {
        EXPECT_GT(t["seconds"].get<double>(), previous);
        previous = t["seconds"].get<double>();
    }
    EXPECT_EQ(s["purchases"]["levels"], s["levelTimes"].size());
    EXPECT_EQ(s["unlockedLevel"], 1 + static_cast<int>(s["levelTimes"].size()));
    EXPECT_GE(s["shapes"], 1);
    EXPECT_GE(s["maxShapeLevel"], 2);
    EXPECT_GE(s["balls"], 1);
    EXPECT_GT(s["totalEarned"].get<double>(), s["gold"].get<double>());
    EXPECT_GT(s["ads"]["interstitialsRequested"], s["ads"]["interstitialsShown"]);
    EXPECT_GT(s["ads"]["interstitialsShown"], 0);
    EXPECT_EQ(s["ads"]["rewardedShown"], 0) << "the greedy bot takes no free offers";
}

TEST_F(SimulatorTest, TheEarningsAddUpToTheGamesOwnTotal) {
    // Outside Version1 the game keeps its own total of the gold earned: the books must agree
    // with it through purchases of every kind, level purchases and the start over.
    SimulatorScene::Options o;
    o.version = GameVersion::Version2;
    o.extend = [](int) { GameObject::Create("Earner")->AddComponent<SteadyEarner>(); };
    SimulatorScene game(o);
    CommandLine cl;
    cl.save = (dir / "save.db").string();
    ASSERT_EQ(Simulate(game, 900, cl), 0) << err.str();
    const json s = Summary();
    ASSERT_GE(s["levelTimes"].size(), 2u) << "past the last level";
    EXPECT_GT(s["purchases"]["balls"], 0);
    auto saved = SimulatorScene::ReadSave(cl.save);
    const double total = std::get<double>(saved[StoredKeys::totalGold]);
    EXPECT_NEAR(s["totalEarned"].get<double>(), total, total * 1e-12);
    EXPECT_EQ(s["gold"].get<double>(), std::get<double>(saved[StoredKeys::gold]));
}

TEST_F(SimulatorTest, ThePlannerTakesFreeStepsWithoutCountingThemAsSpending) {
    // The real game under Version2, which keeps its own total: the planner's free offers,
    // claims and boosts must leave the books equal to it.
    std::vector<std::string> problems;
    auto buildList = GameScenes::BuildList("", problems);
    ASSERT_TRUE(problems.empty());
    CommandLine cl;
    cl.simulate = 120;
    cl.bot = "planner";
    cl.gameVersion = GameVersion::Version2;
    cl.save = (dir / "save.db").string();
    ASSERT_EQ(Simulator::Run(cl, std::move(buildList), out, err, false), 0) << err.str();
    const json s = Summary();
    EXPECT_EQ(s["gameVersion"], "Version2");
    EXPECT_GT(s["ads"]["rewardedEarned"], 0);
    int free = 0;
    for (const auto& [kind, steps] : s["freeSteps"].items()) free += steps.get<int>();
    EXPECT_GT(free, 0);
    EXPECT_GE(s["shapeLevelTimes"].size(), 6u);
    auto saved = SimulatorScene::ReadSave(cl.save);
    const double total = std::get<double>(saved[StoredKeys::totalGold]);
    EXPECT_NEAR(s["totalEarned"].get<double>(), total, total * 1e-9);
    // Claimed achievements are rewarded in the stored progress.
    EXPECT_NE(std::get<std::string>(saved["AchievementSaveData"]).find("\"isRewarded\":true"), std::string::npos);
    EXPECT_EQ(s["economy"]["goals"].size(), 8u);
}

TEST_F(SimulatorTest, ASeedAndASavePlayTheSameGameAgain) {
    SimulatorScene game;
    CommandLine cl;
    cl.seed = 7;
    ASSERT_EQ(Simulate(game, 200, cl), 0) << err.str();
    const json first = Summary();
    ASSERT_EQ(Simulate(game, 200, cl), 0) << err.str();
    EXPECT_EQ(Summary(), first) << "without --save each run starts from a fresh install";
    EXPECT_EQ(first["seed"], 7);
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_EQ(entry.path().filename().string().find("rollgold-simulation-" + std::to_string(::getpid())),
                  std::string::npos)
            << "left behind: " << entry.path();

    // On a save of its own the second run goes on from where the first one stopped.
    cl.save = (dir / "save.db").string();
    ASSERT_EQ(Simulate(game, 200, cl), 0) << err.str();
    EXPECT_EQ(Summary(), first);
    ASSERT_EQ(Simulate(game, 200, cl), 0) << err.str();
    const json second = Summary();
    EXPECT_LT(second["tutorialSeconds"].get<double>(), 0.1) << "the tutorial is over from the start";
    EXPECT_EQ(second["gameSeconds"], first["gameSeconds"]);
    EXPECT_NE(second["gold"], first["gold"]);
}

// The chaos player's script plays its run again on a fresh save, restarts of the game, new
// screen sizes and changes of the advertisements included: both end on the same save.
TEST_F(SimulatorTest, TheChaosPlayersScriptReplaysItsRunRestartsIncluded) {
    std::vector<std::string> problems;
    const auto buildList = GameScenes::BuildList("", problems);
    ASSERT_TRUE(problems.empty());
    int restarts = 0;
    for (std::uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CommandLine cl;
        cl.seed = seed;
        cl.save = (dir / ("chaos-" + std::to_string(seed) + ".db")).string();
        Simulator::Options o;
        o.seconds = 90;
        o.seed = seed;
        Simulator chaos(Bot::Create("chaos", seed), o, err);
        ASSERT_EQ(HeadlessRunner(buildList).Run(cl, chaos, err), 0) << err.str();
        const std::string& replay = chaos.replay();
        for (std::size_t at = replay.find("\nrestart\n"); at != std::string::npos; at = replay.find("\nrestart\n", at + 1))
            ++restarts;

        const fs::path script = dir / ("chaos-" + std::to_string(seed) + ".rgs");
        std::ofstream(script) << replay << "expect invariants\n";
        CommandLine replayed;
        replayed.script = script.string();
        replayed.seed = seed;
        replayed.save = (dir / ("replay-" + std::to_string(seed) + ".db")).string();
        ASSERT_EQ(HeadlessRunner(buildList).Run(replayed, out, err), 0) << err.str();
        auto played = SimulatorScene::ReadSave(cl.save), again = SimulatorScene::ReadSave(replayed.save);
        ASSERT_GT(played.size(), 5u);
        EXPECT_EQ(played, again);
    }
    EXPECT_GT(restarts, 0) << "the runs restarted the game";
}

TEST_F(SimulatorTest, CountsTheBallsDestroyedOnTheBoard) {
    // A kill zone on the entry flap: every thrown ball dies there and its replacement falls
    // into the pipe, to be thrown 2 s later.
    SimulatorScene::Options o;
    o.extend = [](int) { BallsScene::KillZone(SimulatorScene::LoopEntry()); };
    SimulatorScene game(o);
    CommandLine cl;
    cl.save = (dir / "save.db").string();
    SimulatorScene::WriteSave(cl.save, SimulatorScene::Board({}, 0));
    ASSERT_EQ(Simulate(game, 63, cl), 0) << err.str();
    const json s = Summary();
    // Throws from 5 s on, one every 2 s or a little more (the replacement's fall).
    EXPECT_GE(s["ballsDestroyed"], 15) << s.dump();
    EXPECT_LE(s["ballsDestroyed"], 30) << s.dump();
    EXPECT_EQ(s["balls"], 1) << "each one replaced";
}

TEST_F(SimulatorTest, AClockThatStandsStillStopsTheRunWithAMessage) {
    SimulatorScene::Options o;
    o.extend = [](int) { GameObject::Create("Stopper")->AddComponent<ClockStopper>(); };
    SimulatorScene game(o);
    EXPECT_EQ(Simulate(game, 60), 1);
    EXPECT_NE(err.str().find("game time has stood still for 600 frames"), std::string::npos) << err.str();
    // The summary still comes, at the time the clock stopped.
    EXPECT_NEAR(Summary()["gameSeconds"].get<double>(), 3, 0.1);
}

TEST_F(SimulatorTest, TheProgressBarShowsTheShareDoneAndTheTimeLeft) {
    EXPECT_EQ(SimulatorProgress::Bar(0, 0, 3600, 0), "[..............................]   0%  0 / 3600 game s");
    EXPECT_EQ(SimulatorProgress::Bar(0.5, 1800, 3600, 2),
              "[###############...............]  50%  1800 / 3600 game s  2 s left");
    EXPECT_EQ(SimulatorProgress::Bar(1.5, 3600, 3600, 4),
              "[##############################] 100%  3600 / 3600 game s  0 s left");

    // Not on a terminal a line comes only every 10 s of wall time; on a terminal the bar is
    // cleared at the end and the speed is told.
    std::ostringstream log, terminal;
    SimulatorProgress quiet(log, 10, false), bar(terminal, 10, true);
    for (int i = 0; i < 1000; ++i) {
        quiet.Update(i * 0.01);
        bar.Update(i * 0.01);
    }
    quiet.Finish(10);
    bar.Finish(10);
    EXPECT_EQ(log.str(), "");
    EXPECT_NE(terminal.str().find("rollgold: simulated 10 game seconds in"), std::string::npos) << terminal.str();
}

}  // namespace
}  // namespace rg::test
