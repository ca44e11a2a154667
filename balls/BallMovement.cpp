#include "balls/BallMovement.h"

#include <algorithm>

#include "balls/AddBall.h"
#include "core/GameManager.h"
#include "platform/physics/Collision.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {

// Shows an effect template at a point for one second.
void PlayEffect(const GameObject* effect, Vector3 at) {
    if (!effect) return;
    GameObject* copy = GameObject::Instantiate(effect, at, Quaternion::identity());
    Object::Destroy(copy, 1.0f);
}

}  // namespace

void BallMovement::Start() {
    // A ball made by the ball upgrade knows it already; a search of the scene for every new
    // ball costs more than the rest of its frame.
    if (!_addBall) _addBall = FindObjectOfType<AddBall>();
}

void BallMovement::Update() {
    const float dt = Time::deltaTime();
    if (isOutPipe) {
        transform()->SetPosition(transform()->position() + direction * dt * ballSpeed);
        transform()->Rotate(rotationDirection * dt * rotationSpeed);
    }
    if (CheckHealth()) return;  // a refill frame never destroys
    curTime += dt;
    if (ballHealth <= 0) DestroyBall();
}

bool BallMovement::CheckHealth() {
    if (curTime > _regenTime) {
        ballHealth = 10;
        curTime = 0;
        return true;
    }
    return false;
}

void BallMovement::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag("Ball")) return;
    PlayEffect(_sparkle.get(), transform()->position());
    transform()->SetLocalEulerAngles(Vector3::zero());
    direction = -direction;
    ballHealth -= 1;
}

void BallMovement::Reverse() {
    transform()->SetLocalEulerAngles(Vector3::zero());
    direction = -direction;
    rotationDirection = -rotationDirection;
}

void BallMovement::DestroyBall() {
    PlayEffect(_bubbleExplosion.get(), transform()->position());
    GameObject* self = gameObject();
    auto& balls = GameManager::Instance()->balls;
    std::erase_if(balls, [self](const Ref<GameObject>& b) { return b.get() == self; });
    if (_addBall) _addBall->BallSpawnWithoutPay(ballIndex);
    Tweens::Kill(transform());
    Object::Destroy(self);
}

}  // namespace rg
