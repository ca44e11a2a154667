/*
 * Runs short scripts through HeadlessRunner from start to exit and checks the exit status, the two
 * output streams and the save file left behind. A test builds options with a script file in a
 * temporary directory, picks the scenes and calls Run; the scenes' components write what they saw
 * into PlayerPrefs, and Saved opens the save file afterwards to read it. The statuses seen are 0
 * for a good run, 1 for a failed expect and 2 when the script, the data directory or the save file
 * cannot be used. Runs within one test share a save file, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "platform/core/Application.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/SqliteStore.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Writes what the run's options decided into the store: a random number, whether a rewarded
// advertisement paid, at quit that the quit hooks ran, and when destroyed how many had.
class RunProbe : public Component {
    RG_COMPONENT(RunProbe)

public:
    void Awake() override {
        // Adds one to the stored count instead of writing 1, so a second run on the same save file
        // ends at 2. That shows both that the hook ran once per run and that the file carried
        // over.
        Application::AddQuitHook(this, [] { PlayerPrefs::SetInt("quitHooks", PlayerPrefs::GetInt("quitHooks") + 1); });
    }
    // Copies the hook count as it stands at destruction: on a fresh save file 1 means the hooks
    // had already run, 0 that the scene went first.
    void OnDestroy() override { PlayerPrefs::SetInt("destroyedAfterHooks", PlayerPrefs::GetInt("quitHooks")); }
    void Start() override {
        // This must be the first draw after seeding, since the seed test repeats it with InitState
        // and a single call over the same range.
        PlayerPrefs::SetInt("random", Random::Range(0, 1000000));
        Ads::Get().ShowRewarded([](bool earned) { PlayerPrefs::SetInt("earned", earned ? 1 : 0); });
        Ads::Get().ShowInterstitial([] {}, -1, true);
    }
};

// Runs scripts through the headless runner on the small game of GameTest, with the
// start-up scene as scene 0, on a save file of its own.
class HeadlessRunnerTest : public GameTest {
protected:
    fs::path dir;
    std::ostringstream out, err;

    void SetUp() override {
        GameTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's files. A
        // directory left behind under the same id is removed first, so no old save file is picked
        // up.
        dir = fs::path(::testing::TempDir()) / ("rollgold_runner_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The log's quiet flag and the Application state are global and would reach the next test, so
    // both are put back before the base fixture is taken down.
    void TearDown() override {
        fs::remove_all(dir);
        Log::SetQuiet(false);
        Application::Reset();
        GameTest::TearDown();
    }

    // The start-up scene takes index 0 and the levels follow from 1, so a scene's index equals its
    // level number. The level builders hold a pointer to the fixture and must not outlive it.
    std::vector<SceneManager::Entry> Game() {
        std::vector<SceneManager::Entry> scenes;
        scenes.push_back({"Start", [] { GameObject::Create("Boot")->AddComponent<LoadSDK>(); }});
        for (int level = 1; level <= kLevels; ++level)
            scenes.push_back({"Level" + std::to_string(level), [this, level] { BuildLevel(level); }});
        return scenes;
    }
    static std::vector<SceneManager::Entry> ProbeOnly() {
        return {{"Probe", [] { GameObject::Create("Probe")->AddComponent<RunProbe>(); }}};
    }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before its path is returned. A second call with the same name overwrites the first
    // script.
    std::string Script(const std::string& text, const std::string& name = "s.rgs") {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // The save path is the same on every call, which lets a later run read what an earlier one
    // stored.
    CommandLine Options(const std::string& scriptText) {
        CommandLine cl;
        cl.headless = true;
        cl.script = Script(scriptText);
        cl.save = (dir / "save.db").string();
        return cl;
    }
    // Both streams are emptied first, so afterwards they hold the output of the last run alone.
    int Run(const CommandLine& cl, std::vector<SceneManager::Entry> scenes) {
        out.str("");
        err.str("");
        return HeadlessRunner(std::move(scenes)).Run(cl, out, err);
    }
    // A value from the save file the run left.
    json Saved(const std::string& key) {
        // Reads the file itself and not PlayerPrefs, so a value is found only if the run really
        // flushed it. The number or text keeps its stored kind, and a key that is absent gives a
        // null value, which tests use to show that a line never ran.
        auto store = SqliteStore::Open((dir / "save.db").string());
        EXPECT_TRUE(store);
        for (auto& [k, v] : store->Entries())
            if (k == key) return std::visit([](auto& x) { return json(x); }, v);
        return nullptr;
    }
};

TEST_F(HeadlessRunnerTest, RunsTheStartUpSceneIntoTheFirstLevel) {
    // The script starts with scene 0 loaded, at frame 1 and time 0. After 3 seconds the level is
    // already in the store but the scene is still 0; the next 0.1 seconds bring scene 1.
    const int status = Run(Options("expect scene == 0\n"
                                   "expect frame == 1\n"
                                   "expect time == 0\n"
                                   "wait 3\n"
                                   "expect store._curLevel == 1\n"
                                   "expect scene == 0\n"
                                   "wait 0.1\n"
                                   "expect scene == 1\n"
                                   "frames 3\n"
                                   "expect level == 1\n"
                                   "expect board.length == 0\n"
                                   "expect buttons.NextLevelButton.shown == true\n"
                                   "dump\n"),
                           Game());
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(err.str(), "");
    // The parser accepts one JSON value and nothing after it, so this also shows that no other
    // text got into the output stream.
    json dump = json::parse(out.str());
    EXPECT_EQ(dump["scene"], 1);
    EXPECT_EQ(dump["gold"], 0);
    // The engine is cleared after the run.
    EXPECT_EQ(sceneIndex(), -1);
    EXPECT_FALSE(FindObjectOfType<GameManager>());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
}

TEST_F(HeadlessRunnerTest, TheSaveFileCarriesOverAndQuitHooksRunBeforeItIsFlushed) {
    // The last line stands after quit and must not run: lives stays at 7 and does not become 8.
    EXPECT_EQ(Run(Options("set lives int 7\nset gold float 1e12\nframes 2\nquit\nset lives int 8\n"), ProbeOnly()), 0)
        << err.str();
    EXPECT_EQ(Saved("lives"), 7);
    EXPECT_EQ(Saved("gold"), 1e12);
    EXPECT_EQ(Saved("quitHooks"), 1);
    EXPECT_EQ(Saved("destroyedAfterHooks"), 1) << "the scene goes after the hooks, before the flush";
    // The count is read while the second run is going, before its own hook raises it from 1 to 2.
    // This script has no quit line, so the hooks must also run when a script simply ends.
    EXPECT_EQ(Run(Options("expect store.lives == 7\nexpect store.quitHooks == 1\n"), ProbeOnly()), 0) << err.str();
    EXPECT_EQ(Saved("quitHooks"), 2);
}

TEST_F(HeadlessRunnerTest, SeedAndAdvertisingPolicyReachTheGame) {
    CommandLine cl = Options("frames 1\n");
    cl.seed = 42;
    ASSERT_EQ(Run(cl, ProbeOnly()), 0) << err.str();
    const json first = Saved("random");
    // Draws outside the run what the probe drew inside it: the same seed, the same range and one
    // call must give the same number.
    Random::InitState(42);
    EXPECT_EQ(first, Random::Range(0, 1000000));
    cl.seed = 43;
    ASSERT_EQ(Run(cl, ProbeOnly()), 0);
    EXPECT_NE(Saved("random"), first);
    cl.seed.reset();  // seed 0
    ASSERT_EQ(Run(cl, ProbeOnly()), 0);
    // Without a seed option the run is still repeatable, as it gives the number that InitState(0)
    // gives.
    Random::InitState(0);
    EXPECT_EQ(Saved("random"), Random::Range(0, 1000000));

    struct PolicyCase {
        const char* ads;
        int earned;
        const char* expects;
    };
    // The probe asks for one advertisement of each kind. An empty policy gives the results of
    // shown; skipped drops the interstitial but still pays the reward; declined shows the
    // interstitial and withholds the reward. The first two cases both expect exactly one shown
    // interstitial, so the counters have to start again with each run.
    const PolicyCase cases[] = {
        {"", 1, "expect ads.interstitialsShown == 1\nexpect ads.rewardedEarned == 1\n"},
        {"shown", 1, "expect ads.interstitialsShown == 1\n"},
        {"skipped", 1, "expect ads.interstitialsShown == 0\nexpect ads.interstitialsSkippedByPolicy == 1\n"},
        {"declined", 0, "expect ads.interstitialsShown == 1\nexpect ads.rewardedDeclined == 1\n"},
    };
    for (const PolicyCase& c : cases) {
        CommandLine pc = Options(std::string("frames 1\n") + c.expects);
        pc.ads = c.ads;
        EXPECT_EQ(Run(pc, ProbeOnly()), 0) << c.ads << ": " << err.str();
        EXPECT_EQ(Saved("earned"), c.earned) << c.ads;
    }
}

TEST_F(HeadlessRunnerTest, ExitStatusesSayWhatWentWrong) {
    {
        CommandLine cl = Options("frames 1\nfly away\n");
        EXPECT_EQ(Run(cl, Game()), 2);
        EXPECT_EQ(err.str(), cl.script +
                                 ":2: unknown command 'fly' (commands: wait, frames, tap, drag, drag-socket, "
                                 "press, key, set, now, dump, expect, screenshot, window-size, restart, ads, quit)\n");
        EXPECT_FALSE(fs::exists(cl.save)) << "nothing runs on a bad script";
    }
    {
        CommandLine cl = Options("");
        cl.script = (dir / "missing.rgs").string();
        EXPECT_EQ(Run(cl, Game()), 2);
        EXPECT_EQ(err.str(), cl.script + ": cannot read the script file\n");
    }
    {
        // A failed expect is a finding about the game, so it has a status of its own, and the
        // message gives the script line and the actual value.
        CommandLine cl = Options("expect scene == 3\n");
        EXPECT_EQ(Run(cl, Game()), 1);
        EXPECT_EQ(err.str(), cl.script + ":1: expect failed: scene == 3: actual 0, expected == 3\n");
    }
    {
        CommandLine cl = Options("frames 1\n");
        cl.data = (dir / "no-data").string();
        EXPECT_EQ(Run(cl, Game()), 2);
        EXPECT_EQ(err.str(), "rollgold: --data: '" + cl.data + "' is missing\n");
    }
    {
        CommandLine cl = Options("frames 1\n");
        // A single name of 300 characters is over the usual limit of 255, so the lookup itself
        // fails with a system error instead of answering that the directory is missing.
        cl.data = (dir / std::string(300, 'd')).string();
        EXPECT_EQ(Run(cl, Game()), 2);
        EXPECT_NE(err.str().find("File name too long"), std::string::npos) << err.str();
    }
    {
        CommandLine cl = Options("");
        cl.script = dir.string();
        EXPECT_EQ(Run(cl, Game()), 2);
        EXPECT_EQ(err.str(), cl.script + ": cannot read the script file (it is a directory, not a file)\n");
    }
    {
        CommandLine cl = Options("frames 1\n");
        // SQLite creates a missing file but not a missing directory, so the store cannot be opened
        // here.
        cl.save = (dir / "no-dir" / "save.db").string();
        Log::Capture log;  // the store logs its own error too
        EXPECT_EQ(Run(cl, Game()), 2);
        EXPECT_NE(err.str().find("cannot open the save file"), std::string::npos) << err.str();
    }
}

TEST_F(HeadlessRunnerTest, TheDefaultSaveFileIsMadeInTheUserDataDirectory) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because the pointer from getenv may no longer be valid after setenv. The
    // variable is later put back, or removed if it was not set before.
    const std::string kept = old ? old : "";
    ::setenv("XDG_DATA_HOME", (dir / "xdg").string().c_str(), 1);
    CommandLine cl = Options("set k int 1\n");
    // An empty save path asks for the default one. Not even the xdg directory exists yet, so the
    // run has to make the whole path.
    cl.save.clear();
    const int status = Run(cl, ProbeOnly());
    if (old)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(fs::exists(dir / "xdg" / "rollgold" / "save.db"));
}

TEST_F(HeadlessRunnerTest, AClockFixedByTheScriptIsTheRunsOwn) {
    // Start stores the time it sees, so the script's expect holds only if the now line is in force
    // by then. The check after the run shows that the fixed time does not outlast it.
    std::vector<SceneManager::Entry> scenes = {{"Clock", [] {
                                                    struct Clock : Component {
                                                        RG_COMPONENT(Clock)
                                                        void Start() override {
                                                            PlayerPrefs::SetString("seen", DateTime::Now().ToString());
                                                        }
                                                    };
                                                    GameObject::Create("C")->AddComponent<Clock>();
                                                }}};
    const char* script = R"(now 2026-01-31 08:00:00
frames 1
expect store.seen == "2026-01-31 08:00:00"
)";
    EXPECT_EQ(Run(Options(script), scenes), 0) << err.str();
    EXPECT_FALSE(DateTime::hasNowOverride());
}

TEST_F(HeadlessRunnerTest, AnEmptyBuildListRunsTheScriptWithoutAScene) {
    // With no scene the index is -1, but frames still count: the run starts at frame 1 and two
    // more make 3.
    EXPECT_EQ(Run(Options("frames 2\nexpect scene == -1\nexpect frame == 3\n"), {}), 0) << err.str();
}

TEST_F(HeadlessRunnerTest, AQuitRequestFromTheGameEndsTheRun) {
    // Five frames after frame 1 make 6, which shows the run is still going. The component quits at
    // its tenth update, early in the 1000 frames, so the last line never runs and its key stays
    // absent, while the status is still 0.
    CommandLine cl = Options("frames 5\nexpect frame == 6\nframes 1000\nset late int 1\n");
    std::vector<SceneManager::Entry> scenes = {{"Quitter", [] {
                                                    struct Quitter : Component {
                                                        RG_COMPONENT(Quitter)
                                                        int frames = 0;
                                                        void Update() override {
                                                            if (++frames == 10) Application::Quit();
                                                        }
                                                    };
                                                    GameObject::Create("Q")->AddComponent<Quitter>();
                                                }}};
    EXPECT_EQ(Run(cl, scenes), 0) << err.str();
    EXPECT_TRUE(Saved("late").is_null());
}

}  // namespace
}  // namespace rg::test
