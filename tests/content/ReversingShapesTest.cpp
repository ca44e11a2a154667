#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "balls/BallMovement.h"
#include "balls/FinishPin.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/content/ContentGame.h"

namespace rg::test {
namespace {

// Level 1 of the shipped game with an empty board and `balls` balls in the pipe.
struct Board {
    explicit Board(int balls)
        : game("", [balls] {
              PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
              PlayerPrefs::SetInt(StoredKeys::PerLevel(1, "_addBall"), balls - 1);
          }) {
        ready = game.WaitForLevel(1) && game.gm()->balls.size() == static_cast<std::size_t>(balls);
    }
    // A shipped shape of that level seated in the socket; the socket's centre.
    Vector3 Place(int shapeLevel, const std::string& socketName) {
        GameObject* socket = GameObject::Find(socketName);
        auto* merge = FindObjectOfType<MergeManager>();
        GameObject* shape = GameObject::Instantiate(
            merge->objectTemplates.at(static_cast<std::size_t>(shapeLevel - 1)).get(), socket->transform());
        game.gm()->objects.push_back(shape);
        FindObjectOfType<DragManager>()->Seat(shape, socket);
        return socket->transform()->position();
    }
    // Takes ball i out of the pipe and rolls it left (or the other way) from x on the row of `row`.
    BallMovement* Roll(int i, float x, Vector3 row, float speed, Vector3 direction = Vector3::left()) {
        GameObject* ball = game.gm()->balls.at(static_cast<std::size_t>(i)).get();
        ball->transform()->SetParent(nullptr, true);
        ball->GetComponent<SphereCollider>()->SetTrigger(false);
        ball->transform()->SetPosition({x, row.y, ball->transform()->position().z});
        auto* movement = ball->GetComponent<BallMovement>();
        movement->direction = direction;
        movement->rotationDirection = Vector3{0, 0, -direction.x};
        movement->ballSpeed = speed;
        movement->isOutPipe = true;
        return movement;
    }

    ContentGame game;
    bool ready = false;
};

// Where a ball turned by a reversing shape goes: it leaves its row downwards, rolls along the
// gap below and drops onto the row below at that row's start, as every ball from the row
// above does. Level 1 runs row 4 right and row 3 left.
struct Turned {
    bool throughTheShape = false;  // got past the shape's middle in its row
    bool backInItsRow = false;     // came back up into its row once it had left it
    bool onTheRowBelow = false;    // rolls along the row below, the way that row runs
};

Turned Follow(Board& board, BallMovement* ball, Vector3 centre, float seconds) {
    Turned t;
    const Vector3 below = Vector3::right() * ((static_cast<int>(centre.y) % 2 == 0) ? -1.0f : 1.0f);
    bool left = false;
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !t.onTheRowBelow; ++frame) {
        board.game.Frames(1);
        const Vector3 p = ball->transform()->position();
        if (!ball->isOutPipe) break;
        if (std::fabs(p.y - centre.y) < 0.3f && p.x < centre.x - 0.2f) t.throughTheShape = true;
        if (p.y < centre.y - 0.45f) left = true;
        if (left && p.y > centre.y - 0.3f) t.backInItsRow = true;
        t.onTheRowBelow = std::fabs(p.y - (centre.y - 1)) < 0.01f && ball->direction == below;
    }
    return t;
}

// A ball rolling left into a corner or a bounce, in a row that runs left (its way) or right (a
// ball sent back), is turned down out of the row and runs on from the start of the row below;
// a ball rolling right passes it in its row.
TEST(ReversingShapesTest, ABallRollingLeftIsTakenOutOfItsRowOntoTheRowBelow) {
    for (const int shapeLevel : {9, 12}) {
        for (const char* row : {"3", "4"}) {
            for (const float speed : {1.3f, 2.2f}) {
                SCOPED_TRACE("level " + std::to_string(shapeLevel) + ", row " + row + ", " + std::to_string(speed) +
                             " units/s");
                Board board(2);
                ASSERT_TRUE(board.ready);
                const Vector3 centre = board.Place(shapeLevel, std::string("X:2 Y:") + row);
                const Turned t = Follow(board, board.Roll(0, centre.x + 0.75f, centre, speed), centre, 12);
                EXPECT_FALSE(t.throughTheShape);
                EXPECT_FALSE(t.backInItsRow);
                EXPECT_TRUE(t.onTheRowBelow);

                BallMovement* right = board.Roll(1, centre.x - 0.75f, centre, speed, Vector3::right());
                for (int frame = 0; frame < static_cast<int>(1.5f / speed * 60); ++frame) board.game.Frames(1);
                EXPECT_GT(right->transform()->position().x, centre.x + 0.6f);
                EXPECT_NEAR(right->transform()->position().y, centre.y, 0.01f);
            }
        }
    }
}

// A ball turned down that meets the ball behind it as it leaves its row, and so is turned once
// more with the shape's roads still round it, does not get through the shape: both balls leave
// the row within seconds (down or up into a lane, or back the way they came to the row's
// start). A fast ball catches up a slow one from a few steps before the shape to a few after.
TEST(ReversingShapesTest, ABallMetByTheBallBehindItAsItIsTurnedDoesNotGetThrough) {
    for (const int shapeLevel : {9, 12}) {
        for (int step = 0; step < 40; ++step) {
            const float behind = 0.64f + 0.002f * step;
            SCOPED_TRACE("level " + std::to_string(shapeLevel) + ", " + std::to_string(behind) + " behind");
            Board board(2);
            ASSERT_TRUE(board.ready);
            const Vector3 centre = board.Place(shapeLevel, "X:2 Y:3");
            BallMovement* slow = board.Roll(0, centre.x + 0.75f, centre, 1.3f);
            BallMovement* fast = board.Roll(1, centre.x + 0.75f + behind, centre, 2.2f);
            const auto inTheRow = [&](const BallMovement* b) {
                return b->isOutPipe && std::fabs(b->transform()->position().y - centre.y) < 0.3f;
            };
            float furthest = 1e9f;
            bool slowLeft = false, fastLeft = false;
            for (int frame = 0; frame < 6 * 60; ++frame) {
                board.game.Frames(1);
                for (BallMovement* b : {slow, fast})
                    if (inTheRow(b)) furthest = std::min(furthest, b->transform()->position().x);
                slowLeft = slowLeft || !inTheRow(slow);
                fastLeft = fastLeft || !inTheRow(fast);
            }
            EXPECT_GT(furthest, centre.x);
            EXPECT_TRUE(slowLeft);
            EXPECT_TRUE(fastLeft);
        }
    }
}

// A ball rolling left into a reversing shape is paid by its first pin and its turning road
// once each (and the bounce's exit flap once), whatever its speed.
TEST(ReversingShapesTest, ATurnedBallIsPaidByThePinAndTheRoadItMeets) {
    for (const int shapeLevel : {9, 12}) {
        for (const float speed : {1.3f, 1.75f, 2.2f}) {
            SCOPED_TRACE("level " + std::to_string(shapeLevel) + ", " + std::to_string(speed) + " units/s");
            Board board(1);
            ASSERT_TRUE(board.ready);
            const Vector3 centre = board.Place(shapeLevel, "X:2 Y:3");
            const ObjectManager* shape = GameObject::Find("X:2 Y:3")->ChildObject(0)->GetComponent<ObjectManager>();
            double flap = 0;
            for (const FinishPin* f : shape->GetComponentsInChildren<FinishPin>()) flap = f->pinVal;
            BallMovement* ball = board.Roll(0, centre.x + 0.7f, centre, speed);
            const double before = board.game.gm()->baseCash;
            for (int frame = 0; frame < 60; ++frame) {
                board.game.Frames(1);
                if (ball->direction == Vector3::down() && ball->transform()->position().y < centre.y - 0.3f) break;
            }
            ASSERT_EQ(ball->direction, Vector3::down());
            EXPECT_DOUBLE_EQ(board.game.gm()->baseCash - before, 3 * (2 * shape->value + flap));
        }
    }
}

}  // namespace
}  // namespace rg::test
