#pragma once

namespace rg {

class BallMovement;
class Collider;
class Component;
class GameManager;
class ObjectManager;

// What the pins, flaps, corners and roads share: recognising a ball, finding the shape an
// element belongs to, paying a hit and its sound.
class TrackElement {
public:
    // The ball behind a collider: tagged "Ball" and carrying a BallMovement; else nullptr.
    static BallMovement* BallOf(Collider* other);
    // The shape on the element or its parents. An element placed outside a shape logs one
    // error (tracked by `logged`) and gets nullptr, so that it ignores balls.
    static ObjectManager* ShapeOf(const Component* element, bool& logged);
    // Credits a hit worth `gold` and shows its floating text at the shape.
    static void PayShape(GameManager* gm, ObjectManager* shape, double gold);
    // The hit sound of the variants other than Version1.
    static void PlayHitSound();
};

}  // namespace rg
