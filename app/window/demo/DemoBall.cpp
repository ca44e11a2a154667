/*
 * Moves the ball by its velocity and reports a cell to the game only when it differs from the last
 * one.
 */
#include "app/window/demo/DemoBall.h"

#include "app/window/demo/DemoGame.h"
#include "platform/scene/Time.h"

namespace rg {

void DemoBall::Update() {
    Vector3 p = transform()->position() + velocity * Time::deltaTime();
    if (p.x < minX || p.x > maxX) {
        velocity.x = -velocity.x;
        // With maxX 3, a step to 3.2 mirrors to 6 - 3.2 = 2.8.
        p.x = p.x < minX ? 2 * minX - p.x : 2 * maxX - p.x;
    }
    if (p.y < minY || p.y > maxY) {
        velocity.y = -velocity.y;
        p.y = p.y < minY ? 2 * minY - p.y : 2 * maxY - p.y;
    }
    transform()->SetPosition(p);
    if (DemoGame* g = game.get()) {
        int cell = g->CellAt(p);
        if (cell != _cell && cell >= 0) g->BallEntered(cell, p);
        _cell = cell;
    }
}

}  // namespace rg
