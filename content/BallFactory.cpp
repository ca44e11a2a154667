/*
 * Turns one BallData entry into a ball template that carries its collider, movement settings,
 * material and two particle effects. The effects are templates of their own, built by Effect and
 * handed to BallMovement, which holds them for the ball.
 */
#include "content/BallFactory.h"

#include <string>

#include "balls/BallMovement.h"
#include "content/TemplateParts.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"

namespace rg {

namespace {

GameObject* Effect(const std::string& name, Color color, int count, float speed, float size) {
    GameObject* t = GameObject::CreateTemplate(name);
    auto* ps = t->AddComponent<ParticleSystem>();
    ps->startColor = color;
    ps->burstCount = count;
    ps->startLifetime = 0.6f;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->duration = 0.1f;
    ps->gravity = 0.3f;
    return t;
}

}  // namespace

GameObject* BallFactory::Build(const BallData& ball, int index) {
    // An unnamed ball is numbered from one, so index 2 gives "Ball 3", and its effects "Ball 3
    // bubbles" and "Ball 3 sparkle".
    const std::string name = ball.name.empty() ? "Ball " + std::to_string(index + 1) : ball.name;
    GameObject* t = GameObject::CreateTemplate(name);
    t->tag = "Ball";
    const int ignore = LayerMask::NameToLayer("Ignore Raycast");
    // A negative number means the layer name is unknown; the template then keeps the layer it was
    // created with.
    if (ignore >= 0) t->layer = ignore;
    auto* sphere = t->AddComponent<SphereCollider>();
    sphere->SetRadius(ball.radius);
    sphere->SetTrigger(true);
    auto* movement = t->AddComponent<BallMovement>();
    movement->ballSpeed = ball.speed;
    movement->_regenTime = ball.regenTime;
    movement->ballIndex = index;
    movement->_bubbleExplosion = Effect(name + " bubbles", ball.color, 24, 2.2f, 0.12f);
    movement->_sparkle = Effect(name + " sparkle", Color{1, 1, 0.8f, 1}, 10, 1.4f, 0.07f);
    // Polished, with a soft shadow on the board behind it.
    Material m = TemplateParts::Mat(ball.color, 0, 1);
    m.shadow = 0.2f;
    // Black emission, the default, sums to 0 and leaves the material without glow.
    if (ball.emission.r + ball.emission.g + ball.emission.b > 0) {
        m.emissive = true;
        m.emissionColor = ball.emission;
    }
    // The mesh takes the same radius as the collider, so what is seen matches what is hit.
    t->AddComponent<MeshRenderer>(MeshShape::Sphere(ball.radius), m);
    return t;
}

}  // namespace rg
