#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rg {

class AddBall;

// Rolls a ball in a straight line while it is out of the pipe, spins it for show, turns it
// back when it meets another ball, and destroys it after a burst of hits (its replacement
// falls into the pipe at once).
class BallMovement : public Component {
    RG_COMPONENT(BallMovement)

public:
    Ref<AddBall> _addBall;
    float ballSpeed = 1.2f;               // world units per second along direction
    Vector3 direction{1, 0, 0};           // unit axis vector of travel
    Vector3 rotationDirection{0, -1, 0};  // spin rate per axis, in multiples of rotationSpeed
    float rotationSpeed = 220;            // degrees per second
    int ballHealth = 10;
    float _regenTime = 0.5f;           // a quiet spell this long refills the health
    float curTime = 0;                 // seconds since the last refill or element hit
    Ref<GameObject> _bubbleExplosion;  // effect where a ball is destroyed
    Ref<GameObject> _sparkle;          // effect where two balls meet; may be empty
    bool isOutPipe = false;            // rolling on the board
    int ballIndex = 0;                 // template index in AddBall._ballTemplates

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    // A hit by a track element turns the ball straight back.
    void Reverse();

private:
    bool CheckHealth();
    void DestroyBall();
};

}  // namespace rg
