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

// A ball turned back by a corner or a bounce that meets the ball behind it while it is still
// inside the reversing trigger is turned back by that meeting once more; it must still not
// get through the shape. Two balls roll left into the shape, a fast one catching up a slow
// one from a few steps before the shape to a few steps after.
TEST(ReversingShapesTest, ABallTurnedBackAgainByTheBallBehindItDoesNotGetThrough) {
    for (const int shapeLevel : {9, 12}) {
        for (int step = 0; step < 40; ++step) {
            const float behind = 0.64f + 0.002f * step;
            SCOPED_TRACE("level " + std::to_string(shapeLevel) + ", " + std::to_string(behind) + " behind");
            Board board(2);
            ASSERT_TRUE(board.ready);
            const Vector3 centre = board.Place(shapeLevel, "X:2 Y:3");
            BallMovement* slow = board.Roll(0, centre.x + 0.75f, centre, 1.3f);
            BallMovement* fast = board.Roll(1, centre.x + 0.75f + behind, centre, 2.2f);
            float furthest = 1e9f;
            for (int frame = 0; frame < 60; ++frame) {
                board.game.Frames(1);
                for (BallMovement* b : {slow, fast}) furthest = std::min(furthest, b->transform()->position().x);
            }
            EXPECT_GT(furthest, centre.x);
            EXPECT_EQ(slow->direction, Vector3::right());
        }
    }
}

// A ball between two reversing shapes, with a shape and an empty socket between them, is not
// shut in, whichever way it rolls and whichever way its row runs: the shapes turn back only
// balls rolling left, so it leaves its row within a few seconds.
TEST(ReversingShapesTest, ABallBetweenTwoReversingShapesLeavesTheRow) {
    for (const int shapeLevel : {9, 12}) {
        for (const char* row : {"3", "4"}) {
            for (const Vector3 direction : {Vector3::right(), Vector3::left()}) {
                SCOPED_TRACE("level " + std::to_string(shapeLevel) + ", row " + row + ", rolling " +
                             (direction.x > 0 ? "right" : "left"));
                Board board(1);
                ASSERT_TRUE(board.ready);
                const Vector3 left = board.Place(shapeLevel, std::string("X:1 Y:") + row);
                board.Place(1, std::string("X:2 Y:") + row);
                board.Place(shapeLevel, std::string("X:4 Y:") + row);
                BallMovement* ball = board.Roll(0, left.x + 1.5f, left, 1.3f, direction);
                bool gone = false;
                for (int frame = 0; frame < 10 * 60 && !gone; ++frame) {
                    board.game.Frames(1);
                    gone = !ball->isOutPipe || std::fabs(ball->transform()->position().y - left.y) > 0.5f;
                }
                EXPECT_TRUE(gone) << "still in its row after 10 s";
            }
        }
    }
}

// A ball rolling left into a reversing shape is paid by the first pin, by the turning road
// and by the first pin again on its way back (it leaves the pin before the road turns it),
// whatever its speed; the bounce's exit flap pays once.
TEST(ReversingShapesTest, ATurnedBallIsPaidByTheFirstPinTwice) {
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
            for (int frame = 0; frame < 60 && ball->transform()->position().x < centre.x + 0.8f; ++frame)
                board.game.Frames(1);
            ASSERT_EQ(ball->direction, Vector3::right());
            EXPECT_DOUBLE_EQ(board.game.gm()->baseCash - before, 3 * (3 * shape->value + flap));
        }
    }
}

}  // namespace
}  // namespace rg::test
