#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "balls/SpawnedBallAnim.h"
#include "balls/TriangeleRoad.h"
#include "board/ObjectManager.h"
#include "platform/audio/Haptics.h"
#include "platform/audio/RecordingHapticsBackend.h"
#include "tests/balls/BallsFixture.h"

namespace rg::test {
namespace {

// What a run of the board did, to check the loop and to compare two runs.
struct LoopRecord {
    std::vector<double> throws;         // game time of every throw
    std::vector<double> timerRestarts;  // arrivals: the throw timer went back without a throw
    std::vector<double> emptyExit;      // frames with slot 0 empty
    int returns = 0;                    // balls seated in a slot after rolling on the board
    int destroyed = 0;
    int goldSteps = 0;
    double gold = 0;
    std::vector<std::string> failures;  // invariant breaks, with their time
    std::vector<Vector3> finalPositions;

    void Fail(const std::string& what) {
        if (failures.size() < 20) failures.push_back(std::to_string(Time::time()) + ": " + what);
    }
};

// A small board played for a minute: four balls of two looks (slow 1.2 and fast 3 units per
// second) thrown from a pipe of six slots at y = 3, rolling right through an entry flap and
// a pin to a triangle road that turns them down past an exit flap into a hole, which carries
// them back under the board. A fast ball catching a slow one sends both back up; the road
// turns them left, back over the pin and the flap, past the pipe into two kill zones.
// Replacements fall from a spawn point into a hole beside the pipe.
class BallsLoopTest : public BallsTest {
protected:
    void Build() {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetInt("1_addBall", 3);
        BallsScene::Pipe(6, Vector3{0, 3, 0}, 0.5f,
                         {Vector3{-2, 0, 0}, Vector3{0, 0, 0}, Vector3{5, 5, 0}, Vector3{-5, 5, 0}});
        BallsScene::EntryFlap(Vector3{0.8f, 3, 0}, 1);
        BallsScene::Pin(BallsScene::Shape(Vector3{1.6f, 3, 0}, 2, 1), Vector3::up());
        BallsScene::Triangle(BallsScene::Shape(Vector3{3.2f, 3, 0}, 1, 2), Vector3::right(), Vector3::down(),
                             Vector3{-1, 0, 0}, Vector3::left(), Vector3{0, 0, -1});
        BallsScene::ExitFlap(Vector3{3.2f, 2, 0}, 1);
        BallsScene::Hole(Vector3{3.2f, 0.5f, 0}, HoleMovementType::Down_Left_Up);
        BallsScene::KillZone(Vector3{-3.2f, 3, 0}, Vector3{0.2f, 0.2f, 1});
        BallsScene::KillZone(Vector3{-3.5f, 3, 0}, Vector3{0.2f, 0.2f, 1});
        spawn = BallsScene::SpawnPoint(Vector3{-4.5f, 5, 0});
        BallsScene::Hole(Vector3{-4.5f, 3.6f, 0}, HoleMovementType::None);
        BallsScene::Balls({BallsScene::BallTemplate("Slow", 1.2f), BallsScene::BallTemplate("Fast", 3.0f),
                           BallsScene::BallTemplate("Free", 2.0f)},
                          spawn);
    }

    LoopRecord Play(double seconds) {
        RecordingHapticsBackend haptics;
        Haptics::SetBackend(&haptics);
        Build();
        Frames(1);
        PipeManager* pipe = PipeManager::Instance();
        LoopRecord r;
        const std::size_t count = gm->balls.size();
        if (count != 4) r.Fail("start-up balls: " + std::to_string(count));

        std::vector<Ref<GameObject>> before = gm->balls;
        std::map<std::uint64_t, bool> rolled;  // ball -> has rolled since it was last seated
        std::map<std::uint64_t, bool> out;
        std::map<std::uint64_t, int> templateOf;
        for (const auto& b : before) templateOf[b.key()] = b->GetComponent<BallMovement>()->ballIndex;
        double gold = gm->baseCash;
        float timer = pipe->_curTime;
        while (Time::time() < seconds) {
            Engine::Get().Step(kFrame);
            const double now = Time::time();

            // The list keeps its length, and every entry is a live ball.
            if (gm->balls.size() != count) r.Fail("balls listed: " + std::to_string(gm->balls.size()));
            for (const auto& b : gm->balls)
                if (!b) r.Fail("a dead ball is listed");

            // Dead balls are replaced in the same frame by new balls of the same templates at
            // the spawn point.
            std::vector<int> lost, made;
            for (const auto& b : before)
                if (!b) lost.push_back(templateOf[b.key()]);
            for (const auto& b : gm->balls)
                if (std::find(before.begin(), before.end(), b) == before.end()) {
                    auto* m = b->GetComponent<BallMovement>();
                    made.push_back(m->ballIndex);
                    templateOf[b.key()] = m->ballIndex;
                    if ((b->transform()->position() - spawn->transform()->position()).magnitude() > 1e-4f)
                        r.Fail("replacement away from the spawn point");
                    if (!b->GetComponent<SpawnedBallAnim>()) r.Fail("replacement does not fall");
                }
            std::sort(lost.begin(), lost.end());
            std::sort(made.begin(), made.end());
            if (lost != made)
                r.Fail("lost " + std::to_string(lost.size()) + " balls, made " + std::to_string(made.size()) +
                       " of other templates");
            r.destroyed += static_cast<int>(lost.size());

            // Throws and returns.
            bool thrown = false;
            for (const auto& b : gm->balls) {
                auto* m = b->GetComponent<BallMovement>();
                const std::uint64_t id = b.key();
                if (m->isOutPipe && !out[id]) {
                    r.throws.push_back(now);
                    thrown = true;
                    rolled[id] = true;
                }
                out[id] = m->isOutPipe;
                const bool seated = b->ParentObject() &&
                                    std::any_of(pipe->ballSlots.begin(), pipe->ballSlots.end(),
                                                [&](const Ref<GameObject>& s) { return s.get() == b->ParentObject(); });
                if (seated && rolled[id]) {
                    ++r.returns;
                    rolled[id] = false;
                }
            }
            if (!thrown && pipe->_curTime < timer) r.timerRestarts.push_back(now);
            timer = pipe->_curTime;

            // Seated balls fill the slots from slot 0 with no gap, each at its slot's origin.
            bool gap = false;
            for (const auto& s : pipe->ballSlots) {
                if (s->ChildCount() == 0) {
                    gap = true;
                    continue;
                }
                if (gap) r.Fail("a ball behind an empty slot");
                if (s->ChildCount() > 1) r.Fail("two balls in one slot");
            }
            if (pipe->ballSlots[0]->ChildCount() == 0) r.emptyExit.push_back(now);

            // Gold only grows, by whole hits times three, and is stored at once.
            if (gm->baseCash < gold) r.Fail("gold went down");
            if (gm->baseCash > gold) ++r.goldSteps;
            gold = gm->baseCash;
            if (std::fmod(gold, 3.0) != 0) r.Fail("gold not a multiple of 3");
            if (gold > 0 && PlayerPrefs::GetFloat("_gold", -1) != gold) r.Fail("gold not stored");

            before = gm->balls;
        }
        r.gold = gm->baseCash;
        for (const auto& b : gm->balls) r.finalPositions.push_back(b->transform()->position());
        if (haptics.lightImpacts() < r.goldSteps) r.Fail("a payment without its pulse");
        Haptics::SetBackend(nullptr);
        return r;
    }

    GameObject* spawn = nullptr;
};

TEST_F(BallsLoopTest, AMinuteOfPlayKeepsTheLoopWhole) {
    const LoopRecord r = Play(60);
    for (const auto& f : r.failures) ADD_FAILURE() << f;

    // Throws come 2 s after the previous throw or the latest arrival, whichever is later,
    // unless the exit slot stood empty in between (the timer then holds).
    ASSERT_GE(r.throws.size(), 12u);
    EXPECT_NEAR(r.throws[0], 2, 0.05);
    for (std::size_t i = 1; i < r.throws.size(); ++i) {
        double from = r.throws[i - 1];
        for (double t : r.timerRestarts)
            if (t > from && t < r.throws[i]) from = t;
        const double gap = r.throws[i] - from;
        EXPECT_GE(gap, 2 - 1e-3) << "throw " << i;
        const bool held =
            std::any_of(r.emptyExit.begin(), r.emptyExit.end(), [&](double t) { return t > from && t < r.throws[i]; });
        if (!held) {
            EXPECT_LE(gap, 2 + 3 * kFrame + 1e-3) << "throw " << i << " at " << r.throws[i];
        }
    }
    EXPECT_GE(r.returns, 3) << "balls coming back through the hole";
    EXPECT_GE(r.destroyed, 2) << "balls lost in the kill zones";
    EXPECT_GE(r.goldSteps, 20);
    EXPECT_GT(r.gold, 0);
}

TEST_F(BallsLoopTest, TheSameInputsPlayTheSameGame) {
    const LoopRecord first = Play(20);
    ResetProcess();
    gm = BallsScene::Hub();
    const LoopRecord second = Play(20);
    EXPECT_EQ(first.throws, second.throws);
    EXPECT_EQ(first.gold, second.gold);
    EXPECT_EQ(first.destroyed, second.destroyed);
    ASSERT_EQ(first.finalPositions.size(), second.finalPositions.size());
    for (std::size_t i = 0; i < first.finalPositions.size(); ++i)
        EXPECT_EQ(first.finalPositions[i], second.finalPositions[i]);
}

}  // namespace
}  // namespace rg::test
