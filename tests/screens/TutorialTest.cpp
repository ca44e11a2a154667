/*
 * Plays the tutorial on a board with real clicks and drags and checks what each step opens,
 * closes, shows and stores. Open builds the level, with BuildTutorial adding the tutorial's parts,
 * and Walk then alternates purchases with drags and calls back after each step. The steps depend
 * on one another, so a test has to go through them in order. Other tests change the version, the
 * shape level, the socket count or the stored settings to see where the sequence ends or holds.
 * Time moves only when a helper or a test runs frames, so the expected hand positions depend on
 * the seconds spent so far.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "balls/PipeManager.h"
#include "board/DragManager.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/Tutorial.h"
#include "screens/UIManager.h"
#include "tests/support/BallsScene.h"
#include "tests/support/BoardScene.h"
#include "tests/support/SceneParts.h"

namespace rg::test {
namespace {

// Sockets are numbered column by column, so an index is column * 7 + row: 4 * 7 + 5 is 33 and 5 *
// 7 + 6 is 41.
constexpr int kColumns = 6;
constexpr int kRows = 7;  // 42 sockets; socket 33 is X:4 Y:5, socket 41 is X:5 Y:6
// The targets come from the class, but the saved names such as \"X:4 Y:5\" and the count of 42
// below are written out and must be changed along with them.
constexpr int kFirst = Tutorial::kFirstTarget;
constexpr int kSecond = Tutorial::kSecondTarget;

// The recorded poses of the pointers, chosen apart from the identity so that a reset shows.
const Vector3 kUiCircleScale{2, 2, 2};
const Vector3 kUiHandEuler{0, 0, 15};
const Vector3 kHandEuler{0, 0, -20};
const Vector3 kTouchScale{0.5f, 0.5f, 0.5f};
// Set on both texts before the tutorial starts, so a banner that was left alone can be told from
// one that was written to, even with an empty text.
constexpr const char* kBannerStart = "banner as built";

// Visibility and both texts are compared as one value, so a whole walk can be checked against a
// list.
struct Banner {
    bool shown;
    std::string number;
    std::string instruction;
    bool operator==(const Banner&) const = default;
};

// GoogleTest prints a Banner through this in failure messages; it finds it because it stands in
// the same namespace as the type.
std::ostream& operator<<(std::ostream& os, const Banner& b) {
    return os << (b.shown ? "shown" : "hidden") << " \"" << b.number << "\" \"" << b.instruction << "\"";
}

bool Near(Vector3 a, Vector3 b, float eps = 1e-3f) {
    return (a - b).magnitude() < eps;
}

// Compares the angle between the two rotations, not their Euler numbers, because one rotation has
// several Euler forms: -20 and 340 degrees about z are the same.
bool SameRotation(const Transform* t, Vector3 euler) {
    return Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler)) < 0.05f;
}

// The defaults describe the plain first run, so a test names only what differs. Designated
// initialisers must follow the order of these fields.
struct LevelSetup {
    GameVersion version = GameVersion::Version1;
    bool tutorialDone = false;
    int boughtLevel = 1;       // the level of the shapes the button buys
    int tutorialSockets = 42;  // how many of the board's sockets the tutorial is given
};

// A level of 42 sockets (6 columns of 7) with the tutorial as a level scene sets it up: the
// buy button on an overlay canvas bound to the shape purchase, the on-screen pointer over
// it, the banner, the world hand (hidden), the two hand targets and a pipe with one ball
// waiting in its exit slot. Shapes are free (the first price is 0) and come from a fresh store.
class TutorialTest : public ::testing::Test {
protected:
    void Open(const LevelSetup& setup = {}) {
        BoardScene::Options o;
        o.columns = kColumns;
        o.rows = kRows;
        o.templateLevels = 5;
        o.tutorialDone = setup.tutorialDone;
        o.shapePrices = {0, 20, 30, 40, 50};
        // The setup is copied into the callback, which therefore does not depend on how long the
        // caller's argument lives.
        o.extend = [this, setup](BoardScene& s) { BuildTutorial(s, setup); };
        scene = std::make_unique<BoardScene>(o);
        // The level is built straight away, without the process's hand-over to the stored level.
        GameManager::MarkSetUpDone();
        // The version is static and outlasts a test, so it is written on each Open, also when it
        // is the default.
        GameManager::gameVersion = setup.version;
        // The key has to be stored before the scene loads, because a finished tutorial removes
        // itself at its start.
        if (setup.tutorialDone) PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
        SceneManager::LoadScene(1);
        scene->Frames(3);
    }

    // Adds the tutorial's parts to a board. The order in which children are created matters, as
    // the checks reach the pointer and the hand's parts by child index. Targets are appended to
    // the fixture's list, so a test that opens a second level must clear that list first.
    void BuildTutorial(BoardScene& s, const LevelSetup& setup) {
        // Far enough back to see the whole board.
        s.camera->transform()->SetPosition({0, 0, -16});
        // Templates are indexed from 0, so level 3 is entry 2. With five templates the level may
        // be 1 to 5; at() throws outside that range.
        if (setup.boughtLevel != 1) s.spawn->objectTemplate = s.templates.at(setup.boughtLevel - 1);

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        RectTransform* buttonRect = Widget(canvas, "Buy shape", {0.5f, 0.06f}, {400, 160});
        buttonRect->gameObject()->AddComponent<Image>();
        button = buttonRect->gameObject()->AddComponent<Button>();
        // The listener holds a Ref and tests it at the click, so a click after the shop is
        // destroyed does nothing.
        Ref<ObjectSpawn> shop = s.spawn;
        button->onClick.AddListener([shop] {
            if (ObjectSpawn* sp = shop.get()) sp->SpawnClick();
        });
        s.ui->_spawnObjectButton = button;

        GameObject* tutorialObject = Widget(canvas, "Tutorial", {0.5f, 0.12f}, {200, 200})->gameObject();
        GameObject* uiCircle = Widget(tutorialObject, "Pulse", {0.5f, 0.5f}, {100, 100})->gameObject();
        // The circle and the hand come later in the canvas than the button and so lie above it. As
        // raycast targets they could take the click meant for the button.
        uiCircle->AddComponent<Image>()->raycastTarget = false;
        uiCircle->transform()->SetLocalScale(kUiCircleScale);
        GameObject* uiHand = Widget(tutorialObject, "Pointer hand", {0.5f, 0.5f}, {100, 100})->gameObject();
        uiHand->AddComponent<Image>()->raycastTarget = false;
        uiHand->transform()->SetLocalEulerAngles(kUiHandEuler);

        banner = Widget(canvas, "Banner", {0.5f, 0.9f}, {800, 200})->gameObject();
        number = Widget(banner, "Number", {0.5f, 0.7f}, {800, 80})->gameObject()->AddComponent<Text>();
        instruction = Widget(banner, "Instruction", {0.5f, 0.3f}, {800, 80})->gameObject()->AddComponent<Text>();
        number->SetText(kBannerStart);
        instruction->SetText(kBannerStart);
        banner->SetActive(false);

        hand = GameObject::Create("Hand");
        // Child 0 is the graphic and child 1 the touch circle; the step checks rely on this order.
        Child(hand, "Hand graphic")->transform()->SetLocalEulerAngles(kHandEuler);
        Child(hand, "Touch circle")->transform()->SetLocalScale(kTouchScale);
        hand->SetActive(false);

        for (int i : {kFirst, kSecond}) {
            GameObject* t = GameObject::Create("Hand target " + std::to_string(i));
            // A target takes x and y from its socket but has its own depth, 0.905, the same depth
            // expected of the hand when it starts over socket 0.
            Vector3 at = s.sockets[static_cast<std::size_t>(i)]->transform()->position();
            t->transform()->SetPosition({at.x, at.y, 0.905f});
            targets.push_back(t->transform());
        }

        pipe = BallsScene::Pipe(3, {2, -8, 0}, 0.4f, {Vector3{-4, -8, 0}, {-4, 6, 0}, {4, 6, 0}, {4, -8, 0}});
        // The ball counts as waiting while its parent is the exit slot. A throw releases it from
        // the slot, so its parent tells whether the pipe has started.
        waitingBall = Child(pipe->ballSlots[0].get(), "Waiting ball");

        tutorial = tutorialObject->AddComponent<Tutorial>();
        tutorial->pipeManager = pipe;
        tutorial->_hand = hand;
        tutorial->spawnButton = button;
        // Only the tutorial's list is shortened; the board keeps its 42 sockets. With 10 entries
        // the indices 33 and 41 do not exist in the list.
        for (int i = 0; i < setup.tutorialSockets; ++i)
            tutorial->sockets.emplace_back(s.sockets[static_cast<std::size_t>(i)]);
        for (Transform* t : targets) tutorial->targetTransforms.emplace_back(t);
        tutorial->TutorialBanner = banner;
        tutorial->TutorialNumber = number;
        tutorial->TutorialSequance = instruction;
        // These Refs turn false when their objects are destroyed, which the raw pointers cannot
        // show. Checks after the end of the tutorial must go through them.
        tutorialRef = tutorial;
        handRef = hand;
        bannerRef = banner;
    }

    Vector2 ButtonCentre() const { return button->GetComponent<RectTransform>()->GetScreenRect().center(); }

    // A real click on the buy button, then time for the new shape to grow in.
    void ClickBuy() {
        // A click counts on release over the button that was pressed, so both points are the same.
        // On a button that is not interactable this buys nothing.
        scene->Press(ButtonCentre());
        scene->Release(ButtonCentre());
        scene->Run(0.3f);
    }
    // A real drag of the shape standing in `from` to a screen point; the next frames poll.
    void DragFrom(int from, Vector2 to) {
        GameObject* shape = scene->ShapeIn(from);
        // A failed ASSERT leaves only this helper: the calling test goes on with the failure
        // recorded and nothing dragged.
        ASSERT_NE(shape, nullptr) << "no shape in socket " << from;
        scene->DragShape(shape, to);
        scene->Run(0.5f);  // a merge punch lasts 0.4 s
    }
    Vector2 SocketPoint(int i) const { return scene->ScreenOf(scene->sockets[static_cast<std::size_t>(i)]); }

    // The six steps and the end, by clicks and drags; afterStep(k) runs once step k is
    // entered (1 .. 6) and after the final drag (7).
    void Walk(const std::function<void(int)>& afterStep) {
        // The callback runs between two actions, so it sees the state a step leaves behind. Frames
        // it runs count toward the hand's animation before the next action.
        afterStep(1);
        ClickBuy();
        afterStep(2);
        DragFrom(0, SocketPoint(kFirst));
        afterStep(3);
        ClickBuy();
        afterStep(4);
        DragFrom(0, SocketPoint(kSecond));
        afterStep(5);
        ClickBuy();
        afterStep(6);
        // Aims at the shape standing in socket 41, not at an empty socket: two level 1 shapes
        // merge there into one of level 2.
        DragFrom(0, scene->ScreenOf(scene->ShapeIn(kSecond)));
        afterStep(7);
    }
    // Up to the sixth step: two shapes placed, the third bought and waiting in socket 0.
    void WalkToStepSix() {
        // Stops short of the last drag, so that a test can choose its own ending. It makes no
        // checks between the steps.
        ClickBuy();
        DragFrom(0, SocketPoint(kFirst));
        ClickBuy();
        DragFrom(0, SocketPoint(kSecond));
        ClickBuy();
    }

    // The texts are read even while the banner is hidden, because the last texts are expected to
    // remain after the end.
    Banner BannerNow() const { return {banner->activeSelf(), number->text(), instruction->text()}; }
    // A socket takes a drop through its collider, so this tells which sockets the tutorial has
    // opened.
    bool SocketColliderOn(int i) const {
        return scene->sockets[static_cast<std::size_t>(i)]->GetComponent<BoxCollider>()->enabled();
    }
    // The on-screen pointer: 0 the pulsing circle, 1 the hand.
    Transform* UiPart(int i) const { return tutorial->transform()->GetChild(i); }

    // Holds the level last opened. The raw pointers below belong to that level and are overwritten
    // by the next Open, while the targets list is added to.
    std::unique_ptr<BoardScene> scene;
    Tutorial* tutorial = nullptr;
    Button* button = nullptr;
    GameObject* hand = nullptr;
    GameObject* banner = nullptr;
    Text* number = nullptr;
    Text* instruction = nullptr;
    std::vector<Transform*> targets;
    PipeManager* pipe = nullptr;
    GameObject* waitingBall = nullptr;
    Ref<Tutorial> tutorialRef;
    Ref<GameObject> handRef;
    Ref<GameObject> bannerRef;
};

TEST_F(TutorialTest, TheSixStepsByClicksAndDragsEndTheTutorial) {
    Open();
    const std::size_t ownListeners = 1;  // the purchase bound in the scene
    // Remembered at step 3 and used again at step 7, to see that the same shape becomes free to
    // move.
    GameObject* firstShape = nullptr;

    Walk([&](int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        switch (step) {
            case 1: {
                EXPECT_TRUE(scene->store.Entries().empty());
                // With no socket open, a shape could not be dropped anywhere before the first
                // purchase.
                for (int i = 0; i < kColumns * kRows; ++i) EXPECT_FALSE(SocketColliderOn(i)) << "socket " << i;
                EXPECT_EQ(button->onClick.listenerCount(), ownListeners + 1);
                EXPECT_FALSE(hand->activeSelf());
                // The tutorial must have recorded the scales the scene gave it, 2 and 0.5, since
                // it returns to them when a pulse is cut short.
                EXPECT_TRUE(Near(tutorial->uiCircleScale, kUiCircleScale));
                EXPECT_TRUE(Near(tutorial->circleScale, kTouchScale));
                // The on-screen pointer pulses and wiggles.
                scene->Run(0.3f);
                EXPECT_GT(UiPart(0)->localScale().x, kUiCircleScale.x + 0.1f);
                EXPECT_FALSE(SameRotation(UiPart(1), kUiHandEuler));
                break;
            }
            case 2: {
                ASSERT_NE(scene->ShapeIn(0), nullptr) << "the click bought a shape";
                EXPECT_FALSE(button->interactable());
                EXPECT_EQ(button->onClick.listenerCount(), ownListeners) << "the step-2 listener is gone";
                EXPECT_FALSE(UiPart(0)->gameObject()->activeSelf());
                EXPECT_FALSE(UiPart(1)->gameObject()->activeSelf());
                // The pulse was stopped midway, so hiding alone is not enough: scale and rotation
                // must be back at the recorded pose for the next time the pointer shows.
                EXPECT_TRUE(Near(UiPart(0)->localScale(), kUiCircleScale));
                EXPECT_TRUE(SameRotation(UiPart(1), kUiHandEuler));
                EXPECT_TRUE(SocketColliderOn(kFirst));
                EXPECT_FALSE(SocketColliderOn(0));

                // The hand starts over socket 0, presses, moves to the first target, waits and starts again.
                const Vector3 s0 = scene->sockets[0]->transform()->position();
                const Vector3 start{s0.x, s0.y, 0.905f};
                Transform* touch = hand->transform()->GetChild(1);
                EXPECT_TRUE(hand->activeSelf());
                // The purchase helper has run 0.3 s since the click, and the hand is still
                // pressing at its start.
                EXPECT_TRUE(Near(hand->transform()->position(), start));
                EXPECT_TRUE(touch->gameObject()->activeSelf());
                scene->Run(2.2f);  // 2.5 s into the round: the move is over, the pause runs
                EXPECT_TRUE(Near(hand->transform()->position(), targets[0]->position()));
                EXPECT_FALSE(touch->gameObject()->activeSelf());
                // At the end of the move the hand graphic is tilted to an angle of its own, not
                // the recorded -20 about z.
                EXPECT_TRUE(SameRotation(hand->transform()->GetChild(0), {10, 0, 0}));
                scene->Run(1.0f);  // 3.5 s: the second round presses again at the start
                EXPECT_TRUE(Near(hand->transform()->position(), start));
                EXPECT_TRUE(touch->gameObject()->activeSelf());
                break;
            }
            case 3: {
                ASSERT_NE(scene->ShapeIn(kFirst), nullptr);
                firstShape = scene->ShapeIn(kFirst);
                EXPECT_EQ(tutorial->firstObj.get(), firstShape);
                // Without its collider the placed shape can be neither picked up again nor hit by
                // a later drop.
                EXPECT_FALSE(firstShape->GetComponent<BoxCollider>()->enabled());
                EXPECT_TRUE(button->interactable());
                EXPECT_EQ(button->onClick.listenerCount(), ownListeners + 1);
                EXPECT_FALSE(hand->activeSelf());
                EXPECT_TRUE(UiPart(0)->gameObject()->activeSelf());
                EXPECT_FALSE(SocketColliderOn(0));
                EXPECT_FALSE(SocketColliderOn(kFirst));
                EXPECT_TRUE(SocketColliderOn(kSecond));
                break;
            }
            // Steps 4 and 6 look alike because both drags end on socket 41, first to place a shape
            // and then to merge with it. After 0.3 + 2.5 = 2.8 s the hand rests at that target.
            case 4:
            case 6: {
                EXPECT_NE(scene->ShapeIn(0), nullptr);
                EXPECT_FALSE(button->interactable());
                EXPECT_TRUE(hand->activeSelf());
                EXPECT_FALSE(UiPart(0)->gameObject()->activeSelf());
                scene->Run(2.5f);
                EXPECT_TRUE(Near(hand->transform()->position(), targets[1]->position()));
                break;
            }
            case 5: {
                // The flag is set while the third purchase is still to come; the drag after that
                // purchase is a merge, not a placement.
                EXPECT_TRUE(tutorial->merge);
                EXPECT_TRUE(button->interactable());
                EXPECT_FALSE(SocketColliderOn(kSecond));
                EXPECT_FALSE(hand->activeSelf());
                EXPECT_TRUE(UiPart(1)->gameObject()->activeSelf());
                break;
            }
            case 7: {
                // Nothing was stored, and no ball thrown, before the end.
                EXPECT_EQ(scene->LevelIn(kSecond), 2);
                EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::tutorial, 0), 1);
                // The default of -1 tells a missing count from a stored 0. Two shapes are saved:
                // level 1 in socket 33 and the merged level 2 in socket 41.
                EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::ListCount(1), -1), 2);
                std::vector<std::string> saved;
                for (int i = 0; i < 2; ++i) {
                    EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::ObjectLevel(1, i)), i == 0 ? 1 : 2);
                    saved.push_back(PlayerPrefs::GetString(StoredKeys::Parent(1, i)));
                }
                EXPECT_EQ(saved, (std::vector<std::string>{"X:4 Y:5", "X:5 Y:6"}));
                EXPECT_TRUE(pipe->spawnable);
                EXPECT_FALSE(tutorialRef) << "the tutorial is destroyed";
                EXPECT_FALSE(handRef) << "the hand is destroyed";
                EXPECT_TRUE(bannerRef) << "the banner is only hidden";
                EXPECT_FALSE(banner->activeSelf());
                EXPECT_TRUE(button->interactable());
                // The tutorial's own listener must be gone, or later purchases would still call
                // into a destroyed tutorial.
                EXPECT_EQ(button->onClick.listenerCount(), ownListeners);
                for (int i = 0; i < kColumns * kRows; ++i) EXPECT_TRUE(SocketColliderOn(i)) << "socket " << i;
                EXPECT_TRUE(firstShape->GetComponent<BoxCollider>()->enabled());
                break;
            }
        }
        // Checked after each of the first six steps: progress is stored in one go at the end, and
        // until then the pipe holds its ball.
        if (step < 7) {
            EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::tutorial));
            EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::ListCount(1)));
            EXPECT_FALSE(pipe->spawnable);
            EXPECT_EQ(waitingBall->ParentObject(), pipe->ballSlots[0].get());
        }
    });

    // The pipe now throws its ball; the first shape can be picked up again.
    scene->Run(2.5f);
    EXPECT_EQ(waitingBall->ParentObject(), nullptr);
    // Both ends of this drag were closed during the tutorial: the shape's collider and the one of
    // socket 3 have to be on again for it to work.
    scene->DragShape(scene->ShapeIn(kFirst), SocketPoint(3));
    EXPECT_EQ(scene->LevelIn(3), 1);
    EXPECT_EQ(scene->ShapeIn(kFirst), nullptr);
}

// Builds its scene by hand, as it needs its own prices and a store filled before the level loads.
// Of the eight keys written, the three option keys must be left.
TEST_F(TutorialTest, StepOneDeletesEveryStoredSettingButTheOptions) {
    BoardScene::Options o;
    o.columns = kColumns;
    o.rows = kRows;
    o.shapePrices = {50, 60, 70};
    o.tutorialDone = false;
    o.extend = [this](BoardScene& s) { BuildTutorial(s, {}); };
    scene = std::make_unique<BoardScene>(o);
    GameManager::MarkSetUpDone();
    PlayerPrefs::SetInt("_curLevel", 1);
    PlayerPrefs::SetFloat("_gold", 75);
    PlayerPrefs::SetInt("1_spawnLevel", 1);  // read already: the price in hand is 60
    PlayerPrefs::SetString("AchievementSaveData", "{}");
    PlayerPrefs::SetInt("_rateUs", 1);
    PlayerPrefs::SetInt("_soundVolume", 0);
    PlayerPrefs::SetInt("_musicVolume", 1);
    PlayerPrefs::SetInt("_vibration", 0);
    SceneManager::LoadScene(1);
    scene->Frames(3);

    std::vector<std::string> kept;
    for (const auto& [key, value] : scene->store.Entries()) kept.push_back(key);
    // Sorted so that the check does not depend on the order in which the store lists its keys.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"_musicVolume", "_soundVolume", "_vibration"}));
    // Both options were stored as 0, so the default of -1 shows that the value survived and not
    // just a fallback.
    EXPECT_EQ(PlayerPrefs::GetInt("_soundVolume", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("_vibration", -1), 0);
    // The gold already read stays in hand and buys the tutorial's shapes, which cost nothing.
    ClickBuy();
    EXPECT_EQ(scene->LevelIn(0), 1);
    // At the price in hand, 60, a paid shape would have left 15. Gold still at 75 shows that the
    // purchase was free.
    EXPECT_DOUBLE_EQ(scene->gm->baseCash, 75);
}

// Banner texts show under Version1 only; the steps run the same under Version2.
TEST_F(TutorialTest, BannerTextsUnderVersion1AndNoneUnderVersion2) {
    // One entry for each callback of the walk. The seventh is hidden but keeps the texts of step
    // six, since the end hides the banner without clearing it.
    const std::vector<Banner> version1{{true, "Tutorial 1/6", "Add a Shape"},
                                       {true, "Tutorial 2/6", "Drag the Shape"},
                                       {true, "Tutorial 3/6", "Add a Shape"},
                                       {true, "Tutorial 4/6", "Drag the Shape"},
                                       {true, "Tutorial 5/6", "Add a Shape"},
                                       {true, "Tutorial 6/6", "Drag to Merge the Shapes"},
                                       {false, "Tutorial 6/6", "Drag to Merge the Shapes"}};
    for (GameVersion version : {GameVersion::Version1, GameVersion::Version2}) {
        SCOPED_TRACE(version == GameVersion::Version1 ? "Version1" : "Version2");
        Open({.version = version});
        std::vector<Banner> seen;
        Walk([&](int) { seen.push_back(BannerNow()); });
        if (version == GameVersion::Version1) {
            EXPECT_EQ(seen, version1);
        } else {
            for (const Banner& b : seen) EXPECT_EQ(b, (Banner{false, kBannerStart, kBannerStart}));
        }
        EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::tutorial, 0), 1) << "the end is reached";
        EXPECT_TRUE(pipe->spawnable);
        // The old level goes before the next one is built, and the targets are cleared because
        // building adds to them. Otherwise the second round would still find the first level's
        // targets at indices 0 and 1.
        scene.reset();
        targets.clear();
    }
}

TEST_F(TutorialTest, ADoneTutorialRemovesItselfAtStart) {
    for (GameVersion version : {GameVersion::Version1, GameVersion::Version2}) {
        const bool v1 = version == GameVersion::Version1;
        SCOPED_TRACE(v1 ? "Version1" : "Version2");
        Open({.version = version, .tutorialDone = true});
        EXPECT_FALSE(tutorialRef);
        EXPECT_FALSE(handRef);
        EXPECT_EQ(static_cast<bool>(bannerRef), !v1) << "only Version1 removes the banner";
        EXPECT_TRUE(PlayerPrefs::HasKey(StoredKeys::tutorial)) << "nothing is deleted";
        // The purchase bound by the scene is the one listener left, so the tutorial added none of
        // its own before it went.
        EXPECT_EQ(button->onClick.listenerCount(), 1u);
        EXPECT_TRUE(SocketColliderOn(0));
        EXPECT_TRUE(pipe->spawnable);
        // No tween may be left running, as the pointer and the hand it would move are gone.
        EXPECT_EQ(Tweens::activeCount(), 0);
        scene.reset();
        targets.clear();
    }
}

// Only the marked socket takes a drop: every other release sends the shape back.
TEST_F(TutorialTest, DropsOutsideTheMarkedSocketReturnTheShape) {
    Open();
    ClickBuy();
    // Socket 41 is a target too, but of a later step; 7 and 1 are ordinary empty sockets. The
    // shape has to come back after each try, since the next drag picks it up from socket 0 again.
    for (int target : {kSecond, 7, 1}) {
        SCOPED_TRACE("step 2, socket " + std::to_string(target));
        DragFrom(0, SocketPoint(target));
        EXPECT_EQ(scene->LevelIn(0), 1);
        EXPECT_EQ(scene->ShapeIn(target), nullptr);
        EXPECT_EQ(number->text(), "Tutorial 2/6");
    }
    DragFrom(0, scene->Nowhere());
    EXPECT_EQ(scene->LevelIn(0), 1);

    DragFrom(0, SocketPoint(kFirst));
    ClickBuy();
    // Socket 33 now holds a shape of the same level, so this also shows that the two do not merge
    // early.
    for (int target : {kFirst, 2}) {
        SCOPED_TRACE("step 4, socket " + std::to_string(target));
        DragFrom(0, SocketPoint(target));
        EXPECT_EQ(scene->LevelIn(0), 1);
        EXPECT_EQ(number->text(), "Tutorial 4/6");
    }
    EXPECT_EQ(scene->LevelIn(kFirst), 1);
}

TEST_F(TutorialTest, TheThirdShapeCannotBeDroppedOnTheFirst) {
    Open();
    WalkToStepSix();
    GameObject* first = scene->ShapeIn(kFirst);
    // Both shapes are level 1 and would make a pair. What prevents the merge is that the first
    // shape's collider stays off until the end.
    DragFrom(0, scene->ScreenOf(first));
    EXPECT_EQ(scene->ShapeIn(kFirst), first);
    EXPECT_EQ(scene->LevelIn(kFirst), 1);
    EXPECT_EQ(scene->LevelIn(0), 1) << "back where it came from";
    // Three shapes on the board mean that nothing was merged or lost.
    EXPECT_EQ(scene->BoardCount(), 3);
    EXPECT_EQ(number->text(), "Tutorial 6/6");
    EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::tutorial));
}

// The end waits for a level-2 shape on socket 41: a merge of other levels, or a switch
// under Version3 where shapes never merge, leaves the tutorial at its sixth step.
TEST_F(TutorialTest, NoLevelTwoShapeOnSocket41NoEnd) {
    struct Case {
        const char* name;
        LevelSetup setup;
        // Levels expected after the last drag, where 0 means an empty socket. Two level 3 shapes
        // merge into a 4 and empty socket 0; a switch of two level 1 shapes leaves a 1 in both.
        int levelOn41;
        int levelOn0;
    };
    const Case cases[] = {
        {"a merge of level 3 shapes", {.boughtLevel = 3}, 4, 0},
        {"Version3 switches", {.version = GameVersion::Version3}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.setup);
        WalkToStepSix();
        DragFrom(0, scene->ScreenOf(scene->ShapeIn(kSecond)));
        // Leaves time for an end that comes late, so the checks below do not pass just because
        // they ran too early.
        scene->Run(3);
        EXPECT_EQ(scene->LevelIn(kSecond), c.levelOn41);
        EXPECT_EQ(scene->LevelIn(0), c.levelOn0);
        // An ASSERT, because a line below reads through this reference and must not run once the
        // tutorial is gone.
        ASSERT_TRUE(tutorialRef) << "the tutorial stays";
        EXPECT_TRUE(handRef);
        EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::tutorial));
        EXPECT_FALSE(pipe->spawnable);
        EXPECT_FALSE(button->interactable());
        EXPECT_FALSE(tutorialRef->_isSixth);
        scene.reset();
        targets.clear();
    }
}

TEST_F(TutorialTest, TooFewSocketsIsReportedAndNothingBreaks) {
    // Must exist before the level opens, as the message is expected while the level loads.
    Log::Capture log;
    Open({.tutorialSockets = 10});
    EXPECT_EQ(log.Count("needs at least 42 sockets but has 10"), 1);
    ClickBuy();
    EXPECT_EQ(scene->LevelIn(0), 1);
    // Three seconds cover a full round of the hand, so an animation toward a missing target would
    // have had its chance to fail.
    scene->Run(3);
    // The purchase still locks the button, but no target socket can be opened, so the tutorial
    // stays where it is and stores nothing.
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::tutorial));
}

}  // namespace
}  // namespace rg::test
