/*
 * Feeds small script texts through ScriptParser and ScriptExecutor and checks the exit status, the
 * frames taken, the text on err and what the commands left behind in PlayerPrefs, the clock, the
 * scene and the input. The fixture's Run parses a text, then alternates BeforeFrame and Frame
 * until the executor has no more to do. Meanwhile a recorder component in the scene adds one Seen
 * per frame, from which the tests read presses, positions and key changes. The store, the records
 * and both streams last for a whole test, not for one Run, so a test that runs several scripts
 * clears err or seen itself where it matters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptExecutor.h"
#include "app/ScriptParser.h"
#include "app/StateDump.h"
#include "app/WidgetPath.h"
#include "platform/camera/Camera.h"
#include "platform/core/Application.h"
#include "platform/core/DateTime.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/platform/ui/UiFixture.h"

namespace rg {
namespace {

// What the game saw of the pointer and one key in one frame.
struct Seen {
    std::int64_t frame;
    // down and up mark the frame of the change, held the state between them: a tap gives down in
    // its first frame, then up in its second with held already false.
    bool down, held, up;
    Vector2 position;
    bool keyDown, keyUp;
};

// Writes down the input of every frame.
class InputRecorder : public Component {
    RG_COMPONENT(InputRecorder)

public:
    // Not owned. It must be set before the first frame, since Update uses it unchecked; SetUp does
    // so as soon as the component is added.
    std::vector<Seen>* seen = nullptr;
    void Update() override {
        Vector3 p = Input::mousePosition();
        seen->push_back({Time::frameCount(),
                         Input::GetMouseButtonDown(0),
                         Input::GetMouseButton(0),
                         Input::GetMouseButtonUp(0),
                         {p.x, p.y},
                         Input::GetKeyDown(KeyCode::Escape),
                         Input::GetKeyUp(KeyCode::Escape)});
    }
};

// Runs scripts against small scenes built in code, one frame of 1/60 s at a time.
class ScriptExecutorTest : public testing::UiFixture {
protected:
    // PlayerPrefs is only lent this store, so TearDown must take it back before the fixture's
    // members are destroyed.
    MemoryStore store;
    std::vector<Seen> seen;
    // out takes the dump lines, err the errors and warnings. Both grow from one Run to the next,
    // so a test that compares the whole of err empties it first.
    std::ostringstream out, err;
    int frames = 0;

    void SetUp() override {
        UiFixture::SetUp();
        PlayerPrefs::SetStore(&store);
        Application::Reset();
        StateDump::ClearSections();
        GameObject::Create("Recorder")->AddComponent<InputRecorder>()->seen = &seen;
    }
    void TearDown() override {
        // The clock override and the time scale outlive a test object. A scale left at 0 would
        // make the next test's waits stall, and a fixed clock would leak in the same way.
        DateTime::SetNowOverride(std::nullopt);
        Time::SetTimeScale(1);
        StateDump::ClearSections();
        // The engine is reset while the store is still set; the store is withdrawn only after
        // that.
        Engine::Get().Reset();
        PlayerPrefs::SetStore(nullptr);
        UiFixture::TearDown();
    }

    // The exit status of the script; frames counts the frames it asked for.
    int Run(const std::string& text, ScriptExecutor::ScreenshotHook hook = nullptr,
            ScriptExecutor::WindowSizeHook sizeHook = nullptr) {
        std::string error;
        // The name given here starts the messages, which is why the tests look for "t.rgs:" and a
        // line number.
        auto script = ScriptParser::Parse(text, "t.rgs", error);
        EXPECT_TRUE(script) << error;
        // No script, no executor: dereferencing the empty optional would be undefined. The -1 also
        // differs from the 0 and 1 that the tests expect.
        if (!script) return -1;
        ScriptExecutor executor(std::move(*script), out, err);
        // A hook is set only when a test passes one; without it the executor takes its path for a
        // runner that has no window.
        if (hook) executor.SetScreenshotHook(std::move(hook));
        if (sizeHook) executor.SetWindowSizeHook(std::move(sizeHook));
        // Starting again from 0 makes frames describe the last Run alone, while Time::frameCount
        // and seen go on.
        frames = 0;
        // BeforeFrame carries out commands that need no frame and returns true when one must be
        // drawn. A script made only of such commands therefore ends with frames at 0.
        while (executor.BeforeFrame()) {
            Frame();
            ++frames;
        }
        EXPECT_TRUE(executor.finished());
        return executor.exitCode();
    }

    // The frames in which the pointer went down and up.
    std::vector<const Seen*> Downs() const {
        // The pointers lead into seen, so they are good only until the next frame is recorded or
        // seen is cleared.
        std::vector<const Seen*> r;
        for (const Seen& s : seen)
            if (s.down) r.push_back(&s);
        return r;
    }
    std::vector<const Seen*> Ups() const {
        std::vector<const Seen*> r;
        for (const Seen& s : seen)
            if (s.up) r.push_back(&s);
        return r;
    }
};

TEST_F(ScriptExecutorTest, FramesAndWaitsTakeTheirFramesOthersNone) {
    EXPECT_EQ(Run("frames 7\n"), 0);
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(Run("wait 3\n"), 0);
    EXPECT_EQ(frames, 180);  // 3 game seconds of 1/60 s
    // Game time runs on across both scripts: 7 + 180 frames make about 3.117 s. The small
    // allowance is for rounding in the sum.
    EXPECT_GE(Time::time(), 3.0 + 7.0 / 60 - 1e-6);
    // All six commands are done within one BeforeFrame call, which then returns false; a wait or
    // frames of 0 asks for no frame either.
    EXPECT_EQ(Run("wait 0\nframes 0\nset a int 1\ndump\nexpect store.a == 1\nnow 2026-01-31 08:00:00\n"), 0);
    EXPECT_EQ(frames, 0);

    // At half speed a game second takes twice the frames.
    Time::SetTimeScale(0.5f);
    // Each frame now adds only 1/120 of a game second, so one second needs 120 of them.
    EXPECT_EQ(Run("wait 1\n"), 0);
    EXPECT_EQ(frames, 120);
}

TEST_F(ScriptExecutorTest, AWaitGivesUpWhenGameTimeStandsStill) {
    Time::SetTimeScale(0);
    EXPECT_EQ(Run("frames 2\nwait 1\nset after int 1\n"), 1);
    EXPECT_EQ(frames, 2 + ScriptExecutor::kStalledWaitFrames);
    EXPECT_NE(err.str().find("t.rgs:2: wait failed: game time has stood still for 600 frames"), std::string::npos)
        << err.str();
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));
}

TEST_F(ScriptExecutorTest, TapPressesAtTheScreenPointAndReleasesOneFrameLater) {
    EXPECT_EQ(Run("tap 0.25 0.1\n"), 0);
    EXPECT_EQ(frames, 2);
    // On the 1080 by 1920 screen x is 0.25 * 1080 = 270 and y is (1 - 0.1) * 1920 = 1728.
    ASSERT_EQ(seen.size(), 2u);
    // Origin top-left in the script, bottom-left in pixels.
    const Vector2 expected{270, 1728};
    EXPECT_TRUE(seen[0].down);
    EXPECT_EQ(seen[0].position, expected);
    EXPECT_TRUE(seen[1].up);
    EXPECT_FALSE(seen[1].held);
    EXPECT_EQ(seen[1].position, expected);
    // The corners show the flip of y: the script's top-left is the highest pixel row, its
    // bottom-right is row 0.
    EXPECT_EQ(ScriptExecutor::ToPixels(0, 0), (Vector2{0, 1920}));
    EXPECT_EQ(ScriptExecutor::ToPixels(1, 1), (Vector2{1080, 0}));
}

TEST_F(ScriptExecutorTest, KeyIsDownOneFrameAndUpTheNext) {
    EXPECT_EQ(Run("key Escape\n"), 0);
    // As with a tap, the press and the release fall in separate frames, so a component's Update
    // can see each change by itself.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].keyDown);
    EXPECT_FALSE(seen[0].keyUp);
    EXPECT_TRUE(seen[1].keyUp);
}

TEST_F(ScriptExecutorTest, DragPressesMovesOverItsDurationAndReleasesAtTheEnd) {
    EXPECT_EQ(Run("drag 0 0.5 1 0.5 0.3\n"), 0);
    // The press, 18 moves (0.3 s of 1/60 s frames) and the release.
    EXPECT_EQ(frames, 20);
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_TRUE(seen.front().down);
    EXPECT_EQ(seen.front().position, (Vector2{0, 960}));
    // Covers frames 1 to 18, the moves without the press and the release. x must grow in each one,
    // and y stays at (1 - 0.5) * 1920 = 960.
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].held);
        EXPECT_GT(seen[i].position.x, seen[i - 1].position.x) << i;
        EXPECT_FLOAT_EQ(seen[i].position.y, 960);
    }
    EXPECT_FLOAT_EQ(seen[18].position.x, 1080);  // the last move reaches the end
    EXPECT_TRUE(seen.back().up);
    EXPECT_EQ(seen.back().position, (Vector2{1080, 960}));
}

TEST_F(ScriptExecutorTest, DragSocketGoesFromOneSocketToTheOtherThroughTheMainCamera) {
    // The sockets stand in world space, so the expected pixels are taken from this camera's own
    // projection instead of being written out as numbers.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    Camera* camera = cam->AddComponent<Camera>();
    GameObject* a = GameObject::Create("X:0 Y:0");
    a->transform()->SetPosition({-1, -2, 0});
    GameObject* b = GameObject::Create("X:1 Y:0");
    b->transform()->SetPosition({1.5f, 2, 0});
    const Vector3 pa = camera->WorldToScreenPoint(a->transform()->position());
    const Vector3 pb = camera->WorldToScreenPoint(b->transform()->position());

    // The names hold spaces, so the script must quote them to keep each one a single argument.
    EXPECT_EQ(Run("drag-socket \"X:0 Y:0\" \"X:1 Y:0\" 0.1\n"), 0) << err.str();
    ASSERT_EQ(Downs().size(), 1u);
    ASSERT_EQ(Ups().size(), 1u);
    EXPECT_NEAR(Downs()[0]->position.x, pa.x, 1e-3);
    EXPECT_NEAR(Downs()[0]->position.y, pa.y, 1e-3);
    EXPECT_NEAR(Ups()[0]->position.x, pb.x, 1e-3);
    EXPECT_NEAR(Ups()[0]->position.y, pb.y, 1e-3);
    // The press, 0.1 s * 60 = 6 moves, and the release.
    EXPECT_EQ(frames, 1 + 6 + 1);

    struct Bad {
        const char* script;
        const char* message;
    };
    // The camera stands at z -10 and sees the sockets at z 0, so z -20 is behind it and this
    // socket has no point on the screen.
    b->transform()->SetPosition({0, 0, -20});
    GameObject* hidden = GameObject::Create("Hidden");
    // An inactive object counts as not found, with the same message as a name that does not exist.
    hidden->SetActive(false);
    const Bad bad[] = {
        {"drag-socket \"X:0 Y:0\" Nowhere\n", "t.rgs:1: drag-socket failed: no active object named 'Nowhere'"},
        {"frames 1\ndrag-socket Hidden \"X:0 Y:0\"\n", "t.rgs:2: drag-socket failed: no active object named 'Hidden'"},
        {"drag-socket \"X:0 Y:0\" \"X:1 Y:0\"\n", "t.rgs:1: drag-socket failed: 'X:1 Y:0' is off the screen"},
    };
    for (const Bad& c : bad) {
        err.str("");
        // Without this the press of the earlier, successful drag would still be found by Downs
        // below.
        seen.clear();
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Both ends are checked before the pointer goes down, so a failed drag does not leave the
        // button pressed.
        EXPECT_TRUE(Downs().empty());
    }
    // Destroyed at once, because the next Run looks for a camera before a frame has passed.
    Object::DestroyImmediate(cam);
    err.str("");
    EXPECT_EQ(Run("drag-socket \"X:0 Y:0\" \"X:1 Y:0\"\n"), 1);
    EXPECT_NE(err.str().find("no camera to see 'X:0 Y:0' through"), std::string::npos) << err.str();
}

TEST_F(ScriptExecutorTest, PressClicksAShownButtonThroughTheHitTest) {
    Canvas* canvas = MakeCanvas();
    // The anchor counts from the bottom-left, unlike script coordinates: the centre is at 0.25 *
    // 1080 = 270 and 0.75 * 1920 = 1440.
    Button* buy = MakeButton(canvas->gameObject(), "Buy", {0.25f, 0.75f}, {200, 100});
    int clicks = 0;
    buy->onClick.AddListener([&] { ++clicks; });
    EXPECT_EQ(Run("press Buy\n"), 0) << err.str();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(frames, 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].position, (Vector2{270, 1440}));  // the button's centre

    // Not interactable: the press is swallowed, the script goes on.
    buy->SetInteractable(false);
    // The status is 0 although nothing was clicked: press fails only when no shown button has the
    // name. A script that depends on the click has to check its effect with expect.
    EXPECT_EQ(Run("press Buy\n"), 0);
    EXPECT_EQ(clicks, 1);
    buy->SetInteractable(true);

    // A panel drawn over the button takes the press.
    GameObject* cover = MakePanel(MakeCanvas(5)->gameObject(), "CoverPanel");
    // The button itself is still shown, so the press goes to its centre as before; the hit test
    // gives it to the panel and clicks stays at 1.
    EXPECT_EQ(Run("press Buy\n"), 0);
    EXPECT_EQ(clicks, 1);
    cover->SetActive(false);
    EXPECT_EQ(Run("press Buy\n"), 0);
    EXPECT_EQ(clicks, 2);

    // Hidden or missing: an error naming the line.
    buy->gameObject()->SetActive(false);
    EXPECT_EQ(Run("frames 1\npress Buy\nset after int 1\n"), 1);
    EXPECT_NE(err.str().find("t.rgs:2: press failed: no shown button named 'Buy'"), std::string::npos) << err.str();
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptExecutorTest, PressPicksTheShownOneOfButtonsWithTheSameName) {
    Canvas* canvas = MakeCanvas();
    // The hidden button is made first, so a lookup that stopped at the first matching name would
    // be caught here.
    Button* hidden = MakeButton(canvas->gameObject(), "Next", {0.2f, 0.5f}, {100, 100});
    Button* shown = MakeButton(canvas->gameObject(), "Next", {0.8f, 0.5f}, {100, 100});
    hidden->gameObject()->SetActive(false);
    int clicks = 0;
    shown->onClick.AddListener([&] { ++clicks; });
    EXPECT_EQ(WidgetPath::FindShownButton("Next"), shown);
    EXPECT_EQ(Run("press Next\n"), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptExecutorTest, SetWritesTypedStoreKeys) {
    EXPECT_EQ(Run("set lives int -4\nset gold float 1e12\nset name string \"Ada B\"\nset lives int 5\n"), 0);
    // lives was set twice, to -4 and then to 5; the later value replaces the earlier one.
    EXPECT_EQ(PlayerPrefs::GetInt("lives"), 5);
    EXPECT_DOUBLE_EQ(PlayerPrefs::GetFloat("gold"), 1e12);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada B");
    // Reading a key as another type gives the default passed in, not the 5 converted.
    EXPECT_EQ(PlayerPrefs::GetFloat("lives", -1), -1);  // an int key, not a float one
}

TEST_F(ScriptExecutorTest, NowFixesTheClock) {
    EXPECT_EQ(Run("now 2026-01-31 08:00:00\n"), 0);
    EXPECT_EQ(DateTime::Now().ToString(), "2026-01-31 08:00:00");
    // The moment may be two plain words or one quoted one, and a second now replaces the first.
    EXPECT_EQ(Run("now \"2027-02-01 09:30:05\"\n"), 0);
    EXPECT_EQ(DateTime::Now().ToString(), "2027-02-01 09:30:05");
}

TEST_F(ScriptExecutorTest, DumpWritesOneJsonLinePerCommand) {
    EXPECT_EQ(Run("set k int 3\ndump\nframes 2\ndump\n"), 0);
    std::istringstream lines(out.str());
    std::vector<nlohmann::ordered_json> dumps;
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off a bad line gives a discarded value, so the assertion can show
        // the line instead of the parser throwing.
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        dumps.push_back(j);
    }
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["store"]["k"], 3);
    // Only the distance is checked: the two frames between the dumps, whatever number the first
    // one had.
    EXPECT_EQ(dumps[1]["frame"].get<int>() - dumps[0]["frame"].get<int>(), 2);
}

TEST_F(ScriptExecutorTest, TheFirstFailedExpectationStopsTheScriptAndSaysWhy) {
    EXPECT_EQ(Run("set gold float 35\nexpect store.gold >= 30\nexpect store.gold >= 100\nset after int 1\n"), 1);
    EXPECT_EQ(err.str(), "t.rgs:3: expect failed: store.gold >= 100: actual 35.0, expected >= 100\n");
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));

    err.str("");
    // A value that is not in the dump fails the comparison; it does not count as 0 or as empty.
    EXPECT_EQ(Run("expect store.nothing == 1\n"), 1);
    EXPECT_EQ(err.str(),
              "t.rgs:1: expect failed: store.nothing == 1: actual (missing), expected == 1 (no such value in the "
              "dump)\n");

    err.str("");
    // Ordering works on numbers only, so a text on the left fails with its own reason and is not
    // compared by letters.
    EXPECT_EQ(Run("set name string Ada\nexpect store.name > 3\n"), 1);
    EXPECT_NE(err.str().find("actual \"Ada\", expected > 3 (> compares numbers, the actual value is not one)"),
              std::string::npos)
        << err.str();
}

TEST_F(ScriptExecutorTest, ExpectInvariantsFailsWithTheBrokenRules) {
    EXPECT_EQ(Run("expect invariants\nset after int 1\n"), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("after"));

    // A scale of 0 with no pausing panel or advertisement shown breaks one of the rules. The
    // script's frames 1 still ends, since it does not wait for game time.
    Time::SetTimeScale(0);
    EXPECT_EQ(Run("frames 1\nexpect invariants\nset later int 1\n"), 1);
    EXPECT_EQ(err.str(),
              "t.rgs:2: expect failed: invariants broken: paused only by a panel: the time scale is 0 and neither a "
              "pausing panel nor an advertisement is shown\n");
    EXPECT_FALSE(PlayerPrefs::HasKey("later"));
}

TEST_F(ScriptExecutorTest, ScreenshotGoesToTheWindowOrIsSkippedWithAWarning) {
    // With no hook the command costs only a warning, and the script goes on with status 0.
    EXPECT_EQ(Run("screenshot a.png\nset after int 1\n"), 0);
    EXPECT_EQ(err.str(),
              "t.rgs:1: warning: screenshot skipped: a headless run has no window to take a screenshot of\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("after"));

    std::vector<std::string> taken;
    err.str("");
    EXPECT_EQ(Run("screenshot a.png\n",
                  [&](const std::string& path, std::string&) {
                      taken.push_back(path);
                      return true;
                  }),
              0);
    EXPECT_EQ(taken, std::vector<std::string>{"a.png"});
    EXPECT_EQ(err.str(), "");
    // A hook that returns false ends the script with status 1, and the text it put in error closes
    // the message.
    EXPECT_EQ(Run("screenshot /x/a.png\n",
                  [&](const std::string&, std::string& error) {
                      error = "no such directory";
                      return false;
                  }),
              1);
    EXPECT_NE(err.str().find("t.rgs:1: screenshot failed: cannot write /x/a.png: no such directory"),
              std::string::npos);
}

// A restart ends the runner's BeforeFrame at once, for the runner to restart the game before
// the next command; a runner that cannot restart skips it with a warning.
TEST_F(ScriptExecutorTest, RestartHandsOverToTheRunnerOrIsSkippedWithAWarning) {
    // Run does not call SetRestartable, so this is the runner that cannot restart.
    EXPECT_EQ(Run("restart\nset after int 1\n"), 0);
    EXPECT_EQ(err.str(), "t.rgs:1: warning: restart skipped: this runner cannot restart the game\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("after"));

    std::string error;
    // Stepped by hand, because Run's loop would answer the true from BeforeFrame with a frame and
    // not ask for the restart.
    auto script = ScriptParser::Parse("set before int 1\nrestart\nset after2 int 1\nrestart\n", "t.rgs", error);
    ASSERT_TRUE(script) << error;
    ScriptExecutor executor(std::move(*script), out, err);
    executor.SetRestartable(true);
    // true here means a restart is due, not that a frame is wanted; TakeRestart tells the two
    // apart.
    EXPECT_TRUE(executor.BeforeFrame());
    EXPECT_TRUE(PlayerPrefs::HasKey("before"));
    EXPECT_FALSE(PlayerPrefs::HasKey("after2")) << "the commands after a restart wait for the new game";
    EXPECT_TRUE(executor.TakeRestart());
    // Asking clears the request, so one restart command cannot restart the game twice.
    EXPECT_FALSE(executor.TakeRestart()) << "once";
    EXPECT_TRUE(executor.BeforeFrame());
    EXPECT_TRUE(PlayerPrefs::HasKey("after2"));
    // A restart as the last command is still handed over; only the BeforeFrame after it reports
    // the end.
    EXPECT_TRUE(executor.TakeRestart());
    EXPECT_FALSE(executor.BeforeFrame());
    EXPECT_EQ(executor.exitCode(), 0);
}

TEST_F(ScriptExecutorTest, WindowSizeGoesToTheWindowOrIsSkippedWithAWarning) {
    EXPECT_EQ(Run("window-size 900 700\nset after int 1\n"), 0);
    EXPECT_EQ(err.str(), "t.rgs:1: warning: window-size skipped: this runner has no window to resize\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("after"));

    std::vector<std::pair<int, int>> sizes;
    err.str("");
    // Both sizes reach the hook in script order, width first.
    EXPECT_EQ(Run("window-size 900 700\nwindow-size 1920 1080\n", nullptr,
                  [&](int w, int h, std::string&) {
                      sizes.emplace_back(w, h);
                      return true;
                  }),
              0);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{900, 700}, {1920, 1080}}));
    EXPECT_EQ(err.str(), "");

    EXPECT_EQ(Run("window-size 900 700\nset after2 int 1\n", nullptr,
                  [](int, int, std::string& error) {
                      error = "the display refused";
                      return false;
                  }),
              1);
    EXPECT_FALSE(PlayerPrefs::HasKey("after2"));
    EXPECT_NE(err.str().find("t.rgs:1: window-size failed: cannot resize the window: the display refused"),
              std::string::npos);
}

TEST_F(ScriptExecutorTest, QuitEndsTheScriptAtOnce) {
    // The one frame before quit is taken, the five after it are not, and the status is that of a
    // script that ran to its end.
    EXPECT_EQ(Run("frames 1\nquit\nframes 5\nset after int 1\n"), 0);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("after"));
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(frames, 0);
}

}  // namespace
}  // namespace rg
