#include <algorithm>
#include <string>
#include <vector>

#include "audio/GameAssets.h"
#include "balls/FinishPin.h"
#include "balls/Object9Corner.h"
#include "balls/PinSystem.h"
#include "balls/PrizeCanvasText.h"
#include "balls/StartPin.h"
#include "board/ObjectManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/ui/Text.h"
#include "tests/balls/BallsFixture.h"

namespace rg::test {
namespace {

// Pins, flaps and corners on a board with a recording sound backend.
class PayingElementsTest : public BallsTest {
protected:
    void SetUp() override {
        BallsTest::SetUp();
        AudioBackend::SetCurrent(&sounds);
        InstallSounds();
    }
    // The sound catalogue lives in the template store, which an engine reset empties.
    static void InstallSounds() {
        GameObject* tpl = GameObject::CreateTemplate("GameAssets");
        tpl->AddComponent<GameAssets>()->SoundAudioClipArray = {
            {SoundManager::Sound::Sound2, AudioClips::Register("hit", 0.1f)}};
        Resources::Register("GameAssets", tpl);
        SoundManager::Initialize();
    }
    void TearDown() override {
        BallsTest::TearDown();
        Resources::Clear();
        AudioClips::Clear();
        AudioBackend::SetCurrent(nullptr);
    }
    int Hits() const { return sounds.Count(RecordingAudioBackend::Kind::OneShot); }
    // The texts of the floating rewards now showing.
    static std::vector<std::string> RewardTexts() {
        std::vector<std::string> out;
        for (const auto& e : PrizeCanvasText::Instance()->Showing()) out.push_back(PrizeCanvasText::Text(e));
        return out;
    }
    static Vector3 Euler(Transform* t) { return t->localEulerAngles(); }
    static bool SameRotation(Transform* t, Vector3 euler) {
        return Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler)) < 0.5f;
    }
    // The smallest angle between the local rotation and `euler` over the next frames.
    static float ClosestOver(Transform* t, Vector3 euler, double seconds) {
        float best = 360;
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            Engine::Get().Step(kFrame);
            best = std::min(best, Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler)));
        }
        return best;
    }

    RecordingAudioBackend sounds;
};

// The swing target of every row, in the table's order; "down" is any other pin direction.
TEST_F(PayingElementsTest, SwingTargetsFollowThePinAndBallDirections) {
    struct Row {
        Vector3 pin, ball, expected;
    };
    const Vector3 L = Vector3::left(), R = Vector3::right(), U = Vector3::up(), D = Vector3::down();
    const Row rows[] = {
        {L, D, {90, -30, -90}},
        {L, U, {90, 30, -90}},
        {L, R, {90, 30, -90}},
        {R, D, {90, 30, 90}},
        {R, L, {90, -30, 90}},
        {U, R, {90, 0, 150}},
        {U, D, {90, 0, 210}},
        {U, L, {90, 0, 210}},
        {D, R, {90, 0, 30}},
        {D, L, {90, 0, -30}},
        {Vector3::zero(), R, {90, 0, 30}},
        {L, Vector3{0, -1.000001f, 0}, {90, -30, -90}},  // equal within the platform's tolerance
    };
    ObjectManager* shape = BallsScene::Shape(Vector3::zero());
    PinSystem* pin = BallsScene::Pin(shape, L);
    for (const Row& r : rows) {
        pin->_pinDirection = r.pin;
        const Vector3 got = pin->GetAnimRotate(r.ball);
        EXPECT_EQ(got, r.expected) << "pin (" << r.pin.x << "," << r.pin.y << ") ball (" << r.ball.x << "," << r.ball.y
                                   << ") gave " << got.x << "," << got.y << "," << got.z;
    }
}

struct PinCase {
    const char* name;
    Vector3 ball;
    bool headOn;
};

class PinHitTest : public PayingElementsTest, public ::testing::WithParamInterface<PinCase> {};

// A pin pointing left: a ball moving right meets it head-on and bounces; every other ball
// passes and swings the pin. Both pay the shape's value and cost one health point.
TEST_P(PinHitTest, PaysAndBouncesOrSwings) {
    const PinCase c = GetParam();
    ObjectManager* shape = BallsScene::Shape(Vector3::zero(), 2, 2);
    PinSystem* pin = BallsScene::Pin(shape, Vector3::left());
    BallMovement* ball = BallsScene::Ball(c.ball * -0.4f, c.ball);
    ball->rotationDirection = Vector3{0, 0, -1};
    Frames(1);
    const Vector3 rest = Euler(pin->transform());
    ASSERT_TRUE(RunUntil([&] { return ball->ballHealth < 10; }, 1));

    EXPECT_EQ(ball->ballHealth, 9);
    EXPECT_DOUBLE_EQ(gm->baseCash, 6);  // value 2, credited three times
    EXPECT_EQ(RewardTexts(), std::vector<std::string>{"$6.0"});
    EXPECT_EQ(Hits(), 0);  // Version1 is silent
    if (c.headOn) {
        EXPECT_EQ(ball->direction, -c.ball);
        EXPECT_EQ(ball->rotationDirection, (Vector3{0, 0, 1}));
        Run(0.2);
        EXPECT_TRUE(SameRotation(pin->transform(), rest));
        return;
    }
    EXPECT_EQ(ball->direction, c.ball);
    EXPECT_EQ(ball->rotationDirection, (Vector3{0, 0, -1}));
    EXPECT_LT(ClosestOver(pin->transform(), pin->GetAnimRotate(c.ball), 0.4), 1.0f);
    Run(0.15);
    EXPECT_TRUE(SameRotation(pin->transform(), rest));
}

INSTANTIATE_TEST_SUITE_P(Pin, PinHitTest,
                         ::testing::Values(PinCase{"Right", Vector3::right(), true},
                                           PinCase{"Left", Vector3::left(), false}, PinCase{"Up", Vector3::up(), false},
                                           PinCase{"Down", Vector3::down(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second ball during a swing restarts it toward its own target.
TEST_F(PayingElementsTest, ANewPassRestartsTheSwing) {
    ObjectManager* shape = BallsScene::Shape(Vector3::zero());
    PinSystem* pin = BallsScene::Pin(shape, Vector3::up());
    BallMovement* first = BallsScene::Ball(Vector3{-0.4f, 0, 0}, Vector3::right());
    BallMovement* second = BallsScene::Ball(Vector3{0, -1, 0}, Vector3::up());
    first->ballSpeed = second->ballSpeed = 3;  // the first is gone when the second comes
    ASSERT_TRUE(RunUntil([&] { return first->ballHealth < 10; }, 1));
    ASSERT_TRUE(RunUntil([&] { return second->ballHealth < 10; }, 1));
    EXPECT_LT(Time::time(), 0.35);  // inside the first swing
    EXPECT_LT(ClosestOver(pin->transform(), pin->GetAnimRotate(Vector3::up()), 0.4), 1.0f);
}

// A neighbouring shape over the pin hides and silences it until it moves away.
TEST_F(PayingElementsTest, CoveredPinIgnoresBallsUntilUncovered) {
    ObjectManager* shape = BallsScene::Shape(Vector3::zero());
    PinSystem* pin = BallsScene::Pin(shape, Vector3::down(), Vector3{0.5f, 0, 0});
    ObjectManager* neighbour = BallsScene::Shape(Vector3{1, 0, 0});
    Frames(5);
    ASSERT_FALSE(pin->isActive);
    GameObject* mesh = pin->gameObject()->ChildObject(0);
    GameObject* head = pin->gameObject()->ChildObject(1);
    EXPECT_FALSE(mesh->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(head->activeSelf());

    BallMovement* ball = BallsScene::Ball(Vector3{0.5f, 0.5f, 0}, Vector3::down());
    Run(0.8);  // right through the pin
    EXPECT_LT(ball->transform()->position().y, -0.2f);
    EXPECT_EQ(ball->direction, Vector3::down());
    EXPECT_EQ(gm->baseCash, 0);
    EXPECT_EQ(ball->ballHealth, 10);

    neighbour->transform()->parent()->SetPosition(Vector3{3, 0, 0});
    Frames(5);  // its own shape, still around it, does not hide it
    EXPECT_TRUE(pin->isActive);
    EXPECT_TRUE(mesh->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(head->activeSelf());
}

// Balls still in the pipe pass pins unheard, but flaps and corners pay for them.
TEST_F(PayingElementsTest, BallsInThePipeAreIgnoredByPinsOnly) {
    ObjectManager* shape = BallsScene::Shape(Vector3::zero(), 2, 5);
    PinSystem* pin = BallsScene::Pin(shape, Vector3::up());
    BallMovement* atPin = BallsScene::Ball(Vector3::zero(), Vector3::right(), false);
    Frames(4);
    EXPECT_EQ(gm->baseCash, 0);
    EXPECT_EQ(atPin->ballHealth, 10);
    EXPECT_TRUE(pin->isActive);

    BallsScene::EntryFlap(Vector3{5, 0, 0}, 1);
    BallsScene::Ball(Vector3{5, 0, 0}, Vector3::right(), false);
    Frames(4);
    EXPECT_DOUBLE_EQ(gm->baseCash, 3);

    BallsScene::Corner(Vector3{10, 0, 0}, 9, 2);
    BallMovement* atCorner = BallsScene::Ball(Vector3{10, 0, 0}, Vector3::right(), false);
    Frames(4);
    EXPECT_DOUBLE_EQ(gm->baseCash, 9);
    EXPECT_EQ(atCorner->direction, Vector3::left());
}

// A corner sends every ball straight back, restarts its health spell and pays its own value.
TEST_F(PayingElementsTest, CornerReversesAndPays) {
    Object9Corner* corner = BallsScene::Corner(Vector3::zero(), 9, 4);
    BallMovement* ball = BallsScene::Ball(Vector3{-0.8f, 0, 0}, Vector3::right());
    ball->rotationDirection = Vector3{0, 0, -1};
    ball->curTime = 0.3f;
    ASSERT_TRUE(RunUntil([&] { return ball->direction == Vector3::left(); }, 1));
    EXPECT_EQ(ball->rotationDirection, (Vector3{0, 0, 1}));
    EXPECT_EQ(ball->ballHealth, 9);
    EXPECT_LT(ball->curTime, 0.05f);
    EXPECT_DOUBLE_EQ(gm->baseCash, 12);
    EXPECT_EQ(RewardTexts(), std::vector<std::string>{"$12.0"});
    EXPECT_NE(corner, nullptr);
}

// The entry flap hears no ball for 0.52 s after a hit; the exit flap pays every ball.
TEST_F(PayingElementsTest, EntryFlapIsDeafDuringItsFlipExitFlapIsNot) {
    StartPin* entry = BallsScene::EntryFlap(Vector3::zero(), 1);
    BallsScene::ExitFlap(Vector3{0, 5, 0}, 2);
    auto launch = [](Vector3 at) {
        BallMovement* b = BallsScene::Ball(at + Vector3{-0.3f, 0, 0}, Vector3::right());
        b->ballSpeed = 3;  // through a flap in under 0.17 s
        return b;
    };
    launch(Vector3::zero());
    Run(0.1);
    ASSERT_DOUBLE_EQ(gm->baseCash, 3);
    EXPECT_FALSE(entry->GetComponent<Collider>()->enabled());
    Run(0.1);
    launch(Vector3::zero());  // enters about 0.3 s after the first: unheard
    Run(0.2);
    EXPECT_DOUBLE_EQ(gm->baseCash, 3);
    Run(0.2);  // 0.6 s: the flap is back and listens again
    EXPECT_TRUE(entry->GetComponent<Collider>()->enabled());
    launch(Vector3::zero());
    Run(0.1);
    EXPECT_DOUBLE_EQ(gm->baseCash, 6);

    // The exit flap pays three balls 0.15 s apart.
    for (int i = 0; i < 3; ++i) {
        launch(Vector3{0, 5, 0});
        Run(0.15);
    }
    Run(0.2);
    EXPECT_DOUBLE_EQ(gm->baseCash, 6 + 3 * 6);
}

// The entry flap flips one way for balls moving right and the other way for the rest.
TEST_F(PayingElementsTest, FlapsFlipAndReturn) {
    struct Case {
        Vector3 ball;
        Vector3 flip;
    };
    for (const Case& c : {Case{Vector3::right(), {0, 180, 60}}, Case{Vector3::left(), {0, 180, 120}},
                          Case{Vector3::down(), {0, 180, 120}}}) {
        ResetProcess();
        gm = BallsScene::Hub();
        StartPin* entry = BallsScene::EntryFlap(Vector3::zero());
        FinishPin* exit = BallsScene::ExitFlap(Vector3{5, 0, 0});
        BallsScene::Ball(c.ball * -0.3f, c.ball)->ballSpeed = 3;
        BallsScene::Ball(Vector3{5, 0, 0} + c.ball * -0.3f, c.ball)->ballSpeed = 3;
        ASSERT_TRUE(RunUntil([&] { return gm->baseCash >= 6; }, 1));
        float entryBest = 360, exitBest = 360;
        for (int i = 0; i < 27; ++i) {  // 0.45 s: through the flip and into the return
            Frames(1);
            entryBest =
                std::min(entryBest, Quaternion::Angle(entry->transform()->localRotation(), Quaternion::Euler(c.flip)));
            exitBest = std::min(exitBest, Quaternion::Angle(exit->transform()->localRotation(),
                                                            Quaternion::Euler(Vector3{0, 180, 60})));
        }
        EXPECT_LT(entryBest, 1.0f);
        EXPECT_LT(exitBest, 1.0f);  // the exit flap flips one way for every ball
        Run(0.1);
        EXPECT_TRUE(SameRotation(entry->transform(), Vector3::zero()));
        EXPECT_TRUE(SameRotation(exit->transform(), Vector3::zero()));
    }
}

// The floating text shows what the hit credits: the income bonus and the factor 3.
TEST_F(PayingElementsTest, RewardTextShowsTheCreditedHit) {
    gm->extraGold = 50;
    gm->prizeCanvasTextColor = Color{1, 1, 0, 1};  // as during the income boost
    ObjectManager* shape = BallsScene::Shape(Vector3::zero(), 2, 2);
    BallsScene::Pin(shape, Vector3::up());
    BallsScene::Ball(Vector3{-0.4f, 0, 0}, Vector3::right());
    StartPin* flap = BallsScene::EntryFlap(Vector3{0, 5, 0}, 2);
    BallsScene::Ball(Vector3{-0.3f, 5, 0}, Vector3::right());
    Run(0.3);
    EXPECT_DOUBLE_EQ(gm->baseCash, 18);
    EXPECT_EQ(RewardTexts(), (std::vector<std::string>{"$9.0", "$9.0"}));
    // Each keeps the colour of its moment, the boost's yellow even after the boost ends; the
    // flap's rises from the flap.
    gm->prizeCanvasTextColor = Color{0, 1, 0, 1};
    const auto& shown = PrizeCanvasText::Instance()->Showing();
    ASSERT_EQ(shown.size(), 2u);
    bool fromFlap = false;
    for (const auto& e : shown) {
        EXPECT_EQ(e.color, (Color{1, 1, 0, 1}));
        EXPECT_LT(PrizeCanvasText::AlphaAt(e, Time::time()), 1);  // fading
        EXPECT_GT(PrizeCanvasText::PositionAt(e, Time::time()).y, e.at.y + 0.1f);
        fromFlap |= e.at == flap->transform()->position() && e.source == flap->gameObject()->GetInstanceID();
    }
    EXPECT_TRUE(fromFlap);
    // Gone after about 1.1 s.
    Run(1.0);
    EXPECT_TRUE(RewardTexts().empty());
}

// Outside Version1 every paying element plays the hit sound.
TEST_F(PayingElementsTest, OnlyVersion1IsSilent) {
    for (GameVersion v : {GameVersion::Version1, GameVersion::Version2, GameVersion::Version3}) {
        SCOPED_TRACE(static_cast<int>(v));
        ResetProcess();
        InstallSounds();
        sounds.Clear();
        gm = BallsScene::Hub();
        GameManager::gameVersion = v;
        BallsScene::Pin(BallsScene::Shape(Vector3::zero()), Vector3::up());
        BallsScene::Ball(Vector3{-0.4f, 0, 0}, Vector3::right());
        BallsScene::EntryFlap(Vector3{0, 3, 0});
        BallsScene::Ball(Vector3{-0.3f, 3, 0}, Vector3::right());
        BallsScene::ExitFlap(Vector3{0, 6, 0});
        BallsScene::Ball(Vector3{-0.3f, 6, 0}, Vector3::right());
        BallsScene::Corner(Vector3{0, 9, 0});
        BallsScene::Ball(Vector3{-0.8f, 9, 0}, Vector3::right());
        Run(0.5);
        EXPECT_EQ(Hits(), v == GameVersion::Version1 ? 0 : 4);
    }
}

// A pin, corner or road placed outside any shape says so once and ignores balls.
TEST_F(PayingElementsTest, ElementOutsideAShapeIsLoggedOnceAndIgnored) {
    Log::Capture log;
    GameObject* loose = GameObject::Create("Loose pin");
    auto* box = loose->AddComponent<BoxCollider>();
    box->SetSize(Vector3{0.2f, 0.2f, 1});
    box->SetTrigger(true);
    loose->AddComponent<PinSystem>()->_pinDirection = Vector3::left();
    BallMovement* a = BallsScene::Ball(Vector3{-0.4f, 0, 0}, Vector3::right());
    Run(0.5);
    BallMovement* b = BallsScene::Ball(Vector3{-0.4f, 0, 0}, Vector3::right());
    Run(0.5);
    EXPECT_EQ(log.Count("is not inside a shape"), 1);
    EXPECT_EQ(a->direction, Vector3::right());
    EXPECT_EQ(b->ballHealth, 10);
    EXPECT_EQ(gm->baseCash, 0);
}

}  // namespace
}  // namespace rg::test
