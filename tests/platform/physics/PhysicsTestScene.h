/*
 * Builds the objects the physics tests share and records what the physics tells them. MakeBox and
 * MakeSphere give each object one collider and an EventRecorder, which adds a line to a static log
 * for every message. A test calls Step and then EventRecorder::Take to get the lines written since
 * the previous Take.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rg::physics_test {

// Writes every physics message its object receives to a shared log
// ("<receiver> enter|stay|exit|collide <other>") and runs optional hooks.
class EventRecorder final : public Component {
    RG_COMPONENT(EventRecorder)

public:
    // One log for all recorders keeps the order of messages across objects. It also persists from
    // test to test, so a test that reads it clears it first.
    static inline std::vector<std::string> log;

    std::function<void(EventRecorder&, Collider*)> onEnter;
    std::function<void(EventRecorder&, const Collision&)> onCollision;

    void OnTriggerEnter(Collider* other) override {
        // The line is written before the hook runs, because the hook may destroy either object and
        // Write reads both names.
        Write("enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(Collider* other) override { Write("stay", other); }
    void OnTriggerExit(Collider* other) override { Write("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Write("collide", c.collider);
        if (onCollision) onCollision(*this, c);
    }

    // The log since the last call.
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        // The swap hands over the lines and leaves the log empty for the next step.
        out.swap(log);
        return out;
    }

private:
    void Write(const char* what, Collider* other) {
        log.push_back(gameObject()->name + " " + what + " " + other->gameObject()->name);
    }
};

inline GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                           bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    g->AddComponent<EventRecorder>();
    return g;
}

inline GameObject* MakeSphere(const std::string& name, Vector3 position, float radius = 0.5f, bool trigger = false) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    auto* sphere = g->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(trigger);
    g->AddComponent<EventRecorder>();
    return g;
}

inline void Step() {
    // RandomBoard::Advance moves its objects with the same 0.02 seconds, so keep the two values
    // equal.
    Engine::Get().Step(0.02f);
}

}  // namespace rg::physics_test
